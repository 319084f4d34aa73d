// Quad against independent oracles:
// - GMP's exact integers for randomized +, -, x and / over the whole exponent range, with the
//   error bound each of the reference steps gives, and GMP's floats for comparisons;
// - a literal transcription of the reference steps (including the two 32-bit long-division steps
//   of the quotient), which the implementation must match bit for bit, except in the one
//   mended case of subtraction;
// - round trips through double, through text and through JSON, which keep every bit.
#include <gmp.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "game/core/Quad.h"

namespace Cobaltfern {
namespace {

__extension__ typedef __int128 Int128;

constexpr std::uint64_t kTop = 1ULL << 63;
constexpr std::int64_t kLower = Quad::exponentLowerBound;
constexpr std::int64_t kUpper = Quad::exponentUpperBound;

std::uint64_t Full(const Quad& q) { return q.SignificandBits | kTop; }
bool Negative(const Quad& q) { return (q.SignificandBits & kTop) != 0; }
bool IsInfinity(const Quad& q) {
  return q.Exponent == Quad::infinityExponent || q.Exponent == Quad::negativeInfinityExponent;
}
std::string Hex(const Quad& q) { return q.ToString(QuadrupleStringFormat::HexExponential); }
bool Same(const Quad& a, const Quad& b) { return a.SignificandBits == b.SignificandBits && a.Exponent == b.Exponent; }

// ---------------------------------------------------------------------------------------------
// GMP helpers.

struct Mpz {
  mpz_t v;
  Mpz() { mpz_init(v); }
  ~Mpz() { mpz_clear(v); }
  Mpz(const Mpz&) = delete;
  Mpz& operator=(const Mpz&) = delete;
};

void SetUint64(mpz_t out, std::uint64_t value) { mpz_set_ui(out, static_cast<unsigned long>(value)); }

void ShiftLeft(mpz_t value, Int128 shift) {
  ASSERT_GE(shift, 0);
  ASSERT_LT(shift, 1 << 20) << "exponents too far apart for an exact oracle";
  mpz_mul_2exp(value, value, static_cast<mp_bitcnt_t>(shift));
}

// floor(log2(n / d)) for positive n and d.
Int128 FloorLog2(const mpz_t n, const mpz_t d) {
  Int128 l = static_cast<Int128>(mpz_sizeinbase(n, 2)) - static_cast<Int128>(mpz_sizeinbase(d, 2));
  Mpz a, b;
  mpz_set(a.v, n);
  mpz_set(b.v, d);
  if (l >= 0) {
    mpz_mul_2exp(b.v, b.v, static_cast<mp_bitcnt_t>(l));
  } else {
    mpz_mul_2exp(a.v, a.v, static_cast<mp_bitcnt_t>(-l));
  }
  if (mpz_cmp(a.v, b.v) < 0) --l;
  return l;
}

// How a result may differ from the exact value V in magnitude: |r| = |V| (Exact), or within
// one bound of c x 2^limitExponent below |V| (Down: truncation) or above it (Up).
enum class Direction { Exact, Down, Up };
struct Bound {
  Direction direction;
  Int128 limitExponent = 0;
  unsigned long factor = 1;
};

// Checks a result against the exact value (-1)^negative x n / d x 2^s (n, d > 0): the range
// (Zero below it, the infinity of the sign above it), the sign and the bound.
void CheckAgainstExact(const Quad& result, bool negative, const mpz_t n, const mpz_t d, Int128 s, const Bound& bound,
                       const std::string& context) {
  SCOPED_TRACE(context + " = " + Hex(result));
  // The exact value lies in [2^63, 2^64) x 2^t; a result truncated down or rounded up by at
  // most its bound has exponent t - 1, t or t + 1.
  const Int128 t = FloorLog2(n, d) + s - 63;
  if (result.Exponent == Quad::zeroExponent) {
    EXPECT_LE(t, static_cast<Int128>(kLower)) << "Zero for a value inside the range";
    return;
  }
  if (IsInfinity(result)) {
    EXPECT_GE(t, static_cast<Int128>(kUpper)) << "infinity for a value inside the range";
    EXPECT_EQ(result.Exponent == Quad::negativeInfinityExponent, negative);
    return;
  }
  ASSERT_FALSE(result.IsSpecial()) << "NaN from finite operands";
  EXPECT_GE(t + 1, static_cast<Int128>(kLower)) << "finite result below the range";
  EXPECT_LE(t - 1, static_cast<Int128>(kUpper)) << "finite result above the range";
  EXPECT_GE(result.Exponent, kLower);
  EXPECT_LE(result.Exponent, kUpper);
  EXPECT_EQ(Negative(result), negative);

  // Everything in units of 2^base / d.
  const Int128 er = result.Exponent;
  Int128 base = std::min(er, s);
  if (bound.direction != Direction::Exact) base = std::min(base, bound.limitExponent);
  Mpz r, v, limit;
  SetUint64(r.v, Full(result));
  mpz_mul(r.v, r.v, d);
  ShiftLeft(r.v, er - base);
  mpz_set(v.v, n);
  ShiftLeft(v.v, s - base);
  Mpz difference;  // |r| - |V|
  mpz_sub(difference.v, r.v, v.v);
  switch (bound.direction) {
    case Direction::Exact:
      EXPECT_EQ(mpz_sgn(difference.v), 0) << "not exact";
      return;
    case Direction::Down:
      mpz_neg(difference.v, difference.v);
      break;
    case Direction::Up:
      break;
  }
  mpz_set_ui(limit.v, bound.factor);
  mpz_mul(limit.v, limit.v, d);
  ShiftLeft(limit.v, bound.limitExponent - base);
  EXPECT_GE(mpz_sgn(difference.v), 0) << (bound.direction == Direction::Down ? "rounded up" : "rounded down");
  EXPECT_LT(mpz_cmp(difference.v, limit.v), 0) << "error beyond the bound";
}

// ---------------------------------------------------------------------------------------------
// The reference steps, transcribed literally (two finite operands; 128-bit exponent sums stand for
// C#'s wrap-around checks). The subtraction is the reference, without the guard bit.

Quad RefInRange(std::uint64_t bits, Int128 exponent) {
  if (exponent < kLower) return Quad::Zero;
  if (exponent > kUpper) return (bits & kTop) != 0 ? Quad::NegativeInfinity : Quad::PositiveInfinity;
  return Quad(bits, static_cast<std::int64_t>(exponent));
}

__extension__ typedef unsigned __int128 Uint128;

Quad RefSubtract(const Quad& a, const Quad& b);

// Step 1.
Quad RefAdd(const Quad& a, const Quad& b) {
  if (Negative(a) != Negative(b)) return RefSubtract(a, Quad(b.SignificandBits ^ kTop, b.Exponent));
  const std::uint64_t sign = a.SignificandBits & kTop;
  if (a.Exponent == b.Exponent) {
    return RefInRange(sign | (((a.SignificandBits & ~kTop) + (b.SignificandBits & ~kTop)) >> 1), Int128{a.Exponent} + 1);
  }
  const Quad& hi = a.Exponent > b.Exponent ? a : b;
  const Quad& lo = a.Exponent > b.Exponent ? b : a;
  const Int128 d = Int128{hi.Exponent} - lo.Exponent;
  if (d >= 64) return hi;
  const Uint128 sum = Uint128{Full(hi)} + (Full(lo) >> static_cast<int>(d));
  if (sum >> 64) return RefInRange(sign | ((static_cast<std::uint64_t>(sum >> 1)) & ~kTop), Int128{hi.Exponent} + 1);
  return RefInRange(sign | (static_cast<std::uint64_t>(sum) & ~kTop), hi.Exponent);
}

Quad RefNormalise(std::uint64_t sign, std::uint64_t difference, Int128 exponent) {
  const int shift = std::countl_zero(difference);
  return RefInRange(sign | ((difference << shift) & ~kTop), exponent - shift);
}

// Step 2.
Quad RefSubtract(const Quad& a, const Quad& b) {
  if (Negative(a) != Negative(b)) return RefAdd(a, Quad(b.SignificandBits ^ kTop, b.Exponent));
  const std::uint64_t signA = a.SignificandBits & kTop;
  if (a.Exponent == b.Exponent) {
    const std::uint64_t fa = a.SignificandBits & ~kTop;
    const std::uint64_t fb = b.SignificandBits & ~kTop;
    if (fa == fb) return Quad::Zero;
    if (fa > fb) return RefNormalise(signA, fa - fb, a.Exponent);
    return RefNormalise(signA ^ kTop, fb - fa, a.Exponent);
  }
  if (a.Exponent > b.Exponent) {
    const Int128 d = Int128{a.Exponent} - b.Exponent;
    if (d >= 64) return a;
    return RefNormalise(signA, Full(a) - (Full(b) >> static_cast<int>(d)), a.Exponent);
  }
  const Int128 d = Int128{b.Exponent} - a.Exponent;
  if (d >= 64) return Quad(b.SignificandBits ^ kTop, b.Exponent);
  return RefNormalise(signA ^ kTop, Full(b) - (Full(a) >> static_cast<int>(d)), b.Exponent);
}

// Step 3.
Quad RefMultiply(const Quad& a, const Quad& b) {
  const std::uint64_t ha = Full(a) >> 32, hb = Full(b) >> 32;
  const std::uint64_t la = a.SignificandBits & 0xFFFFFFFF, lb = b.SignificandBits & 0xFFFFFFFF;
  const std::uint64_t p = ha * hb + ((lb * ha) >> 32) + ((la * hb) >> 32);
  const std::uint64_t sign = (a.SignificandBits ^ b.SignificandBits) & kTop;
  if (p & kTop) return RefInRange(sign | (p & ~kTop), Int128{a.Exponent} + (Int128{b.Exponent} + 64));
  return RefInRange(sign | ((p << 1) & ~kTop), Int128{a.Exponent} + (Int128{b.Exponent} + 63));
}

// Step 4: the 64 quotient digits by two 32-bit long-division steps (divide by the upper half
// of b, correct the estimate downward while it is too large), as in Hacker's Delight divlu.
Quad RefDivide(const Quad& a, const Quad& b) {
  constexpr std::uint64_t base = 1ULL << 32;
  std::uint64_t u = Full(a);
  const std::uint64_t v = Full(b);
  std::uint64_t lowDigit = 0;  // the upper 32 bits of the dividend's low word
  int adjust = 0;
  if (u >= v) {  // the dividend becomes a x 2^63: its high word a / 2, low word (a & 1) x 2^63
    adjust = 1;
    lowDigit = (u & 1) << 31;
    u >>= 1;
  }
  const std::uint64_t vHigh = v >> 32, vLow = v & 0xFFFFFFFF;
  std::uint64_t q1 = u / vHigh, rhat = u - q1 * vHigh;
  while (q1 >= base || q1 * vLow > base * rhat + lowDigit) {
    --q1;
    rhat += vHigh;
    if (rhat >= base) break;
  }
  const std::uint64_t rest = u * base + lowDigit - q1 * v;
  std::uint64_t q0 = rest / vHigh;
  rhat = rest - q0 * vHigh;
  while (q0 >= base || q0 * vLow > base * rhat) {
    --q0;
    rhat += vHigh;
    if (rhat >= base) break;
  }
  const std::uint64_t q = q1 * base + q0;
  EXPECT_TRUE(q & kTop) << "the quotient's top bit is always set";
  const std::uint64_t sign = (a.SignificandBits ^ b.SignificandBits) & kTop;
  return RefInRange(sign | (q & ~kTop), Int128{a.Exponent} + adjust - (Int128{b.Exponent} + 64));
}

// ---------------------------------------------------------------------------------------------
// Random operands.

class Random {
 public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}

