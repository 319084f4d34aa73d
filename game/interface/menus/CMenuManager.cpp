/*
 * Opens the game's menus along two paths. The typed openers hand a request to the framework's
 * manager straight away, with a callback that fills the menu with data, while menus that must not
 * interrupt go through CMenuManagerQueue. That queue runs one short routine at a time, started by
 * an append, by a menu closing or by the screen being unblocked, and each run opens at most one
 * menu. Init has to find the game screen before it makes the queue, because the queue subscribes
 * to that screen in its constructor.
 */
#include "game/interface/menus/CMenuManager.h"

#include <cmath>
#include <utility>

#include "engine/presentation/menu/CMenuAction.h"
#include "game/core/CGameController.h"
#include "game/core/CPlayerDataManager.h"
#include "game/interface/CGameScreen.h"
#include "game/interface/menus/CMenuBasicDialog.h"
#include "game/interface/menus/arena/CMenuArena.h"
#include "game/interface/menus/offers/CMenuBossIncoming.h"
#include "game/interface/menus/offers/CMenuBossShowcase.h"
#include "game/interface/menus/offers/CMenuCrossPromo.h"
#include "game/interface/menus/offers/CMenuEarnExtraUnits.h"
#include "game/interface/menus/offers/CMenuRateUs.h"
#include "game/interface/menus/settings/CMenuSettings.h"
#include "game/interface/menus/unitforfree/CMenuUnitForFree.h"
#include "game/interface/menus/unlocked/CMenuUnlockedUnit.h"
#include "game/interface/menus/wheel/CMenuArenaWheel.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace Cobaltfern {

// ---- CMenuManagerQueue ----

CMenuManagerQueue::CMenuOpenCommand::CMenuOpenCommand(int order, EMenuId menuId, ZuvoEngine::CMenuCallback onSuccess,
                                                      std::function<bool()> canBeOpened)
    : Order(order), MenuId(menuId), OnSuccess(std::move(onSuccess)), CanBeOpened(std::move(canBeOpened)) {
  // An empty std::function throws when called, so a missing condition becomes one that always
  // allows opening and TryOpenMenu can call it without a check.
  if (!CanBeOpened) CanBeOpened = [] { return true; };
}

CMenuManagerQueue::CMenuManagerQueue(CMenuManager& manager, CGameScreen* screen)
    : menuManager(manager), gameScreen(screen) {
  queue.reserve(2);
  if (gameScreen != nullptr) {
    gameScreen->OnBlockChanged.AddListener({this, [this](bool blocked) { OnScreenBlockChanged(blocked); }});
  }
}

CMenuManagerQueue::~CMenuManagerQueue() {
  // Both the listener and the routine use this queue, so they are detached before its members go
  // away.
  if (gameScreen != nullptr) gameScreen->OnBlockChanged.RemoveListener(ZuvoEngine::CEvent<bool>::Listener::Key(this));
  if (processingMenu) menuManager.StopRoutine(processingMenu);
}

void CMenuManagerQueue::Append(CMenuOpenCommand command) {
  // The id is read before the command is moved from. Ids are never taken out of this set, so a
  // menu is still recognised as a queued one after its command has left the queue and it is on
  // screen.
  queuedMenusDb.insert(ToId(command.MenuId));
  queue.push_back(std::move(command));
  TryProcessNextMenu();
}

void CMenuManagerQueue::TryProcessNextMenu() {
  // A routine already under way will pick from the whole queue, so a second one is not started. A
  // blocked screen leaves the commands waiting until OnScreenBlockChanged reports it free.
  if (processing) return;
  if (gameScreen != nullptr && gameScreen->IsScreenBlocked()) return;
  // Set before the routine starts, because the routine clears it at its end and could reach that
  // end without waiting when a menu is showing.
  processing = true;
  processingMenu = menuManager.StartRoutine(TryOpenMenu());
}

void CMenuManagerQueue::OnScreenBlockChanged(bool blocked) {
  if (!blocked) TryProcessNextMenu();
}

