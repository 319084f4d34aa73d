// Quad: the reference constants, special-value tables, edge cases, functions, text
// forms and saved form. The randomized checks against GMP are in QuadOracleTest.cpp.
#include "game/core/Quad.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_set>

namespace Cobaltfern {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Both fields equal (unlike ==, also true for NaN).
void ExpectSameAt(const char* file, int line, const Quad& expected, const Quad& actual) {
  const bool same = expected.SignificandBits == actual.SignificandBits && expected.Exponent == actual.Exponent;
  EXPECT_TRUE(same) << file << ":" << line << ": expected "
                    << expected.ToString(QuadrupleStringFormat::HexExponential) << ", got "
                    << actual.ToString(QuadrupleStringFormat::HexExponential);
}
#define ExpectSame(expected, actual) ExpectSameAt(__FILE__, __LINE__, expected, actual)

// The raw constructor. (A hex literal below 2^63 is a signed integer, so Quad(0x..., e) would
// pick the normalising constructor, as in C#.)
Quad Raw(std::uint64_t bits, std::int64_t exponent) { return Quad(bits, exponent); }

Quad PowerOfTwo(std::int64_t power) { return Quad(std::uint64_t{0}, power - 63); }

TEST(QuadTest, ConstantsHaveThePartsFields) {
  EXPECT_EQ(Quad::zeroExponent, std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(Quad::infinityExponent, -9223372036854775807LL);
  EXPECT_EQ(Quad::negativeInfinityExponent, -9223372036854775806LL);
  EXPECT_EQ(Quad::notANumberExponent, -9223372036854775805LL);
  EXPECT_EQ(Quad::exponentLowerBound, -9223372036854775743LL);
  EXPECT_EQ(Quad::exponentUpperBound, 9223372036854775742LL);
  EXPECT_EQ(Quad::base2to10Multiplier, 0.3010299956639812);

  struct Row {
    Quad value;
    std::uint64_t bits;
    std::int64_t exponent;
  };
  const Row rows[] = {
      {Quad::Zero, 0, Quad::zeroExponent},
      {Quad::One, 0, -63},
      {Quad::PositiveInfinity, 0, -9223372036854775807LL},
      {Quad::NegativeInfinity, 0, -9223372036854775806LL},
      {Quad::NaN, 0, -9223372036854775805LL},
      {Quad::MaxValue, 0x7FFFFFFFFFFFFFFF, 9223372036854775742LL},
      {Quad::MinValue, 0xFFFFFFFFFFFFFFFF, 9223372036854775742LL},
      {Quad::Epsilon, 0, -9223372036854775743LL},
      {Quad::QuadDoubleMin, 0xFFFFFFFFFFFFF800, 960},
      {Quad::QuadDoubleMax, 0x7FFFFFFFFFFFF800, 960},
      {Quad(1.7976931348623158e307), Quad::ThresholdForFormatting.SignificandBits,
       Quad::ThresholdForFormatting.Exponent},
  };
  for (const Row& row : rows) ExpectSame(Quad(row.bits, row.exponent), row.value);
  EXPECT_EQ(static_cast<double>(Quad::QuadDoubleMax), std::numeric_limits<double>::max());
  EXPECT_EQ(static_cast<double>(Quad::QuadDoubleMin), -std::numeric_limits<double>::max());
  ExpectSame(Quad::Zero, Quad());
  static_assert(sizeof(Quad) == 16);
  static_assert(std::is_trivially_copyable_v<Quad>);
}

TEST(QuadTest, ConstructionFromIntegers) {
  ExpectSame(Quad::Zero, Quad(0));
  ExpectSame(Quad::One, Quad(1));
  ExpectSame(Quad(std::uint64_t{0}, std::int64_t{-62}), Quad(2));
  ExpectSame(Raw(0x8000000000000000, std::int64_t{-63}), Quad(-1));
  ExpectSame(Raw(0x2000000000000000, std::int64_t{-60}), Quad(10));
  ExpectSame(Raw(0x8000000000000000, std::int64_t{0}), Quad(std::numeric_limits<std::int64_t>::min()));
  ExpectSame(Raw(0x7FFFFFFFFFFFFFFE, std::int64_t{-1}), Quad(std::numeric_limits<std::int64_t>::max()));
  ExpectSame(Raw(0x7FFFFFFFFFFFFFFF, std::int64_t{0}), Quad(std::numeric_limits<std::uint64_t>::max()));
  ExpectSame(Quad::Zero, Quad(std::uint64_t{0}));
  ExpectSame(Quad(7), Quad(7u));
  // The normalising constructor: significand x 2^exponent.
  ExpectSame(Raw(0x4000000000000000, std::int64_t{-60}), Quad(std::int64_t{3}, std::int64_t{2}));
  ExpectSame(Raw(0x8000000000000000, std::int64_t{5}), Quad(std::numeric_limits<std::int64_t>::min(), std::int64_t{5}));
  ExpectSame(Quad::Zero, Quad(std::int64_t{0}, std::int64_t{100}));
  // Mend: an exponent that would fall below the range (and wrap in C#) gives Zero.
  ExpectSame(Quad::Zero, Quad(std::int64_t{1}, Quad::zeroExponent));
  ExpectSame(Quad::Zero, Quad(std::int64_t{1}, Quad::exponentLowerBound + 62));
  ExpectSame(Quad(std::uint64_t{0}, Quad::exponentLowerBound), Quad(std::int64_t{1}, Quad::exponentLowerBound + 63));
}

TEST(QuadTest, ConstructionFromDoubles) {
  ExpectSame(Quad::One, Quad(1.0));
  ExpectSame(Raw(0x8000000000000000, std::int64_t{-63}), Quad(-1.0));
  ExpectSame(Raw(0x4000000000000000, std::int64_t{-64}), Quad(0.75));
  ExpectSame(Quad::Zero, Quad(0.0));
  ExpectSame(Quad::Zero, Quad(-0.0));
  ExpectSame(Quad::PositiveInfinity, Quad(kInf));
  ExpectSame(Quad::NegativeInfinity, Quad(-kInf));
  ExpectSame(Quad::NaN, Quad(std::numeric_limits<double>::quiet_NaN()));
  ExpectSame(Quad::NaN, Quad(-std::numeric_limits<double>::signaling_NaN()));
  // The smallest positive subnormal is 2^-1074 and converts back to itself.
  const double tiny = std::numeric_limits<double>::denorm_min();
  ExpectSame(PowerOfTwo(-1074), Quad(tiny));
  EXPECT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(Quad(tiny))), 1u);
  ExpectSame(Raw(0x8000000000000000, std::int64_t{-1137}), Quad(-tiny));
  // The largest subnormal and the smallest normal.
  const double largestSubnormal = std::bit_cast<double>(std::uint64_t{0x000FFFFFFFFFFFFF});
  ExpectSame(Raw(0x7FFFFFFFFFFFF000, std::int64_t{-1086}), Quad(largestSubnormal));
  ExpectSame(Quad(std::uint64_t{0}, std::int64_t{-1085}), Quad(std::numeric_limits<double>::min()));
}

