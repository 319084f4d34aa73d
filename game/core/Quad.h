#pragma once
// Quad: the game's extended-range number. Every currency amount, price and reward
// is a Quad: a 64-bit significand with an implicit leading one and a signed 64-bit binary
// exponent, so amounts grow far beyond a double without losing the integer digits that matter.
//
// A finite value is (-1)^sign x (2^63 + fraction) x 2^Exponent, where bit 63 of
// SignificandBits is the sign and bits 62..0 the fraction. Zero, the two infinities and NaN
// are coded in Exponent alone (with SignificandBits 0); there is no negative zero.
//
// Arithmetic truncates (never rounds), never throws and never allocates: overflow gives an
// infinity, underflow Zero, undefined results NaN. Only the conversion to a 64-bit integer,
// IntegerString and ToString with an unknown format throw.
//
// Where this differs from the reference steps (each is a mend of a plain fault, see Quad.cpp):
// - subtraction keeps the one bit shifted out when the exponents differ by one and the
//   difference needs normalising, so a cancelling difference is exact instead of up to twice
//   the true value;
// - the normalising constructor turns an exponent that would fall below the range into Zero
//   instead of wrapping around;
// - Ceil of an infinity is that infinity (the reference steps give NaN);
// - shifts never rely on C#'s masking of shift counts and exponent sums never overflow.
// Floor and Ceil of negative values and Floor of the special values, left to the implementer,
// are the mathematical floor and ceiling; Floor returns a special value unchanged.

#include <fmt/format.h>

#include <nlohmann/json_fwd.hpp>

#include <bit>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

#include "game/core/EnumTable.h"

namespace Cobaltfern {

#define COBALTFERN_QUADRUPLESTRINGFORMAT(X) \
  X(HexExponential, 0) X(ScientificApproximate, 1) X(ScientificExact, 2) X(DecimalExponential, 3)
COBALTFERN_ENUM(QuadrupleStringFormat, COBALTFERN_QUADRUPLESTRINGFORMAT)

// The conversion of an infinity, NaN or too large a value to a 64-bit integer.
class InvalidCastError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Quad {
  // Exponent codes of the special values, and the range of finite exponents.
  static constexpr std::int64_t zeroExponent = INT64_MIN;
  static constexpr std::int64_t infinityExponent = INT64_MIN + 1;
  static constexpr std::int64_t negativeInfinityExponent = INT64_MIN + 2;
  static constexpr std::int64_t notANumberExponent = INT64_MIN + 3;
  static constexpr std::int64_t exponentLowerBound = INT64_MIN + 65;
  static constexpr std::int64_t exponentUpperBound = INT64_MAX - 65;
  static constexpr double base2to10Multiplier = 0.3010299956639812;  // log10(2)

  static constexpr std::uint64_t kSignBit = 1ULL << 63;

  // Named constants (defined below the class).
  static const Quad Zero;
  static const Quad One;
  static const Quad PositiveInfinity;
  static const Quad NegativeInfinity;
  static const Quad NaN;
  static const Quad MaxValue;
  static const Quad MinValue;
  static const Quad Epsilon;
  static const Quad QuadDoubleMin;           // minus the largest double
  static const Quad QuadDoubleMax;           // the largest double
  static const Quad ThresholdForFormatting;  // the double 1.7976931348623158e307

  std::uint64_t SignificandBits = 0;
  std::int64_t Exponent = zeroExponent;

  // Zero. (C#'s default value of the struct would be the fields 0, 0, that is 2^63.)
  constexpr Quad() = default;

  // As in C#, the type of the first argument picks the two-argument constructor: unsigned for
  // the raw fields, signed for a significand to normalise. (A hex literal below 2^63 is signed.)

  // Raw constructor: the two fields as given.
  template <std::unsigned_integral T>
  constexpr Quad(T significandBits, std::int64_t exponent)
      : SignificandBits(static_cast<std::uint64_t>(significandBits)), Exponent(exponent) {}

  // Normalising constructor: significand x 2^exponent, exact. An exponent that would fall
  // below the range gives Zero.
  template <std::signed_integral T>
  constexpr Quad(T significand, std::int64_t exponent)
      : Quad(Normalise(static_cast<std::int64_t>(significand), exponent)) {}

