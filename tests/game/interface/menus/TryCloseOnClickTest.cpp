// The part that closes a menu on a tap outside it, in the running game: a release outside closes
// the menu with a click, one over the part or while the menu waits for an animation does nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/SoundLog.h"
#include "game/Game.h"
#include "game/core/CBaseGame.h"
#include "game/core/CGameController.h"
#include "game/interface/menus/CMenuCobaltfern.h"
#include "game/interface/menus/CMenuManager.h"
#include "game/interface/menus/CMenuTryCloseOnClick.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

namespace Cobaltfern {
namespace {

class PanelMenu : public CMenuCobaltfern {
 public:
  int GetMenuId() const override { return ToId(EMenuId::BonusIncome); }
};

class TryCloseOnClick : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Time::UseFixedStep(1.0f / 60.0f);
    platform::World::Reset();
    platform::Input::Reset();
    platform::Screen::Set(720, 1280);
    RegisterGame();
    ASSERT_NE(CBaseGame::CreateInstance(), nullptr);
    ASSERT_NE(CGameController::CreateInstance(), nullptr);
    manager = CGameController::Instance()->MenuManager();
    // A full-screen menu with a 200 x 200 panel in the middle that closes it on a tap outside.
    platform::Resources::RegisterTemplate("Tests/PanelMenu", [](platform::GameObject& root) {
      auto& rt = *root.AddComponent<platform::ui::RectTransform>();
      root.AddComponent<PanelMenu>()->streachToFullscreen = true;
      platform::ui::RectTransform& panel = platform::ui::CreateUiObject("Panel", &rt);
      panel.SetSizeDelta(glm::vec2(200.0f));
      panel.gameObject().AddComponent<CMenuTryCloseOnClick>()->menuToClose = EMenuId::BonusIncome;
    });
    ZuvoEngine::CMenuReference reference;
    reference.Menu = "Tests/PanelMenu";
    reference.MenuId = ToId(EMenuId::BonusIncome);
    reference.LazyInitialization = true;
    manager->menuTemplates.push_back(reference);
    manager->OpenMenuAndDoNoCloseCurrent(EMenuId::BonusIncome);  // an id the game has no menu for
    Frames(3);
    menu = manager->GetExistingMenu<PanelMenu>(ToId(EMenuId::BonusIncome));
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(manager->IsMenuActive(ToId(EMenuId::BonusIncome)));
    log.Clear();
  }
  void TearDown() override { platform::World::Reset(); }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      platform::Input::BeginFrame();
      platform::World::Frame();
    }
  }
  static void TapAt(glm::vec2 point) {
    platform::Input::QueuePointerDown(point);
    platform::Input::QueuePointerUp(point);
    Frames(2);
  }

  // The sounds asked for since the menu opened ("Sound Click" lines).
  std::vector<std::string> Sounds() const {
    return testsupport::SoundsAsked(log);
  }

  platform::LogCapture log;
  CMenuManager* manager = nullptr;
  PanelMenu* menu = nullptr;
};

TEST_F(TryCloseOnClick, ATapOverThePartOrDuringAnAnimationClosesNothing) {
  TapAt(glm::vec2(360.0f, 640.0f));  // the panel's middle
  EXPECT_TRUE(manager->IsMenuActive(ToId(EMenuId::BonusIncome)));
  int blocker = 0;
  menu->SetAnimationBlocker(true, &blocker);
  TapAt(glm::vec2(40.0f, 40.0f));
  EXPECT_TRUE(manager->IsMenuActive(ToId(EMenuId::BonusIncome)));
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(TryCloseOnClick, ATapOutsideClosesTheMenuWithAClick) {
  TapAt(glm::vec2(40.0f, 40.0f));
  EXPECT_FALSE(manager->IsMenuActive(ToId(EMenuId::BonusIncome)));
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"Sound Click"}));
  // Closed, it no longer listens: a second tap outside plays nothing.
  TapAt(glm::vec2(40.0f, 40.0f));
  EXPECT_EQ(Sounds().size(), 1u);
}

}  // namespace
}  // namespace Cobaltfern
