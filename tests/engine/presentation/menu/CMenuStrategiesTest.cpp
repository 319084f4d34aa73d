/*
 * Checks the menu strategies, the parts that animate a menu's opening and closing, by stepping
 * frames and reading the alpha, scale, position or clip time they produce. A test puts one
 * strategy on a menu, adds the components it needs, starts the manager and then enables and
 * disables the menu directly, without the queue. The menu plays its own clone of the strategy, so
 * the shared object must stay unchanged. Expected values are counted in steps of one sixtieth of a
 * second, and several strategies take their first step inside the enabling call itself.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/CScreen.h"
#include "engine/presentation/menu/CMenuStrategies.h"
#include "engine/presentation/menu/MenuTestSupport.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

using namespace ZuvoEngine;
using menutest::MenuTest;
using menutest::TestMenu;
using platform::LogCapture;
using platform::LogLevel;

namespace {

// Length of one test frame in seconds. Expected values are written as a number of steps times
// this, so that the frame counts can be read off them.
constexpr float kStep = 1.0f / 60.0f;

class MenuStrategyTest : public MenuTest {
 protected:
  // A menu with a rect transform and a canvas group, playing `strategy`.
  TestMenu* MenuWith(std::shared_ptr<const CMenuStrategyBase> strategy) {
    // The strategy is assigned before the manager starts, and group is set as a side effect, so
    // tests may read it as soon as this returns.
    TestMenu* menu = AddMenu("S", 1);
    platform::ui::EnsureRectTransform(menu->gameObject());
    group = menu->gameObject().AddComponent<platform::ui::CanvasGroup>();
    menu->strategies = {std::move(strategy)};
    return menu;
  }
  void Start() {
    // Call this after the menu and its components are in place. Without the extra frame the first
    // update would have no elapsed time to work with, and the counts in the tests would be off by
    // one.
    manager->Init();
    Frames(1);  // the clock has a frame behind it
  }
  template <class S>
  S* Clone(TestMenu* menu) {
    // The cast is unchecked, so S must be the class given to MenuWith. The at call throws if the
    // menu has no strategy instances.
    return static_cast<S*>(menu->StrategyInstances().at(0).get());
  }

  platform::ui::CanvasGroup* group = nullptr;
};

TEST_F(MenuStrategyTest, BlendFadesInAtItsSpeedAndOutFromWhereItIs) {
  auto blend = std::make_shared<CMenuStrategyBlend>();
  blend->speed = 2.0f;
  TestMenu* menu = MenuWith(blend);
  Start();

  menu->EnableMenu(0);
  // The first update runs inside the call: one frame's step already applied.
  EXPECT_NEAR(group->alpha, 2.0f * kStep, 1e-5f);
  // One step from the call and fourteen here make 15/60 s, and at speed 2 that is an alpha of 0.5.
  Frames(14);  // 0.25 s
  EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
  Frames(13);
  // After 28 steps alpha is about 0.93, so the menu is still opening. Full alpha needs 30 steps,
  // and the three frames below bring the total to 31.
  EXPECT_EQ(menu->MenuState(), EMenuState::Opening);
  Frames(3);  // 0.5 s and the frame that sees it done
  EXPECT_EQ(menu->MenuState(), EMenuState::Opened);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  EXPECT_TRUE(Clone<CMenuStrategyBlend>(menu)->IsOpened());

  // Interrupted while opening, the fade-out starts from the current alpha.
  menu->DisableMenu();
  Frames(40);
  EXPECT_EQ(menu->MenuState(), EMenuState::Closed);
  menu->EnableMenu(0);
  Frames(5);  // six steps of 1/30 from 0
  const float reached = group->alpha;
  EXPECT_NEAR(reached, 6.0f * 2.0f * kStep, 1e-4f);
  menu->DisableMenu();
  Frames(1);
  // Two closing steps have run, one inside DisableMenu and one in the frame: 0.2 minus 2/30 leaves
  // about 0.133. A fade-out that restarted from 1 would fail here.
  EXPECT_NEAR(group->alpha, reached - 2.0f * 2.0f * kStep, 1e-4f);
  EXPECT_EQ(blend->alpha, 0.0f);  // the shared asset never animates
}

TEST_F(MenuStrategyTest, BlendWaitsItsDelayWithTheGroupAsItWas) {
  auto blend = std::make_shared<CMenuStrategyBlend>();
  blend->speed = 6.0f;
  blend->delay = 0.1f;
  TestMenu* menu = MenuWith(blend);
  Start();
  // The delay leaves alpha untouched, so the value set here is the one read back while waiting.
  group->alpha = 0.0f;
  menu->EnableMenu(0);
  // Six updates, counting the one inside the call, just use up the 0.1 s. The two frames after
  // that must show the fade moving.
  Frames(5);
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
  Frames(2);
  EXPECT_GT(group->alpha, 0.0f);
}

TEST_F(MenuStrategyTest, BlendWithNoSpeedUsesTheDefaultAndSaysSo) {
  // From the asset: logged when it is read.
  {
    // The block ends this capture before the second one starts, so the two error counts stay
    // separate.
    LogCapture log;
    auto fromJson = MakeMenuStrategy(nlohmann::json{{"class", "CMenuStrategyBlend"}, {"speed", 0}}, "Test/Blend");
    ASSERT_NE(fromJson, nullptr);
    EXPECT_FLOAT_EQ(static_cast<CMenuStrategyBlend*>(fromJson.get())->speed, CMenuStrategyBlend::DefaultSpeed);
    EXPECT_EQ(log.Count(LogLevel::Error, "'Test/Blend': speed 0 is not above 0"), 1);
  }
  // Set in code: logged once, and the menu still opens, in one second.
  auto blend = std::make_shared<CMenuStrategyBlend>();
  blend->speed = -3.0f;
  TestMenu* menu = MenuWith(blend);
  Start();
  LogCapture log;
  menu->EnableMenu(0);
  // The default speed raises alpha by 1 per second, which takes 60 steps. With the call's own step
  // this makes 59, one short; the next three frames go past the end.
  Frames(58);
  EXPECT_EQ(menu->MenuState(), EMenuState::Opening);
  Frames(3);
  EXPECT_EQ(menu->MenuState(), EMenuState::Opened);
  menu->DisableMenu();
  Frames(62);
  EXPECT_EQ(menu->MenuState(), EMenuState::Closed);
  // Counted over a whole opening and closing: the error must not repeat on each update or again
  // when the menu closes.
  EXPECT_EQ(log.Count(LogLevel::Error, "speed -3 is not above 0"), 1);
}

TEST_F(MenuStrategyTest, BlendOnAMenuWithoutCanvasGroupStillOpens) {
  auto blend = std::make_shared<CMenuStrategyBlend>();
  blend->speed = 10.0f;
  TestMenu* menu = AddMenu("S", 1);
  menu->strategies = {blend};
  EXPECT_EQ(menu->GetValidMessage(), std::optional<std::string>("Na menu není CanvasGroup"));
  Start();
  LogCapture log;
  menu->EnableMenu(0);
  // At speed 10 the fade lasts 0.1 s, six frames. It keeps its timing with nothing to fade, so the
  // menu reaches its open state instead of hanging, and the missing group is logged once rather
  // than per frame.
  Frames(8);
  EXPECT_EQ(menu->MenuState(), EMenuState::Opened);
  EXPECT_EQ(log.Count(LogLevel::Error, "Na menu není CanvasGroup"), 1);
  // The editor check adds what the strategy needs.
  menu->ValidateStrategies();
  // ValidateStrategies repairs the menu by adding the component, after which the validity message
  // is gone.
  EXPECT_NE(menu->gameObject().GetComponent<platform::ui::CanvasGroup>(), nullptr);
  EXPECT_EQ(menu->GetValidMessage(), std::nullopt);
}

TEST_F(MenuStrategyTest, ScaleBlendPlaysItsCurvesForwardsAndTheClosingOnesBackwards) {
  auto scale = std::make_shared<CMenuStrategyScaleBlend>();
  scale->openAnim.duration = 0.25f;
  scale->closeAnim.duration = 0.25f;
  TestMenu* menu = MenuWith(scale);
  Start();
  menu->EnableMenu(0);
  Frames(7);  // progress 8 frames
  // Eight steps of 1/60 s in a duration of 0.25 s give about 0.533. The default curves yield the
  // same number for alpha and scale, so one value serves for both checks.
  const float t = 8.0f * kStep / 0.25f;
  EXPECT_NEAR(group->alpha, t, 1e-4f);
  EXPECT_NEAR(menu->RootTransform()->transform().localScale().x, t, 1e-4f);
  // The curves need 15 steps; this brings the total to 16, and the additional one lets the
  // strategy report its end.
  Frames(8);
  EXPECT_EQ(menu->MenuState(), EMenuState::Opened);
  EXPECT_NEAR(group->alpha, 1.0f, 1e-5f);

  menu->DisableMenu();
  // Closing starts at 0.01 s: the first value is read slightly before the curves' end.
  EXPECT_NEAR(group->alpha, 1.0f - (0.01f + kStep) / 0.25f, 1e-4f);
  Frames(16);
  EXPECT_EQ(menu->MenuState(), EMenuState::Closed);
  EXPECT_NEAR(menu->RootTransform()->transform().localScale().x, 0.0f, 1e-5f);
}

TEST_F(MenuStrategyTest, SlideInStartsOneScreenBelowAndComesToRest) {
  auto slide = std::make_shared<CMenuStrategySlideIn>();
  TestMenu* menu = MenuWith(slide);
  Start();
  const float height = static_cast<float>(CScreen::height());
  // With a height of 0 every expected position would be 0 and the checks below would prove
  // nothing.
  ASSERT_GT(height, 0.0f);
  menu->EnableMenu(0);
  auto y = [&] { return menu->transform().localPosition().y; };
  // The default duration of 0.2 s is twelve steps. One has been made inside the call, so the menu
  // is still 11/12 of a screen below its place; after six it is half a screen below.
  EXPECT_NEAR(y(), -height * (1.0f - kStep / 0.2f), 1e-2f);
  Frames(5);
  EXPECT_NEAR(y(), -height * (1.0f - 6.0f * kStep / 0.2f), 1e-2f);
  Frames(6);
  EXPECT_NEAR(y(), 0.0f, 1e-3f);
  // The menu is at rest after twelve steps, but its state changes only on the update after that.
  Frames(1);
  EXPECT_EQ(menu->MenuState(), EMenuState::Opened);

  menu->DisableMenu();
  Frames(12);
  EXPECT_EQ(menu->MenuState(), EMenuState::Closed);
  EXPECT_NEAR(y(), -height, 1e-2f);
}

TEST_F(MenuStrategyTest, StrategyAssetsLoadFromTheirJsonAndMalformedOnesAreLeftOut) {
  // The asset mixes good and bad values on purpose: a valid opening, a negative duration and a
  // curve without keys. The bad ones must be replaced one by one, without losing the rest of the
  // asset.
  platform::Resources::OverrideJson(
      "Tests/MenuStrategies/Pop",
      std::make_shared<nlohmann::json>(nlohmann::json::parse(R"({
        "class": "CMenuStrategyScaleBlend", "ignoreTimescale": true,
        "openAnim": {"duration": 0.5, "scaleAnimCurve": {"keys": [{"time": 0, "value": 0.5}, {"time": 1, "value": 1}]}},
        "closeAnim": {"duration": -1, "alphaAnimCurve": {"keys": []}}
      })")));
  platform::Resources::OverrideJson("Tests/MenuStrategies/Odd",
                                    std::make_shared<nlohmann::json>(nlohmann::json{{"class", "CMenuStrategyWobble"}}));
  LogCapture log;
  auto pop = LoadMenuStrategy("Tests/MenuStrategies/Pop");
  ASSERT_NE(pop, nullptr);
  // The same pointer comes back, so menus that name the same path share one object, which is why
  // each menu animates a clone.
  EXPECT_EQ(LoadMenuStrategy("Tests/MenuStrategies/Pop"), pop);
  const auto* scale = static_cast<const CMenuStrategyScaleBlend*>(pop.get());
  EXPECT_TRUE(scale->ignoreTimescale);
  EXPECT_FLOAT_EQ(scale->openAnim.duration, 0.5f);
  EXPECT_FLOAT_EQ(scale->openAnim.scaleAnimCurve.Evaluate(0.0f), 0.5f);
  // A negative duration is logged and becomes 0. An empty curve is logged too and leaves the
  // default in place.
  EXPECT_FLOAT_EQ(scale->closeAnim.duration, 0.0f);
  EXPECT_FLOAT_EQ(scale->closeAnim.alphaAnimCurve.Evaluate(1.0f), 1.0f);  // the default curve
  EXPECT_EQ(log.Count(LogLevel::Error, "closeAnim.duration -1 is below 0"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "alphaAnimCurve has no keys"), 1);

  // An unknown class and a missing asset both give null rather than an exception, so callers must
  // be ready for null.
  EXPECT_EQ(LoadMenuStrategy("Tests/MenuStrategies/Odd"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error, "names no known class 'CMenuStrategyWobble'"), 1);
  EXPECT_EQ(LoadMenuStrategy("Tests/MenuStrategies/Missing"), nullptr);

  // The assets the game ships parse.
  for (const char* path : {"Configs/MenuStrategies/Blend", "Configs/MenuStrategies/ScaleBlend",
                           "Configs/MenuStrategies/SlideIn"}) {
    SCOPED_TRACE(path);
    EXPECT_NE(LoadMenuStrategy(path), nullptr);
  }
  // The overrides are held by the static Resources and outlive the fixture, so both are withdrawn
  // here to keep them from other tests.
  platform::Resources::OverrideJson("Tests/MenuStrategies/Pop", nullptr);
  platform::Resources::OverrideJson("Tests/MenuStrategies/Odd", nullptr);
}

TEST_F(MenuStrategyTest, ADurationOfZeroIsOverAtOnce) {
  auto slide = std::make_shared<CMenuStrategySlideIn>();
  slide->openAnim.duration = 0.0f;
  slide->closeAnim.duration = 0.0f;
  TestMenu* menu = MenuWith(slide);
  Start();
  menu->EnableMenu(0);
  // Open within the call, with no frame stepped.
  EXPECT_EQ(menu->MenuState(), EMenuState::Opened);
  // This also guards the division by the duration: a result that is not a number would fail the
  // comparison, since it is near nothing.
  EXPECT_NEAR(menu->transform().localPosition().y, 0.0f, 1e-4f);
}

// ---------------------------------------------------------------- animations

TEST_F(MenuStrategyTest, SimpleAnimationPlaysItsClipForwardsThenBackwards) {
  auto strategy = std::make_shared<CMenuStrategySimpleAnimation>();
  TestMenu* menu = MenuWith(strategy);
  auto* animation = menu->gameObject().AddComponent<platform::Animation>();
  auto clip = std::make_shared<platform::AnimationClip>();
  clip->name = "Anim";
  clip->length = 0.25f;
  // Starts at a value the clip does not produce, so reading 0 after EnableMenu shows that the clip
  // was really sampled.
  float posed = -1.0f;
  clip->sample = [&](platform::GameObject&, float t) { posed = t; };
  animation->AddClip(clip);
  Start();

  menu->EnableMenu(0);
  // Unlike the blend, this strategy poses the first moment of the clip inside the call and
  // advances only with later frames. Eight frames then give 8 steps and not 9.
  EXPECT_FLOAT_EQ(posed, 0.0f);
  EXPECT_TRUE(animation->enabled());
  Frames(8);
  EXPECT_NEAR(posed, 8.0f * kStep / 0.25f, 1e-4f);
  Frames(8);
  EXPECT_EQ(menu->MenuState(), EMenuState::Opened);
  // The component is switched off once the clip has ended, so it no longer poses the menu while
  // that stands open.
  EXPECT_FALSE(animation->enabled());

  menu->DisableMenu();
  EXPECT_FLOAT_EQ(posed, 1.0f);
  Frames(8);
  // The clip runs backwards from its end: eight of its fifteen steps back from 1 leave about
  // 0.467.
  EXPECT_NEAR(posed, 1.0f - 8.0f * kStep / 0.25f, 1e-4f);
  Frames(8);
  EXPECT_EQ(menu->MenuState(), EMenuState::Closed);
  EXPECT_FLOAT_EQ(posed, 0.0f);
}

TEST_F(MenuStrategyTest, AnAnimationThatCannotPlayIsLoggedAndTheMenuOpensAtOnce) {
  // Kind 0 has no animation component at all. Kinds 1 and 2 have an animator, but its single state
  // is not one that the strategies look for.
  for (int kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE(kind);
    // Each kind needs a new world, since the menu uses the same id every time; the menu has to be
    // made after SetUp.
    TearDown();
    SetUp();
    std::shared_ptr<CMenuStrategyBase> strategy;
    if (kind == 0) strategy = std::make_shared<CMenuStrategySimpleAnimation>();
    if (kind == 1) strategy = std::make_shared<CMenuStrategySimpleAnimator>();
    if (kind == 2) strategy = std::make_shared<CMenuStrategyComplexAnimator>();
    TestMenu* menu = MenuWith(strategy);
    if (kind != 0) menu->gameObject().AddComponent<platform::Animator>()->AddState("Other", 1.0f, false);
    Start();
    LogCapture log;
    menu->EnableMenu(0);
    EXPECT_EQ(menu->MenuState(), EMenuState::Opened);
    menu->DisableMenu();
    EXPECT_EQ(menu->MenuState(), EMenuState::Closed);
    // One message for opening and closing together. Both must still reach their final state within
    // the call, or a menu with a broken animation would block whatever waits for it.
    EXPECT_EQ(log.Count(LogLevel::Error, "it shows at once"), 1);
    if (kind != 0) {
      EXPECT_EQ(log.Count(LogLevel::Error, "V animátoru není state "), 1);
    }
  }
}

TEST_F(MenuStrategyTest, SimpleAnimatorRunsItsStateBackwardsFromWhereItIs) {
  auto strategy = std::make_shared<CMenuStrategySimpleAnimator>();
  TestMenu* menu = MenuWith(strategy);
  auto* animator = menu->gameObject().AddComponent<platform::Animator>();
  animator->AddState("Anim", 0.5f, false);
  // Binds the state's speed to the parameter that the strategy writes. Without this binding,
  // setting it to -1 would not make the state run backwards.
  animator->SetSpeedParameter("Anim", CMenuStrategySimpleAnimator::SPEED_MULTIPLICATOR_PARAM);
  Start();
  auto* clone = Clone<CMenuStrategySimpleAnimator>(menu);
  // The strategy is left with its default settings, so the state has to be called "Anim" to be
  // found. The hash is read from the clone, the object that does the playing.
  EXPECT_EQ(clone->animStateHash, platform::Animator::StringToHash("Anim"));

  menu->EnableMenu(0);
  Frames(15);
  EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-4f);
  menu->DisableMenu();
  EXPECT_FLOAT_EQ(animator->GetFloat("SpeedMultiplicator"), -1.0f);
  // Reversing changes the direction only; the time stays at 0.5, so the menu does not jump when it
  // is interrupted.
  EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-4f);
  // The state lasts 30 frames, so six frames back are 0.2 of it: 0.5 becomes 0.3.
  Frames(6);
  EXPECT_NEAR(animator->normalizedTime(), 0.3f, 1e-4f);
  EXPECT_EQ(menu->MenuState(), EMenuState::Closing);
  // Nine frames are left down to 0, and the spare ones let the strategy notice the end and switch
  // the animator off.
  Frames(11);
  EXPECT_EQ(menu->MenuState(), EMenuState::Closed);
  EXPECT_FALSE(animator->enabled());

  // Opens once more after the animator was disabled, which shows that the strategy enables it
  // again and that the speed is no longer negative.
  menu->EnableMenu(0);
  Frames(32);
  EXPECT_EQ(menu->MenuState(), EMenuState::Opened);
  EXPECT_FALSE(animator->enabled());
}

TEST_F(MenuStrategyTest, ComplexAnimatorTurnsAnInterruptedClosingIntoAnOpeningFromTheMirroredPoint) {
  auto strategy = std::make_shared<CMenuStrategyComplexAnimator>();
  TestMenu* menu = MenuWith(strategy);
  auto* animator = menu->gameObject().AddComponent<platform::Animator>();
  // Two separate states instead of one played both ways, so an interruption has to be translated
  // from one state's time to the other's.
  animator->AddState("Opening", 0.5f, false);
  animator->AddState("Closing", 0.5f, false);
  Start();
  const int opening = platform::Animator::StringToHash("Opening");
  const int closing = platform::Animator::StringToHash("Closing");

  menu->EnableMenu(0);
  EXPECT_EQ(animator->currentStateHash(), opening);
  Frames(31);
  EXPECT_EQ(menu->MenuState(), EMenuState::Opened);

  menu->DisableMenu();
  EXPECT_EQ(animator->currentStateHash(), closing);
  EXPECT_NEAR(animator->normalizedTime(), 0.0f, 1e-5f);  // the opening had ended
  Frames(9);                                            // 30 % through the closing
  EXPECT_NEAR(animator->normalizedTime(), 0.3f, 1e-4f);
  menu->EnableMenu(0);
  EXPECT_EQ(animator->currentStateHash(), opening);
  // 30 % of the closing is undone by starting the opening at 1 - 0.3 = 0.7, where the menu should
  // look about the same if the two states mirror each other.
  EXPECT_NEAR(animator->normalizedTime(), 0.7f, 1e-4f);
  // The remaining 0.3 of half a second takes nine frames, and the tenth sees the end. An opening
  // restarted from 0 would still be running.
  Frames(10);
  EXPECT_EQ(menu->MenuState(), EMenuState::Opened);
}

}  // namespace