TEST(QuadTest, ConversionToInteger) {
  EXPECT_EQ(static_cast<std::int64_t>(Quad(2.9)), 2);
  EXPECT_EQ(static_cast<std::int64_t>(Quad(-2.9)), -2);
  EXPECT_EQ(static_cast<std::int64_t>(Quad(0.999)), 0);
  EXPECT_EQ(static_cast<std::int64_t>(Quad::Zero), 0);
  EXPECT_EQ(static_cast<std::int64_t>(Quad::Epsilon), 0);
  EXPECT_EQ(static_cast<std::int64_t>(Quad(std::numeric_limits<std::int64_t>::max())), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(static_cast<std::int64_t>(Quad(std::numeric_limits<std::int64_t>::min())), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(static_cast<std::int64_t>(Quad(-12345)), -12345);

  const auto expectThrow = [](const Quad& value, const char* message) {
    try {
      (void)static_cast<std::int64_t>(value);
      ADD_FAILURE() << "no exception for " << value.ToString();
    } catch (const InvalidCastError& error) {
      EXPECT_STREQ(error.what(), message);
    }
  };
  expectThrow(PowerOfTwo(64), "Value too large to fit in 64-bit signed integer");
  expectThrow(PowerOfTwo(63), "Value too large to fit in 64-bit signed integer");
  expectThrow(Raw(0x8000000000000001, std::int64_t{0}), "Value too large to fit in 64-bit signed integer");
  expectThrow(Quad::MaxValue, "Value too large to fit in 64-bit signed integer");
  expectThrow(Quad::PositiveInfinity, "Cannot cast infinity to 64-bit signed integer");
  expectThrow(Quad::NegativeInfinity, "Cannot cast infinity to 64-bit signed integer");
  expectThrow(Quad::NaN, "Cannot cast NaN to 64-bit signed integer");
}

TEST(QuadTest, ConversionToDouble) {
  EXPECT_EQ(static_cast<double>(Quad::Zero), 0.0);
  EXPECT_FALSE(std::signbit(static_cast<double>(Quad::Zero)));
  EXPECT_EQ(static_cast<double>(Quad::PositiveInfinity), kInf);
  EXPECT_EQ(static_cast<double>(Quad::NegativeInfinity), -kInf);
  EXPECT_TRUE(std::isnan(static_cast<double>(Quad::NaN)));
  EXPECT_EQ(static_cast<double>(Quad(12345)), 12345.0);
  // The lower 11 bits are dropped, not rounded.
  EXPECT_EQ(static_cast<double>(Quad(std::numeric_limits<std::uint64_t>::max())), 18446744073709549568.0);
  // Above exponent 960: the infinity of the sign; below -1137: +0.0 for either sign.
  EXPECT_EQ(static_cast<double>(Quad(std::uint64_t{0}, std::int64_t{961})), kInf);
  EXPECT_EQ(static_cast<double>(Raw(0x8000000000000000, std::int64_t{961})), -kInf);
  EXPECT_EQ(static_cast<double>(Quad::MinValue), -kInf);
  const double belowSubnormals = static_cast<double>(Raw(0x8000000000000000, std::int64_t{-1138}));
  EXPECT_EQ(belowSubnormals, 0.0);
  EXPECT_FALSE(std::signbit(belowSubnormals));
  // Subnormal results (the reference "(14 - Exponent) mod 64" shift): both ends of the range.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(Raw(0x7FFFFFFFFFFFFFFF, std::int64_t{-1086}))),
            0x000FFFFFFFFFFFFFu);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(Raw(0xFFFFFFFFFFFFFFFF, std::int64_t{-1137}))),
            0x8000000000000001u);
}

