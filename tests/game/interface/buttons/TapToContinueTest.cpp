// The tap-to-continue hints: the fade-in that holds its menu while it runs, and the pulse.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ButtonsTestSupport.h"
#include "engine/presentation/menu/CMenuManagerBase.h"
#include "engine/presentation/tween/CTweenKinds.h"
#include "engine/presentation/tween/CTweener.h"
#include "game/interface/buttons/CTapToContinueFadeIn.h"
#include "game/interface/buttons/CTapToContinuePulse.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"

namespace Cobaltfern::buttontest {
namespace {

// Steps are counted in frames, so 2 * kSecond is 120 frames and kSecond / 4 is 15.
constexpr int kSecond = 60;  // frames on the fixed clock

// Builds one menu with one hint under it and lists the menu with the manager, but leaves the
// manager uninitialised so that a test can add more under the menu first. The helpers and fields
// are public because the lambdas in the case table reach them through a plain TapToContinue
// reference, which protected access would not allow.
class TapToContinue : public ButtonsTest {
 protected:
  void SetUp() override {
    ButtonsTest::SetUp();
    platform::World::ConstructionScope scope;
    manager = platform::GameObject::Create("MenuManager")->AddComponent<ZuvoEngine::CMenuManagerBase>();
    platform::ui::RectTransform& rt = platform::ui::CreateUiObject("MenuTest", &canvas->rectTransform());
    menu = rt.gameObject().AddComponent<TestMenu>();
    platform::ui::RectTransform& hintRect = Rect("TapToContinue", rt, {300, 60});
    group = hintRect.gameObject().AddComponent<platform::ui::CanvasGroup>();
    hint = hintRect.gameObject().AddComponent<CTapToContinueFadeIn>();
    hint->canvasGroup = group;
    manager->inGameMenus.emplace_back(menu);
  }
  void TearDown() override {
    // The time scale is global and one test sets it to 0, so it is put back here before the next
    // test runs.
    platform::Time::SetTimeScale(1.0f);
    ButtonsTest::TearDown();
  }
  void InitMenus() { manager->Init(); }

 public:
  // Asks for all three at once: a hint halfway through its fade is neither shown nor hidden.
  bool HintShown() const { return group->alpha == 1.0f && group->interactable && group->blocksRaycasts; }
  bool HintHidden() const { return group->alpha == 0.0f && !group->interactable && !group->blocksRaycasts; }

