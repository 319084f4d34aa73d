// The arena menu in the running game: it opens when the arena is entered, leaves the board free
// for the finger, its gear opens the settings menu over it, and the back key leaves it open and
// asks for the exit dialog.

#include <gtest/gtest.h>

#include <vector>

#include "GameMenuFixture.h"
#include "game/arena/input/CEscapeController.h"
#include "game/arena/input/CInputController.h"
#include "game/core/CGameSystemManager.h"
#include "game/interface/menus/arena/CMenuArena.h"
#include "platform/ui/EventSystem.h"

namespace Cobaltfern::menutest {
namespace {

class ArenaMenu : public GameMenuTest {
 protected:
  void EnterArena() {
    StartNewPlayer(6000);
    CGameController::Instance()->GameSystemManager()->LoadGameSystem(EGameSystemType::Arena, false, {});
    for (int i = 0; i < 600 && !TakesPresses("MenuArena/ButtonSettings"); ++i) Frames(1);
    ASSERT_TRUE(TakesPresses("MenuArena/ButtonSettings"));
    log.Clear();
  }
};

TEST_F(ArenaMenu, OpensOnEnteringTheArenaAndOnlyItsButtonsTakePresses) {
  EnterArena();
  ASSERT_TRUE(manager->IsMenuActive(ToId(EMenuId::Arena)));
  // Over the board the interface has nothing: the press goes to the board.
  std::vector<platform::ui::RaycastResult> hits;
  for (const glm::vec2 point : {glm::vec2(360.0f, 640.0f), glm::vec2(100.0f, 300.0f), glm::vec2(620.0f, 900.0f)}) {
    hits.clear();
    platform::ui::EventSystem::current()->RaycastAll(point, hits);
    EXPECT_TRUE(hits.empty()) << "at " << point.x << ", " << point.y;
  }
}

TEST_F(ArenaMenu, TheGearOpensTheSettingsOverItWithAClick) {
  EnterArena();
  Tap("MenuArena/ButtonSettings");
  EXPECT_EQ(Sounds("Sound Click"), 1);
  Frames(30);
  EXPECT_TRUE(manager->IsMenuActive(ToId(EMenuId::Settings)));
  EXPECT_TRUE(manager->IsMenuActive(ToId(EMenuId::Arena)));
  EXPECT_FALSE(TakesPresses("MenuArena/ButtonSettings"));  // the settings' dimmed board covers it
  Tap("MenuSettings/ButtonClose");
  Frames(30);
  EXPECT_TRUE(TakesPresses("MenuArena/ButtonSettings"));
}

TEST_F(ArenaMenu, TheBackKeyLeavesItOpenAndAsksForTheExitDialog) {
  EnterArena();
  CGameController::Instance()->EscapeController()->OnEscapeKeyPressed(EInputKeyState::Up);
  Frames(30);
  EXPECT_TRUE(manager->IsMenuActive(ToId(EMenuId::Arena)));
  EXPECT_TRUE(manager->IsMenuActive(ToId(EMenuId::BasicDialog)));
}

}  // namespace
}  // namespace Cobaltfern::menutest
