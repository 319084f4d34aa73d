#pragma once
// Numeric helpers the rest of the program calls instead of the platform's own, so results are
// the same everywhere (including the exact rounding and clamping rules callers depend on).

#include <cstddef>
#include <cstdint>

#include <glm/vec2.hpp>

namespace ZuvoEngine {

class CMath {
 public:
  CMath() = delete;

  static int Min(int a, int b) { return a < b ? a : b; }
  static float Min(float a, float b) { return a >= b ? b : a; }

  static int Max(int a, int b) { return b < a ? a : b; }
  static std::int64_t Max(std::int64_t a, std::int64_t b) { return b < a ? a : b; }
  static float Max(float a, float b) { return a <= b ? b : a; }

  // The most negative value has no positive counterpart and comes back unchanged.
  static int Abs(int value);
  static std::int64_t Abs(std::int64_t value);
  static float Abs(float value);
  static double Abs(double value);

  static float Floor(float value);
  static float Ceil(float value);

  // Values outside the int range (infinities included) and NaN give -2147483648.
  static int FloorToInt(float value);
  static int FloorToInt(double value);
  static int CeilToInt(float value);
  static int CeilToInt(double value);

  // Half-up rounding on the next digit. Negative values are truncated towards zero
  // (-2.345 to 2 decimals gives -2.34): stored figures were made this way.
  static double Round(double val, int decimals);
  static float Round(float val, int decimals);
  static glm::vec2 Round(glm::vec2 val, int decimals);
  // Round(val, 0) as a 64-bit integer; values outside its range and NaN give the minimum.
  static std::int64_t RoundToLong(double val);

  static float Pow(float value, float power);

  // The lower bound wins when the bounds cross: Clamp(5, 5, 3) gives 5.
  static float Clamp(float val, float min, float max);
  static int Clamp(int val, int min, int max);
  static float Clamp01(float val);

  static bool Approx(float x, float y, float eps);
  static bool Approx0(float value);
  static bool Approx1(float value);

  static float Lerp(float a, float b, float t);
  // Interpolates angles in degrees the short way round: LerpAngle(350, 10, 0.5) gives 360.
  static float LerpAngle(float a, float b, float t);
  static float Repeat(float t, float length);
  static float PingPong(float t, float length);

  static float Log10(float value);
  static float Atan2(float y, float x);

  // Smooth two-dimensional noise within 0..1.
  static float PerlinNoise(float x, float y);
  // sRGB gamma-encoded component to linear.
  static float GammaToLinearSpace(float value);
};

// Equality and hash of int keys (hash = the value), for int-keyed maps:
//   std::unordered_map<int, V, IntDictionaryComparer, IntDictionaryComparer>
struct IntDictionaryComparer {
  static bool Equals(int x, int y) { return x == y; }
  static std::size_t GetHashCode(int value) { return static_cast<std::size_t>(value); }
  bool operator()(int x, int y) const { return Equals(x, y); }
  std::size_t operator()(int value) const { return GetHashCode(value); }
};

}  // namespace ZuvoEngine
