// The settings button in the running game: a click clicks and opens the settings menu.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ButtonsTestSupport.h"
#include "game/Game.h"
#include "game/core/CBaseGame.h"
#include "game/core/CGameController.h"
#include "game/interface/buttons/CButtonSettings.h"
#include "game/interface/menus/CMenuManager.h"
#include "platform/core/Resources.h"
#include "platform/ui/Selectable.h"

namespace Cobaltfern::buttontest {
namespace {

constexpr const char* kSettingsTemplate = "Tests/MenuSettingsStandIn";

// Runs the button against the real game and controller instances instead of the ButtonsTest
// fixture, so the test resets the world itself before and after.
TEST(ButtonSettingsInGame, AClickPlaysTheClickAndOpensTheSettingsMenu) {
  platform::Time::UseFixedStep(1.0f / 60.0f);
  platform::World::Reset();
  platform::Input::Reset();
  RegisterGame();
  ASSERT_NE(CBaseGame::CreateInstance(), nullptr);
  ASSERT_NE(CGameController::CreateInstance(), nullptr);
  CMenuManager* manager = CGameController::Instance()->MenuManager();
  ASSERT_NE(manager, nullptr);

  // The settings menu comes later; a stand-in with its id takes its place.
  platform::Resources::RegisterTemplate(kSettingsTemplate, [](platform::GameObject& root) {
    root.AddComponent<platform::ui::RectTransform>();
    root.AddComponent<TestMenu>()->id = ToId(EMenuId::Settings);
  });
  ZuvoEngine::CMenuReference settings;
  settings.Menu = kSettingsTemplate;
  settings.MenuId = ToId(EMenuId::Settings);
  settings.LazyInitialization = true;
  manager->menuTemplates.push_back(settings);

  platform::ui::RectTransform& rt = platform::ui::CreateUiObject("ButtonSettings");
  rt.transform().SetParent(&manager->transform(), false);
  rt.gameObject().AddComponent<platform::ui::Image>();
  auto* button = rt.gameObject().AddComponent<platform::ui::Button>();
  auto* part = rt.gameObject().AddComponent<CButtonSettings>();
  part->InitMenuPart();
  part->InitMenuPart();  // wired once
  EXPECT_EQ(button->onClick.ListenerCount(), 1);

  // Created after the setup, so it holds only what the click logs.
  platform::LogCapture log;
  button->onClick.Invoke();
  // The menu is checked after a few frames, not straight after the click, which leaves the manager
  // time to open it.
  for (int i = 0; i < 3; ++i) platform::World::Frame();
  EXPECT_EQ(buttontest::SoundsIn(log), (std::vector<std::string>{"Sound Click"}));
  EXPECT_TRUE(manager->IsMenuActive(ToId(EMenuId::Settings)));

  // Only the part is destroyed. The button stays alive so that its listener count can be read once
  // the next frame has carried out the removal.
  platform::World::Destroy(part);
  platform::World::Frame();
  EXPECT_EQ(button->onClick.ListenerCount(), 0);
  platform::World::Reset();
}

}  // namespace
}  // namespace Cobaltfern::buttontest
