// The game screen: the input-block set, the sliding panels and their tints.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/interface/CGameScreen.h"
#include "platform/core/Time.h"
#include "platform/device/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "support/WorldFixture.h"

namespace Cobaltfern {
namespace {

// Builds a fresh game screen for each test and records in changes_ every blocked/unblocked event
// it sends from then on.
class GameScreenTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    platform::Screen::Set(720, 1280);
    root_ = platform::GameObject::Create("GameController");
    CGameScreen::Build(*root_);
    screen_ = root_->GetComponentInChildren<CGameScreen>(true);
    // A fatal failure here makes gtest skip the test body, so the tests can use screen_ without
    // checking it.
    ASSERT_NE(screen_, nullptr);
    screen_->Init();
    screen_->OnBlockChanged.AddListener({this, [this](bool blocked) { changes_.push_back(blocked); }});
  }
  // The time scale is global and one test sets it to 0; left that way, slides in later tests would
  // not move.
  void TearDown() override {
    platform::Time::SetTimeScale(1.0f);
    WorldTest::TearDown();
  }

  platform::GameObject* root_ = nullptr;
  CGameScreen* screen_ = nullptr;
  std::vector<bool> changes_;
};

// Five calls produce two events: the first reason added turns the block on and the last one
// removed turns it off. The calls in between change the set but not the state.
TEST_F(GameScreenTest, ReasonsAreASetAndTheEventFiresOnlyOnAChangeOfState) {
  EXPECT_FALSE(screen_->IsScreenBlocked());
  screen_->BlockUiInput(EInputBlockType::MoveUnit, true);
  screen_->BlockUiInput(EInputBlockType::MoveUnit, true);
  screen_->BlockUiInput(EInputBlockType::UnitOpening, true);
  EXPECT_TRUE(screen_->IsScreenBlocked());
  EXPECT_TRUE(screen_->ScreenBlock()->gameObject().activeSelf());
  screen_->BlockUiInput(EInputBlockType::MoveUnit, false);  // once frees MoveUnit, added twice
  EXPECT_TRUE(screen_->IsScreenBlocked());                    // UnitOpening still holds
  screen_->BlockUiInput(EInputBlockType::UnitOpening, false);
  EXPECT_FALSE(screen_->IsScreenBlocked());
  EXPECT_FALSE(screen_->ScreenBlock()->gameObject().activeSelf());
  EXPECT_EQ(changes_, (std::vector<bool>{true, false}));
}

// Position runs from -1 (below the screen) through 0 (covering it) to 1 (out at the far side). The
// slide in must still be running after 10 frames and be over after 40.
TEST_F(GameScreenTest, TransitionCoversWithLoadingBlockAndLiftsItWhenOut) {
  bool covered = false;
  bool gone = false;
  screen_->ShowTransition([&] { covered = true; });
  EXPECT_TRUE(screen_->IsScreenBlocked());
  EXPECT_TRUE(screen_->transition->IsActive());
  EXPECT_FLOAT_EQ(screen_->transition->Position(), -1.0f);
  Frames(10);
  EXPECT_FALSE(covered);
  EXPECT_TRUE(screen_->IsProcessing());
  Frames(30);
  EXPECT_TRUE(covered);
  EXPECT_FLOAT_EQ(screen_->transition->Position(), 0.0f);
  screen_->HideTransition([&] {
    gone = true;
    EXPECT_FALSE(screen_->transition->IsActive());  // the panel's state is set before the callback
  });
  Frames(40);
  EXPECT_TRUE(gone);
  EXPECT_FALSE(screen_->IsScreenBlocked());
  EXPECT_FLOAT_EQ(screen_->transition->Position(), 1.0f);
  EXPECT_FALSE(screen_->IsProcessing());
}

TEST_F(GameScreenTest, ASlideCutShortStillRunsItsEndAction) {
  screen_->ShowTransition(nullptr);
  Frames(40);
  int hidden = 0;
  screen_->HideTransition([&] { ++hidden; });
  Frames(5);
  bool covered = false;
  // The old slide's end action has to run before the new slide sets its own state. In the other
  // order it would free the Loading block and switch off the panel that has just been shown again.
  screen_->ShowTransition([&] { covered = true; });
  EXPECT_EQ(hidden, 1);  // the cut slide-out's completion ran once
  EXPECT_NEAR(screen_->transition->Position(), -1.0f, 0.05f);  // the new slide starts from below
  EXPECT_TRUE(screen_->IsScreenBlocked());  // the new slide holds Loading again
  EXPECT_TRUE(screen_->transition->IsActive());
  Frames(40);
  EXPECT_TRUE(covered);
  EXPECT_EQ(hidden, 1);
}

TEST_F(GameScreenTest, SlidesDoNotMoveWhileTimeIsFrozen) {
  platform::Time::SetTimeScale(0.0f);
  bool covered = false;
  screen_->ShowTransition([&] { covered = true; });
  // Five times the 40 frames that are enough for a slide at normal speed.
  Frames(200);
  EXPECT_FALSE(covered);
  EXPECT_FLOAT_EQ(screen_->transition->Position(), -1.0f);
}

TEST_F(GameScreenTest, BackgroundTintsByResultAndAShownOneCallsBackAtOnce) {
  struct Case {
    EBattleResult result;
    platform::Color base;
  };
  const CGameScreenTransition& bg = *screen_->background;
  const std::vector<Case> cases = {{EBattleResult::Victory, bg.Green},
                                   {EBattleResult::Draw, bg.Yellow},
                                   {EBattleResult::Defeat, bg.Red},
                                   {EBattleResult::None, bg.Red}};
  // Each pass has to end with the background hidden. If it were still shown, the next
  // ShowBackground would call back at once and keep the previous tint, so the new colour would not
  // be tested.
  for (const Case& c : cases) {
    bool in = false;
    screen_->ShowBackground(c.result, [&] { in = true; });
    EXPECT_TRUE(screen_->IsScreenBlocked());  // Background holds while it slides
    Frames(40);
    EXPECT_TRUE(in);
    EXPECT_FALSE(screen_->IsScreenBlocked());
    EXPECT_EQ(bg.backgrounds.front()->color(), c.base);

    bool again = false;
    // Asking for Victory over a shown Draw, Defeat or None background would turn it green if the
    // tint were applied again. In the Victory pass the two colours are the same, so the other
    // three passes carry this check.
    screen_->ShowBackground(EBattleResult::Victory, [&] { again = true; });
    EXPECT_TRUE(again);                                   // already shown: at once
    EXPECT_EQ(bg.backgrounds.front()->color(), c.base);  // and the tint is kept

    bool out = false;
    screen_->HideBackground([&] { out = true; });
    Frames(40);
    EXPECT_TRUE(out);
    EXPECT_FALSE(bg.IsActive());
  }
  bool notShown = false;
  // Hiding a background that is not shown must still run the callback, and without waiting for a
  // frame, or a caller that continues from it would hang.
  screen_->HideBackground([&] { notShown = true; });
  EXPECT_TRUE(notShown);
}

// The 90 frames cover the whole animation, so the count of 1 also shows that the action does not
// run again on the way out.
TEST_F(GameScreenTest, BattleOverlayRunsItsActionOnceWhenCoveredAndSwitchesOffAtTheEnd) {
  int loaded = 0;
  screen_->PlayBattleAnimation([&] { ++loaded; });
  EXPECT_TRUE(screen_->IsProcessing());
  Frames(90);
  EXPECT_EQ(loaded, 1);
  EXPECT_FALSE(screen_->IsProcessing());
}

}  // namespace
}  // namespace Cobaltfern