  std::uint64_t Bits() {
    switch (Below(8)) {
      case 0: return engine_() & ~0x7FFULL;               // a double's precision
      case 1: return engine_() & 0xFFFFFFFF00000000ULL;   // no low half
      case 2: return engine_() | 0x7FFFFFFFFFFFFFFFULL;   // all fraction bits
      case 3: return engine_() & 0x8000000000000000ULL;   // a power of two
      case 4: return engine_() & 0x80000000000000FFULL;   // a little above a power of two
      default: return engine_();
    }
  }

  // Over the whole finite range, near its ends, or moderate.
  std::int64_t Exponent() {
    switch (Below(6)) {
      case 0: return kLower + static_cast<std::int64_t>(Below(200));
      case 1: return kUpper - static_cast<std::int64_t>(Below(200));
      case 2: return static_cast<std::int64_t>(Below(4000)) - 2000;
      default: {
        const auto span = static_cast<std::uint64_t>(kUpper) - static_cast<std::uint64_t>(kLower);
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(kLower) + engine_() % (span + 1));
      }
    }
  }

  Quad Finite() { return Quad(Bits(), Exponent()); }

  // A second operand whose exponent is near the first one's (what addition needs), or any.
  Quad Near(const Quad& first) {
    Int128 exponent = first.Exponent;
    switch (Below(4)) {
      case 0: exponent += static_cast<Int128>(Below(9)) - 4; break;
      case 1: exponent += static_cast<Int128>(Below(141)) - 70; break;
      case 2: exponent += static_cast<Int128>(Below(20001)) - 10000; break;
      default: exponent = Exponent(); break;
    }
    exponent = std::max<Int128>(kLower, std::min<Int128>(kUpper, exponent));
    return Quad(Bits(), static_cast<std::int64_t>(exponent));
  }

