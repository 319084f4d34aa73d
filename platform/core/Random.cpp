/*
 * Expands one 32-bit seed into four words and steps them with shifts and xors. Floats, ranges,
 * circle points and doubles all draw from that stream, so call order decides the values. Secure
 * bytes bypass it and use OpenSSL.
 */
#include "platform/core/Random.h"

#include <openssl/rand.h>

#include <cmath>
#include <random>

namespace platform {

void Rng::Seed(std::uint32_t seed) {
  s_[0] = seed;
  s_[1] = s_[0] * 1812433253u + 1u;
  s_[2] = s_[1] * 1812433253u + 1u;
  s_[3] = s_[2] * 1812433253u + 1u;
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[3] = 1;
}

std::uint32_t Rng::NextU32() {
  std::uint32_t t = s_[0] ^ (s_[0] << 11);
  s_[0] = s_[1];
  s_[1] = s_[2];
  s_[2] = s_[3];
  s_[3] = s_[3] ^ (s_[3] >> 19) ^ t ^ (t >> 8);
  return s_[3];
}

float Rng::Value() { return static_cast<float>(NextU32() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu); }

float Rng::Range(float min, float max) { return min + (max - min) * Value(); }

int Rng::Range(int min, int max) {
  if (max <= min) return min;
  // Widened first because max - min can overflow an int: from -2147483648 to 2147483647 the span
  // is 4294967295.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(NextU32() % span));
}

glm::vec2 Rng::InsideUnitCircle() {
  const float angle = Range(0.0f, 6.2831853f);
  // Area grows with the square of the radius, so the root keeps points from crowding the centre.
  const float radius = std::sqrt(Value());
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

double Rng::NextDouble() {
  const std::uint64_t hi = NextU32() >> 5;  // 27 bits
  const std::uint64_t lo = NextU32() >> 6;  // 26 bits
  // 27 + 26 bits fill a double's 53-bit mantissa; dividing by 2^53 keeps the result below 1.
  return static_cast<double>((hi << 26) | lo) / 9007199254740992.0;
}

Rng& Random::Global() {
  static Rng rng(static_cast<std::uint32_t>(std::random_device{}()));
  return rng;
}

void Random::FillSecure(std::uint8_t* data, std::size_t size) {
  if (RAND_bytes(data, static_cast<int>(size)) != 1) {
    std::random_device rd;
    for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<std::uint8_t>(rd());
  }
}

}  // namespace platform
