// The tray of feature icons: it stacks the icons that want to show from its start position down,
// without gaps; the cross-promotion icon shows from its level on until the promoted game is
// installed, and a press on it asks for the cross-promotion menu. The tab bases switch pages and
// buttons together.

#include <gtest/gtest.h>

#include <vector>

#include "engine/presentation/ui/CMultiImageBase.h"
#include "game/core/CBaseGame.h"
#include "game/core/CConfigSingleAssets.h"
#include "game/core/CGameSystemManager.h"
#include "game/core/CPlayerDataOther.h"
#include "game/core/CPlayerDataProgress.h"
#include "game/core/CResources.h"
#include "game/interface/buttons/CButtonOnClickAction.h"
#include "game/interface/menus/tray/CMenuTabBase.h"
#include "game/interface/menus/tray/CMenuTrayIconsManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "tests/game/interface/menus/GameMenuFixture.h"

namespace Cobaltfern {
namespace {

using platform::ui::RectTransform;

// An icon whose wish to show the test sets.
class TestIcon : public CMenuTrayIconBase {
 public:
  bool visible = true;
  int clicks = 0;
  bool IsVisible() override { return visible; }
  void OnClick() override { ++clicks; }
};

class TrayStacking : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::World::Reset();
    RectTransform& root = platform::ui::CreateUiObject("Tray");
    root.SetSizeDelta(glm::vec2(720.0f, 1280.0f));
    manager = root.gameObject().AddComponent<CMenuTrayIconsManager>();
    RectTransform& start = platform::ui::CreateUiObject("StartPosition", &root);
    start.SetAnchors(glm::vec2(1.0f), glm::vec2(1.0f));
    start.SetAnchoredPosition(glm::vec2(-72.0f, -192.0f));
    manager->startPosition = &start;
    manager->posOffsetY = 120.0f;
    for (int i = 0; i < 3; ++i) {
      RectTransform& rt = platform::ui::CreateUiObject("Icon" + std::to_string(i), &root);
      rt.SetAnchors(glm::vec2(1.0f), glm::vec2(1.0f));
      icons.push_back(rt.gameObject().AddComponent<TestIcon>());
      manager->trayIcons.push_back(icons.back());
    }
    manager->Init(nullptr);
  }
  void TearDown() override { platform::World::Reset(); }

  // Where every shown icon stands, in display order.
  std::vector<glm::vec2> Shown() const {
    std::vector<glm::vec2> places;
    for (const TestIcon* icon : icons) {
      if (icon->gameObject().activeSelf()) places.push_back(icon->RectTransform()->anchoredPosition());
    }
    return places;
  }

  CMenuTrayIconsManager* manager = nullptr;
  std::vector<TestIcon*> icons;
};

TEST_F(TrayStacking, ShownIconsStackFromTheStartDownWithoutGaps) {
  using Places = std::vector<glm::vec2>;
  struct Case {
    std::vector<bool> visible;
    Places places;
  };
  const Case cases[] = {
      {{true, true, true}, {{-72, -192}, {-72, -312}, {-72, -432}}},
      {{false, true, true}, {{-72, -192}, {-72, -312}}},
      {{true, false, true}, {{-72, -192}, {-72, -312}}},  // the hidden one leaves no gap
      {{false, false, true}, {{-72, -192}}},
      {{false, false, false}, {}},
  };
  for (const Case& c : cases) {
    for (std::size_t i = 0; i < icons.size(); ++i) icons[i]->visible = c.visible[i];
    manager->Repaint();
    EXPECT_EQ(Shown(), c.places) << testing::PrintToString(c.visible);
  }
}

// Besides every opening of the arena menu, a menu that starts closing repaints the tray.
TEST_F(TrayStacking, AClosingMenuRepaints) {
  manager->Repaint();
  icons[0]->visible = false;
  manager->OnMenuClosed(nullptr);
  EXPECT_FALSE(icons[0]->gameObject().activeSelf());
  EXPECT_EQ(Shown(), (std::vector<glm::vec2>{{-72, -192}, {-72, -312}}));
}

// A tabbed menu: two pages, two buttons under an inactive and an active parent.
class TestTabMenu : public CMenuTabBase {
 public:
  int GetMenuId() const override { return 900; }
};