// The reference 6 x 6 special-value tables, one row per left operand and one column per right
// operand, in class order: Zero, +inf, -inf, NaN, positive finite, negative finite. Codes:
// 0 Zero, + and - the infinities, n NaN, l the left operand, r the right operand, m the right
// operand negated, u both finite (the arithmetic tests cover those).
Quad ExpectedOf(char code, const Quad& left, const Quad& right) {
  switch (code) {
    case '0': return Quad::Zero;
    case '+': return Quad::PositiveInfinity;
    case '-': return Quad::NegativeInfinity;
    case 'n': return Quad::NaN;
    case 'l': return left;
    case 'r': return right;
    case 'm': return -right;
    default: ADD_FAILURE() << "unknown code " << code; return Quad::NaN;
  }
}

TEST(QuadTest, SpecialValueTablesOfTheFourOperations) {
  struct Table {
    const char* name;
    Quad (*operation)(const Quad&, const Quad&);
    const char* rows[6];
  };
  const Table tables[] = {
      // Zero + x gives x, x + Zero gives x; Zero - x gives -x, x - Zero gives x.
      {"+", [](const Quad& a, const Quad& b) { return a + b; }, {"rrrrrr", "++nn++", "-n-n--", "nnnnnn", "l+-nuu", "l+-nuu"}},
      {"-", [](const Quad& a, const Quad& b) { return a - b; }, {"mmmmmm", "+n+n++", "--nn--", "nnnnnn", "l-+nuu", "l-+nuu"}},
      {"*", [](const Quad& a, const Quad& b) { return a * b; }, {"0nnn00", "n+-n+-", "n-+n-+", "nnnnnn", "0+-nuu", "0-+nuu"}},
      {"/", [](const Quad& a, const Quad& b) { return a / b; }, {"n00n00", "+nnn+-", "-nnn-+", "nnnnnn", "+00nuu", "-00nuu"}},
  };
  // Two finite operands of each sign, of different sizes.
  const Quad positives[] = {Quad(7.5), Quad::Epsilon, Quad::MaxValue};
  const Quad negatives[] = {Quad(-3.25), -Quad::Epsilon, Quad::MinValue};
  for (int sample = 0; sample < 3; ++sample) {
    const Quad operands[6] = {Quad::Zero, Quad::PositiveInfinity, Quad::NegativeInfinity, Quad::NaN,
                              positives[sample], negatives[sample]};
    for (const Table& table : tables) {
      for (std::size_t left = 0; left < 6; ++left) {
        for (std::size_t right = 0; right < 6; ++right) {
          const char code = table.rows[left][right];
          if (code == 'u') continue;
          SCOPED_TRACE(std::string(table.name) + " row " + std::to_string(left) + " column " + std::to_string(right));
          ExpectSame(ExpectedOf(code, operands[left], operands[right]), table.operation(operands[left], operands[right]));
        }
      }
    }
  }
}

