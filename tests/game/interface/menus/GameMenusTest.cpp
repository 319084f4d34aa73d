// The game's menu layer: the open-menu queue, the exit dialog's opener and the back key, the boss
// warning's level, and the part that closes a menu on a tap outside it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/arena/input/CEscapeController.h"
#include "game/arena/input/CInputController.h"
#include "game/interface/CGameScreen.h"
#include "game/interface/menus/CMenuBasicDialog.h"
#include "game/interface/menus/CMenuCobaltfern.h"
#include "game/interface/menus/CMenuManager.h"
#include "game/interface/menus/arena/CMenuArena.h"
#include "game/interface/menus/arena/IMenuArenaComponent.h"
#include "platform/core/Resources.h"
#include "platform/device/Screen.h"
#include "platform/ui/RectTransform.h"
#include "support/WorldFixture.h"

namespace Cobaltfern {
namespace {

// A game menu without animations: it opens and closes within the call.
class TestGameMenu : public CMenuCobaltfern {
 public:
  static inline std::vector<std::string>* journal = nullptr;
  EMenuId id = EMenuId::None;
  int GetMenuId() const override { return ToId(id); }
  void MenuOpenEnd() override {
    CMenuCobaltfern::MenuOpenEnd();
    if (journal != nullptr) journal->push_back("open " + std::to_string(ToId(id)));
  }
};

// An arena menu part that notes each call.
class RecordingArenaPart : public CMenuArenaComponent {
 public:
  static inline std::vector<std::string>* journal = nullptr;
  void Init(CMenuArena* pMenu) override {
    CMenuArenaComponent::Init(pMenu);
    Note(pMenu != nullptr ? "init" : "init without menu");
  }
  void InitData() override { Note("data"); }
  void Release() override { Note("release"); }

 private:
  static void Note(const std::string& what) {
    if (journal != nullptr) journal->push_back(what);
  }
};

void RegisterTestMenu(const std::string& path, EMenuId id) {
  platform::Resources::RegisterTemplate(path, [id](platform::GameObject& root) {
    root.AddComponent<platform::ui::RectTransform>();
    root.AddComponent<TestGameMenu>()->id = id;
  });
}

class GameMenus : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    platform::Screen::Set(720, 1280);
    TestGameMenu::journal = &opened;
    CMenuManager::RegisterTemplates();
    RegisterTestMenu("Menus/TestRateUs", EMenuId::RateUs);
    RegisterTestMenu("Menus/TestSettings", EMenuId::Settings);
    RecordingArenaPart::journal = &arenaParts;
    platform::Resources::RegisterTemplate("Menus/TestArena", [](platform::GameObject& root) {
      platform::ui::RectTransform& rt = *root.AddComponent<platform::ui::RectTransform>();
      root.AddComponent<CMenuArena>();
      platform::ui::CreateUiObject("Part", &rt).gameObject().AddComponent<RecordingArenaPart>();
    });
    root = platform::GameObject::Create("GameController");
    CGameScreen::Build(*root);
    screen = root->GetComponentInChildren<CGameScreen>(true);
    screen->Init();
    CMenuManager::Build(*root);
    manager = root->GetComponentInChildren<CMenuManager>(true);
    // Of the game's own menus only the dialog: these tests bring their own menus under the ids.
    std::erase_if(manager->menuTemplates, [](const ZuvoEngine::CMenuReference& reference) {
      return reference.MenuId != ToId(EMenuId::BasicDialog);
    });
    for (auto [path, id] : {std::pair{"Menus/TestRateUs", EMenuId::RateUs}, {"Menus/TestSettings", EMenuId::Settings},
                            {"Menus/TestArena", EMenuId::Arena}}) {
      ZuvoEngine::CMenuReference reference;
      reference.Menu = path;
      reference.MenuId = ToId(id);
      manager->menuTemplates.push_back(reference);
    }
    escape = platform::GameObject::Create("Escape", &root->transform())->AddComponent<CEscapeController>();
    manager->SetGameScreen(screen);
    manager->SetEscapeController(escape);
    manager->Init();
  }
  void TearDown() override {
    TestGameMenu::journal = nullptr;
    RecordingArenaPart::journal = nullptr;
    WorldTest::TearDown();
  }

  int DialogsOpened() const {
    auto* dialog = manager->GetExistingMenu<CMenuBasicDialog>(ToId(EMenuId::BasicDialog));
    return dialog != nullptr && dialog->IsActive() ? 1 : 0;
  }

  std::vector<std::string> opened;
  std::vector<std::string> arenaParts;
  platform::GameObject* root = nullptr;
  CGameScreen* screen = nullptr;
  CMenuManager* manager = nullptr;
  CEscapeController* escape = nullptr;
};

TEST_F(GameMenus, AQueuedMenuWaitsForTheScreenAndOpensAFrameAfterTheBlockIsLifted) {
  screen->BlockUiInput(EInputBlockType::Loading, true);
  EXPECT_TRUE(manager->OpenRateUsMenu());
  Frames(5);
  EXPECT_TRUE(opened.empty());
  screen->BlockUiInput(EInputBlockType::Loading, false);
  EXPECT_TRUE(opened.empty());  // the queue waits one frame before it opens
  Frames(2);
  EXPECT_EQ(opened, std::vector<std::string>{"open 11"});
}