  // Any signed integer, implicitly and exactly (the normalising constructor with exponent 0).
  template <std::signed_integral T>
  constexpr Quad(T value) : Quad(Normalise(static_cast<std::int64_t>(value), 0)) {}

  // Any unsigned integer, explicitly and exactly.
  template <std::unsigned_integral T>
  constexpr explicit Quad(T value) : Quad(FromUnsigned(value)) {}

  // A double, implicitly and exactly; -0.0 gives Zero, NaN gives NaN.
  constexpr Quad(double value);

  // Truncation toward zero. Throws InvalidCastError for an infinity, NaN, and values of 2^63
  // or more in magnitude (except -2^63 itself).
  explicit operator std::int64_t() const;

  // The double with the top 52 fraction bits (the lower 11 are dropped, not rounded); too
  // large a value gives an infinity, too small a value +0.0.
  explicit constexpr operator double() const;

  // In-place arithmetic: the left operand is replaced by the result.
  void Multiply(const Quad& multiplier);
  void Divide(const Quad& divisor);

  static Quad Abs(const Quad& value);
  static Quad Floor(const Quad& value);
  static Quad Ceil(const Quad& value);
  static Quad Fraction(const Quad& value);  // keeps the sign
  static double Log2(const Quad& value);
  static double Log10(const Quad& value);

  // The integer part of |value| in decimal, padded with leading zeros to `digits`. Throws
  // std::out_of_range for an exponent above 0.
  static std::string IntegerString(const Quad& value, int digits);

  // ScientificApproximate: the text of every label and analytics parameter.
  std::string ToString() const;
  // Throws std::invalid_argument for a number that is no member of QuadrupleStringFormat.
  std::string ToString(QuadrupleStringFormat format) const;

  bool Equals(const Quad& other) const;
  std::int32_t GetHashCode() const;

  constexpr bool IsNaN() const { return Exponent == notANumberExponent; }
  constexpr bool IsSpecial() const { return Exponent <= notANumberExponent; }
  constexpr bool IsNegative() const { return !IsSpecial() && (SignificandBits & kSignBit) != 0; }

 private:
  static constexpr Quad FromUnsigned(std::uint64_t value);
  static constexpr Quad Normalise(std::int64_t significand, std::int64_t exponent);
};

constexpr Quad Quad::FromUnsigned(std::uint64_t value) {
  if (value == 0) return Quad();
  const int shift = std::countl_zero(value);
  return Quad((value << shift) & ~kSignBit, static_cast<std::int64_t>(-shift));
}

constexpr Quad Quad::Normalise(std::int64_t significand, std::int64_t exponent) {
  if (significand == 0) return Quad();
  if (significand == INT64_MIN) return Quad(kSignBit, exponent);
  const std::uint64_t sign = significand < 0 ? kSignBit : 0;
  const std::uint64_t magnitude =
      static_cast<std::uint64_t>(significand < 0 ? -significand : significand);
  const int shift = std::countl_zero(magnitude);
  // exponent - shift would wrap around (undefined in C++) or land on a special code.
  if (exponent < exponentLowerBound + shift) return Quad();
  return Quad(sign | ((magnitude << shift) & ~kSignBit), exponent - shift);
}

constexpr Quad::Quad(double value) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  const std::uint64_t sign = bits & kSignBit;
  const std::int64_t biased = static_cast<std::int64_t>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & 0xFFFFFFFFFFFFFULL;
  if (biased == 0x7FF) {
    if (fraction != 0) {
      Exponent = notANumberExponent;
    } else {
      Exponent = sign != 0 ? negativeInfinityExponent : infinityExponent;
    }
    return;
  }
  if (biased == 0) {
    if (fraction == 0) return;  // 0.0 and -0.0 give Zero
    const int shift = std::countl_zero(fraction);
    SignificandBits = sign | ((fraction << shift) & ~kSignBit);
    Exponent = -1074 - shift;
    return;
  }
  SignificandBits = sign | (fraction << 11);
  Exponent = biased - 1086;
}

