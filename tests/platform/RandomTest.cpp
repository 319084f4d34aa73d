/*
 * Checks that seeded random numbers repeat and stay in range, and that new identifiers have the
 * expected text form.
 */
#include <gtest/gtest.h>

#include "platform/core/Guid.h"
#include "platform/core/Random.h"

namespace platform {

TEST(Random, ReseedingRepeatsTheSequence) {
  Random::InitState(42);
  const int a = Random::Range(0, 1000);
  const float b = Random::Range(0.0f, 1.0f);
  Random::InitState(42);
  // The draws must come in the same order as before, integer then float, because both advance the
  // same state.
  EXPECT_EQ(a, Random::Range(0, 1000));
  EXPECT_EQ(b, Random::Range(0.0f, 1.0f));
}

TEST(Random, RangesStayInBounds) {
  Rng rng(7);
  bool sawMin = false;
  for (int i = 0; i < 10000; ++i) {
    // The upper bound is excluded for integers, so 3 to 6 gives 3, 4 or 5; the float range may
    // include it.
    const int v = rng.Range(3, 6);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 6);
    sawMin |= v == 3;
    const float f = rng.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawMin);
  // An empty integer range returns its lower bound.
  EXPECT_EQ(rng.Range(5, 5), 5);
}

TEST(Guid, TextFormIs32HexDigits) {
  const Guid g = Guid::NewGuid();
  const std::string text = g.ToString();
  ASSERT_EQ(text.size(), 32u);
  EXPECT_EQ(text.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(g, Guid::NewGuid());
  EXPECT_TRUE(Guid{}.IsEmpty());
}

}  // namespace platform