TEST(QuadTest, SpecialValueComparisons) {
  // Order: -inf, negatives, Zero, positives, +inf; NaN compares false with everything.
  const Quad ordered[] = {Quad::NegativeInfinity, Quad::MinValue, Quad(-2), Quad(-1), -Quad::Epsilon, Quad::Zero,
                          Quad::Epsilon, Quad(1), Quad(2.5), Quad::MaxValue, Quad::PositiveInfinity};
  const int count = static_cast<int>(std::size(ordered));
  for (int i = 0; i < count; ++i) {
    for (int j = 0; j < count; ++j) {
      SCOPED_TRACE(std::to_string(i) + " vs " + std::to_string(j));
      EXPECT_EQ(ordered[i] < ordered[j], i < j);
      EXPECT_EQ(ordered[i] > ordered[j], i > j);
      EXPECT_EQ(ordered[i] <= ordered[j], i <= j);
      EXPECT_EQ(ordered[i] >= ordered[j], i >= j);
      EXPECT_EQ(ordered[i] == ordered[j], i == j);
      EXPECT_EQ(ordered[i] != ordered[j], i != j);
    }
    EXPECT_FALSE(ordered[i] < Quad::NaN);
    EXPECT_FALSE(ordered[i] > Quad::NaN);
    EXPECT_FALSE(ordered[i] <= Quad::NaN);
    EXPECT_FALSE(ordered[i] >= Quad::NaN);
    EXPECT_FALSE(Quad::NaN < ordered[i]);
    EXPECT_FALSE(Quad::NaN >= ordered[i]);
    EXPECT_FALSE(ordered[i] == Quad::NaN);
    EXPECT_TRUE(ordered[i] != Quad::NaN);
  }
}

TEST(QuadTest, ListedEdgeCases) {
  ExpectSame(Quad(std::uint64_t{0}, std::int64_t{-62}), Quad(1) + Quad(1));
  ExpectSame(Quad::Zero, Quad(3) - Quad(3));
  ExpectSame(Quad(-5), Quad(0) - Quad(5));
  // 2^70 + 1: exponents 7 and -63 differ by 70, so 1 is lost.
  ExpectSame(PowerOfTwo(70), PowerOfTwo(70) + Quad(1));
  // Bits shifted out of a sum are lost, never rounded: 2^64 - 1 + 2^64 keeps 64 bits.
  ExpectSame(Raw(0x7FFFFFFFFFFFFFFF, std::int64_t{1}), Quad(std::numeric_limits<std::uint64_t>::max()) + PowerOfTwo(64));
  // 10 / 3 x 3 is just below 10, never above; its Floor is 9.
  const Quad nearlyTen = Quad(10) / Quad(3) * Quad(3);
  ExpectSame(Raw(0x1FFFFFFFFFFFFFFF, std::int64_t{-60}), nearlyTen);
  EXPECT_TRUE(nearlyTen < Quad(10));
  ExpectSame(Quad(9), Quad::Floor(nearlyTen));
  ExpectSame(Quad::PositiveInfinity, Quad::MaxValue + Quad::MaxValue);
  ExpectSame(Quad::NegativeInfinity, Quad::MinValue * Quad(2));
  ExpectSame(Quad::Zero, Quad::Epsilon / Quad(2));
  ExpectSame(Quad::PositiveInfinity, Quad(5) / Quad::Zero);
  ExpectSame(Quad::NegativeInfinity, Quad(-5) / Quad::Zero);
  ExpectSame(Quad::NaN, Quad::Zero / Quad::Zero);
  ExpectSame(Quad::NaN, Quad::PositiveInfinity - Quad::PositiveInfinity);
  EXPECT_FALSE(Quad::NaN == Quad::NaN);
  EXPECT_FALSE(Quad::NaN < Quad(1));
  EXPECT_FALSE(Quad::NaN >= Quad(1));
  EXPECT_TRUE(Quad::Zero <= Quad::Zero);
  EXPECT_EQ(Quad(50).ToString(), "50");
  EXPECT_EQ(Quad::Zero.ToString(), "0");
  const std::string text = PowerOfTwo(1100).ToString();
  EXPECT_EQ(text.substr(0, 5), "1.358") << text;
  EXPECT_EQ(text.substr(text.size() - 5), " e331") << text;
}