  // A second operand whose exponent puts a product or quotient near the ends of the range.
  Quad Partner(const Quad& first, bool product) {
    if (Below(3) != 0) return Finite();
    const Int128 target = Below(2) == 0 ? Int128{kUpper} : Int128{kLower};
    const Int128 offset = static_cast<Int128>(Below(261)) - 130;
    Int128 exponent = product ? target - first.Exponent + offset : first.Exponent - target + offset;
    exponent = std::max<Int128>(kLower, std::min<Int128>(kUpper, exponent));
    return Quad(Bits(), static_cast<std::int64_t>(exponent));
  }

  std::uint64_t Below(std::uint64_t n) { return engine_() % n; }
  std::uint64_t Next() { return engine_(); }

 private:
  std::mt19937_64 engine_;
};

constexpr int kRounds = 25000;

std::string Describe(const char* op, const Quad& a, const Quad& b) { return Hex(a) + " " + op + " " + Hex(b); }

// ---------------------------------------------------------------------------------------------
// Addition and subtraction.

// Checks a + b (subtract = false) or a - b against GMP and against the reference steps.
void CheckAddOrSubtract(const Quad& a, const Quad& b, bool subtract) {
  const Quad result = subtract ? a - b : a + b;
  const Quad reference = subtract ? RefSubtract(a, b) : RefAdd(a, b);
  const std::string context = Describe(subtract ? "-" : "+", a, b);
  const bool secondNegative = Negative(b) != subtract;  // the sign b enters the sum with
  const bool magnitudesSubtract = Negative(a) != secondNegative;
  const Int128 d = Int128{a.Exponent} - b.Exponent;
  const Int128 absD = d < 0 ? -d : d;
  const Quad& larger = d >= 0 ? a : b;

  // The one mended case: magnitudes subtract, exponents one apart, and the reference difference
  // needs a normalising shift, so its lost bit mattered. Everywhere else: the reference bits.
  const bool mended = magnitudesSubtract && absD == 1 && !reference.IsSpecial() && reference.Exponent < larger.Exponent;
  if (!mended) {
    EXPECT_TRUE(Same(reference, result)) << context << ": the reference steps give " << Hex(reference) << ", got " << Hex(result);
  }

  if (absD > 10000) {
    // Far apart: the operand with the larger exponent, unchanged (negated for b in a - b).
    const Quad expected = d > 0 ? a : (subtract ? -b : b);
    EXPECT_TRUE(Same(expected, result)) << context;
    return;
  }
  // Exact sum at the smaller exponent.
  const Int128 s = std::min(a.Exponent, b.Exponent);
  Mpz va, vb, sum, one;
  SetUint64(va.v, Full(a));
  ShiftLeft(va.v, Int128{a.Exponent} - s);
  if (Negative(a)) mpz_neg(va.v, va.v);
  SetUint64(vb.v, Full(b));
  ShiftLeft(vb.v, Int128{b.Exponent} - s);
  if (secondNegative) mpz_neg(vb.v, vb.v);
  mpz_add(sum.v, va.v, vb.v);
  mpz_set_ui(one.v, 1);
  if (mpz_sgn(sum.v) == 0) {
    EXPECT_TRUE(Same(Quad::Zero, result)) << context << " = " << Hex(result);
    return;
  }
  const bool negative = mpz_sgn(sum.v) < 0;
  mpz_abs(sum.v, sum.v);

  Bound bound;
  if (!magnitudesSubtract) {
    bound = {Direction::Down, result.IsSpecial() ? 0 : Int128{result.Exponent}};  // truncation
  } else if (absD == 0 || mended) {
    bound = {Direction::Exact};
  } else {
    // The subtrahend's lost bits make the difference up to one unit of the larger operand's
    // last place too large (never too small).
    bound = {Direction::Up, Int128{larger.Exponent}};
  }
  CheckAgainstExact(result, negative, sum.v, one.v, s, bound, context);
}

