#include "game/core/Quad.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "game/core/EnumJson.h"

namespace Cobaltfern {

COBALTFERN_DEFINE_ENUM_JSON(QuadrupleStringFormat)

namespace {

// 128-bit integers for the exact quotient of two significands and for exponent sums that may
// leave the 64-bit range (C# wraps them around and checks afterwards; C++ may not wrap).
__extension__ typedef unsigned __int128 Uint128;
__extension__ typedef __int128 Int128;

constexpr std::uint64_t kSignBit = Quad::kSignBit;
constexpr std::uint64_t kFractionMask = ~kSignBit;

// The significand with its implicit one.
constexpr std::uint64_t FullSignificand(const Quad& value) { return value.SignificandBits | kSignBit; }
constexpr std::uint64_t SignOf(const Quad& value) { return value.SignificandBits & kSignBit; }

constexpr Quad InfinityOfSign(std::uint64_t sign) {
  return sign != 0 ? Quad::NegativeInfinity : Quad::PositiveInfinity;
}

// A result's fields with the range applied: an exponent below the range gives Zero, one above
// it the infinity of the result's sign.
constexpr Quad InRange(std::uint64_t significandBits, Int128 exponent) {
  if (exponent < Quad::exponentLowerBound) return Quad::Zero;
  if (exponent > Quad::exponentUpperBound) return InfinityOfSign(significandBits & kSignBit);
  return Quad(significandBits, static_cast<std::int64_t>(exponent));
}

// A non-zero magnitude at some exponent, normalised so that its top bit is the implicit one.
constexpr Quad Normalised(std::uint64_t sign, std::uint64_t magnitude, Int128 exponent) {
  const int shift = std::countl_zero(magnitude);
  return InRange(sign | ((magnitude << shift) & kFractionMask), exponent - shift);
}

// Class index of the special-value tables: 0 Zero, 1 +inf, 2 -inf, 3 NaN, 4 positive finite,
// 5 negative finite.
constexpr int ClassIndex(const Quad& value) {
  if (value.IsSpecial()) {
    return static_cast<int>(static_cast<std::uint64_t>(value.Exponent) -
                            static_cast<std::uint64_t>(Quad::zeroExponent));
  }
  return 4 + static_cast<int>(value.SignificandBits >> 63);
}

using Table = std::array<std::array<Quad, 6>, 6>;
constexpr Quad Z = Quad::Zero;
constexpr Quad P = Quad::PositiveInfinity;
constexpr Quad N = Quad::NegativeInfinity;
constexpr Quad X = Quad::NaN;
constexpr Quad U = Quad::One;  // never used: both operands finite

// Rows: left operand's class; columns: right operand's class.
constexpr Table kAdditionTable = {{
    {Z, P, N, X, U, U},
    {P, P, X, X, P, P},
    {N, X, N, X, N, N},
    {X, X, X, X, X, X},
    {U, P, N, X, U, U},
    {U, P, N, X, U, U},
}};
constexpr Table kSubtractionTable = {{
    {Z, N, P, X, U, U},
    {P, X, P, X, P, P},
    {N, N, X, X, N, N},
    {X, X, X, X, X, X},
    {U, N, P, X, U, U},
    {U, N, P, X, U, U},
}};
constexpr Table kMultiplicationTable = {{
    {Z, X, X, X, Z, Z},
    {X, P, N, X, P, N},
    {X, N, P, X, N, P},
    {X, X, X, X, X, X},
    {Z, P, N, X, U, U},
    {Z, N, P, X, U, U},
}};
constexpr Table kDivisionTable = {{
    {X, Z, Z, X, Z, Z},
    {P, X, X, X, P, N},
    {N, X, X, X, N, P},
    {X, X, X, X, X, X},
    {P, Z, Z, X, U, U},
    {N, Z, Z, X, U, U},
}};

constexpr Quad Special(const Table& table, const Quad& a, const Quad& b) {
  return table[static_cast<std::size_t>(ClassIndex(a))][static_cast<std::size_t>(ClassIndex(b))];
}

constexpr const char* kSpecialTexts[] = {"0", "Infinity", "-Infinity", "NaN"};
constexpr double kSpecialLogs[] = {-std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::quiet_NaN(),
                                   std::numeric_limits<double>::quiet_NaN()};

// Sum of two finite values of the same sign.
Quad AddMagnitudes(const Quad& a, const Quad& b) {
  const std::uint64_t sign = SignOf(a);
  if (a.Exponent == b.Exponent) {
    // Both implicit ones together carry into bit 64: shift right by one, exponent up by one.
    const std::uint64_t fractions = (a.SignificandBits & kFractionMask) + (b.SignificandBits & kFractionMask);
    return InRange(sign | (fractions >> 1), Int128{a.Exponent} + 1);
  }
  const Quad& larger = a.Exponent > b.Exponent ? a : b;
  const Quad& smaller = a.Exponent > b.Exponent ? b : a;
  const Int128 difference = Int128{larger.Exponent} - smaller.Exponent;
  if (difference >= 64) return larger;
  const std::uint64_t addend = FullSignificand(smaller) >> static_cast<int>(difference);
  const std::uint64_t sum = FullSignificand(larger) + addend;  // may wrap past bit 63
  if (sum < addend) {
    // Carry out of bit 63: the 65-bit sum shifted right by one (its lowest bit is lost).
    return InRange(sign | (sum >> 1), Int128{larger.Exponent} + 1);
  }
  return InRange(sign | (sum & kFractionMask), larger.Exponent);
}

// Difference of two finite values of the same sign.
//
// Mend of the reference step: when the exponents differ by exactly one, the reference shifts the
// smaller significand right by one, drops the bit shifted out and then normalises the
// difference by shifting it left. When the difference needs that normalising shift, the lost
// bit was a significant one, and the result can be up to twice the true value (for example
// 1 - (1 - 2^-64) gives 2^-63 instead of 2^-64). Here that bit is kept as a guard bit, which
// makes such differences exact. Every other case follows the reference steps bit for bit: a difference
// of integers below 2^63 is exact either way, and where no normalising shift is needed the
// reference result is kept (it is at most one unit of the last place above the true value).
Quad SubtractMagnitudes(const Quad& a, const Quad& b) {
  if (a.Exponent == b.Exponent) {
    // The implicit ones cancel: only the fraction fields are compared and subtracted.
    const std::uint64_t fractionA = a.SignificandBits & kFractionMask;
    const std::uint64_t fractionB = b.SignificandBits & kFractionMask;
    if (fractionA == fractionB) return Quad::Zero;
    if (fractionA > fractionB) return Normalised(SignOf(a), fractionA - fractionB, a.Exponent);
    return Normalised(SignOf(b) ^ kSignBit, fractionB - fractionA, b.Exponent);
  }
  // The result takes the first operand's sign when the first magnitude is the larger, else the
  // opposite of the second operand's sign.
  const bool firstIsLarger = a.Exponent > b.Exponent;
  const Quad& larger = firstIsLarger ? a : b;
  const Quad& smaller = firstIsLarger ? b : a;
  const std::uint64_t sign = firstIsLarger ? SignOf(a) : SignOf(b) ^ kSignBit;
  const Int128 difference = Int128{larger.Exponent} - smaller.Exponent;
  if (difference >= 64) return firstIsLarger ? a : Quad(b.SignificandBits ^ kSignBit, b.Exponent);

  const std::uint64_t minuend = FullSignificand(larger);
  const std::uint64_t subtrahend = FullSignificand(smaller);
  const std::uint64_t truncated = minuend - (subtrahend >> static_cast<int>(difference));
  if (difference == 1 && truncated < kSignBit) {
    // The guard bit: 2 x minuend - subtrahend, exact and below 2^64, one exponent lower.
    const std::uint64_t exact = 2 * truncated - (subtrahend & 1);
    return Normalised(sign, exact, Int128{larger.Exponent} - 1);
  }
  return Normalised(sign, truncated, larger.Exponent);
}

std::string ToHex(std::uint64_t value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, 16);
  return std::string(buffer, result.ptr);
}

// The exponent in hexadecimal with a leading "-" when negative (finite exponents only, so
// the negation cannot overflow).
std::string ExponentToHex(std::int64_t exponent) {
  if (exponent >= 0) return ToHex(static_cast<std::uint64_t>(exponent));
  return "-" + ToHex(static_cast<std::uint64_t>(-exponent));
}

// The invariant-culture text of a double with no format string, as .NET writes it: the
// shortest digits that read back to the same double; plain digits for decimal exponents -4 to
// 14, otherwise a mantissa, "E", a sign and at least two exponent digits (1.5E+20, 1E-05).
std::string DoubleText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  if (value == 0) return std::signbit(value) ? "-0" : "0";

  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t exponentAt = text.find('e');
  std::string sign;
  std::string digits;
  for (const char c : text.substr(0, exponentAt)) {
    if (c == '-') sign = "-";
    if (c >= '0' && c <= '9') digits += c;
  }
  int exponent = 0;
  const std::string_view exponentText = text.substr(exponentAt + 1);
  std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                  exponentText.data() + exponentText.size(), exponent);

  if (exponent >= 15 || exponent < -4) {
    std::string mantissa = digits.substr(0, 1);
    if (digits.size() > 1) mantissa += "." + digits.substr(1);
    const int magnitude = std::abs(exponent);
    return sign + mantissa + "E" + (exponent < 0 ? "-" : "+") + (magnitude < 10 ? "0" : "") +
           std::to_string(magnitude);
  }
  if (exponent < 0) {
    return sign + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  const std::size_t integerDigits = static_cast<std::size_t>(exponent) + 1;
  if (digits.size() <= integerDigits) {
    return sign + digits + std::string(integerDigits - digits.size(), '0');
  }
  return sign + digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
}