TEST(QuadTest, RangeLimitsOfEachOperation) {
  // Exponent sums that leave the 64-bit range in C# (where they wrap) saturate here.
  ExpectSame(Quad::PositiveInfinity, Quad::MaxValue * Quad::MaxValue);
  ExpectSame(Quad::NegativeInfinity, Quad::MaxValue * Quad::MinValue);
  ExpectSame(Quad::Zero, Quad::Epsilon * Quad::Epsilon);
  ExpectSame(Quad::Zero, -Quad::Epsilon * Quad::Epsilon);
  ExpectSame(Quad::PositiveInfinity, Quad::MaxValue / Quad::Epsilon);
  ExpectSame(Quad::NegativeInfinity, Quad::MinValue / Quad::Epsilon);
  ExpectSame(Quad::Zero, Quad::Epsilon / Quad::MaxValue);
  // The product drops the low halves' product: even x 1 can lose the last bit (specified).
  ExpectSame(Raw(0x7FFFFFFFFFFFFFFE, Quad::exponentUpperBound), Quad::MaxValue * Quad::One);
  ExpectSame(Quad::Epsilon, Quad::Epsilon * Quad::One);
  ExpectSame(Quad::Epsilon, Quad::Epsilon / Quad::One);
  ExpectSame(Quad::MaxValue, Quad::MaxValue / Quad::One);
  // Subtraction that normalises below the range gives Zero.
  const Quad justAbove = Quad(std::uint64_t{1}, Quad::exponentLowerBound);
  ExpectSame(Quad::Zero, justAbove - Quad::Epsilon);
  ExpectSame(Quad::NegativeInfinity, Quad::MinValue + Quad::MinValue);
  ExpectSame(Quad::MaxValue, Quad::MaxValue - Quad::Epsilon);
  ExpectSame(Quad::MaxValue, Quad::MaxValue + Quad::Epsilon);
}

TEST(QuadTest, SubtractionKeepsTheGuardBitWhenExponentsDifferByOne) {
  // 1 - (1 - 2^-64): the reference steps drop the lowest bit of the second operand and give
  // 2^-63, twice the true value; with the guard bit the difference is exact.
  const Quad justBelowOne = Raw(0x7FFFFFFFFFFFFFFF, -64);
  ExpectSame(PowerOfTwo(-64), Quad(1) - justBelowOne);
  ExpectSame(-PowerOfTwo(-64), justBelowOne - Quad(1));
  ExpectSame(-PowerOfTwo(-64), Quad(-1) + justBelowOne);
  // 1.5 - 0.75000000000000000005...: exact too.
  const Quad a = Raw(0x4000000000000000, -63);  // 1.5
  const Quad b = Raw(0x4000000000000001, -64);  // 0.75 + 2^-64
  ExpectSame(Raw(0x3FFFFFFFFFFFFFFF, std::int64_t{-64}), a - b);  // 0.75 - 2^-64
  // Exponents two apart keep the reference result: 2 - (1 - 2^-64) gives 1 + 2^-62, as the lost
  // bits round the subtrahend down (at most two units of the last place above the true value).
  ExpectSame(Quad(std::uint64_t{2}, std::int64_t{-63}), Quad(2) - justBelowOne);
  // Exponents one apart without a normalising shift keep the reference result too.
  // (2^64 - 1) x 2^-62 - (2^63 + 3) x 2^-63: the true difference ends in ...FD.8, the reference
  // steps give ...FE.
  ExpectSame(Raw(0x3FFFFFFFFFFFFFFE, std::int64_t{-62}),
             Raw(0x7FFFFFFFFFFFFFFF, std::int64_t{-62}) - Quad(std::uint64_t{3}, std::int64_t{-63}));
  // Integers are exact either way.
  ExpectSame(Quad(1), Quad(1000000007) - Quad(1000000006));
}

TEST(QuadTest, UnaryMinusAndAbs) {
  ExpectSame(Quad(-7), -Quad(7));
  ExpectSame(Quad::NegativeInfinity, -Quad::PositiveInfinity);
  ExpectSame(Quad::PositiveInfinity, -Quad::NegativeInfinity);
  ExpectSame(Quad::Zero, -Quad::Zero);
  ExpectSame(Quad::NaN, -Quad::NaN);
  ExpectSame(Quad(7), Quad::Abs(Quad(-7)));
  ExpectSame(Quad(7), Quad::Abs(Quad(7)));
  ExpectSame(Quad::PositiveInfinity, Quad::Abs(Quad::NegativeInfinity));
  ExpectSame(Quad::PositiveInfinity, Quad::Abs(Quad::PositiveInfinity));
  ExpectSame(Quad::Zero, Quad::Abs(Quad::Zero));
  ExpectSame(Quad::NaN, Quad::Abs(Quad::NaN));
}