TEST(QuadOracleTest, AdditionAgainstGmp) {
  Random random(105001);
  for (int i = 0; i < kRounds; ++i) {
    const Quad a = random.Finite();
    const Quad b = random.Near(a);
    CheckAddOrSubtract(a, b, false);
    CheckAddOrSubtract(b, a, false);
    if (HasFailure()) break;
  }
}

TEST(QuadOracleTest, SubtractionAgainstGmp) {
  Random random(105002);
  for (int i = 0; i < kRounds; ++i) {
    const Quad a = random.Finite();
    Quad b = random.Near(a);
    if (random.Below(4) == 0) b.SignificandBits = (b.SignificandBits & ~kTop) | (a.SignificandBits & kTop);
    CheckAddOrSubtract(a, b, true);
    CheckAddOrSubtract(b, a, true);
    if (HasFailure()) break;
  }
}

TEST(QuadOracleTest, CancellingSubtractionIsExact) {
  // Operands one exponent apart and close in value: the guard bit's case.
  Random random(105003);
  for (int i = 0; i < kRounds; ++i) {
    const std::uint64_t sign = random.Below(2) == 0 ? 0 : kTop;
    const std::int64_t exponent = random.Below(2) == 0 ? static_cast<std::int64_t>(random.Below(200)) - 100
                                                       : kLower + 1 + static_cast<std::int64_t>(random.Below(100));
    const Quad a(sign | (random.Bits() & 0xFF), exponent);  // just above a power of two
    const Quad b(sign | (random.Next() | 0x7FFFFFFFFFFFFF00ULL), exponent - 1);  // just below it
    CheckAddOrSubtract(a, b, true);
    CheckAddOrSubtract(b, a, true);
    CheckAddOrSubtract(a, -b, false);
    if (HasFailure()) break;
  }
}