// ScientificApproximate, step 3: values beyond the plain text form.
std::string LargeText(const Quad& value) {
  double mantissa = static_cast<double>(Quad(value.SignificandBits, std::int64_t{-61}));
  std::string sign;
  if (mantissa < 0) {
    sign = "-";
    mantissa = -mantissa;
  }
  const double decimalExponent = static_cast<double>(value.Exponent + 61) * Quad::base2to10Multiplier;
  mantissa *= std::pow(10.0, std::fmod(decimalExponent, 1.0));  // fmod keeps the sign
  std::int64_t exponent = static_cast<std::int64_t>(decimalExponent);  // |value| < 2.8e18
  while (mantissa >= 10) {
    mantissa /= 10;
    ++exponent;
  }
  while (mantissa < 1) {
    mantissa *= 10;
    --exponent;
  }
  return sign + DoubleText(mantissa) + " e" + std::to_string(exponent);
}

std::string ScientificExactText(const Quad& value) {
  if (value == Quad::Zero) return "0";
  const std::string sign = value.IsNegative() ? "-" : "";
  if (Quad::Fraction(value) == Quad::Zero && value.Exponent <= 0) {
    return sign + Quad::IntegerString(value, 1);
  }

  static const Quad e19 = Quad(10000000000000000000ULL);
  static const Quad e10 = Quad(10000000000ULL);
  static const Quad e5 = Quad(100000ULL);
  static const Quad e3 = Quad(1000ULL);
  static const Quad e1 = Quad(10ULL);
  static const Quad en18 = Quad::One / Quad(1000000000000000000ULL);
  static const Quad en9 = Quad::One / Quad(1000000000ULL);
  static const Quad en4 = Quad::One / Quad(10000ULL);
  static const Quad en2 = Quad::One / Quad(100ULL);

  // Scale |value| into [1, 10) with the decimal exponent k.
  Quad x = Quad::Abs(value);
  std::int64_t k = 0;
  while (x < Quad::One) {
    if (x < en18) {
      x.Multiply(e19);
      k -= 19;
    } else if (x < en9) {
      x.Multiply(e10);
      k -= 10;
    } else if (x < en4) {
      x.Multiply(e5);
      k -= 5;
    } else if (x < en2) {
      x.Multiply(e3);
      k -= 3;
    } else {
      x.Multiply(e1);
      k -= 1;
    }
  }
  while (x >= e1) {
    if (x >= e19) {
      x.Divide(e19);
      k += 19;
    } else if (x >= e10) {
      x.Divide(e10);
      k += 10;
    } else if (x >= e5) {
      x.Divide(e5);
      k += 5;
    } else if (x >= e3) {
      x.Divide(e3);
      k += 3;
    } else {
      x.Divide(e1);
      k += 1;
    }
  }

  std::string digits = Quad::IntegerString(x, 1) + ".";
  while ((x = Quad::Fraction(x)) > Quad::Zero) {
    x.Multiply(e19);
    digits += Quad::IntegerString(x, 19);
  }
  while (digits.back() == '0') digits.pop_back();
  if (digits.back() == '.') digits += "0";
  return sign + digits + "e" + (k >= 0 ? "+" : "") + std::to_string(k);
}