TEST(QuadTest, FractionFloorAndCeil) {
  struct Row {
    double value, fraction, floor, ceil;
  };
  const Row rows[] = {
      {2.75, 0.75, 2, 3},   {2.0, 0, 2, 2},        {0.5, 0.5, 0, 1},      {1.0, 0, 1, 1},
      {1e-30, 1e-30, 0, 1}, {12345.5, 0.5, 12345, 12346}, {4e20, 0, 4e20, 4e20}, {0.0, 0, 0, 0},
      // Negative values: Fraction keeps the sign; Floor and Ceil (the implementer's choice)
      // are the mathematical floor and ceiling.
      {-2.75, -0.75, -3, -2}, {-2.0, 0, -2, -2},   {-0.5, -0.5, -1, 0},   {-1e-30, -1e-30, -1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    ExpectSame(Quad(row.fraction), Quad::Fraction(Quad(row.value)));
    ExpectSame(Quad(row.floor), Quad::Floor(Quad(row.value)));
    ExpectSame(Quad(row.ceil), Quad::Ceil(Quad(row.value)));
  }
  // Fraction of the special values: infinities give NaN, Zero and NaN are returned.
  ExpectSame(Quad::NaN, Quad::Fraction(Quad::PositiveInfinity));
  ExpectSame(Quad::NaN, Quad::Fraction(Quad::NegativeInfinity));
  ExpectSame(Quad::Zero, Quad::Fraction(Quad::Zero));
  ExpectSame(Quad::NaN, Quad::Fraction(Quad::NaN));
  // Floor of special values (the implementer's choice) returns them; Ceil of an infinity is
  // that infinity (mend: the reference steps give NaN), of NaN NaN.
  ExpectSame(Quad::PositiveInfinity, Quad::Floor(Quad::PositiveInfinity));
  ExpectSame(Quad::NaN, Quad::Floor(Quad::NaN));
  ExpectSame(Quad::PositiveInfinity, Quad::Ceil(Quad::PositiveInfinity));
  ExpectSame(Quad::NegativeInfinity, Quad::Ceil(Quad::NegativeInfinity));
  ExpectSame(Quad::NaN, Quad::Ceil(Quad::NaN));
  // The largest fractions: exponent -1 and -63.
  ExpectSame(Quad(0.5), Quad::Fraction(Raw(0x7FFFFFFFFFFFFFFF, std::int64_t{-1})));
  ExpectSame(Raw(0x7FFFFFFFFFFFFFFE, std::int64_t{-64}), Quad::Fraction(Raw(0x7FFFFFFFFFFFFFFF, std::int64_t{-63})));
  ExpectSame(Quad(2), Quad::Ceil(Raw(0x7FFFFFFFFFFFFFFF, std::int64_t{-63})));
}

TEST(QuadTest, Logarithms) {
  EXPECT_EQ(Quad::Log2(Quad(1)), 0.0);
  EXPECT_EQ(Quad::Log2(Quad(1024)), 10.0);
  EXPECT_EQ(Quad::Log2(PowerOfTwo(-5000)), -5000.0);
  EXPECT_EQ(Quad::Log2(Quad::MaxValue), static_cast<double>(Quad::exponentUpperBound) + 64);
  EXPECT_EQ(Quad::Log2(Quad::Zero), -kInf);
  EXPECT_EQ(Quad::Log2(Quad::PositiveInfinity), kInf);
  EXPECT_TRUE(std::isnan(Quad::Log2(Quad::NegativeInfinity)));
  EXPECT_TRUE(std::isnan(Quad::Log2(Quad::NaN)));
  EXPECT_TRUE(std::isnan(Quad::Log2(Quad(-4))));
  EXPECT_NEAR(Quad::Log10(Quad(1000)), 3.0, 1e-14);
  EXPECT_NEAR(Quad::Log10(PowerOfTwo(1100)), 331.13299523, 1e-8);
  EXPECT_EQ(Quad::Log10(Quad::Zero), -kInf);
  // The label widget counts digits as floor(Log10 + 1): powers of ten count right.
  for (std::int64_t power = 10, digits = 2; digits <= 18; power *= 10, ++digits) {
    EXPECT_EQ(std::floor(Quad::Log10(Quad(power)) + 1), static_cast<double>(digits)) << power;
  }
}

TEST(QuadTest, IntegerString) {
  EXPECT_EQ(Quad::IntegerString(Quad(42), 1), "42");
  EXPECT_EQ(Quad::IntegerString(Quad(42), 5), "00042");
  EXPECT_EQ(Quad::IntegerString(Quad(-42.75), 1), "42");  // no sign
  EXPECT_EQ(Quad::IntegerString(Quad(0.5), 3), "0");
  EXPECT_EQ(Quad::IntegerString(Quad(std::numeric_limits<std::uint64_t>::max()), 1), "18446744073709551615");
  EXPECT_EQ(Quad::IntegerString(Quad(7), 19), "0000000000000000007");
  try {
    (void)Quad::IntegerString(PowerOfTwo(65), 1);
    ADD_FAILURE() << "no exception";
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "The given quad is larger than long.MaxValue");
  }
}

