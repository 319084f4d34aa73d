/*
 * Plays tweens on a clock that is stepped frame by frame, 60 frames to the second, and checks the
 * values, callbacks and handles they leave. The ease curves are checked first on their own,
 * without a world. The other tests share a fixture with one float, a list of callback names and a
 * helper that tweens the float; they make tweens, step frames and compare with values worked out
 * by hand. Since a tween moves only when frames are stepped, the frame counts in a test add up to
 * its place on the time line.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/animation/AnimationCurve.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "support/WorldFixture.h"

namespace {

using platform::Ease;
using platform::GameObject;
using platform::LoopType;
using platform::RotateMode;
using platform::TweenHandle;
using platform::Tweens;
using platform::World;

// Slack for values read in mid-flight: 1/60 s has no exact float form, so summed frame times are
// slightly off.
constexpr float Tol = 1e-3f;

class TweenTest : public testsupport::WorldTest {
 protected:
  // A float from 0 to `end` over `duration` seconds.
  TweenHandle Value(float end, float duration, Ease ease = Ease::Linear) {
    // The closures hold this, so the tween writes into the fixture itself. The ease is set even
    // when linear, because a tween left without one plays OutQuad.
    return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration).SetEase(ease);
  }
  float value = 0.0f;
  // Names pushed by callbacks, in the order they ran.
  std::vector<std::string> calls;
};

TEST(EaseTest, CurvesAtQuarterPoints) {
  struct Case {
    Ease ease;
    float at25, at50, at75;
  };
  // Worked from the formulas: InQuad at 0.25 is 0.25 squared, 0.0625; OutQuad is 1 - 0.75 squared,
  // 0.4375; InOutCubic is 4 times 0.25 cubed, 0.0625. OutBack is 1 + 2.70158 u^3 + 1.70158 u^2
  // with u = t - 1, so at 0.25 u is -0.75 and its cube -0.421875.
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.5f, 0.75f},
      {Ease::InQuad, 0.0625f, 0.25f, 0.5625f},
      {Ease::OutQuad, 0.4375f, 0.75f, 0.9375f},
      {Ease::InOutQuad, 0.125f, 0.5f, 0.875f},
      {Ease::InCubic, 0.015625f, 0.125f, 0.421875f},
      {Ease::OutCubic, 0.578125f, 0.875f, 0.984375f},
      {Ease::InOutCubic, 0.0625f, 0.5f, 0.9375f},
      {Ease::InSine, 1.0f - std::cos(0.25f * 3.14159265f / 2.0f), 1.0f - std::sqrt(0.5f),
       1.0f - std::cos(0.75f * 3.14159265f / 2.0f)},
      {Ease::OutExpo, 1.0f - std::pow(2.0f, -2.5f), 1.0f - std::pow(2.0f, -5.0f), 1.0f - std::pow(2.0f, -7.5f)},
      {Ease::OutBack, 1.0f + 2.70158f * -0.421875f + 1.70158f * 0.5625f, 1.0f + 2.70158f * -0.125f + 1.70158f * 0.25f,
       1.0f + 2.70158f * -0.015625f + 1.70158f * 0.0625f},
      {Ease::OutBounce, 0.47265625f, 0.765625f, 0.97265625f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(platform::EaseName(c.ease)));
    EXPECT_NEAR(platform::EaseValue(c.ease, 0.25f), c.at25, 1e-4f);
    EXPECT_NEAR(platform::EaseValue(c.ease, 0.5f), c.at50, 1e-4f);
    EXPECT_NEAR(platform::EaseValue(c.ease, 0.75f), c.at75, 1e-4f);
  }
}

TEST(EaseTest, EveryEaseRunsFromZeroToOneAndKeepsItsName) {
  // The cast relies on the eases being numbered from 0 without gaps; one added past EaseCount
  // would not be checked here.
  for (int i = 0; i < platform::EaseCount; ++i) {
    const auto ease = static_cast<Ease>(i);
    SCOPED_TRACE(std::string(platform::EaseName(ease)));
    EXPECT_NEAR(platform::EaseValue(ease, 0.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(platform::EaseValue(ease, 1.0f), 1.0f, 1e-5f);
    // Starts as Unset, so that a lookup which returns true without writing its result does not
    // pass by chance.
    Ease back = Ease::Unset;
    ASSERT_TRUE(platform::EaseFromName(platform::EaseName(ease), back));
    EXPECT_EQ(back, ease);
  }
  // An unknown name has to leave the output as it was.
  Ease out = Ease::Linear;
  EXPECT_FALSE(platform::EaseFromName("InOutWobble", out));
  EXPECT_EQ(out, Ease::Linear);
}

// A tween made before the frame's step advances in that frame: after n frames of 1/60 s it has
// played n/60 s.
TEST_F(TweenTest, ValuesOnTheFixedClockFollowTheEase) {
  struct Case {
    Ease ease;
    int frames;
    float expected;
  };
  // Expected is 10 times the ease at frames / 60. InOutQuad after 15 frames is 2 * 0.25 squared =
  // 0.125, so 1.25; after 45 it is 1 - 2 * 0.25 squared = 0.875, so 8.75.
  const Case cases[] = {
      {Ease::Linear, 15, 2.5f},    {Ease::Linear, 30, 5.0f},    {Ease::InOutQuad, 15, 1.25f},
      {Ease::InOutQuad, 45, 8.75f}, {Ease::OutQuad, 15, 4.375f}, {Ease::InQuad, 45, 5.625f},
      {Ease::Unset, 30, 7.5f},  // the default ease is OutQuad
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(platform::EaseName(c.ease)) + " after " + std::to_string(c.frames));
    // The row before stopped short of its tween's full second. Without the reset that tween would
    // go on writing to the same float.
    World::Reset();
    value = 0.0f;
    Value(10.0f, 1.0f, c.ease);
    Frames(c.frames);
    EXPECT_NEAR(value, c.expected, Tol);
  }
}

TEST_F(TweenTest, CompletesOnTheFrameItsTimeIsUpThenGoesAway) {
  int completed = 0;
  int killed = 0;
  TweenHandle t = Value(10.0f, 1.0f).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
  // 59/60 s, one frame short of the duration.
  Frames(59);
  EXPECT_TRUE(t.IsActive());
  EXPECT_EQ(completed, 0);
  // On the 60th frame the end value is set, both callbacks run and the handle goes dead, all
  // within that frame.
  Frames(1);
  EXPECT_FLOAT_EQ(value, 10.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(killed, 1);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  Frames(5);
  EXPECT_EQ(completed, 1);
  // A handle of a finished tween does nothing.
  t.Complete();
  t.Kill();
  t.SetDelay(1.0f);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DelayWaitsAndTheStartIsTakenWhenItEnds) {
  Value(10.0f, 1.0f).SetDelay(0.5f);
  Frames(15);
  EXPECT_FLOAT_EQ(value, 0.0f);
  value = 4.0f;  // moved during the delay: the tween starts from here
  // The delay of 30 frames is now over. The start is read through the getter at this point, not
  // when the tween was made, so it is 4 and not 0.
  Frames(15);
  EXPECT_NEAR(value, 4.0f, Tol);
  // Half of the way from 4 to 10: 4 + 0.5 * 6 = 7. The end stays 10 however far the start has
  // moved.
  Frames(30);
  EXPECT_NEAR(value, 7.0f, Tol);
  Frames(30);
  EXPECT_FLOAT_EQ(value, 10.0f);
}

TEST_F(TweenTest, LoopsRestartYoyoIncrementalAndEndless) {
  struct Case {
    LoopType type;
    int loops;
    int frames;
    float expected;
    bool active;
  };
  // 75 frames are a quarter into the second loop: Restart gives 2.5, while Yoyo runs back from 10
  // and gives 7.5. An even number of Yoyo loops ends at the start, an odd number at the end.
  // Incremental goes on from 10 to 20 in its second loop, so 90 frames give 15. The endless rows
  // stop at 10.25 s and 11.25 s; the latter is in the twelfth loop, which runs backwards.
  const Case cases[] = {
      {LoopType::Restart, 2, 75, 2.5f, true},      {LoopType::Restart, 2, 120, 10.0f, false},
      {LoopType::Yoyo, 2, 75, 7.5f, true},         {LoopType::Yoyo, 2, 120, 0.0f, false},
      {LoopType::Yoyo, 3, 180, 10.0f, false},      {LoopType::Incremental, 2, 90, 15.0f, true},
      {LoopType::Incremental, 2, 120, 20.0f, false}, {LoopType::Restart, -1, 615, 2.5f, true},
      {LoopType::Yoyo, -1, 675, 7.5f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << static_cast<int>(c.type) << " loops " << c.loops << " frames "
                                      << c.frames);
    World::Reset();
    value = 0.0f;
    int completed = 0;
    TweenHandle t = Value(10.0f, 1.0f).SetLoops(c.loops, c.type).OnComplete([&] { ++completed; });
    Frames(c.frames);
    EXPECT_NEAR(value, c.expected, 2e-3f);
    EXPECT_EQ(t.IsActive(), c.active);
    // Completion belongs to the whole tween: it runs once after the last loop and not at the end
    // of each one.
    EXPECT_EQ(completed, c.active ? 0 : 1);
  }
}

TEST_F(TweenTest, TimeScaleZeroStopsScaledTweensButNotUnscaledOnes) {
  float unscaled = 0.0f;
  Value(10.0f, 1.0f);
  Tweens::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 10.0f, 1.0f)
      .SetEase(Ease::Linear)
      .SetUpdate(true);
  // Set before the first frame, so the scaled tween plays none of its time while the other,
  // updated with SetUpdate(true), plays on.
  platform::Time::SetTimeScale(0.0f);
  Frames(30);
  EXPECT_FLOAT_EQ(value, 0.0f);
  EXPECT_NEAR(unscaled, 5.0f, Tol);
  platform::Time::SetTimeScale(1.0f);
  // The scaled tween has now had 30 frames and stands at half; the unscaled one has had its full
  // 60.
  Frames(30);
  EXPECT_NEAR(value, 5.0f, Tol);
  EXPECT_FLOAT_EQ(unscaled, 10.0f);
}

TEST_F(TweenTest, PauseHoldsTheValueAndPlayGoesOn) {
  GameObject* owner = GameObject::Create("Owner");
  TweenHandle t = Value(10.0f, 1.0f).SetTarget(owner);
  Frames(15);
  // A paused tween is still active and keeps its place; only IsPlaying tells the two states apart.
  t.Pause();
  EXPECT_TRUE(t.IsActive());
  EXPECT_FALSE(t.IsPlaying());
  Frames(30);
  EXPECT_NEAR(value, 2.5f, Tol);
  // The calls by target return how many tweens they reached. Play goes on from 2.5, so 15 more
  // frames give 5.
  EXPECT_EQ(Tweens::Play(owner), 1);
  Frames(15);
  EXPECT_NEAR(value, 5.0f, Tol);
  EXPECT_EQ(Tweens::Pause(owner), 1);
  Frames(10);
  EXPECT_NEAR(value, 5.0f, Tol);
}

TEST_F(TweenTest, KillByTargetSkipsTheCompletionAndCompleteRunsIt) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  float other = 0.0f;
  Value(10.0f, 1.0f).SetTarget(a).OnComplete([&] { calls.push_back("a complete"); }).OnKill([&] {
    calls.push_back("a kill");
  });
  Tweens::To([&] { return other; }, [&](float v) { other = v; }, 10.0f, 1.0f)
      .SetTarget(b)
      .OnComplete([&] { calls.push_back("b complete"); });
  Frames(30);
  EXPECT_TRUE(Tweens::IsTweening(a));
  // Ends the tween in mid-flight: OnKill runs, OnComplete does not, and the value is left alone.
  EXPECT_EQ(Tweens::Kill(a), 1);
  EXPECT_FALSE(Tweens::IsTweening(a));
  EXPECT_NEAR(value, 5.0f, Tol);  // stays where it was
  // Jumps from halfway straight to the end value and runs the completion.
  EXPECT_EQ(Tweens::Complete(b), 1);
  EXPECT_FLOAT_EQ(other, 10.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"a kill", "b complete"}));
  EXPECT_EQ(Tweens::Kill(a), 0);
  // Enough frames to carry the value to 10 if the killed tween were still playing.
  Frames(60);
  EXPECT_NEAR(value, 5.0f, Tol);
}

TEST_F(TweenTest, CompleteOfAnEndlessTweenDoesNothingAndKillWithCompleteEnds) {
  TweenHandle endless = Value(10.0f, 1.0f).SetLoops(-1);
  Frames(30);
  // With endless loops there is no end to jump to, so the call changes nothing and the tween stays
  // active.
  endless.Complete();
  EXPECT_TRUE(endless.IsActive());
  // An endless tween has no total time, which is told as -1.
  EXPECT_EQ(endless.Duration(true), -1.0f);
  endless.Kill();
  EXPECT_FALSE(endless.IsActive());

  float other = 0.0f;
  bool completed = false;
  TweenHandle once = Tweens::To([&] { return other; }, [&](float v) { other = v; }, 3.0f, 1.0f).OnComplete([&] {
    completed = true;
  });
  // Killed before any frame has run, yet with true the end value is set and the completion runs
  // first.
  once.Kill(true);
  EXPECT_TRUE(completed);
  EXPECT_FLOAT_EQ(other, 3.0f);
}

TEST_F(TweenTest, ADestroyedTargetKillsItsTweensWithoutCompleting) {
  GameObject* go = GameObject::Create("Mover");
  bool completed = false;
  bool killed = false;
  // No SetTarget here: a tween made from a transform is tied to that transform's object. The plain
  // float tween further down is tied to it by SetTarget alone, so both ways are tested.
  TweenHandle move = Tweens::LocalMove(go->transform(), glm::vec3(10, 0, 0), 1.0f)
                         .OnComplete([&] { completed = true; })
                         .OnKill([&] { killed = true; });
  TweenHandle tagged = Value(10.0f, 1.0f).SetTarget(go);
  Frames(10);
  World::Destroy(go);
  Frames(1);  // the object goes at the end of this frame
  // Gives the tweens one step after the object has gone.
  Frames(1);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(tagged.IsActive());
  EXPECT_TRUE(killed);
  EXPECT_FALSE(completed);
  // Past the full duration of both tweens, which would show one that was still held somewhere.
  Frames(60);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, TransformKinds) {
  GameObject* parent = GameObject::Create("Parent");
  parent->transform().SetLocalPosition(glm::vec3(100, 0, 0));
  GameObject* go = GameObject::Create("Child", &parent->transform());
  go->transform().SetLocalScale(glm::vec3(2.0f));

  Tweens::LocalMove(go->transform(), glm::vec3(0, 10, 0), 1.0f).SetEase(Ease::Linear);
  Tweens::Scale(go->transform(), 4.0f, 1.0f).SetEase(Ease::Linear);
  // Halfway: y goes from 0 to 10 and is 5, the scale goes from 2 to 4 and is 3.
  Frames(30);
  EXPECT_NEAR(go->transform().localPosition().y, 5.0f, Tol);
  EXPECT_NEAR(go->transform().localScale().x, 3.0f, Tol);
  // Both tweens have half a second left. The local move would otherwise write the same position as
  // the world move that follows.
  Tweens::Kill(go);

  // A world move: to a point on the screen, whatever the parent.
  Tweens::Move(go->transform(), glm::vec3(300, 200, 0), 0.5f);
  // 30 frames are the whole 0.5 s, so the ease does not matter. With the parent at x 100, the
  // child's local x has to end at 200 to stand at 300.
  Frames(30);
  EXPECT_NEAR(go->transform().position().x, 300.0f, 1e-2f);
  EXPECT_NEAR(go->transform().position().y, 200.0f, 1e-2f);
}

TEST_F(TweenTest, RotateTurnsTheShortWayOrBeyond360) {
  GameObject* go = GameObject::Create("Spinner");
  go->transform().SetEulerAngles(glm::vec3(0, 0, 350));
  // From 350 to 10 the short way is 20 degrees forward through 360, not 340 back.
  Tweens::Rotate(go->transform(), glm::vec3(0, 0, 10), 1.0f).SetEase(Ease::Linear);
  Frames(30);
  const float z = go->transform().eulerAngles().z;
  // Halfway the angle is 0, which rounding may turn into a value just above 0 or just below 360.
  EXPECT_TRUE(std::abs(z) < 0.05f || std::abs(z - 360.0f) < 0.05f) << z;
  Frames(30);
  EXPECT_NEAR(go->transform().eulerAngles().z, 10.0f, 0.05f);

  // Relative and beyond 360: a full turn every 2 s, restarting each loop.
  GameObject* ray = GameObject::Create("Ray");
  // The short way of a 360 degree turn would be no turn at all, so the mode that allows full turns
  // is needed.
  TweenHandle spin = Tweens::Rotate(ray->transform(), glm::vec3(0, 0, 360), 2.0f, RotateMode::FastBeyond360)
                         .SetRelative()
                         .SetEase(Ease::Linear)
                         .SetLoops(-1, LoopType::Restart);
  Frames(30);
  EXPECT_NEAR(ray->transform().eulerAngles().z, 90.0f, 0.05f);
  Frames(60);
  EXPECT_NEAR(ray->transform().eulerAngles().z, 270.0f, 0.05f);
  // 150 frames in all are 2.5 s: one full turn of 2 s, then a quarter of the next, so 90 degrees
  // again with one loop completed.
  Frames(60);
  EXPECT_NEAR(ray->transform().eulerAngles().z, 90.0f, 0.05f);
  EXPECT_EQ(spin.CompletedLoops(), 1);
}

TEST_F(TweenTest, PunchScaleSwingsOutAndEndsWhereItStarted) {
  GameObject* go = GameObject::Create("Counter");
  // As the counters do: no vibrato and no elasticity, one pulse out and back.
  Tweens::PunchScale(go->transform(), glm::vec3(0.3f), 0.4f, 0, 0.0f).SetEase(Ease::Linear);
  float peak = 1.0f;
  // Starts at the resting scale and can only fall, so it still being 1 afterwards proves that no
  // frame went below the start.
  float low = 1.0f;
  // 24 frames are the whole 0.4 s.
  for (int i = 0; i < 24; ++i) {
    Frames(1);
    peak = std::max(peak, go->transform().localScale().x);
    low = std::min(low, go->transform().localScale().x);
  }
  // The peak is sampled once a frame and can fall between two samples, so the tolerance is wider
  // here.
  EXPECT_NEAR(peak, 1.3f, 1e-2f);
  EXPECT_FLOAT_EQ(low, 1.0f);  // elasticity 0 never shrinks below the start
  EXPECT_FLOAT_EQ(go->transform().localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(go->transform().localScale().z, 1.0f);

  // With vibrato and elasticity the swings back pass the start.
  Tweens::PunchScale(go->transform(), glm::vec3(0.5f), 1.0f, 6, 1.0f).SetEase(Ease::Linear);
  low = 1.0f;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    low = std::min(low, go->transform().localScale().x);
  }
  // The scale swings back past the start by more than 0.1 and still ends exactly on it.
  EXPECT_LT(low, 0.9f);
  EXPECT_FLOAT_EQ(go->transform().localScale().x, 1.0f);
}

TEST_F(TweenTest, UiKinds) {
  platform::ui::RectTransform& rect = platform::ui::CreateUiObject("Panel");
  auto* group = rect.gameObject().AddComponent<platform::ui::CanvasGroup>();
  auto* image = rect.gameObject().AddComponent<platform::ui::Image>();
  image->SetColor(platform::Color(1, 0, 0, 1));

  Tweens::AnchorPos(rect, glm::vec2(0, -100), 1.0f).SetEase(Ease::Linear);
  Tweens::Fade(*group, 0.0f, 1.0f).SetEase(Ease::Linear);
  Frames(30);
  EXPECT_NEAR(rect.anchoredPosition().y, -50.0f, 1e-2f);
  EXPECT_NEAR(group->alpha, 0.5f, Tol);

  // Fading a graphic touches alpha alone: a quarter of the way from 1 to 0 is 0.75, and red keeps
  // its 1.
  Tweens::Fade(*image, 0.0f, 1.0f).SetEase(Ease::Linear);
  Frames(15);
  EXPECT_NEAR(image->color().a, 0.75f, Tol);
  EXPECT_FLOAT_EQ(image->color().r, 1.0f);
  // A graphic's tween is found by the graphic itself. It has to go before the colour tween starts,
  // as both would write alpha.
  Tweens::Kill(image);

  // Starts from the red with alpha 0.75 that the killed fade left, so alpha has to rise back to 1
  // as well.
  Tweens::Colour(*image, platform::Color(0, 0, 1, 1), 1.0f).SetEase(Ease::Linear);
  Frames(60);
  EXPECT_NEAR(image->color().b, 1.0f, Tol);
  EXPECT_NEAR(image->color().r, 0.0f, Tol);
  EXPECT_NEAR(image->color().a, 1.0f, Tol);
}

TEST_F(TweenTest, ColourThroughAGetterAndSetterTaggedWithItsObject) {
  GameObject* go = GameObject::Create("Flash");
  glm::vec4 colour(0, 0, 0, 1);
  // The closures refer to the local colour, so the tween must not be stepped after this test
  // returns; the kill at the end sees to that.
  Tweens::To([&] { return colour; }, [&](const glm::vec4& c) { colour = c; }, glm::vec4(1, 1, 1, 1), 1.0f)
      .SetTarget(go)
      .SetEase(Ease::Linear)
      .SetLoops(2, LoopType::Yoyo);
  Frames(30);
  EXPECT_NEAR(colour.g, 0.5f, Tol);
  // Nothing in the getter or setter mentions the object; the tween is found by its SetTarget tag
  // alone.
  EXPECT_EQ(Tweens::Kill(go), 1);
}

TEST_F(TweenTest, SequenceRunsItsPartsAndCallbacksInOrder) {
  GameObject* go = GameObject::Create("Hand");
  TweenHandle seq = Tweens::Sequence();
  // The first move takes 0 to 0.5 s, the interval runs to 1 s, and the second move takes 1 to 1.5
  // s with the float tween joined beside it. Callbacks take no time, which leaves 1.5 s in all.
  // InsertCallback goes by its time and not by its place in the chain, so "quarter" runs before
  // "moved" although it is added later.
  seq.AppendCallback([&] { calls.push_back("start"); })
      .Append(Tweens::LocalMove(go->transform(), glm::vec3(10, 0, 0), 0.5f).SetEase(Ease::Linear))
      .AppendCallback([&] { calls.push_back("moved"); })
      .AppendInterval(0.5f)
      // Starts where the first move ended.
      .Append(Tweens::LocalMove(go->transform(), glm::vec3(10, 10, 0), 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        calls.push_back("second move done");
      }))
      .Join(Value(10.0f, 0.5f))
      .InsertCallback(0.25f, [&] { calls.push_back("quarter"); })
      .OnComplete([&] { calls.push_back("complete"); })
      .OnKill([&] { calls.push_back("kill"); });
  EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
  // The three tweens inside no longer count as active on their own; only the sequence does.
  EXPECT_EQ(Tweens::ActiveCount(), 1);

  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"start"}));
  // Frame 15 is 0.25 s: the first move is halfway and the inserted callback is due on this very
  // frame.
  Frames(14);
  EXPECT_NEAR(go->transform().localPosition().x, 5.0f, Tol);
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "quarter"}));
  Frames(15);  // 0.5 s: the first move ends and the callback placed after it runs
  EXPECT_NEAR(go->transform().localPosition().x, 10.0f, Tol);
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "quarter", "moved"}));
  // Frame 59 is just short of 1 s, so neither the second move nor the joined tween has begun.
  Frames(29);  // the interval
  EXPECT_NEAR(go->transform().localPosition().y, 0.0f, Tol);
  EXPECT_FLOAT_EQ(value, 0.0f);
  // Frame 75 is 1.25 s, halfway through the last two parts. That x stays 10 shows the second move
  // took its start from where the first one ended.
  Frames(16);
  EXPECT_NEAR(go->transform().localPosition().x, 10.0f, Tol);
  EXPECT_NEAR(go->transform().localPosition().y, 5.0f, Tol);
  EXPECT_NEAR(value, 5.0f, Tol);
  EXPECT_TRUE(seq.IsActive());
  // Frame 90 ends everything at once, in a fixed order: the part's completion, the sequence's
  // completion, then its kill callback.
  Frames(15);
  EXPECT_NEAR(go->transform().localPosition().y, 10.0f, Tol);
  EXPECT_EQ(calls,
            (std::vector<std::string>{"start", "quarter", "moved", "second move done", "complete", "kill"}));
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, SequenceWithADelayAndEndlessRestartLoops) {
  platform::ui::RectTransform& rect = platform::ui::CreateUiObject("Hint");
  auto* group = rect.gameObject().AddComponent<platform::ui::CanvasGroup>();
  group->alpha = 0.0f;
  int loops = 0;
  TweenHandle seq = Tweens::Sequence();
  // The delay is spent once, before the first loop. Each loop then lasts 1 s, half of it interval
  // and half fade, with the callback at its end.
  seq.AppendInterval(0.5f)
      .Append(Tweens::Fade(*group, 1.0f, 0.5f).SetEase(Ease::Linear))
      .AppendCallback([&] { ++loops; })
      .SetDelay(1.0f)
      .SetLoops(-1, LoopType::Restart);
  Frames(60);
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);  // the delay
  // Frame 105 is 0.75 s into the first loop, halfway through the fade.
  Frames(45);
  EXPECT_NEAR(group->alpha, 0.5f, Tol);
  // Frame 119 is one frame before the loop ends: 29 of the fade's 30 frames have played.
  Frames(14);
  EXPECT_NEAR(group->alpha, 29.0f / 30.0f, Tol);
  EXPECT_EQ(loops, 0);
  Frames(1);  // the loop ends, its callback runs, and the next loop starts from the start values
  EXPECT_EQ(loops, 1);
  EXPECT_NEAR(group->alpha, 0.0f, Tol);
  Frames(60);
  EXPECT_EQ(loops, 2);
  // Ten more loops of 60 frames, so the count goes from 2 to 12; a drift in the loop time would
  // show here.
  Frames(600);
  EXPECT_EQ(loops, 12);
  EXPECT_TRUE(seq.IsActive());
  seq.Kill();
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, PartsOfASequenceAreTheSequencesToControl) {
  GameObject* go = GameObject::Create("Part");
  TweenHandle part = Tweens::Scale(go->transform(), 2.0f, 1.0f);
  TweenHandle seq = Tweens::Sequence().Append(part);
  part.Kill();  // refused: the sequence plays it
  EXPECT_TRUE(part.IsActive());
  EXPECT_EQ(Tweens::Kill(go), 0);  // not found by its object either
  Frames(30);
  // Killing the sequence takes its parts with it, which is the only way this part can be ended.
  seq.Kill();
  EXPECT_FALSE(part.IsActive());
  // A tween already playing cannot join a sequence.
  TweenHandle playing = Value(1.0f, 1.0f);
  // One frame is enough to make the tween count as playing.
  Frames(1);
  // The append is refused: the sequence stays empty with duration 0, and the tween goes on by
  // itself.
  TweenHandle other = Tweens::Sequence().Append(playing);
  EXPECT_FLOAT_EQ(other.Duration(), 0.0f);
  EXPECT_TRUE(playing.IsActive());
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweensOfTheSameTarget) {
  GameObject* go = GameObject::Create("Button");
  // As a tweener restarts its animation from a completion: kill by target, then a new tween.
  int restarts = 0;
  // A named std::function lets the completion call start again. It is held by reference and has to
  // outlive the tweens.
  std::function<void()> start = [&] {
    // From the second call on this runs inside the completion of a tween on the same target, so
    // the runner has to bear a kill and a new tween in the middle of its own step.
    Tweens::Kill(go);
    Tweens::Scale(go->transform(), restarts % 2 == 0 ? 2.0f : 1.0f, 0.25f).OnComplete([&] {
      if (++restarts < 4) start();
    });
  };
  start();
  // Four tweens of 0.25 s need about 60 frames; the rest shows that no fifth one starts.
  Frames(120);
  EXPECT_EQ(restarts, 4);
  EXPECT_EQ(Tweens::ActiveCount(), 0);

  // A kill from inside a completion of another tween, and a kill of the tween that runs it.
  TweenHandle victim = Value(10.0f, 1.0f);
  // Declared before the tween is made, because the setter refers to it; by the first frame it
  // holds the handle of the tween that is calling the setter.
  TweenHandle self;
  self = Tweens::To([] { return 0.0f; }, [&](float) { self.Kill(); }, 1.0f, 1.0f).OnKill([&] { victim.Kill(); });
  Frames(2);
  EXPECT_FALSE(self.IsActive());
  EXPECT_FALSE(victim.IsActive());
}

TEST_F(TweenTest, ACallbackThatThrowsIsLoggedAndTheRunnerGoesOn) {
  // Due after 6 frames, long before the other tween's 30. The throw must neither stop that one nor
  // leave this one active.
  Value(1.0f, 0.1f).OnComplete([] { throw std::runtime_error("boom"); });
  float other = 0.0f;
  Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 0.5f);
  Frames(30);
  EXPECT_FLOAT_EQ(value, 1.0f);
  EXPECT_FLOAT_EQ(other, 1.0f);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, CurveEaseAndZeroDuration) {
  // A straight line from 0 to 2, so its value at a quarter of the time is 0.5 and the tween stands
  // at 5, where a linear ease would give 2.5.
  auto curve = std::make_shared<platform::AnimationCurve>(platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f));
  Value(10.0f, 1.0f).SetEase(curve);
  Frames(15);
  EXPECT_NEAR(value, 5.0f, Tol);  // the curve's 0.5 at a quarter
  // The curve tween still has time left and would write over the float used next.
  Tweens::KillAll();

  bool done = false;
  Value(3.0f, 0.0f).OnComplete([&] { done = true; });
  // With no time to play, the end value and the completion both arrive by the first frame.
  Frames(1);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(value, 3.0f);
}

TEST_F(TweenTest, AResetWorldDropsEveryTweenWithoutCallbacks) {
  bool called = false;
  // Both callbacks set the same flag, so it stays false only if neither runs.
  Value(10.0f, 1.0f).OnKill([&] { called = true; }).OnComplete([&] { called = true; });
  World::Reset();
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  // Twice the tween's duration, in case a callback comes late.
  Frames(120);
  EXPECT_FALSE(called);
}

}  // namespace