// The integer part, for Floor and Ceil: the value with its fraction bits cleared; Zero below
// one in magnitude. Finite values only.
Quad Truncate(const Quad& value) {
  if (value.Exponent >= 0) return value;
  if (value.Exponent < -63) return Quad::Zero;
  const int fractionBits = static_cast<int>(-value.Exponent);
  const std::uint64_t mask = (std::uint64_t{1} << fractionBits) - 1;
  return Quad(value.SignificandBits & ~mask, value.Exponent);
}

std::int64_t GetJsonInt64(const nlohmann::json& json, const char* key) {
  const nlohmann::json& member = json.at(key);
  if (member.is_number_unsigned()) {
    const auto number = member.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(INT64_MAX)) {
      throw nlohmann::json::out_of_range::create(406, std::string("Quad.") + key + " is beyond a 64-bit signed integer", &member);
    }
    return static_cast<std::int64_t>(number);
  }
  if (member.is_number_integer()) return member.get<std::int64_t>();
  throw nlohmann::json::type_error::create(302, std::string("Quad.") + key + " must be an integer, not " + member.dump(), &member);
}

std::uint64_t GetJsonUint64(const nlohmann::json& json, const char* key) {
  const nlohmann::json& member = json.at(key);
  if (member.is_number_unsigned()) return member.get<std::uint64_t>();
  if (member.is_number_integer()) {
    throw nlohmann::json::out_of_range::create(406, std::string("Quad.") + key + " must not be negative", &member);
  }
  throw nlohmann::json::type_error::create(302, std::string("Quad.") + key + " must be an integer, not " + member.dump(), &member);
}

}  // namespace