TEST(QuadTest, TextOfScientificApproximate) {
  struct Row {
    Quad value;
    const char* text;
  };
  const Row rows[] = {
      {Quad::Zero, "0"},
      {Quad::PositiveInfinity, "Infinity"},
      {Quad::NegativeInfinity, "-Infinity"},
      {Quad::NaN, "NaN"},
      {Quad(1234), "1234"},
      {Quad(12.5), "12.5"},
      {Quad(-12.5), "-12.5"},
      {Quad(1.5e20), "1.5E+20"},
      {Quad(999999999999999), "999999999999999"},
      {Quad(1000000000000000), "1E+15"},
      {Quad(0.1), "0.1"},
      {Quad(0.0001), "0.0001"},
      {Quad(0.00001), "1E-05"},
      {Quad(1.25e-300), "1.25E-300"},
      {Quad(1e100), "1E+100"},
      // Below the double range the text is that of the double, 0.
      {PowerOfTwo(-2000), "0"},
      {-PowerOfTwo(-2000), "0"},
      {std::nextafter(1.7976931348623158e307, 0.0), "1.7976931348623155E+307"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.value.ToString(), row.text) << row.value.ToString(QuadrupleStringFormat::HexExponential);
    EXPECT_EQ(row.value.ToString(QuadrupleStringFormat::ScientificApproximate), row.text);
  }

  // At and above ThresholdForFormatting, or at most minus the largest double: mantissa, " e",
  // decimal exponent. The mantissa comes from the reference double steps (10 raised to the
  // fractional part of (Exponent + 61) x 0.3010299956639812), whose digits from about the
  // fourteenth on are noise of that double product; the reference "2 e308" is 2.00000000000001...
  struct LargeRow {
    Quad value;
    const char* start;
    const char* end;
  };
  const LargeRow large[] = {
      {Quad(2e307) * Quad(10), "2.0000000000000", " e308"},
      {Quad::QuadDoubleMax, "1.797693134862", " e308"},
      {Quad::QuadDoubleMin, "-1.797693134862", " e308"},
      {Quad::ThresholdForFormatting, "1.797693134862", " e307"},
      {PowerOfTwo(1100), "1.358", " e331"},
      {-PowerOfTwo(100000), "-9.9900209", " e30102"},
  };
  for (const LargeRow& row : large) {
    const std::string text = row.value.ToString();
    EXPECT_EQ(text.substr(0, std::string(row.start).size()), row.start) << text;
    EXPECT_EQ(text.substr(text.size() - std::string(row.end).size()), row.end) << text;
  }
  // The largest finite value: the decimal exponent is about (2^63 - 4) x log10(2).
  const std::string largest = Quad::MaxValue.ToString();
  EXPECT_NEAR(std::stod(largest.substr(largest.find(" e") + 2)), 2776511644261678592.0, 1024.0) << largest;
  EXPECT_EQ(fmt::format("{}", Quad(1234)), "1234");
}

TEST(QuadTest, TextOfTheOtherFormats) {
  EXPECT_EQ(Quad(1).ToString(QuadrupleStringFormat::HexExponential), "8000000000000000*2^-3f");
  EXPECT_EQ(Quad(-1).ToString(QuadrupleStringFormat::HexExponential), "-8000000000000000*2^-3f");
  EXPECT_EQ(Quad(-1.5).ToString(QuadrupleStringFormat::HexExponential), "-c000000000000000*2^-3f");
  EXPECT_EQ(PowerOfTwo(100).ToString(QuadrupleStringFormat::HexExponential), "8000000000000000*2^25");
  EXPECT_EQ(Quad(10).ToString(QuadrupleStringFormat::DecimalExponential), "11529215046068469760*2^-60");
  EXPECT_EQ(Quad(-10).ToString(QuadrupleStringFormat::DecimalExponential), "-11529215046068469760*2^-60");
  EXPECT_EQ(Quad::NaN.ToString(QuadrupleStringFormat::DecimalExponential), "NaN");
  EXPECT_EQ(Quad::Zero.ToString(QuadrupleStringFormat::HexExponential), "0");

  EXPECT_EQ(Quad::Zero.ToString(QuadrupleStringFormat::ScientificExact), "0");
  EXPECT_EQ(Quad(123).ToString(QuadrupleStringFormat::ScientificExact), "123");
  EXPECT_EQ(Quad(-123).ToString(QuadrupleStringFormat::ScientificExact), "-123");
  EXPECT_EQ(Quad(12.5).ToString(QuadrupleStringFormat::ScientificExact), "1.25e+1");
  EXPECT_EQ(Quad(-0.375).ToString(QuadrupleStringFormat::ScientificExact), "-3.75e-1");
  // 2^70 / 10^21 is not exact in binary and the quotient digits are truncated.
  EXPECT_EQ(PowerOfTwo(70).ToString(QuadrupleStringFormat::ScientificExact), "1.1805916207174113033e+21");
  // 0.1 is not exact in binary and the steps do not round.
  EXPECT_EQ(Quad(0.1).ToString(QuadrupleStringFormat::ScientificExact).substr(0, 8), "1.000000");

  try {
    (void)Quad(1).ToString(static_cast<QuadrupleStringFormat>(4));
    ADD_FAILURE() << "no exception";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "Unknown format requested");
  }
}

