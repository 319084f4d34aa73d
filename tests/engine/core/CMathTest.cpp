/*
 * Fixes the exact results of the math helpers at their edges: crossed bounds, negative input, NaN,
 * infinity and values too large for the target integer. Callers may depend on these results, so
 * the tables list the expected numbers instead of comparing with the standard library. Several
 * rules differ from the std functions of similar name, above all in rounding and clamping.
 */
#include "engine/core/CMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <unordered_map>

namespace ZuvoEngine {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr double kInfD = std::numeric_limits<double>::infinity();

// With the lower bound 5 above the upper bound 3, a value at or below 5 gives 5, and one above it
// gives 3: 4 becomes 5 and 6 becomes 3. std::clamp cannot replace this, as crossed bounds are
// undefined there.
TEST(CMath, ClampRulesWhenBoundsCross) {
  EXPECT_EQ(CMath::Clamp(5.0f, 5.0f, 3.0f), 5.0f);
  EXPECT_EQ(CMath::Clamp(5, 5, 3), 5);
  EXPECT_EQ(CMath::Clamp(4.0f, 5.0f, 3.0f), 5.0f);
  EXPECT_EQ(CMath::Clamp(4, 5, 3), 5);
  EXPECT_EQ(CMath::Clamp(6, 5, 3), 3);
  EXPECT_EQ(CMath::Clamp(2.5f, 1.0f, 3.0f), 2.5f);
  EXPECT_EQ(CMath::Clamp01(-0.5f), 0.0f);
  EXPECT_EQ(CMath::Clamp01(1.5f), 1.0f);
}

TEST(CMath, InterpolationAndWrapping) {
  struct Case { float got, want; };
  // Lerp holds its factor to 0..1. LerpAngle takes the short way round and does not wrap the
  // result: from 350 to 10 is +20, so halfway is 360, not 0. PingPong(3, 2) has passed 2 and come
  // back to 1. Repeat(-1, 3) wraps upwards to 2 where fmod would give -1.
  const Case cases[] = {
      {CMath::Lerp(0, 10, 1.5f), 10.0f},
      {CMath::Lerp(0, 10, -1.0f), 0.0f},
      {CMath::Lerp(2, 4, 0.5f), 3.0f},
      {CMath::LerpAngle(350, 10, 0.5f), 360.0f},
      {CMath::LerpAngle(10, 350, 0.5f), 0.0f},
      {CMath::LerpAngle(0, 90, 2.0f), 90.0f},
      {CMath::PingPong(3, 2), 1.0f},
      {CMath::PingPong(5, 2), 1.0f},
      {CMath::PingPong(-1, 2), 1.0f},
      {CMath::Repeat(7, 3), 1.0f},
      {CMath::Repeat(-1, 3), 2.0f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(c.got, c.want);
}

TEST(CMath, MinMaxAbsFollowTheirComparisons) {
  EXPECT_EQ(CMath::Min(2, -3), -3);
  EXPECT_EQ(CMath::Max(2, -3), 2);
  // 1 << 40 does not fit 32 bits, so this fails if the arguments are narrowed to int.
  EXPECT_EQ(CMath::Max(std::int64_t{1} << 40, std::int64_t{7}), std::int64_t{1} << 40);
  // A comparison with NaN is false, so the float forms then give the first argument.
  EXPECT_TRUE(std::isnan(CMath::Min(std::nanf(""), 1.0f)));
  EXPECT_TRUE(std::isnan(CMath::Max(std::nanf(""), 1.0f)));
  // NaN as the second argument is ignored, the reverse of the two lines above, so the order of
  // arguments matters.
  EXPECT_EQ(CMath::Min(1.0f, std::nanf("")), 1.0f);
  EXPECT_EQ(CMath::Max(1.0f, std::nanf("")), 1.0f);
  EXPECT_EQ(CMath::Abs(-5), 5);
  // The smallest integer has no positive counterpart in its type, so it comes back unchanged and
  // Abs can return a negative number.
  EXPECT_EQ(CMath::Abs(std::numeric_limits<int>::min()), std::numeric_limits<int>::min());
  EXPECT_EQ(CMath::Abs(std::numeric_limits<std::int64_t>::min()), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(CMath::Abs(-2.5f), 2.5f);
}

TEST(CMath, ToIntConversionsOutOfRangeGiveTheMinimum) {
  EXPECT_EQ(CMath::FloorToInt(-1.5f), -2);
  EXPECT_EQ(CMath::CeilToInt(-1.5f), -1);
  // The largest float below 2^31, since floats of this size are 128 apart. It must still convert
  // exactly.
  EXPECT_EQ(CMath::FloorToInt(2147483520.0f), 2147483520);
  EXPECT_EQ(CMath::FloorToInt(-2147483648.0), -2147483648);
  constexpr int kMin = std::numeric_limits<int>::min();
  // Casting such values to int is undefined in C++, so the minimum has to be a deliberate result.
  // 3e9 is finite but above 2^31 - 1.
  for (float v : {kInf, -kInf, std::nanf(""), 3e9f, -3e9f}) {
    EXPECT_EQ(CMath::FloorToInt(v), kMin) << v;
    EXPECT_EQ(CMath::CeilToInt(v), kMin) << v;
    EXPECT_EQ(CMath::FloorToInt(static_cast<double>(v)), kMin) << v;
    EXPECT_EQ(CMath::CeilToInt(static_cast<double>(v)), kMin) << v;
  }
  EXPECT_EQ(CMath::RoundToLong(kInfD), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(CMath::RoundToLong(std::nan("")), std::numeric_limits<std::int64_t>::min());
  // Halves go up, towards positive infinity: 2.5 gives 3 and -2.5 gives -2, where std::llround
  // would give -3.
  EXPECT_EQ(CMath::RoundToLong(2.5), 3);
  EXPECT_EQ(CMath::RoundToLong(-2.5), -2);
}

TEST(CMath, RoundIsHalfUpOnTheNextDigitAndTruncatesNegatives) {
  struct Case { double val; int decimals; double want; };
  // Positive values round half up, while negative ones just lose the extra digits: 2.345 gives
  // 2.35 but -2.345 gives -2.34, and -2.7 gives -2. 1.005 ends at 1.0 because the nearest double
  // lies slightly below it.
  const Case cases[] = {
      {2.345, 2, 2.35}, {-2.345, 2, -2.34}, {1.005, 2, 1.0}, {2.5, 0, 3.0},
      {-2.7, 0, -2.0}, {0.125, 2, 0.13}, {123.456, 1, 123.5}, {7.0, 3, 7.0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(CMath::Round(c.val, c.decimals), c.want) << c.val;
  EXPECT_FLOAT_EQ(CMath::Round(2.345f, 1), 2.3f);
  // Each component follows the scalar rule on its own, so 1.26 and -1.26 end at different
  // distances from zero.
  const glm::vec2 v = CMath::Round(glm::vec2(1.26f, -1.26f), 1);
  EXPECT_FLOAT_EQ(v.x, 1.3f);
  EXPECT_FLOAT_EQ(v.y, -1.2f);
}

TEST(CMath, ApproxBounds) {
  EXPECT_TRUE(CMath::Approx(1.0f, 1.05f, 0.1f));
  EXPECT_FALSE(CMath::Approx(1.0f, 1.2f, 0.1f));
  EXPECT_TRUE(CMath::Approx0(0.0000005f));
  // Together with the line above, this puts the tolerance above 0.0000005 and at most 0.000001.
  EXPECT_FALSE(CMath::Approx0(0.000001f));
  EXPECT_TRUE(CMath::Approx1(1.0f));
  EXPECT_FALSE(CMath::Approx1(1.00001f));
}

TEST(CMath, PowerLogAndColour) {
  EXPECT_FLOAT_EQ(CMath::Pow(2.0f, 10.0f), 1024.0f);
  EXPECT_FLOAT_EQ(CMath::Log10(1000.0f), 3.0f);
  EXPECT_FLOAT_EQ(CMath::Atan2(1.0f, 0.0f), 1.5707964f);
  EXPECT_FLOAT_EQ(CMath::GammaToLinearSpace(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(CMath::GammaToLinearSpace(1.0f), 1.0f);
  EXPECT_NEAR(CMath::GammaToLinearSpace(0.5f), 0.2140411f, 1e-6);
  // 0.04 lies just below the point where the sRGB curve changes from a straight line to a power,
  // so it is simply divided by 12.92; 0.5 above takes the power branch.
  EXPECT_FLOAT_EQ(CMath::GammaToLinearSpace(0.04f), 0.04f / 12.92f);
}

TEST(CMath, PerlinNoiseIsThePlatformNoise) {
  const float n = CMath::PerlinNoise(3.7f, 1.2f);
  EXPECT_GE(n, 0.0f);
  EXPECT_LE(n, 1.0f);
  // The same point must give the same noise again; no particular value is demanded.
  EXPECT_EQ(n, CMath::PerlinNoise(3.7f, 1.2f));
}

TEST(IntDictionaryComparer, ServesAsHashAndEqualityOfIntMaps) {
  std::unordered_map<int, int, IntDictionaryComparer, IntDictionaryComparer> map;
  map[-4] = 1;
  map[9] = 2;
  EXPECT_EQ(map.at(-4), 1);
  EXPECT_EQ(IntDictionaryComparer::GetHashCode(9), 9u);
  EXPECT_TRUE(IntDictionaryComparer::Equals(3, 3));
}

}  // namespace
}  // namespace ZuvoEngine