Quad::operator std::int64_t() const {
  if (Exponent == infinityExponent || Exponent == negativeInfinityExponent) {
    throw InvalidCastError("Cannot cast infinity to 64-bit signed integer");
  }
  if (Exponent == notANumberExponent) throw InvalidCastError("Cannot cast NaN to 64-bit signed integer");
  if (Exponent < -63) return 0;  // Zero and every magnitude below one
  if (SignificandBits == kSignBit && Exponent == 0) return INT64_MIN;
  if (Exponent >= 0) throw InvalidCastError("Value too large to fit in 64-bit signed integer");
  const auto magnitude = static_cast<std::int64_t>(FullSignificand(*this) >> static_cast<int>(-Exponent));
  return IsNegative() ? -magnitude : magnitude;
}

Quad operator+(const Quad& a, const Quad& b) {
  if (a.IsSpecial() || b.IsSpecial()) {
    if (a.Exponent == Quad::zeroExponent) return b;
    if (b.Exponent == Quad::zeroExponent) return a;
    return Special(kAdditionTable, a, b);
  }
  if (SignOf(a) != SignOf(b)) return SubtractMagnitudes(a, Quad(b.SignificandBits ^ kSignBit, b.Exponent));
  return AddMagnitudes(a, b);
}

Quad operator-(const Quad& a, const Quad& b) {
  if (a.IsSpecial() || b.IsSpecial()) {
    if (a.Exponent == Quad::zeroExponent) return -b;
    if (b.Exponent == Quad::zeroExponent) return a;
    return Special(kSubtractionTable, a, b);
  }
  if (SignOf(a) != SignOf(b)) return AddMagnitudes(a, Quad(b.SignificandBits ^ kSignBit, b.Exponent));
  return SubtractMagnitudes(a, b);
}