TEST(QuadTest, InPlaceMultiplyAndDivide) {
  Quad value(6);
  value.Multiply(Quad(7));
  ExpectSame(Quad(42), value);
  value.Divide(Quad(4));
  ExpectSame(Quad(10.5), value);
  value += Quad(1);
  value -= Quad(0.5);
  value *= Quad(2);
  value /= Quad(-11);
  ExpectSame(Quad(-2), value);
}

TEST(QuadTest, EqualsAndHash) {
  EXPECT_TRUE(Quad(3).Equals(Quad(3.0)));
  EXPECT_FALSE(Quad(3).Equals(Quad(-3)));
  EXPECT_FALSE(Quad::NaN.Equals(Quad::NaN));
  // .NET: ulong and long hash as the xor of their halves; the exponent's hash is rotated by
  // 16 with sign extension: (h << 16) | (h >> 16).
  EXPECT_EQ(Quad::One.GetHashCode(), 62 << 16);  // h(-63) = 0xFFFFFFC1 ^ 0xFFFFFFFF = 62
  EXPECT_EQ(Quad(std::uint64_t{0}, std::int64_t{0x80000000}).GetHashCode(), -32768);  // sign extension
  EXPECT_EQ(Quad(std::uint64_t{0x0000000100000002}, std::int64_t{0}).GetHashCode(), 3);
  EXPECT_EQ(Quad(std::uint64_t{0}, std::int64_t{0x12345}).GetHashCode(), static_cast<std::int32_t>(0x23450001));
  std::unordered_set<Quad> set = {Quad(1), Quad(2), Quad(1.0)};
  EXPECT_EQ(set.size(), 2u);
}

TEST(QuadTest, SavedFormKeepsBothFieldsExactly) {
  const Quad values[] = {Quad::Zero, Quad::One, Quad::NaN, Quad::PositiveInfinity, Quad::NegativeInfinity, Quad::MaxValue,
                         Quad::MinValue, Quad::Epsilon, Quad(-12345.678),
                         Raw(0xFFFFFFFFFFFFFFFF, std::numeric_limits<std::int64_t>::max())};
  for (const Quad& value : values) {
    const nlohmann::json json = value;
    const Quad back = nlohmann::json::parse(json.dump()).get<Quad>();
    ExpectSame(value, back);
  }
  const nlohmann::json zero = Quad::Zero;
  EXPECT_EQ(zero.dump(), R"({"Exponent":-9223372036854775808,"SignificandBits":0})");
  const nlohmann::json minValue = Quad::MinValue;
  EXPECT_EQ(minValue.dump(), R"({"Exponent":9223372036854775742,"SignificandBits":18446744073709551615})");
  ExpectSame(Raw(0x8000000000000001, std::int64_t{-5}),
             nlohmann::json::parse(R"({"SignificandBits": 9223372036854775809, "Exponent": -5})").get<Quad>());

  // Anything that would lose bits is refused.
  const char* bad[] = {
      R"({"SignificandBits": 1.5, "Exponent": 0})",
      R"({"SignificandBits": -1, "Exponent": 0})",
      R"({"SignificandBits": 0, "Exponent": 9223372036854775808})",
      R"({"SignificandBits": 0, "Exponent": "0"})",
      R"({"SignificandBits": 0})",
  };
  for (const char* text : bad) {
    EXPECT_THROW(nlohmann::json::parse(text).get<Quad>(), nlohmann::json::exception) << text;
  }
}

}  // namespace
}  // namespace Cobaltfern