// ---------------------------------------------------------------------------------------------
// Multiplication and division.

TEST(QuadOracleTest, MultiplicationAgainstGmp) {
  Random random(105004);
  for (int i = 0; i < kRounds; ++i) {
    const Quad a = random.Finite();
    const Quad b = random.Partner(a, true);
    const Quad result = a * b;
    const std::string context = Describe("*", a, b);
    const Quad reference = RefMultiply(a, b);
    EXPECT_TRUE(Same(reference, result)) << context << ": the reference steps give " << Hex(reference);
    Mpz product, one, other;
    SetUint64(product.v, Full(a));
    SetUint64(other.v, Full(b));
    mpz_mul(product.v, product.v, other.v);
    mpz_set_ui(one.v, 1);
    // The three dropped pieces (lower halves' product, two cross-product remainders) each stay
    // below one unit of 2^64: the product is less than three such units below the exact one.
    const Bound bound{Direction::Down, Int128{a.Exponent} + b.Exponent + 64, 3};
    CheckAgainstExact(result, Negative(a) != Negative(b), product.v, one.v, Int128{a.Exponent} + b.Exponent, bound, context);
    if (HasFailure()) break;
  }
}

TEST(QuadOracleTest, DivisionAgainstGmp) {
  Random random(105005);
  for (int i = 0; i < kRounds; ++i) {
    const Quad a = random.Finite();
    const Quad b = random.Partner(a, false);
    const Quad result = a / b;
    const std::string context = Describe("/", a, b);
    const Quad reference = RefDivide(a, b);
    EXPECT_TRUE(Same(reference, result)) << context << ": the reference steps give " << Hex(reference);
    Mpz n, d;
    SetUint64(n.v, Full(a));
    SetUint64(d.v, Full(b));
    // Remainders are dropped: the quotient is the exact one truncated to 64 bits.
    const Bound bound{Direction::Down, result.IsSpecial() ? 0 : Int128{result.Exponent}};
    CheckAgainstExact(result, Negative(a) != Negative(b), n.v, d.v, Int128{a.Exponent} - b.Exponent, bound, context);
    if (HasFailure()) break;
  }
}

// ---------------------------------------------------------------------------------------------
// Comparisons, against GMP floats (which hold any Quad exactly: 64 bits, exponents in limbs).

