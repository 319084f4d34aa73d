// The airdrop crate in the running game: none before the unlock level (reaching it activates the
// crate logic at once), a crate at arena entry once the wait has passed, tapped by the finger to
// open the roulette, hidden with the time stored when the roulette closes or a battle starts, and
// the pointing hand every few crates while only the arena menu is open.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/CTimer.h"
#include "game/arena/CArenaLevelController.h"
#include "game/core/CTime.h"
#include "game/interface/floating/CUiFloatingHandManager.h"
#include "tests/game/interface/menus/unitforfree/UnitForFreeFixture.h"

namespace Cobaltfern::menutest {
namespace {

class Airdrop : public UnitForFreeTest {
 protected:
  // Counts the hands the controller spawns and releases instead of showing them.
  void FakeHands() {
    controller->spawnHand = [this](platform::Transform& target) {
      ++spawned;
      handTarget = &target;
    };
    controller->releaseHand = [this] { ++released; };
  }
  void WaitForCrate() {
    for (int i = 0; i < 60 && !CrateShown(); ++i) Frames(1);
  }

  int spawned = 0;
  int released = 0;
  platform::Transform* handTarget = nullptr;
};

TEST_F(Airdrop, NoCrateBeforeTheUnlockLevelAndTheLevelThatReachesItActivatesIt) {
  EnterArena(kUnlockLevel - 1);
  Frames(120);
  EXPECT_FALSE(controller->IsActivated());
  EXPECT_FALSE(CrateShown());
  arena->LevelController->OnArenaEnter.Invoke(kUnlockLevel - 1);
  Frames(60);
  EXPECT_FALSE(CrateShown());

  data->Progress().IncreaseLevel();  // the victory that reaches the unlock level
  EXPECT_TRUE(controller->IsActivated());
  arena->LevelController->OnArenaEnter.Invoke(kUnlockLevel);
  WaitForCrate();
  EXPECT_TRUE(CrateShown());
}

// The crate drops at entry, opens the roulette under the finger and goes when the roulette has
// closed; the wait then starts again from that moment, and a second crate comes once it is over.
TEST_F(Airdrop, ATappedCrateOpensTheRouletteAndGoesWhenItCloses) {
  EnterArena(kUnlockLevel);
  WaitForCrate();
  ASSERT_TRUE(CrateShown());
  Frames(60);
  TapCrate();
  menu = manager->GetExistingMenu<CMenuUnitForFree>(ToId(EMenuId::UnitForFree));
  ASSERT_TRUE(MenuOpen());
  EXPECT_TRUE(CrateShown());

  // Closed with the hint below the panel, once it has faded in.
  for (int i = 0; i < 180 && !TakesPresses("MenuUnitForFree/TapToContinue"); ++i) Frames(1);
  Tap("MenuUnitForFree/TapToContinue");
  UntilClosed();
  ASSERT_TRUE(MenuClosed());
  EXPECT_FALSE(Crate()->IsActive());
  const std::int64_t stored = data->Other().UnitForFreeLastTime;
  EXPECT_NEAR(static_cast<double>(stored), static_cast<double>(CTime::GetTime()), 2.0);
  EXPECT_TRUE(controller->IsChecking());
  Frames(90);
  EXPECT_FALSE(Crate()->gameObject().activeSelf());

  // The wait over (the stored time moved back past it), the next crate drops.
  data->Other().SetUnitForFreeLastTime(stored - 10'000);
  WaitForCrate();
  EXPECT_TRUE(CrateShown());
}

TEST_F(Airdrop, ABattleStartHidesTheCrateAndStoresTheTime) {
  EnterArena(kUnlockLevel);
  WaitForCrate();
  ASSERT_TRUE(CrateShown());
  arena->LevelController->OnBattleChanged.Invoke(true);
  EXPECT_FALSE(Crate()->IsActive());
  EXPECT_FALSE(controller->IsChecking());
  EXPECT_NEAR(static_cast<double>(data->Other().UnitForFreeLastTime), static_cast<double>(CTime::GetTime()), 2.0);
  // A tap where it stood opens nothing.
  TapAt(CratePoint());
  Frames(30);
  menu = manager->GetExistingMenu<CMenuUnitForFree>(ToId(EMenuId::UnitForFree));
  EXPECT_FALSE(MenuOpen());
}

// With a hand every third crate: crates 3 and 6 get one, and only while the arena menu is the
// only menu open (a crate under the settings menu does not count). The hand goes after its
// time, or as soon as a menu starts opening; the controller releases only its own hand.
TEST_F(Airdrop, TheHandPointsAtEveryThirdCrateWhenOnlyTheArenaMenuIsOpen) {
  EnterArena(kUnlockLevel);
  WaitForCrate();  // the first crate: no hand yet
  ASSERT_EQ(controller->EggWithoutHandCounter(), 1);
  FakeHands();
  for (int crate = 2; crate <= 6; ++crate) controller->TryShowPointingHand();
  EXPECT_EQ(spawned, 2);
  EXPECT_EQ(handTarget, &Crate()->transform());
  EXPECT_EQ(released, 1);  // the first hand made way for the second
  EXPECT_EQ(controller->EggWithoutHandCounter(), 0);

  // The hand's time runs out (5 s of game time).
  Frames(5 * 60 + 5);
  EXPECT_EQ(released, 2);
  EXPECT_FALSE(controller->HandShown());

  // A menu over the arena: the crate counts for nothing.
  manager->OpenSettings();
  Frames(60);
  for (int crate = 1; crate <= 3; ++crate) controller->TryShowPointingHand();
  EXPECT_EQ(spawned, 2);
  EXPECT_EQ(controller->EggWithoutHandCounter(), 0);
  manager->CloseMenu(ToId(EMenuId::Settings));
  Frames(60);

  // Shown again, then a menu starts opening: the hand goes at once, once.
  for (int crate = 1; crate <= 3; ++crate) controller->TryShowPointingHand();
  ASSERT_EQ(spawned, 3);
  manager->OpenSettings();
  Frames(2);
  EXPECT_EQ(released, 3);
  Frames(5 * 60 + 5);
  EXPECT_EQ(released, 3);
}

// The crate and another owner of hands (the tutorial) never take each other's hands: the crate
// gives back only its own, and not one that another owner's Release() took and handed out again.
TEST_F(Airdrop, TheCrateGivesBackOnlyItsOwnHand) {
  EnterArena(kUnlockLevel);
  CUiFloatingHandManager* hands = CGameController::Instance()->FloatingHandManager();
  ASSERT_NE(hands, nullptr);
  platform::ui::RectTransform* fight = platform::ui::FindUiElement(kFight);
  ASSERT_NE(fight, nullptr);
  const SFloatingHandCommand tutorialCommand(EFloatingHandSpace::Screen, &fight->transform());

  CUiFloatingHand* tutorial = hands->Spawn(EFloatingHandType::Point, tutorialCommand);
  ASSERT_NE(tutorial, nullptr);
  controller->TriggerHand();
  EXPECT_EQ(hands->ActiveCount(), 2);
  controller->RemoveHand();
  Frames(1);
  EXPECT_EQ(hands->ActiveCount(), 1);
  EXPECT_EQ(hands->GetActiveObject(tutorial->Index), tutorial);

  // The other owner clears every hand and takes a new one; the crate's late removal leaves it.
  controller->TriggerHand();
  hands->Release();
  CUiFloatingHand* again = hands->Spawn(EFloatingHandType::Point, tutorialCommand);
  ASSERT_NE(again, nullptr);
  controller->RemoveHand();
  Frames(1);
  EXPECT_EQ(hands->ActiveCount(), 1);
  EXPECT_EQ(hands->GetActiveObject(again->Index), again);
  EXPECT_EQ(again->Command().TargetTransform, &fight->transform());
}

}  // namespace
}  // namespace Cobaltfern::menutest
