/*
 * Checks the range, smoothness and repeatability of the two-dimensional noise, including for input
 * that is not finite.
 */
#include "platform/math/Noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace platform {
namespace {

TEST(Noise, StaysWithinZeroToOneAndVaries) {
  float lo = 1.0f, hi = 0.0f;
  for (int i = 0; i < 400; ++i) {
    for (int j = 0; j < 400; ++j) {
      // The uneven steps place samples at many positions within the cells, on both sides of zero.
      const float n = Noise::Perlin(i * 0.137f - 20.0f, j * 0.091f - 15.0f);
      ASSERT_GE(n, 0.0f);
      ASSERT_LE(n, 1.0f);
      lo = std::min(lo, n);
      hi = std::max(hi, n);
    }
  }
  EXPECT_LT(lo, 0.3f);
  EXPECT_GT(hi, 0.7f);
}

TEST(Noise, IsHalfOnTheLatticeAndSmoothBetween) {
  // Gradient noise is zero at whole coordinates, which lands on 0.5 once mapped to the range 0 to
  // 1.
  EXPECT_FLOAT_EQ(Noise::Perlin(0.0f, 0.0f), 0.5f);
  EXPECT_FLOAT_EQ(Noise::Perlin(17.0f, -4.0f), 0.5f);
  EXPECT_NE(Noise::Perlin(0.5f, 0.5f), Noise::Perlin(1.5f, 0.5f));
  for (float x = 0.0f; x < 8.0f; x += 0.01f) {
    // A step of 0.001 may change the value by less than 0.01, so a jump at a cell border would
    // fail.
    ASSERT_LT(std::fabs(Noise::Perlin(x, 2.3f) - Noise::Perlin(x + 0.001f, 2.3f)), 0.01f) << x;
  }
}

TEST(Noise, RepeatableAndSafeOnExtremeInput) {
  EXPECT_EQ(Noise::Perlin(3.3f, 4.4f), Noise::Perlin(3.3f, 4.4f));
  constexpr float kInf = std::numeric_limits<float>::infinity();
  for (float v : {kInf, -kInf, std::nanf(""), 1e30f, -1e30f}) {
    const float n = Noise::Perlin(v, 1.5f);
    // Comparisons with NaN are false, so these bounds also reject a NaN result.
    EXPECT_GE(n, 0.0f);
    EXPECT_LE(n, 1.0f);
  }
}

}  // namespace
}  // namespace platform