struct Mpf {
  mpf_t v;
  Mpf() { mpf_init2(v, 128); }
  ~Mpf() { mpf_clear(v); }
  Mpf(const Mpf&) = delete;
  Mpf& operator=(const Mpf&) = delete;
};

void SetQuad(mpf_t out, const Quad& q) {
  if (q.Exponent == Quad::zeroExponent) {
    mpf_set_ui(out, 0);
    return;
  }
  mpf_set_ui(out, static_cast<unsigned long>(Full(q)));
  if (q.Exponent >= 0) {
    mpf_mul_2exp(out, out, static_cast<mp_bitcnt_t>(q.Exponent));
  } else {
    mpf_div_2exp(out, out, static_cast<mp_bitcnt_t>(-static_cast<Int128>(q.Exponent)));
  }
  if (Negative(q)) mpf_neg(out, out);
}

TEST(QuadOracleTest, ComparisonsAgainstGmp) {
  Random random(105006);
  Mpf fa, fb;
  for (int i = 0; i < 4 * kRounds; ++i) {
    Quad a = random.Below(10) == 0 ? Quad::Zero : random.Finite();
    Quad b = random.Finite();
    switch (random.Below(5)) {
      case 0: b.Exponent = a.IsSpecial() ? b.Exponent : a.Exponent; break;             // same exponent
      case 1: b.SignificandBits = a.SignificandBits; break;                           // same bits
      case 2: b = a; break;                                                           // equal
      case 3: b = Quad(a.SignificandBits ^ kTop, a.IsSpecial() ? b.Exponent : a.Exponent); break;  // opposite
      default: break;
    }
    SetQuad(fa.v, a);
    SetQuad(fb.v, b);
    const int expected = mpf_cmp(fa.v, fb.v);
    const std::string context = Hex(a) + " vs " + Hex(b);
    EXPECT_EQ(a < b, expected < 0) << context;
    EXPECT_EQ(a > b, expected > 0) << context;
    EXPECT_EQ(a <= b, expected <= 0) << context;
    EXPECT_EQ(a >= b, expected >= 0) << context;
    EXPECT_EQ(a == b, expected == 0) << context;
    EXPECT_EQ(a != b, expected != 0) << context;
    if (HasFailure()) break;
  }
}

// ---------------------------------------------------------------------------------------------
// Floor, Ceil and Fraction of non-negative values against exact integers.

TEST(QuadOracleTest, FloorCeilAndFractionAgainstGmp) {
  Random random(105007);
  for (int i = 0; i < kRounds; ++i) {
    const Quad x(random.Bits() & ~kTop, static_cast<std::int64_t>(random.Below(140)) - 130);
    const std::string context = Hex(x);
    Mpz value, integer, one;
    // x = value / 2^130 exactly.
    SetUint64(value.v, Full(x));
    ShiftLeft(value.v, Int128{x.Exponent} + 130);
    mpz_fdiv_q_2exp(integer.v, value.v, 130);
    const bool whole = mpz_divisible_2exp_p(value.v, 130) != 0;
    mpz_set_ui(one.v, 1);

    const Quad floor = Quad::Floor(x);
    if (mpz_sgn(integer.v) == 0) {
      EXPECT_TRUE(Same(Quad::Zero, floor)) << context;
    } else {
      CheckAgainstExact(floor, false, integer.v, one.v, 0, {Direction::Exact}, "Floor " + context);
    }
    Mpz ceiling;
    mpz_set(ceiling.v, integer.v);
    if (!whole) mpz_add_ui(ceiling.v, ceiling.v, 1);
    CheckAgainstExact(Quad::Ceil(x), false, ceiling.v, one.v, 0, {Direction::Exact}, "Ceil " + context);

    const Quad fraction = Quad::Fraction(x);
    Mpz rest;
    mpz_fdiv_r_2exp(rest.v, value.v, 130);
    if (whole) {
      EXPECT_TRUE(Same(Quad::Zero, fraction)) << context;
    } else {
      CheckAgainstExact(fraction, false, rest.v, one.v, -130, {Direction::Exact}, "Fraction " + context);
    }
    if (HasFailure()) break;
  }
}

// ---------------------------------------------------------------------------------------------
// Round trips.