// Decides whether the queue has to hold back. The running action and the opened menus count only
// when their id has been through this queue, so a menu opened directly, such as the arena, does
// not hold it up once open. A waiting open action counts whatever its menu is.
bool CMenuManagerQueue::IsAnyMenuOpeningOrOpened() const {
  if (const ZuvoEngine::CMenuActionBase* current = menuManager.CurrentProcessingMenu()) {
    if (queuedMenusDb.count(current->MenuId) != 0) return true;
  }
  for (const ZuvoEngine::CMenuActionBase* action : menuManager.QueuedActions()) {
    // Waiting actions of other kinds, such as a close, do not hold the queue back.
    if (dynamic_cast<const ZuvoEngine::CMenuOpenAction*>(action) != nullptr) return true;
  }
  for (const ZuvoEngine::CMenuBase* menu : menuManager.OpenedMenus()) {
    if (menu != nullptr && queuedMenusDb.count(menu->GetMenuId()) != 0) return true;
  }
  return false;
}

std::unique_ptr<CMenuManagerQueue::CMenuOpenCommand> CMenuManagerQueue::TakeNext() {
  if (queue.empty()) return nullptr;
  std::size_t best = 0;
  for (std::size_t i = 1; i < queue.size(); ++i) {
    // The strict comparison keeps the earliest among equals: with orders 1, 3, 3 the best index
    // goes from 0 to 1 and stays there, so the second command is taken.
    if (queue[i].Order > queue[best].Order) best = i;
  }
  auto command = std::make_unique<CMenuOpenCommand>(std::move(queue[best]));
  // Erasing in place keeps the rest in append order, which the tie rule relies on; swapping with
  // the last element would break it.
  queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(best));
  return command;
}

// One attempt to open a queued menu. When a menu is in the way nothing is taken, so the commands
// stay for the next trigger.
platform::Routine CMenuManagerQueue::TryOpenMenu() {
  if (!IsAnyMenuOpeningOrOpened()) {
    // The command is picked after the wait, so commands appended in the meantime compete by Order
    // instead of the first one winning.
    co_await platform::NextFrame{};
    if (std::unique_ptr<CMenuOpenCommand> command = TakeNext()) {
      // The command has already left the queue, so one whose condition fails here is dropped and
      // not tried again.
      if (command->CanBeOpened()) {
        menuManager.OpenMenuAction(ToId(command->MenuId), std::move(command->OnSuccess), {}, false, std::nullopt);
      }
    }
  }
  // Reached on both paths; while this stays true TryProcessNextMenu returns at once and the queue
  // would stall.
  processing = false;
  processingMenu = {};
}

// ---- CMenuManager ----

void CMenuManager::RegisterTemplates() {
  CMenuBasicDialog::RegisterTemplate();
  CMenuSettings::RegisterTemplate();
  CMenuArena::RegisterTemplate();
  CMenuArenaWheel::RegisterTemplate();
  CMenuBossIncoming::RegisterTemplate();
  CMenuBossShowcase::RegisterTemplate();
  CMenuCrossPromo::RegisterTemplate();
  CMenuEarnExtraUnits::RegisterTemplate();
  CMenuRateUs::RegisterTemplate();
  CMenuUnitForFree::RegisterTemplate();
  CMenuUnlockedUnit::RegisterTemplate();
}