TEST_F(GameMenus, QueuedMenusOpenByOrderThenByArrivalOnePerTriggerAndARefusedOneIsDropped) {
  using Command = CMenuManagerQueue::CMenuOpenCommand;
  CMenuManagerQueue& queue = *manager->MenuQueue();
  screen->BlockUiInput(EInputBlockType::Loading, true);  // hold the queue while it fills
  bool asked = false;
  queue.Append(Command(1, EMenuId::Settings, {}, [&asked] {
    asked = true;
    return false;
  }));
  queue.Append(Command(1, EMenuId::RateUs));
  queue.Append(Command(0, EMenuId::RateUs));
  screen->BlockUiInput(EInputBlockType::Loading, false);
  Frames(3);
  EXPECT_TRUE(asked);
  EXPECT_TRUE(opened.empty());  // the refused Settings command went, and nothing else was tried
  EXPECT_EQ(queue.PendingCount(), 2u);

  manager->OpenSettings();  // any menu closing is a trigger
  manager->CloseMenu(ToId(EMenuId::Settings));
  Frames(3);
  EXPECT_EQ(opened, (std::vector<std::string>{"open 10", "open 11"}));
  EXPECT_EQ(queue.PendingCount(), 1u);
  manager->CloseMenu(ToId(EMenuId::RateUs));
  Frames(3);
  EXPECT_EQ(opened.back(), "open 11");
  EXPECT_EQ(queue.PendingCount(), 0u);
}

TEST_F(GameMenus, BackGivesOneExitDialogAndNotWhileTheScreenIsBlocked) {
  screen->BlockUiInput(EInputBlockType::MoveUnit, true);
  manager->OpenExitMenu([] {});
  Frames(30);
  EXPECT_EQ(DialogsOpened(), 0);
  screen->BlockUiInput(EInputBlockType::MoveUnit, false);

  int quits = 0;
  manager->OpenExitMenu([&quits] { ++quits; });
  manager->OpenExitMenu([&quits] { ++quits; });  // opening: refused
  Frames(30);
  EXPECT_EQ(DialogsOpened(), 1);
  manager->OpenExitMenu([&quits] { ++quits; });  // open: refused
  EXPECT_EQ(manager->QueuedActions().size(), 0u);

  // The back key on the open dialog: the manager closes it (it allows escape), then the key asks
  // for the dialog again, which the closing dialog refuses; no action ran.
  escape->OnEscapeKeyPressed(EInputKeyState::Up);
  Frames(30);
  EXPECT_EQ(DialogsOpened(), 0);
  EXPECT_FALSE(manager->IsMenuActiveOrInQueue(ToId(EMenuId::BasicDialog)));
  EXPECT_EQ(quits, 0);
}

TEST_F(GameMenus, OpenArenaClosesTheCurrentMenuAndRefreshesTheArenaPartsAtEveryOpening) {
  EXPECT_EQ(arenaParts, std::vector<std::string>{"init"});  // set up once, with the manager
  manager->OpenSettings();
  manager->OpenArena();
  Frames(2);
  EXPECT_FALSE(manager->IsMenuActive(ToId(EMenuId::Settings)));
  EXPECT_TRUE(manager->IsMenuActive(ToId(EMenuId::Arena)));
  EXPECT_EQ(arenaParts, (std::vector<std::string>{"init", "data"}));
  manager->OpenArena();  // open already: closed (its parts released) and opened again
  Frames(2);
  EXPECT_TRUE(manager->IsMenuActive(ToId(EMenuId::Arena)));
  EXPECT_EQ(arenaParts, (std::vector<std::string>{"init", "data", "release", "data"}));
  // The back key never closes it.
  EXPECT_FALSE(manager->TryEscapeCurrentMenu());
  EXPECT_TRUE(manager->IsMenuActive(ToId(EMenuId::Arena)));
}

TEST_F(GameMenus, BossWarningAnnouncesTheNextTenth) {
  for (auto [level, announced] : {std::pair{7, 10}, {9, 10}, {10, 20}, {23, 30}, {0, 10}}) {
    EXPECT_EQ(CMenuManager::BossIncomingLevel(level), announced) << level;
  }
}

TEST_F(GameMenus, AnimationBlockersAreASet) {
  auto* menu = manager->GetMenu<TestGameMenu>(ToId(EMenuId::Settings));
  ASSERT_NE(menu, nullptr);
  int a = 0;
  int b = 0;
  menu->SetAnimationBlocker(true, &a);
  menu->SetAnimationBlocker(true, &a);
  menu->SetAnimationBlocker(true, &b);
  menu->SetAnimationBlocker(false, &a);
  EXPECT_TRUE(menu->WaitingForAnimation());
  menu->SetAnimationBlocker(false, &b);
  EXPECT_FALSE(menu->WaitingForAnimation());
}

}  // namespace
}  // namespace Cobaltfern
