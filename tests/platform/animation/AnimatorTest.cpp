/*
 * Checks two playback components: the animator, with named states, fades, events, parameters and
 * behaviours, and the older clip-based animation. Tests advance time by hand through Update or
 * Step, so each expected position follows from the state's length and speed. Positions are
 * normalised, with 1 being one full pass through a state or clip. Behaviour hooks write to a
 * shared log, so the order of calls can be compared as a whole.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/core/Object.h"
#include "tests/support/WorldFixture.h"

namespace {

using platform::Animation;
using platform::AnimationClip;
using platform::Animator;
using platform::GameObject;
using platform::AnimatorStateInfo;
using platform::StateMachineBehaviour;
using platform::WrapMode;

class AnimatorTest : public testsupport::WorldTest {
 protected:
  // The tests build on these lengths: Idle loops over 2 s and is the default because it is added
  // first, while Death lasts 1 s and does not loop.
  Animator* MakeAnimator() {
    Animator* animator = GameObject::Create("Model")->AddComponent<Animator>();
    animator->AddState("Idle", 2.0f);
    animator->AddState("Death", 1.0f, false);
    return animator;
  }
};

TEST_F(AnimatorTest, HashesAreStablePerNameAndNeverZero) {
  EXPECT_EQ(Animator::StringToHash("Attack_NE"), Animator::StringToHash("Attack_NE"));
  EXPECT_NE(Animator::StringToHash("Attack_NE"), Animator::StringToHash("Attack_NW"));
  EXPECT_NE(Animator::StringToHash("Idle"), 0);
}

TEST_F(AnimatorTest, FirstStateIsTheDefaultAndCrossFadeSwitchesWithATransition) {
  Animator* animator = MakeAnimator();
  EXPECT_EQ(animator->currentStateHash(), Animator::StringToHash("Idle"));
  animator->CrossFade(Animator::StringToHash("Death"), 0.1f);
  // The target becomes the current state at once; the state being left is kept as the previous one
  // during the fade.
  EXPECT_EQ(animator->currentStateHash(), Animator::StringToHash("Death"));
  EXPECT_EQ(animator->previousStateHash(), Animator::StringToHash("Idle"));
  EXPECT_TRUE(animator->IsInTransition());
  animator->Update(0.2f);  // the transition is 0.1 of the 1 s state
  EXPECT_FALSE(animator->IsInTransition());
  // The clock of the new state starts with the fade, not after it, so 0.2 s of a 1 s state gives
  // 0.2.
  EXPECT_NEAR(animator->normalizedTime(), 0.2f, 1e-5f);
  animator->Update(5.0f);  // a state that does not loop stops at its end
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 1.0f);
}

TEST_F(AnimatorTest, UnknownStatesAreIgnored) {
  Animator* animator = MakeAnimator();
  // An unknown name must neither start a fade nor disturb the state that is playing.
  animator->CrossFade("Explosion", 0.1f);
  animator->Play("Opening");
  EXPECT_EQ(animator->currentStateHash(), Animator::StringToHash("Idle"));
}

TEST_F(AnimatorTest, PlayAtNormalisedTimeAndSpeedScaleTheClock) {
  Animator* animator = MakeAnimator();
  animator->Play("Idle", 0, 0.25f);
  animator->speed = 2.0f;
  animator->Update(1.0f);  // 2 s of a 2 s looping state
  // 0.25 + 2 / 2 = 1.25. The time of a looping state played forwards keeps counting past 1 instead
  // of wrapping, so the whole part is the number of finished cycles.
  EXPECT_NEAR(animator->normalizedTime(), 1.25f, 1e-5f);
}

TEST_F(AnimatorTest, EventsFireOncePerCycleWithTheirParameter) {
  Animator* animator = MakeAnimator();
  std::vector<int> calls;
  animator->AddEvent("Idle", 0.5f, "anim_OnEvent", 7);
  animator->SetEventReceiver("anim_OnEvent", [&](int value) { calls.push_back(value); });
  animator->Update(0.9f);  // 0.45 cycles
  EXPECT_TRUE(calls.empty());
  // One long update has to fire the event for each time its position is passed, not once per
  // update: 0.45 + 4.2 / 2 = 2.55 cycles.
  animator->Update(4.2f);  // to 2.55 cycles: passes 0.5, 1.5, 2.5
  EXPECT_EQ(calls, (std::vector<int>{7, 7, 7}));
}

TEST_F(AnimatorTest, FloatAndIntegerParameters) {
  Animator* animator = MakeAnimator();
  // A float parameter that was never set reads as 0.
  EXPECT_EQ(animator->GetFloat("SpeedMultiplicator"), 0.0f);
  animator->SetFloat("SpeedMultiplicator", 1.5f);
  animator->SetInteger("Tier", 3);
  EXPECT_EQ(animator->GetFloat("SpeedMultiplicator"), 1.5f);
  EXPECT_EQ(animator->GetInteger("Tier"), 3);
}

TEST_F(AnimatorTest, LegacyClipsWrapClampAndRunBackwards) {
  Animation* animation = GameObject::Create("Chest")->AddComponent<Animation>();
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "Opening";
  clip->length = 2.0f;
  // Starts at a value that no pose in this test has, so a clip that was never sampled would be
  // noticed.
  float posed = -1.0f;
  clip->sample = [&](GameObject&, float t) { posed = t; };
  animation->AddClip(clip);
  ASSERT_NE(animation->GetClip("Opening"), nullptr);
  EXPECT_FLOAT_EQ(animation->GetClip("Opening")->length, 2.0f);
  EXPECT_FALSE(animation->Play("Closing"));

  auto* state = (*animation)["Opening"];
  state->wrapMode = WrapMode::ClampForever;
  ASSERT_TRUE(animation->Play("Opening"));
  animation->Step(3.0f);
  // 3 s of a 2 s clip would be 1.5, but the time itself is held at 1.
  EXPECT_FLOAT_EQ(state->normalizedTime, 1.0f);
  EXPECT_TRUE(animation->isPlaying());  // clamped clips keep playing at their end
  state->speed = -1.0f;
  animation->Step(1.0f);
  // Running back for 1 s takes half the clip from the held end: 1 - 0.5 = 0.5. Had the overrun to
  // 1.5 been kept, this would still read 1.
  EXPECT_FLOAT_EQ(state->normalizedTime, 0.5f);
  EXPECT_FLOAT_EQ(posed, 0.5f);

  state->wrapMode = WrapMode::Once;
  state->speed = 1.0f;
  animation->Step(2.0f);  // past the end: posed at the end, then stopped
  EXPECT_FLOAT_EQ(posed, 1.0f);
  EXPECT_FALSE(animation->isPlaying());
}

TEST_F(AnimatorTest, SpeedParameterPlaysAStateBackwards) {
  Animator* animator = GameObject::Create("Menu")->AddComponent<Animator>();
  animator->AddState("Anim", 1.0f, false);
  ASSERT_TRUE(animator->SetSpeedParameter("Anim", "SpeedMultiplicator"));
  // A parameter that was never set reads as 0, which would freeze the state. Binding it as a speed
  // therefore gives it the value 1.
  EXPECT_FLOAT_EQ(animator->GetFloat("SpeedMultiplicator"), 1.0f);  // forwards until set
  animator->Play("Anim", 0, 0.0f);
  animator->Update(0.5f);
  EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-5f);
  animator->SetFloat(Animator::StringToHash("SpeedMultiplicator"), -1.0f);
  EXPECT_FLOAT_EQ(animator->CurrentStateSpeed(), -1.0f);
  animator->Update(0.25f);
  EXPECT_NEAR(animator->normalizedTime(), 0.25f, 1e-5f);
  // Going back 1 s from 0.25 would give -0.75; a state that does not loop is held at 0 instead.
  animator->Update(1.0f);  // stops at its start
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.0f);
  // Closing from the end, as a menu does: played from 1 and run backwards.
  animator->Play("Anim", 0, 1.0f);
  animator->Update(0.4f);
  EXPECT_NEAR(animator->normalizedTime(), 0.6f, 1e-5f);

  // A looping state played backwards wraps round.
  animator->AddState("Spin", 2.0f, true);
  animator->SetSpeedParameter("Spin", "SpinSpeed");
  animator->SetFloat("SpinSpeed", -1.0f);
  animator->Play("Spin", 0, 0.25f);
  animator->Update(1.0f);
  // 0.25 - 1 / 2 = -0.25, which wraps to 0.75.
  EXPECT_NEAR(animator->normalizedTime(), 0.75f, 1e-5f);
  EXPECT_FALSE(animator->SetSpeedParameter("Missing", "SpinSpeed"));
}

// Writes its tag, the hook and the state's name into a log shared by several behaviours, so the
// order between them becomes visible. It keeps only a reference to the log, which has to exist for
// as long as hooks can be called.
class RecordingBehaviour : public StateMachineBehaviour {
 public:
  RecordingBehaviour(std::string tag, std::vector<std::string>& log) : tag_(std::move(tag)), log_(log) {}
  void OnStateEnter(Animator&, const AnimatorStateInfo& state, int) override {
    log_.push_back(tag_ + " enter " + Name(state.nameHash));
  }
  void OnStateExit(Animator&, const AnimatorStateInfo& state, int) override {
    log_.push_back(tag_ + " exit " + Name(state.nameHash));
  }
  void OnStateMachineEnter(Animator&, int) override { log_.push_back(tag_ + " machine enter"); }
  void OnStateMachineExit(Animator&, int) override { log_.push_back(tag_ + " machine exit"); }

 private:
  // A hash cannot be turned back into a name, so the names used in the test are hashed and
  // compared. An unlisted state shows up as "?".
  static std::string Name(int hash) {
    for (const char* name : {"Idle", "Death", "Open", "Opened"}) {
      if (Animator::StringToHash(name) == hash) return name;
    }
    return "?";
  }
  std::string tag_;
  std::vector<std::string>& log_;
};

TEST_F(AnimatorTest, StateBehavioursHearEnterAndExitOfStatesAndMachines) {
  Animator* animator = MakeAnimator();
  animator->AddState("Open", 1.0f, false);
  animator->AddState("Opened", 1.0f, true);
  // Both states belong to the same machine, so moving between them must not count as leaving or
  // entering it.
  animator->SetStateMachine("Open", "Panel");
  animator->SetStateMachine("Opened", "Panel");
  std::vector<std::string> log;
  animator->AddBehaviour("Idle", std::make_shared<RecordingBehaviour>("idle", log));
  animator->AddBehaviour("Death", std::make_shared<RecordingBehaviour>("death", log));
  animator->AddStateMachineBehaviour("Panel", std::make_shared<RecordingBehaviour>("panel", log));

  // An update of zero seconds moves no clock but still enters the default state.
  animator->Update(0.0f);  // the default state is entered when the animator first runs
  EXPECT_EQ(log, (std::vector<std::string>{"idle enter Idle"}));
  log.clear();

  animator->CrossFade("Death", 0.1f);  // entered now, the state left is told when the fade ends
  EXPECT_EQ(log, (std::vector<std::string>{"death enter Death"}));
  animator->Update(0.2f);
  EXPECT_EQ(log, (std::vector<std::string>{"death enter Death", "idle exit Idle"}));
  log.clear();

  // Play switches without a fade, so the state left gets its exit before the next one is entered.
  // The machine is entered before its first state and left after its last one; the step from Open
  // to Opened logs no machine call.
  animator->Play("Open");
  animator->Play("Opened");
  animator->Play("Idle");
  EXPECT_EQ(log, (std::vector<std::string>{"death exit Death", "panel machine enter", "panel enter Open",
                                           "panel exit Open", "panel enter Opened", "panel exit Opened",
                                           "panel machine exit", "idle enter Idle"}));
}

TEST_F(AnimatorTest, ABehaviourMaySwitchTheStateFromItsHook) {
  // Its hook starts another switch while the CrossFade that triggered it is still under way. The
  // inner switch must win, so Idle is current when CrossFade returns.
  struct Bounce : StateMachineBehaviour {
    void OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) override { animator.Play("Idle"); }
  };
  Animator* animator = MakeAnimator();
  animator->AddBehaviour("Death", std::make_shared<Bounce>());
  animator->Update(0.0f);
  animator->CrossFade("Death", 0.1f);
  EXPECT_EQ(animator->currentStateHash(), Animator::StringToHash("Idle"));
  // Runs well past the length of the fade, to show that the interrupted switch does not bring
  // Death back later.
  animator->Update(0.5f);
  EXPECT_EQ(animator->currentStateHash(), Animator::StringToHash("Idle"));
}

}  // namespace