constexpr Quad::operator double() const {
  switch (Exponent) {
    case zeroExponent: return 0.0;
    case infinityExponent: return std::numeric_limits<double>::infinity();
    case negativeInfinityExponent: return -std::numeric_limits<double>::infinity();
    case notANumberExponent: return std::numeric_limits<double>::quiet_NaN();
    default: break;
  }
  const std::uint64_t sign = SignificandBits & kSignBit;
  if (Exponent > 960) {
    return sign != 0 ? -std::numeric_limits<double>::infinity()
                     : std::numeric_limits<double>::infinity();
  }
  if (Exponent >= -1085) {
    const std::uint64_t biased = static_cast<std::uint64_t>(Exponent + 1086);
    return std::bit_cast<double>(sign | (biased << 52) | ((SignificandBits & ~kSignBit) >> 11));
  }
  if (Exponent >= -1137) {
    // A subnormal double. The reference shifts by (14 - Exponent) mod 64, relying on C#'s masking
    // of shift counts; that is -1074 - Exponent, 12 to 63, here.
    const int shift = static_cast<int>(-1074 - Exponent);
    return std::bit_cast<double>(sign | ((SignificandBits | kSignBit) >> shift));
  }
  return 0.0;
}

inline constexpr Quad Quad::Zero{std::uint64_t{0}, zeroExponent};
inline constexpr Quad Quad::One{std::uint64_t{0}, std::int64_t{-63}};
inline constexpr Quad Quad::PositiveInfinity{std::uint64_t{0}, infinityExponent};
inline constexpr Quad Quad::NegativeInfinity{std::uint64_t{0}, negativeInfinityExponent};
inline constexpr Quad Quad::NaN{std::uint64_t{0}, notANumberExponent};
inline constexpr Quad Quad::MaxValue{~kSignBit, exponentUpperBound};
inline constexpr Quad Quad::MinValue{~std::uint64_t{0}, exponentUpperBound};
inline constexpr Quad Quad::Epsilon{std::uint64_t{0}, exponentLowerBound};
inline constexpr Quad Quad::QuadDoubleMin{std::uint64_t{0xFFFFFFFFFFFFF800}, std::int64_t{960}};
inline constexpr Quad Quad::QuadDoubleMax{std::uint64_t{0x7FFFFFFFFFFFF800}, std::int64_t{960}};
inline constexpr Quad Quad::ThresholdForFormatting{1.7976931348623158e307};

Quad operator+(const Quad& a, const Quad& b);
Quad operator-(const Quad& a, const Quad& b);
Quad operator*(const Quad& a, const Quad& b);
Quad operator/(const Quad& a, const Quad& b);
Quad operator-(const Quad& value);

// Both fields equal and not NaN: NaN is unequal to everything, itself included.
constexpr bool operator==(const Quad& a, const Quad& b) {
  return a.SignificandBits == b.SignificandBits && a.Exponent == b.Exponent &&
         a.Exponent != Quad::notANumberExponent;
}

// -inf < negatives < Zero < positives < +inf; NaN is unordered, so <, >, <= and >= with NaN
// on either side are false.
std::partial_ordering operator<=>(const Quad& a, const Quad& b);

inline Quad& operator+=(Quad& a, const Quad& b) { return a = a + b; }
inline Quad& operator-=(Quad& a, const Quad& b) { return a = a - b; }
inline Quad& operator*=(Quad& a, const Quad& b) { return a = a * b; }
inline Quad& operator/=(Quad& a, const Quad& b) { return a = a / b; }

// Saved form: {"SignificandBits": <uint64>, "Exponent": <int64>}, both exact.
void to_json(nlohmann::json& json, const Quad& value);
void from_json(const nlohmann::json& json, Quad& value);

}  // namespace Cobaltfern

template <>
struct std::hash<Cobaltfern::Quad> {
  std::size_t operator()(const Cobaltfern::Quad& value) const noexcept {
    return static_cast<std::size_t>(static_cast<std::uint32_t>(value.GetHashCode()));
  }
};

// fmt::format("{}", quad) prints the Quad's text form (ScientificApproximate).
template <>
struct fmt::formatter<Cobaltfern::Quad, char> : fmt::formatter<std::string, char> {
  template <class FormatContext>
  auto format(const Cobaltfern::Quad& value, FormatContext& ctx) const {
    return fmt::formatter<std::string, char>::format(value.ToString(), ctx);
  }
};