  ZuvoEngine::CMenuManagerBase* manager = nullptr;
  TestMenu* menu = nullptr;
  platform::ui::CanvasGroup* group = nullptr;
  CTapToContinueFadeIn* hint = nullptr;
};

TEST_F(TapToContinue, HintFadesInAfterItsPauseInUnscaledTimeWhileTheMenuWaits) {
  InitMenus();
  EXPECT_EQ(hint->ParentMenu(), menu);
  platform::Time::SetTimeScale(0.0f);  // a paused game does not hold the hint back
  menu->EnableMenu();
  EXPECT_TRUE(HintHidden());
  EXPECT_TRUE(menu->WaitingForAnimation());
  // 119 frames, one short of the 120-frame pause.
  Step(2 * kSecond - 1);
  EXPECT_EQ(group->alpha, 0.0f);  // still in its pause
  // 135 frames in all, 15 past the pause and so about halfway through the half-second fade.
  Step(kSecond / 4 + 1);
  EXPECT_GT(group->alpha, 0.0f);
  EXPECT_LT(group->alpha, 1.0f);
  EXPECT_TRUE(menu->WaitingForAnimation());
  // 151 frames in all, one past the 150 that pause and fade take together.
  Step(kSecond / 4 + 1);
  EXPECT_TRUE(HintShown());
  EXPECT_FALSE(menu->WaitingForAnimation());
  EXPECT_FALSE(hint->Sequence().IsActive());

  // Without the pause the fade starts at once.
  menu->KillMenu();
  // Set before the opening, because each opening builds its sequence anew.
  hint->appendInterval = false;
  menu->EnableMenu();
  // 31 frames cover the fade alone; with the pause the hint would still be hidden here.
  Step(kSecond / 2 + 1);
  EXPECT_TRUE(HintShown());
  EXPECT_FALSE(menu->WaitingForAnimation());
}

TEST_F(TapToContinue, ASecondOpeningFinishesTheFirstFadeAndStartsAgainHidden) {
  InitMenus();
  menu->EnableMenu();
  Step(kSecond);
  // A copy of the handle, so it still names the first fade after the hint has replaced its own.
  const platform::TweenHandle first = hint->Sequence();
  ASSERT_TRUE(first.IsActive());
  menu->EnableMenu();
  EXPECT_FALSE(first.IsActive());
  EXPECT_TRUE(hint->Sequence().IsActive());
  EXPECT_NE(hint->Sequence(), first);
  // One tween, not two: the first fade must not run on beside the second.
  EXPECT_EQ(platform::Tweens::ActiveCount(), 1);
  EXPECT_TRUE(HintHidden());
  EXPECT_TRUE(menu->WaitingForAnimation());
  // 135 frames after the second opening. Counted from the first opening it would be 195, and a
  // fade that had kept its old clock would be over by now.
  Step(2 * kSecond + kSecond / 4);  // the second fade runs its whole pause again
  EXPECT_TRUE(menu->WaitingForAnimation());
  Step(kSecond / 4 + 1);
  EXPECT_TRUE(HintShown());
  EXPECT_FALSE(menu->WaitingForAnimation());
}

TEST_F(TapToContinue, TheMenuStopsWaitingHoweverTheFadeEnds) {
  struct Case {
    const char* name;
    bool shown;  // the fade was finished (hint shown) rather than killed
    std::function<void(TapToContinue&)> end;
  };
  // The case that destroys the hint has to stay last, because the others use the hint and its
  // group.
  const Case cases[] = {
      {"menu closed", true, [](TapToContinue& t) { t.menu->DisableMenu(); }},
      {"menu killed", true, [](TapToContinue& t) { t.menu->KillMenu(); }},
      {"hidden", false, [](TapToContinue& t) { t.hint->Hide(true); }},
      {"tweens of the hint killed", false, [](TapToContinue& t) { platform::Tweens::Kill(t.hint); }},
      {"every tween killed", false, [](TapToContinue&) { platform::Tweens::KillAll(); }},
      {"hint destroyed", false, [](TapToContinue& t) { platform::World::Destroy(&t.hint->gameObject()); }},
  };
  InitMenus();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    menu->EnableMenu();  // a fresh fade each time
    // Still inside the pause, so an alpha of 1 afterwards can only come from the fade being
    // finished early.
    Step(kSecond);
    ASSERT_TRUE(menu->WaitingForAnimation());
    c.end(*this);
    Step();
    EXPECT_FALSE(menu->WaitingForAnimation());
    EXPECT_EQ(platform::Tweens::ActiveCount(), 0);
    // The group is read only for the finished cases; in the last case it has gone with the hint's
    // object.
    if (c.shown) {
      EXPECT_EQ(group->alpha, 1.0f);
    }
  }
  // The hint went last: a later opening has nothing to wait for.
  menu->EnableMenu();
  EXPECT_FALSE(menu->WaitingForAnimation());
}

TEST_F(TapToContinue, AMenuDestroyedMidFadeLeavesNoTweenBehind) {
  InitMenus();
  menu->EnableMenu();
  Step(kSecond);
  platform::World::Destroy(&menu->gameObject());
  // With the second already run, this goes well past the 150-frame sequence, so any step left in
  // it would fall due after the hint is gone.
  Step(3 * kSecond);
  EXPECT_EQ(platform::Tweens::ActiveCount(), 0);
}

TEST_F(TapToContinue, HideSwitchesTheHintAndAHintWithoutGroupHoldsNothing) {
  InitMenus();
  hint->Hide(false);
  EXPECT_TRUE(HintShown());
  hint->Hide(true);
  EXPECT_TRUE(HintHidden());

  hint->canvasGroup = nullptr;
  platform::LogCapture logs;
  menu->EnableMenu();
  EXPECT_TRUE(logs.Contains("has no canvas group"));
  // With no fade to end the wait, a menu left waiting here would wait forever.
  EXPECT_FALSE(menu->WaitingForAnimation());
}

TEST_F(TapToContinue, PulsePlaysWhileTheMenuIsOpen) {
  auto asset = std::make_shared<ZuvoEngine::CScaleTween>();
  asset->endScale = glm::vec3(1.2f);
  asset->pingPong = true;
  ZuvoEngine::CTweener* tweener = nullptr;
  CTapToContinuePulse* pulse = nullptr;
  {
    platform::World::ConstructionScope scope;
    platform::ui::RectTransform& rt = Rect("TapToContinuePulse", *menu->gameObject().GetComponent<platform::ui::RectTransform>(),
                                           {300, 60});
    tweener = rt.gameObject().AddComponent<ZuvoEngine::CTweener>();
    tweener->tween = asset;
    // Off, so that the tweening checked below is started by the menu's opening.
    tweener->autoActive = false;
    pulse = rt.gameObject().AddComponent<CTapToContinuePulse>();
    pulse->pulseTween = tweener;
  }
  // Initialised only now, when the pulse already sits under the menu.
  InitMenus();
  menu->EnableMenu();
  EXPECT_TRUE(tweener->IsTweening());
  Step(kSecond / 4);
  EXPECT_GT(tweener->transform().localScale().x, 1.0f);
  menu->DisableMenu();
  EXPECT_FALSE(tweener->IsTweening());
  // Closing must also restore the scale, not just stop the tween partway to 1.2.
  EXPECT_EQ(tweener->transform().localScale(), glm::vec3(1.0f));
}

}  // namespace
}  // namespace Cobaltfern::buttontest
