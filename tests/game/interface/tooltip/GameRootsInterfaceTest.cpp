// The toast, the unit-bought icons and the arena-enter triggers in the running game: where the
// roots and the arena hold them, and the toasts that reach the player through them.
#include <gtest/gtest.h>

#include "game/arena/CArena.h"
#include "game/core/CConnectionValidator.h"
#include "game/interface/tooltip/CUiSimpleTooltip.h"
#include "game/interface/tooltip/CUiUnitBought.h"
#include "game/interface/triggers/CUiArenaTriggerManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/game/arena/battle/BattleFixture.h"

namespace Cobaltfern {
namespace {

// Each test reaches the parts through the running game's own singletons and scene rather than
// building them, so a part the game fails to create shows up here as a null pointer.
class GameRootsInterfaceTest : public testing::BattleTest {
 protected:
  CUiSimpleTooltip* Tooltip() const { return CBaseGame::Instance()->Tooltip(); }
};

TEST_F(GameRootsInterfaceTest, TheRootsAndTheArenaHoldTheirParts) {
  ASSERT_NE(Tooltip(), nullptr);
  EXPECT_FALSE(Tooltip()->IsShowing());
  ASSERT_NE(CGameController::Instance()->UnitBoughtManager(), nullptr);
  // The pool is already at full capacity though this test has bought nothing, so the icons are
  // made up front.
  EXPECT_EQ(CGameController::Instance()->UnitBoughtManager()->PoolCount(), CUiUnitBoughtManager::Capacity);
  const CArena* arena = platform::World::FindObjectOfType<CArena>();
  ASSERT_NE(arena, nullptr);
  ASSERT_NE(arena->UiTriggerManager, nullptr);
  EXPECT_EQ(arena->UiTriggerManager->Triggers().size(), 3u);  // a new player has seen none of them
}

TEST_F(GameRootsInterfaceTest, AFullBoardAndTheConnectionScreenShowTheirToasts) {
  data->Progress().Level = 1;  // room for 12 units
  // The unit that fits has to be tried first: once a refusal has raised the toast, the hidden
  // check below could no longer pass.
  EXPECT_TRUE(data->Units().CanAddUnit(1, true));
  EXPECT_FALSE(Tooltip()->IsShowing());
  // 13 units exceed the 12 places whatever already stands on the board.
  EXPECT_FALSE(data->Units().CanAddUnit(13, true));
  EXPECT_TRUE(Tooltip()->IsShowing());
  EXPECT_EQ(Tooltip()->Text(), "Not enough space!");

  CConnectionValidator* validator = CBaseGame::Instance()->ConnectionValidator();
  ASSERT_NE(validator, nullptr);
  ASSERT_NE(validator->screen, nullptr);
  // No frame has run since the refusal, so its toast is still up and IsShowing would prove
  // nothing; the changed text shows that this click replaced it.
  validator->screen->OnButtonClick();
  EXPECT_EQ(Tooltip()->Text(), "Connecting…");
}

TEST_F(GameRootsInterfaceTest, AUnitStoredForAButtonPopsItsIcon) {
  platform::ui::RectTransform& canvasRect = platform::ui::CreateUiObject("Canvas");
  canvasRect.gameObject().AddComponent<platform::ui::Canvas>();
  platform::ui::RectTransform& button = platform::ui::CreateUiObject("ButtonUnitTank", &canvasRect);
  ASSERT_TRUE(data->Units().AddUnit(EUnit::Tank_01_Pershing, ETeam::Player, &button.transform()));
  CUiUnitBoughtManager* bought = CGameController::Instance()->UnitBoughtManager();
  // Read before any frame runs, so AddUnit itself must have popped the icon.
  EXPECT_EQ(bought->ActiveCount(), 1);
  Frames(120);
  // The test never dismisses the icon; it has to finish by itself within the 120 frames.
  EXPECT_EQ(bought->ActiveCount(), 0);
}

}  // namespace
}  // namespace Cobaltfern