void CMenuManager::Build(platform::GameObject& parent) {
  platform::ui::RectTransform& rt = platform::ui::CreateUiObject(ObjectName, nullptr);
  rt.transform().SetParent(&parent.transform(), false);
  auto* canvas = rt.gameObject().AddComponent<platform::ui::Canvas>();
  canvas->sortingOrder = SortingOrder;
  rt.gameObject().AddComponent<platform::ui::CanvasScaler>();
  rt.gameObject().AddComponent<platform::ui::GraphicRaycaster>();
  auto* manager = rt.gameObject().AddComponent<CMenuManager>();
  // Records a template path with its id and whether the menu is made lazily; the menu itself is
  // not made here.
  const auto add = [manager](const char* path, EMenuId id, bool lazy) {
    ZuvoEngine::CMenuReference reference;
    reference.Menu = path;
    reference.MenuId = ToId(id);
    reference.LazyInitialization = lazy;
    manager->menuTemplates.push_back(reference);
  };
  add(CMenuBasicDialog::TemplatePath, EMenuId::BasicDialog, true);
  add(CMenuArena::TemplatePath, EMenuId::Arena, false);
  // Made at the manager's set-up: its parts give the mixer the saved sound and music choices.
  add(CMenuSettings::TemplatePath, EMenuId::Settings, false);
  add(CMenuArenaWheel::TemplatePath, EMenuId::ArenaWheel, false);
  add(CMenuBossIncoming::TemplatePath, EMenuId::BossIncoming, true);
  add(CMenuBossShowcase::TemplatePath, EMenuId::BossShowcase, true);
  add(CMenuCrossPromo::TemplatePath, EMenuId::CrossPromo, true);
  add(CMenuEarnExtraUnits::TemplatePath, EMenuId::EarnExtraUnits, true);
  add(CMenuRateUs::TemplatePath, EMenuId::RateUs, true);
  add(CMenuUnitForFree::TemplatePath, EMenuId::UnitForFree, true);
  add(CMenuUnlockedUnit::TemplatePath, EMenuId::UnlockedUnit, true);
}

void CMenuManager::Init() {
  CMenuManagerBase::Init();
  // What the player sees, in the log: each menu as it finishes opening and closing.
  OnMenuOpenEndCallback.AddListener({this, [](ZuvoEngine::CMenuBase* menu) {
                                       if (menu != nullptr) platform::Log::Info("Menu {} open", menu->gameObject().name());
                                     }});
  OnMenuClosedCallback.AddListener({this, [](ZuvoEngine::CMenuBase* menu) {
                                      if (menu != nullptr) platform::Log::Info("Menu {} closed", menu->gameObject().name());
                                    }});
  if (!CGameController::IsNull()) {
    CGameController* root = CGameController::Instance();
    // A screen or controller given through the setters beforehand is kept; the game controller
    // only fills the gaps.
    if (gameScreen == nullptr) gameScreen = root->GameScreen();
    if (escapeController == nullptr) escapeController = root->EscapeController();
  }
  menuQueue = std::make_unique<CMenuManagerQueue>(*this, gameScreen);
  if (escapeController != nullptr) {
    escapeController->SetActiveEscapeHandler(this);
    escapeController->SetExitDialogOpener([this](std::function<void()> exitAction) { OpenExitMenu(std::move(exitAction)); });
  }
}

void CMenuManager::OnDestroyed() {
  // The escape controller is a plain pointer taken from the game controller, so it is touched only
  // while that still exists. The opener set in Init captures this manager and has to be cleared
  // with it.
  if (escapeController != nullptr && !CGameController::IsNull()) {
    escapeController->RemoveEscapeHandler(this);
    escapeController->SetExitDialogOpener(nullptr);
  }
  // The queue refers back to this manager and may have a routine running on it, so it goes before
  // the base tears down.
  menuQueue.reset();
  CMenuManagerBase::OnDestroyed();
}

void CMenuManager::OnMenuClosed(ZuvoEngine::CMenuBase* pMenu) {
  CMenuManagerBase::OnMenuClosed(pMenu);
  // Gives the next queued menu its chance once the base has handled the close; without this call
  // the remaining commands would wait for another append or an unblocked screen.
  if (menuQueue) menuQueue->TryProcessNextMenu();
}

bool CMenuManager::ProcessEscape() {
  if (IsActive()) TryEscapeCurrentMenu();
  // Asked again, since the escape may have changed the answer.
  return IsActive();
}

void CMenuManager::OpenArena() {
  OpenMenu<CMenuArena>(
      ToId(EMenuId::Arena), [](CMenuArena* menu) { if (menu != nullptr) menu->InitData(); }, {}, true);
}