TEST(TabBases, SwitchingATabShowsItsPageAndMovesItsButtonToTheFront) {
  platform::World::Reset();
  RectTransform& root = platform::ui::CreateUiObject("MenuTabs");
  auto* menu = root.gameObject().AddComponent<TestTabMenu>();
  RectTransform& inactive = platform::ui::CreateUiObject("Inactive", &root);
  RectTransform& active = platform::ui::CreateUiObject("Active", &root);
  menu->tabButtonInactiveParent = &inactive;
  menu->tabButtonActiveParent = &active;
  for (int i = 0; i < 2; ++i) {
    RectTransform& page = platform::ui::CreateUiObject("Page" + std::to_string(i), &root);
    page.gameObject().AddComponent<platform::ui::CanvasGroup>();
    menu->tabContents.push_back(page.gameObject().AddComponent<CMenuTabContentBase>());
    RectTransform& tab = platform::ui::CreateUiObject("Tab" + std::to_string(i), &inactive);
    tab.gameObject().AddComponent<platform::ui::Image>();
    tab.gameObject().AddComponent<platform::ui::Button>();
    tab.gameObject().AddComponent<CButtonOnClickAction>();
    auto* looks = tab.gameObject().AddComponent<ZuvoEngine::CMultiImageBase>();
    looks->sprites = {platform::ui::Sprites::RoundedRect(8), platform::ui::Sprites::RoundedRect(16)};
    looks->Init();
    auto* button = tab.gameObject().AddComponent<CMenuTabButtonBase>();
    button->bgImage = looks;
    RectTransform& label = platform::ui::CreateUiObject("Label", &tab);
    button->text = label.gameObject().AddComponent<platform::ui::Text>();
    menu->tabButtons.push_back(button);
  }
  menu->Init(nullptr);
  EXPECT_EQ(menu->tabButtons[1]->TabIndex, 1);

  // A click on the second tab's button switches to it.
  menu->tabButtons[1]->gameObject().GetComponent<CButtonOnClickAction>()->DoAction();
  EXPECT_FALSE(menu->tabContents[0]->IsShown());
  EXPECT_TRUE(menu->tabContents[1]->IsShown());
  EXPECT_EQ(menu->tabButtons[1]->transform().parent(), &active.transform());
  EXPECT_EQ(menu->tabButtons[0]->transform().parent(), &inactive.transform());
  EXPECT_EQ(menu->tabButtons[1]->bgImage->ActiveIndex(), 0);
  EXPECT_EQ(menu->tabButtons[0]->bgImage->ActiveIndex(), 1);
  EXPECT_EQ(menu->tabButtons[1]->text->color(), menu->ActiveTabColor());
  EXPECT_EQ(menu->tabButtons[0]->text->color(), menu->InactiveTabColor());

  menu->SwitchTab(0);
  EXPECT_TRUE(menu->tabContents[0]->IsShown());
  EXPECT_FALSE(menu->tabContents[1]->IsShown());
  EXPECT_EQ(menu->tabButtons[0]->transform().parent(), &active.transform());
  platform::World::Reset();
}

}  // namespace

namespace menutest {
namespace {

class CrossPromoIcon : public GameMenuTest {
 protected:
  void EnterArena(int level) {
    StartNewPlayer(6000);
    data->Progress().Level = level;
    data->Save();
    Restart();
    CGameController::Instance()->GameSystemManager()->LoadGameSystem(EGameSystemType::Arena, false, {});
    for (int i = 0; i < 600 && !TakesPresses("MenuArena/ButtonSettings"); ++i) Frames(1);
    ASSERT_TRUE(TakesPresses("MenuArena/ButtonSettings"));
    log.Clear();
  }
  static int RequiredLevel() { return CBaseGame::Instance()->Resources()->CrossPromo()->RequiredLevel(); }
};

TEST_F(CrossPromoIcon, ShowsFromItsLevelUnderTheGearUntilTheGameIsInstalled) {
  StartNewPlayer(6000);
  const int required = RequiredLevel();
  ASSERT_GT(required, 1);
  EnterArena(required - 1);
  EXPECT_EQ(platform::ui::FindUiElement("TrayIcons/ButtonCrossPromo"), nullptr);

  EnterArena(required);
  RectTransform* icon = platform::ui::FindUiElement("TrayIcons/ButtonCrossPromo");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->anchoredPosition(), platform::ui::FindUiElement("TrayIcons/StartPosition")->anchoredPosition());
  // Below the gear, on the right edge.
  const platform::Rect gear = platform::ui::FindUiElement("MenuArena/ButtonSettings")->ScreenRect();
  const platform::Rect shown = icon->ScreenRect();
  EXPECT_LT(shown.YMax(), gear.y + 1.0f);
  EXPECT_FLOAT_EQ(shown.x, gear.x);

  // A press plays the click and opens the cross-promotion menu; its close button leaves it.
  Tap("TrayIcons/ButtonCrossPromo");
  EXPECT_EQ(Sounds("Sound Click"), 1);
  Frames(30);
  EXPECT_TRUE(manager->IsMenuActive(ToId(EMenuId::CrossPromo)));
  Tap("MenuCrossPromo/ButtonClose");
  Frames(30);
  EXPECT_FALSE(manager->IsMenuActive(ToId(EMenuId::CrossPromo)));

  // Recorded as installed, it goes at the next repaint: when another menu starts closing.
  data->Other().SetCrossPromoGameInstalled();
  EXPECT_NE(platform::ui::FindUiElement("TrayIcons/ButtonCrossPromo"), nullptr);
  Tap("MenuArena/ButtonSettings");
  Frames(30);
  Tap("MenuSettings/ButtonClose");
  Frames(30);
  EXPECT_EQ(platform::ui::FindUiElement("TrayIcons/ButtonCrossPromo"), nullptr);
}

}  // namespace
}  // namespace menutest
}  // namespace Cobaltfern
