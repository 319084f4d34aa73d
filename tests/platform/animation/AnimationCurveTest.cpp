/*
 * Checks curve evaluation between and outside the keys, reading a curve from JSON, and adding
 * keys. Outside its keys a curve holds the value of the nearest end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/animation/AnimationCurve.h"

namespace {

using platform::AnimationCurve;
using platform::Keyframe;

TEST(AnimationCurveTest, HermiteSegmentsBetweenKeysAndHeldEnds) {
  const AnimationCurve line = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f);
  EXPECT_NEAR(line.Evaluate(0.25f), 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(line.Evaluate(-1.0f), 0.0f);
  EXPECT_FLOAT_EQ(line.Evaluate(3.0f), 2.0f);

  // Flat tangents: the smooth step 3s^2 - 2s^3.
  const AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  // With s = 0.25: 3 * 0.0625 - 2 * 0.015625 = 0.1875 - 0.03125 = 0.15625.
  EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-5f);
  EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-5f);

  // An overshooting curve (a pop): up to 1.2 at 0.7, back to 1 at 1.
  const AnimationCurve pop({Keyframe{0.0f, 0.0f, 0.0f, 2.0f}, Keyframe{0.7f, 1.2f, 0.0f, 0.0f},
                            Keyframe{1.0f, 1.0f, 0.0f, 0.0f}});
  EXPECT_FLOAT_EQ(pop.Evaluate(0.7f), 1.2f);
  // 0.85 lies halfway between the last two keys, so with flat tangents the value is about 1.1.
  EXPECT_GT(pop.Evaluate(0.85f), 1.0f);
  EXPECT_LT(pop.Evaluate(0.85f), 1.2f);

  // Without keys the result is 0; a single key gives its value at any time.
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
  EXPECT_FLOAT_EQ(AnimationCurve({Keyframe{0.3f, 4.0f}}).Evaluate(0.9f), 4.0f);
}

TEST(AnimationCurveTest, ReadsJsonAndRefusesWhatIsNoCurve) {
  AnimationCurve curve;
  std::string error;
  // The keys are out of order and leave out some tangents on purpose. Infinity is written as a
  // string because JSON has no number for it.
  const auto json = nlohmann::json::parse(R"({"keys": [
      {"time": 1, "value": 1, "inTangent": 0},
      {"time": 0, "value": 0, "outTangent": "Infinity"}]})");
  ASSERT_TRUE(AnimationCurve::FromJson(json, curve, error)) << error;
  ASSERT_EQ(curve.length(), 2);
  EXPECT_FLOAT_EQ(curve.keys()[0].time, 0.0f);  // sorted
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.0f);  // an infinite tangent is a step
  EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 1.0f);

  for (const char* bad : {R"([])", R"({"keys": 3})", R"({"keys": [5]})", R"({"keys": [{"time": "x"}]})"}) {
    SCOPED_TRACE(bad);
    // A refused read must leave the target alone, so the two keys of this line have to survive.
    AnimationCurve untouched = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    error.clear();
    EXPECT_FALSE(AnimationCurve::FromJson(nlohmann::json::parse(bad), untouched, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(untouched.length(), 2);
  }
}

TEST(AnimationCurveTest, AddKeyKeepsTimeOrderAndReplacesEqualTimes) {
  AnimationCurve curve;
  // The return value is the key's index after sorting. Time 0 goes in front of time 1, and the
  // second key at time 1 replaces the value at index 1, so the length stays 2.
  EXPECT_EQ(curve.AddKey({1.0f, 1.0f}), 0);
  EXPECT_EQ(curve.AddKey({0.0f, 0.0f}), 0);
  EXPECT_EQ(curve.AddKey({1.0f, 5.0f}), 1);
  ASSERT_EQ(curve.length(), 2);
  EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 5.0f);
}

}  // namespace