// The product of the upper halves plus the upper halves of the two cross products; the
// product of the lower halves is never formed, so the result is up to three units of 2^64
// below the exact product (it never rounds up).
Quad operator*(const Quad& a, const Quad& b) {
  if (a.IsSpecial() || b.IsSpecial()) return Special(kMultiplicationTable, a, b);
  const std::uint64_t highA = FullSignificand(a) >> 32;
  const std::uint64_t highB = FullSignificand(b) >> 32;
  const std::uint64_t lowA = a.SignificandBits & 0xFFFFFFFF;
  const std::uint64_t lowB = b.SignificandBits & 0xFFFFFFFF;
  const std::uint64_t product = highA * highB + ((lowB * highA) >> 32) + ((lowA * highB) >> 32);
  const std::uint64_t sign = SignOf(a) ^ SignOf(b);
  const Int128 exponents = Int128{a.Exponent} + b.Exponent;
  if (product >= kSignBit) return InRange(sign | (product & kFractionMask), exponents + 64);
  return InRange(sign | ((product << 1) & kFractionMask), exponents + 63);
}

// The quotient's 64 digits are floor(a x 2^64 / b) when a < b, else floor(a x 2^63 / b), the
// significands with their implicit ones; the remainder is dropped. The reference steps forms them by two
// 32-bit long-division steps with downward correction, which yields exactly this floor; the
// 128-bit division here gives the same digits.
Quad operator/(const Quad& a, const Quad& b) {
  if (a.IsSpecial() || b.IsSpecial()) return Special(kDivisionTable, a, b);
  const std::uint64_t dividend = FullSignificand(a);
  const std::uint64_t divisor = FullSignificand(b);
  const bool smaller = dividend < divisor;
  const Uint128 numerator = Uint128{dividend} << (smaller ? 64 : 63);
  const auto quotient = static_cast<std::uint64_t>(numerator / divisor);  // top bit set
  const Int128 exponent = Int128{a.Exponent} + (smaller ? 0 : 1) - b.Exponent - 64;
  return InRange((SignOf(a) ^ SignOf(b)) | (quotient & kFractionMask), exponent);
}

Quad operator-(const Quad& value) {
  if (value.IsSpecial()) {
    if (value.Exponent == Quad::infinityExponent) return Quad::NegativeInfinity;
    if (value.Exponent == Quad::negativeInfinityExponent) return Quad::PositiveInfinity;
    return value;
  }
  return Quad(value.SignificandBits ^ kSignBit, value.Exponent);
}

std::partial_ordering operator<=>(const Quad& a, const Quad& b) {
  if (a.IsNaN() || b.IsNaN()) return std::partial_ordering::unordered;
  if (a.IsSpecial() || b.IsSpecial()) {
    // Position on the line -inf, negatives, Zero, positives, +inf.
    constexpr int kRank[] = {2, 4, 0, 0, 3, 1};
    return kRank[ClassIndex(a)] <=> kRank[ClassIndex(b)];
  }
  if (SignOf(a) != SignOf(b)) return SignOf(a) != 0 ? std::partial_ordering::less : std::partial_ordering::greater;
  // Same sign: magnitudes compare by exponent, then by fraction bits.
  const std::partial_ordering magnitude = a.Exponent != b.Exponent ? a.Exponent <=> b.Exponent
                                                                   : a.SignificandBits <=> b.SignificandBits;
  return SignOf(a) != 0 ? 0 <=> magnitude : magnitude;
}

void Quad::Multiply(const Quad& multiplier) { *this = *this * multiplier; }

void Quad::Divide(const Quad& divisor) { *this = *this / divisor; }

Quad Quad::Abs(const Quad& value) {
  if (value.Exponent == negativeInfinityExponent) return PositiveInfinity;
  if (value.IsSpecial()) return value;
  return Quad(value.SignificandBits & kFractionMask, value.Exponent);
}

Quad Quad::Fraction(const Quad& value) {
  if (value.Exponent >= 0) return Zero;
  if (value.Exponent < -63) {
    if (value.Exponent == infinityExponent || value.Exponent == negativeInfinityExponent) return NaN;
    return value;  // Zero, NaN and magnitudes below one
  }
  const int fractionBits = static_cast<int>(-value.Exponent);
  const std::uint64_t bits = value.SignificandBits & ((std::uint64_t{1} << fractionBits) - 1);
  if (bits == 0) return Zero;
  return Normalised(SignOf(value), bits, value.Exponent);
}