TEST(QuadOracleTest, DoubleRoundTripKeepsEveryBit) {
  Random random(105008);
  Mpf fq, fd;
  for (int i = 0; i < 4 * kRounds; ++i) {
    std::uint64_t pattern = random.Next();
    if (random.Below(4) == 0) pattern &= 0x800FFFFFFFFFFFFFULL;  // subnormals
    const double value = std::bit_cast<double>(pattern);
    const Quad quad(value);
    const double back = static_cast<double>(quad);
    if (std::isnan(value)) {
      EXPECT_TRUE(quad.IsNaN());
      EXPECT_TRUE(std::isnan(back));
      continue;
    }
    if (value == 0) {
      EXPECT_TRUE(Same(Quad::Zero, quad));
      EXPECT_EQ(std::bit_cast<std::uint64_t>(back), 0u);
      continue;
    }
    EXPECT_EQ(std::bit_cast<std::uint64_t>(back), pattern) << value;
    if (std::isfinite(value)) {
      SetQuad(fq.v, quad);
      mpf_set_d(fd.v, value);
      EXPECT_EQ(mpf_cmp(fq.v, fd.v), 0) << "not the double's exact value: " << value;
    }
    // And a Quad that a double can hold comes back from the double unchanged.
    EXPECT_TRUE(Same(quad, Quad(back))) << Hex(quad);
    if (HasFailure()) break;
  }
}

// Reads the exact text forms back: "[-]digits*2^[-]digits", in base 10 or 16.
Quad ParseExponential(const std::string& text, int base) {
  const bool negative = text[0] == '-';
  const std::size_t star = text.find("*2^");
  const std::uint64_t significand = std::strtoull(text.c_str() + (negative ? 1 : 0), nullptr, base);
  const std::string exponentText = text.substr(star + 3);
  const bool negativeExponent = exponentText[0] == '-';
  const std::uint64_t magnitude = std::strtoull(exponentText.c_str() + (negativeExponent ? 1 : 0), nullptr, base);
  const std::int64_t exponent = negativeExponent ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  // A negative value's text is its bits (sign bit standing for the implicit one); a positive
  // value's text is its significand with the implicit one.
  return Quad(negative ? significand : significand & ~kTop, exponent);
}

TEST(QuadOracleTest, TextRoundTripKeepsEveryBit) {
  Random random(105009);
  for (int i = 0; i < kRounds; ++i) {
    // The exact forms hold every Quad.
    const Quad quad = random.Finite();
    EXPECT_TRUE(Same(quad, ParseExponential(quad.ToString(QuadrupleStringFormat::DecimalExponential), 10))) << Hex(quad);
    EXPECT_TRUE(Same(quad, ParseExponential(quad.ToString(QuadrupleStringFormat::HexExponential), 16))) << Hex(quad);

    // The label text of an amount that a double holds reads back to the same Quad.
    double value = std::bit_cast<double>(random.Next());
    if (!std::isfinite(value) || std::fabs(value) >= 1.7976931348623158e307) continue;
    if (random.Below(2) == 0) value = std::trunc(std::ldexp(value, -std::ilogb(value) + static_cast<int>(random.Below(60))));
    const Quad amount(value);
    const std::string text = amount.ToString();
    EXPECT_TRUE(Same(amount, Quad(std::strtod(text.c_str(), nullptr)))) << text << " from " << Hex(amount);
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
      EXPECT_EQ(text.find_first_of(".E"), std::string::npos) << text;  // integers below 10^15
    }
    if (HasFailure()) break;
  }
}

TEST(QuadOracleTest, JsonRoundTripKeepsEveryBit) {
  Random random(105010);
  for (int i = 0; i < kRounds; ++i) {
    Quad quad = random.Finite();
    if (random.Below(8) == 0) quad = Quad(random.Next(), static_cast<std::int64_t>(random.Next()));  // any fields
    if (random.Below(16) == 0) quad.Exponent = Quad::zeroExponent;
    const std::string text = nlohmann::json(quad).dump();
    const Quad back = nlohmann::json::parse(text).get<Quad>();
    EXPECT_TRUE(Same(quad, back)) << text;
    // Both members are written as exact integers.
    EXPECT_NE(text.find("\"SignificandBits\":" + std::to_string(quad.SignificandBits)), std::string::npos) << text;
    EXPECT_NE(text.find("\"Exponent\":" + std::to_string(quad.Exponent)), std::string::npos) << text;
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace Cobaltfern