void CMenuManager::OpenUnlockedUnit(EUnit unit) {
  platform::Log::Info("Menu MenuUnlockedUnit for {}", unit);
  auto* screen = GetMenu<CMenuUnlockedUnit>(ToId(EMenuId::UnlockedUnit));
  // An active screen just gets the new unit, so a second unlock does not close and reopen it.
  if (screen != nullptr && screen->IsActive()) {
    screen->InitData(unit);
    return;
  }
  OpenMenu<CMenuUnlockedUnit>(
      ToId(EMenuId::UnlockedUnit), [unit](CMenuUnlockedUnit* menu) { if (menu != nullptr) menu->InitData(unit); }, {},
      true);
}

void CMenuManager::OpenEarnExtraUnits(EUnitType type) {
  platform::Log::Info("Menu MenuEarnExtraUnits for {}", type);
  OpenMenu<CMenuEarnExtraUnits>(ToId(EMenuId::EarnExtraUnits), [type](CMenuEarnExtraUnits* menu) {
    if (menu != nullptr) menu->SetMenu(type);
  });
}

void CMenuManager::OpenBossShowcase(EUnit unit) {
  OpenMenu<CMenuBossShowcase>(ToId(EMenuId::BossShowcase), [unit](CMenuBossShowcase* menu) {
    if (menu != nullptr) menu->InitData(unit);
  });
}

void CMenuManager::OpenBossIncoming() {
  CPlayerDataManager* data = CGameController::IsNull() ? nullptr : CGameController::Instance()->PlayerDataManager();
  // The level is worked out when the opener is called, not when the menu opens; without player
  // data it counts as 0, which announces level 10.
  const int level = BossIncomingLevel(data != nullptr ? data->Progress().Level : 0);
  OpenMenu<CMenuBossIncoming>(ToId(EMenuId::BossIncoming), [level](CMenuBossIncoming* menu) {
    if (menu != nullptr) menu->bossIncomingLevel = level;
  });
}

void CMenuManager::OpenArenaWheel(const SCurrency& reward, EBattleResult result, std::function<void()> onRewardClaim) {
  OpenMenu<CMenuArenaWheel>(
      ToId(EMenuId::ArenaWheel),
      [reward, result, claim = std::move(onRewardClaim)](CMenuArenaWheel* wheel) {
        if (wheel != nullptr) wheel->InitData(reward, result, claim);
      },
      {}, true);
}

void CMenuManager::OpenMenuAndDoNoCloseCurrent(EMenuId id) { OpenMenuAction(ToId(id), {}, {}, false, std::nullopt); }

void CMenuManager::OpenExitMenu(std::function<void()> exitAction) {
  if (gameScreen != nullptr && gameScreen->IsScreenBlocked()) return;
  // Repeated presses of the back key therefore do not stack up dialogs.
  if (IsMenuActiveOrInQueue(ToId(EMenuId::BasicDialog))) return;
  OpenMenu<CMenuBasicDialog>(ToId(EMenuId::BasicDialog), [exitAction = std::move(exitAction)](CMenuBasicDialog* dialog) {
    if (dialog != nullptr) dialog->InitAsTwoButtons(exitAction, "Menu.ExitMenu.Content");
  });
}

bool CMenuManager::OpenRateUsMenu() {
  if (menuQueue) menuQueue->Append(CMenuManagerQueue::CMenuOpenCommand(1, EMenuId::RateUs));
  return true;
}

int CMenuManager::BossIncomingLevel(int level) {
  // Rounds down to a ten and adds ten, so the result is strictly above the level: 0 gives 10, 19
  // gives 20, and 20 gives 30, not 20.
  return static_cast<int>(std::floor(static_cast<float>(level) / 10.0f)) * 10 + 10;
}

bool CMenuManager::IsOtherMenuProcessing() const {
  if (CurrentProcessingMenu() != nullptr || !QueuedActions().empty()) return true;
  return gameScreen != nullptr && gameScreen->IsProcessing();
}

}  // namespace Cobaltfern