Quad Quad::Floor(const Quad& value) {
  if (value.IsSpecial()) return value;
  const Quad integer = Truncate(value);
  if (value.IsNegative() && !(integer == value)) return integer - One;
  return integer;
}

Quad Quad::Ceil(const Quad& value) {
  if (value.Exponent == infinityExponent || value.Exponent == negativeInfinityExponent) return value;
  if (value.IsNegative()) return Truncate(value);
  const Quad fraction = Fraction(value);
  if (fraction == Zero) return value;
  return value + (One - fraction);
}

double Quad::Log2(const Quad& value) {
  if (value.IsSpecial()) return kSpecialLogs[ClassIndex(value)];
  if (value.IsNegative()) return std::numeric_limits<double>::quiet_NaN();
  return std::log2(static_cast<double>(FullSignificand(value))) + static_cast<double>(value.Exponent);
}

double Quad::Log10(const Quad& value) {
  static const double log2Of10 = Log2(Quad(10));
  return Log2(value) / log2Of10;
}

std::string Quad::IntegerString(const Quad& value, int digits) {
  if (value.Exponent > 0) throw std::out_of_range("The given quad is larger than long.MaxValue");
  if (value.Exponent < -63) return "0";
  const std::string text = std::to_string(FullSignificand(value) >> static_cast<int>(-value.Exponent));
  if (text.size() >= static_cast<std::size_t>(std::max(digits, 0))) return text;
  return std::string(static_cast<std::size_t>(digits) - text.size(), '0') + text;
}

std::string Quad::ToString() const { return ToString(QuadrupleStringFormat::ScientificApproximate); }

std::string Quad::ToString(QuadrupleStringFormat format) const {
  if (!IsDefined(format)) throw std::invalid_argument("Unknown format requested");
  if (IsSpecial()) return kSpecialTexts[ClassIndex(*this)];
  switch (format) {
    case QuadrupleStringFormat::HexExponential:
      if (IsNegative()) return "-" + ToHex(SignificandBits) + "*2^" + ExponentToHex(Exponent);
      return ToHex(FullSignificand(*this)) + "*2^" + ExponentToHex(Exponent);
    case QuadrupleStringFormat::DecimalExponential:
      if (IsNegative()) return "-" + std::to_string(SignificandBits) + "*2^" + std::to_string(Exponent);
      return std::to_string(FullSignificand(*this)) + "*2^" + std::to_string(Exponent);
    case QuadrupleStringFormat::ScientificApproximate:
      if (*this > QuadDoubleMin && *this < ThresholdForFormatting) return DoubleText(static_cast<double>(*this));
      return LargeText(*this);
    case QuadrupleStringFormat::ScientificExact:
      return ScientificExactText(*this);
  }
  throw std::invalid_argument("Unknown format requested");
}

bool Quad::Equals(const Quad& other) const { return *this == other; }

std::int32_t Quad::GetHashCode() const {
  // .NET's hash of a 64-bit integer: the exclusive or of its two 32-bit halves.
  const auto halves = [](std::uint64_t bits) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits) ^ static_cast<std::uint32_t>(bits >> 32));
  };
  const std::int32_t exponentHash = halves(static_cast<std::uint64_t>(Exponent));
  const auto shiftedLeft = static_cast<std::int32_t>(static_cast<std::uint32_t>(exponentHash) << 16);
  return halves(SignificandBits) ^ (shiftedLeft | (exponentHash >> 16));  // >> extends the sign
}

void to_json(nlohmann::json& json, const Quad& value) {
  json = nlohmann::json{{"SignificandBits", value.SignificandBits}, {"Exponent", value.Exponent}};
}

void from_json(const nlohmann::json& json, Quad& value) {
  value = Quad(GetJsonUint64(json, "SignificandBits"), GetJsonInt64(json, "Exponent"));
}

}  // namespace Cobaltfern
