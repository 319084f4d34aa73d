#include "platform/math/Noise.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace platform::Noise {
namespace {

// A fixed permutation of 0..255, repeated once so lookups need no wrap. Built by a seeded
// Fisher-Yates shuffle so the noise field is the same on every run and every machine.
struct Permutation {
  std::array<std::uint8_t, 512> p{};

  Permutation() {
    std::array<std::uint8_t, 256> base{};
    for (int i = 0; i < 256; ++i) base[i] = static_cast<std::uint8_t>(i);
    std::uint32_t state = 0x9E3779B9u;
    for (int i = 255; i > 0; --i) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      const int j = static_cast<int>(state % static_cast<std::uint32_t>(i + 1));
      std::swap(base[i], base[j]);
    }
    for (int i = 0; i < 512; ++i) p[i] = base[i & 255];
  }
};

const Permutation& Table() {
  static const Permutation table;
  return table;
}

float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

float Lerp(float a, float b, float t) { return a + t * (b - a); }

// Dot product of the offset with one of eight unit-length gradient directions.
float Gradient(int hash, float x, float y) {
  constexpr float kDiagonal = 0.70710678f;
  switch (hash & 7) {
    case 0: return x;
    case 1: return -x;
    case 2: return y;
    case 3: return -y;
    case 4: return (x + y) * kDiagonal;
    case 5: return (-x + y) * kDiagonal;
    case 6: return (x - y) * kDiagonal;
    default: return (-x - y) * kDiagonal;
  }
}

}  // namespace

float Perlin(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  // The lattice repeats every 256 cells; reduce in double so large inputs stay well defined.
  const int xi = static_cast<int>(std::fmod(static_cast<double>(fx), 256.0) + 256.0) & 255;
  const int yi = static_cast<int>(std::fmod(static_cast<double>(fy), 256.0) + 256.0) & 255;
  const float dx = x - fx;
  const float dy = y - fy;
  const auto& p = Table().p;

  const int aa = p[p[xi] + yi];
  const int ab = p[p[xi] + yi + 1];
  const int ba = p[p[xi + 1] + yi];
  const int bb = p[p[xi + 1] + yi + 1];

  const float u = Fade(dx);
  const float v = Fade(dy);
  const float bottom = Lerp(Gradient(aa, dx, dy), Gradient(ba, dx - 1.0f, dy), u);
  const float top = Lerp(Gradient(ab, dx, dy - 1.0f), Gradient(bb, dx - 1.0f, dy - 1.0f), u);
  // With unit gradients the raw value lies within about +-0.71; scale it onto 0..1.
  const float n = Lerp(bottom, top, v) * 0.70710678f + 0.5f;
  return n < 0.0f ? 0.0f : (n > 1.0f ? 1.0f : n);
}

}  // namespace platform::Noise
