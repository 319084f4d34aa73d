/*
 * Scalar math helpers with defined results at the edges of the number ranges. Conversions to whole
 * numbers go through the two truncating helpers, so floor, ceiling and rounding share one rule for
 * NaN and overflow. The interpolation and wrapping functions build on Clamp, Clamp01 and Floor. No
 * state is kept here.
 */
#include "engine/core/CMath.h"

#include <cmath>
#include <limits>

#include "platform/math/Noise.h"

namespace ZuvoEngine {
namespace {

// Truncating conversions that give the type's minimum for NaN and for anything outside the
// range, as the 32- and 64-bit truncating conversions of the processor do, instead of the
// undefined behaviour of a plain cast.
int TruncToInt(double value) {
  constexpr double kLow = -2147483648.0;
  constexpr double kHigh = 2147483648.0;
  // The lower bound is one below the minimum because truncation drops the fraction: -2147483648.5
  // still fits. The negated test also catches NaN, which fails both comparisons.
  if (!(value > kLow - 1.0 && value < kHigh)) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

std::int64_t TruncToInt64(double value) {
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  if (!(value >= -kLimit && value < kLimit)) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}

// Wrapping 64-bit product (the rounding keeps working, if meaninglessly, for huge decimals).
std::int64_t WrappingMul(std::int64_t a, std::int64_t b) {
  // Unsigned multiplication wraps, where signed overflow would be undefined.
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
}

}  // namespace

std::int64_t CMath::Abs(std::int64_t value) {
  if (value >= 0) return value;
  // Negating as unsigned avoids overflow for the minimum, which comes back unchanged and still
  // negative.
  return static_cast<std::int64_t>(0u - static_cast<std::uint64_t>(value));
}

int CMath::Abs(int value) { return static_cast<int>(Abs(static_cast<std::int64_t>(value))); }
float CMath::Abs(float value) { return std::fabs(value); }
double CMath::Abs(double value) { return std::fabs(value); }

float CMath::Floor(float value) { return std::floor(value); }
float CMath::Ceil(float value) { return std::ceil(value); }

int CMath::FloorToInt(float value) { return TruncToInt(std::floor(static_cast<double>(value))); }
int CMath::FloorToInt(double value) { return TruncToInt(std::floor(value)); }
int CMath::CeilToInt(float value) { return TruncToInt(std::ceil(static_cast<double>(value))); }
int CMath::CeilToInt(double value) { return TruncToInt(std::ceil(value)); }

double CMath::Round(double val, int decimals) {
  // Adds one to the truncated value when the next digit is 5 or more. For 2.678 and one decimal: p
  // is 10, t is 26, next is 267 % 10 = 7, so r is 1 and the result is 27 / 10 = 2.7.
  const std::int64_t p = TruncToInt64(std::pow(10.0, decimals));
  const std::int64_t t = TruncToInt64(val * static_cast<double>(WrappingMul(10, p)) / 10.0);
  const std::int64_t next = TruncToInt64(val * std::pow(10.0, decimals + 1)) % 10;
  const std::int64_t r = next > 4 ? 1 : 0;
  return static_cast<double>(t + r) / static_cast<double>(p);
}

float CMath::Round(float val, int decimals) {
  return static_cast<float>(Round(static_cast<double>(val), decimals));
}

glm::vec2 CMath::Round(glm::vec2 val, int decimals) {
  return {static_cast<float>(Round(static_cast<double>(val.x), decimals)),
          static_cast<float>(Round(static_cast<double>(val.y), decimals))};
}

std::int64_t CMath::RoundToLong(double val) { return TruncToInt64(Round(val, 0)); }

float CMath::Pow(float value, float power) {
  return static_cast<float>(std::pow(static_cast<double>(value), static_cast<double>(power)));
}

float CMath::Clamp(float val, float min, float max) {
  // The lower bound is tested first and wins if both apply. NaN fails both tests and is returned
  // as it is.
  if (val <= min) return min;
  if (val >= max) return max;
  return val;
}

int CMath::Clamp(int val, int min, int max) {
  if (min >= val) return min;
  if (val < max) return val;
  return max;
}

float CMath::Clamp01(float val) {
  if (val <= 0.0f) return 0.0f;
  if (val > 1.0f) return 1.0f;
  return val;
}

bool CMath::Approx(float x, float y, float eps) {
  const float d = x - y;
  // The bounds are inclusive. NaN, or two equal infinities whose difference is NaN, gives false.
  return -eps <= d && d <= eps;
}

bool CMath::Approx0(float value) { return value > -0.000001f && value < 0.000001f; }
bool CMath::Approx1(float value) { return value > 1.0f - 0.000001f && value < 1.0f + 0.000001f; }

float CMath::Lerp(float a, float b, float t) { return (b - a) * Clamp01(t) + a; }

float CMath::LerpAngle(float a, float b, float t) {
  // Brings the difference into 0 to 360, then takes the shorter way round. From 350 to 10, -340
  // becomes 20, so halfway gives 360: the result itself is not wrapped. From 10 to 350, 340
  // becomes -20. Exactly 180 stays positive.
  float d = Clamp((b - a) - Floor((b - a) / 360.0f) * 360.0f, 0.0f, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return a + Clamp01(t) * d;
}

// Floor rather than truncation keeps negative input in range: t = -1 with length 3 gives -1 + 3 =
// 2. The clamp catches rounding just outside the range. Length must be above zero.
float CMath::Repeat(float t, float length) { return Clamp(t - Floor(t / length) * length, 0.0f, length); }

float CMath::PingPong(float t, float length) {
  const float l = 2.0f * length;
  // Repeats over twice the length, then folds the second half back. With length 3, t = 4 gives u =
  // 4 and 3 - 1 = 2; t = -1 gives u = 5 and 3 - 2 = 1.
  const float u = Clamp(t - l * Floor(t / l), 0.0f, l);
  return length - Abs(u - length);
}

float CMath::Log10(float value) { return std::log10(value); }
float CMath::Atan2(float y, float x) { return std::atan2(y, x); }

float CMath::PerlinNoise(float x, float y) { return platform::Noise::Perlin(x, y); }

float CMath::GammaToLinearSpace(float value) {
  // The sRGB curve is linear near black. Negative input also takes this branch, so pow gets no
  // negative base; values above 1 are not clamped.
  if (value <= 0.04045f) return value / 12.92f;
  return static_cast<float>(std::pow((static_cast<double>(value) + 0.055) / 1.055, 2.4));
}

}  // namespace ZuvoEngine
