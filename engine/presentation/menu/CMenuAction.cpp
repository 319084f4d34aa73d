/*
 * Carries out queued requests to open or close a menu. Get takes an action from its type's pool
 * and BaseInit fills it; Execute finds the menu, runs the completion callbacks and, if none
 * throws, starts the transition. Otherwise it runs the failure callbacks and tells the manager
 * that the action failed. Callbacks may drop or reuse the action, so Execute keeps the manager and
 * the use serial in locals and asks StillRunning after each round of them.
 */
#include "engine/presentation/menu/CMenuAction.h"

#include <exception>

#include <fmt/format.h>

#include "engine/presentation/menu/CMenuBase.h"
#include "engine/presentation/menu/CMenuManagerBase.h"
#include "platform/core/Log.h"

namespace ZuvoEngine {

std::string CMenuActionBase::ToString() const { return fmt::format("{0}: {1}", "MenuId", MenuId); }

void CMenuActionBase::Reset() {
  onFail.RemoveAllListeners();
  onComplete.RemoveAllListeners();
  menuManager = nullptr;
}

void CMenuActionBase::BaseInit(CMenuManagerBase* manager, int id, CMenuCallback onCompleteCallback,
                               CMenuFailCallback onFailCallback) {
  // Counted before use, so the first action gets 1 and 0 marks one never taken from a pool.
  useSerial = ++nextUseSerial;
  // An empty callback adds no listener, so callers may pass none.
  if (onCompleteCallback) onComplete.AddListener(CListener<CMenuBase*>(this, std::move(onCompleteCallback)));
  if (onFailCallback) onFail.AddListener(CListener<>(this, std::move(onFailCallback)));
  menuManager = manager;
  MenuId = id;
}

// Comparing the pointer alone isn't enough: a returned action can come out of the pool again as
// the same object, but then with a new serial.
bool CMenuActionBase::StillRunning(std::uint64_t serial) const {
  return menuManager != nullptr && menuManager->CurrentProcessingMenu() == this && useSerial == serial;
}

bool CMenuActionBase::RaiseComplete(CMenuBase* menu) {
  try {
    onComplete.Invoke(menu);
    return true;
  } catch (const std::exception& e) {
    platform::Log::Exception("Menu action ({0}): its callback threw: {1}", ToString(), e.what());
  } catch (...) {
    // Catches what isn't a std::exception and so has no message to log.
    platform::Log::Exception("Menu action ({0}): its callback threw", ToString());
  }
  return false;
}

bool CMenuActionBase::RaiseFail() {
  try {
    onFail.Invoke();
    return true;
  } catch (const std::exception& e) {
    platform::Log::Exception("Menu action ({0}): its failure callback threw: {1}", ToString(), e.what());
  } catch (...) {
    platform::Log::Exception("Menu action ({0}): its failure callback threw", ToString());
  }
  return false;
}

// ---------------------------------------------------------------- open

CMenuOpenAction* CMenuOpenAction::Get(CMenuManagerBase* manager, int id, CMenuCallback onComplete,
                                      CMenuFailCallback onFail, std::optional<int> strategy) {
  CMenuOpenAction* action = CMenuActionFactory<CMenuOpenAction>::Get();
  action->strategyId = strategy;
  action->BaseInit(manager, id, std::move(onComplete), std::move(onFail));
  return action;
}

std::string CMenuOpenAction::ToString() const {
  // Gives "MenuId: 7, strategyId: 2"; without a strategy nothing follows the last colon.
  return fmt::format("{0}, {1}: {2}", CMenuActionBase::ToString(), "strategyId",
                     strategyId.has_value() ? std::to_string(*strategyId) : std::string());
}

// strategyId keeps its old value here; Get overwrites it at the next use.
void CMenuOpenAction::Reset() { CMenuActionBase::Reset(); }

void CMenuOpenAction::Execute() {
  // Copied because Reset clears menuManager, and a callback may cause that before the manager is
  // needed.
  CMenuManagerBase* manager = menuManager;
  const std::uint64_t serial = UseSerial();
  CMenuBase* menu = manager->GetMenu<CMenuBase>(MenuId);
  if (menu != nullptr && menu->IsInited() && menu->CanBeOpened()) {
    // The completion callbacks run before the menu starts to open, so they can still prepare it.
    const bool callbacksRan = RaiseComplete(menu);
    // The callbacks may have killed all menus (this action was dropped) or failed.
    if (!StillRunning(serial)) return;
    if (callbacksRan) {
      menu->EnableMenu(strategyId);
      return;
    }
  } else if (menu == nullptr) {
    platform::Log::Error("Menu {0} can't be opened: no menu and no template has that id", MenuId);
  }
  // Reached when the menu is missing, isn't set up, refuses to open, or a completion callback
  // threw.
  RaiseFail();
  if (StillRunning(serial)) manager->FailCurrentAction();
}

void CMenuOpenAction::Return() { CMenuActionFactory<CMenuOpenAction>::Return(this); }

// ---------------------------------------------------------------- close

CMenuCloseAction* CMenuCloseAction::Get(CMenuManagerBase* manager, int id, CMenuCallback onComplete,
                                        CMenuFailCallback onFail) {
  CMenuCloseAction* action = CMenuActionFactory<CMenuCloseAction>::Get();
  action->BaseInit(manager, id, std::move(onComplete), std::move(onFail));
  return action;
}

bool CMenuCloseAction::IsValid() const {
  // Without a manager there is nobody to ask, so the action is not valid.
  return menuManager != nullptr && (menuManager->IsRunningOpenOf(MenuId) || menuManager->IsOpen(MenuId));
}

void CMenuCloseAction::Execute() {
  CMenuManagerBase* manager = menuManager;
  const std::uint64_t serial = UseSerial();
  CMenuBase* menu = manager->GetExistingMenu<CMenuBase>(MenuId);
  if (menu != nullptr && menu->CanBeClosed()) {
    const bool callbacksRan = RaiseComplete(menu);
    // When the action was dropped, neither the close nor the failure path may run for it.
    if (!StillRunning(serial)) return;
    if (callbacksRan) {
      menu->DisableMenu();
      return;
    }
  }
  // A missing menu fails here without a log entry, unlike in the open action.
  RaiseFail();
  if (StillRunning(serial)) manager->FailCurrentAction();
}

void CMenuCloseAction::Return() { CMenuActionFactory<CMenuCloseAction>::Return(this); }

}  // namespace ZuvoEngine
