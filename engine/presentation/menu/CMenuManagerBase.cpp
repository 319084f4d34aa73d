/*
 * Keeps the registry of menus and popups and runs their opening and closing one step at a time.
 * Menu requests become actions in queuedActions; ProcessQueuedActions makes one of them current
 * and executes it, and the menu's report through OnMenuOpenEnd or OnMenuClosed frees the slot and
 * lets the next one start. Popups go round this queue: they wait in queuedPopups by priority and
 * one holds currentProcessingPopup until it closes. Menus are held by references that can go
 * empty, so lookups test them before use. Init has to run before popups can be opened, since it
 * builds them.
 */
#include "engine/presentation/menu/CMenuManagerBase.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"

namespace ZuvoEngine {

namespace {

// Raises a manager event; a listener that throws is logged and does not stop the manager.
template <class... Args>
void SafeInvoke(CEvent<Args...>& event, const char* name, const Args&... args) {
  try {
    event.Invoke(args...);
  } catch (const std::exception& e) {
    platform::Log::Exception("Menu manager: a listener of {0} threw: {1}", name, e.what());
  } catch (...) {
    // A thrown value that is not a std::exception carries no text to read, so only the event's
    // name can be logged.
    platform::Log::Exception("Menu manager: a listener of {0} threw", name);
  }
}

}  // namespace

// ---------------------------------------------------------------- helpers

CMenuBase* CBaseMenuInstantiator::Instantiate(const CMenuReference& menuTemplate, platform::Transform* parent) {
  platform::GameObject* object = platform::Resources::Instantiate(menuTemplate.Menu, parent);
  if (object == nullptr) {
    platform::Log::Error("Menu s id {0}: no template at '{1}'", menuTemplate.MenuId, menuTemplate.Menu);
    return nullptr;
  }
  CMenuBase* menu = object->GetComponent<CMenuBase>();
  if (menu == nullptr) {
    platform::Log::Error("Menu s id {0}: the template '{1}' builds no menu", menuTemplate.MenuId, menuTemplate.Menu);
    // The object already stands under its parent, so it is destroyed here; otherwise it would stay
    // in the scene with no registry entry pointing to it.
    platform::World::Destroy(object);
  }
  return menu;
}

// Strategy 2 and a popup object named "Shop" give "2 Shop"; without a strategy the text starts
// with the space.
std::string SQueuedPopup::ToString() const {
  const CPopupBase* popup = Popup.Get();
  return fmt::format("{0} {1}", Strategy.has_value() ? std::to_string(*Strategy) : std::string(),
                     popup != nullptr ? popup->gameObject().name() : std::string("null"));
}

// A negative result puts x ahead of y, so the larger priority comes first: 5 against 2 gives -1.
// An entry whose popup is gone counts as priority 0.
int CPopupPriorityComparer::Compare(const SQueuedPopup& x, const SQueuedPopup& y) const {
  const int px = x.Popup ? x.Popup->Priority() : 0;
  const int py = y.Popup ? y.Popup->Priority() : 0;
  if (px > py) return -1;
  if (px < py) return 1;
  return 0;
}

// ---------------------------------------------------------------- life

CMenuManagerBase::CMenuManagerBase() {
  // Ten is only the starting room; both lists grow past it when needed.
  openedMenus.reserve(10);
  queuedActions.reserve(10);
}

// Does nothing more when OnDestroyed has already released the menus, because the containers are
// empty by then.
CMenuManagerBase::~CMenuManagerBase() { ReleaseMenus(); }

void CMenuManagerBase::ReleaseMenus() {
  // Menus may outlive the manager: they forget it.
  for (auto& [id, ref] : menusDb) {
    // Only a menu that still points to this manager is changed, so one taken over by another
    // manager keeps its new owner.
    if (CMenuBase* menu = ref.Get(); menu != nullptr && menu->manager == this) menu->manager = nullptr;
  }
  for (auto& [id, ref] : popupsDb) {
    if (CPopupBase* popup = ref.Get(); popup != nullptr && popup->manager == this) popup->manager = nullptr;
  }
  menusDb.clear();
  popupsDb.clear();
  registrationOrder.clear();
  openedMenus.clear();
  ReturnAllActions();
  queuedPopups.clear();
  currentProcessingPopup.reset();
}

void CMenuManagerBase::OnDestroyed() {
  ReleaseMenus();
  OnAllPopupsClosed.RemoveAllListeners();
  OnFirstPopupsOpen.RemoveAllListeners();
  OnLastMenuCloseEnd.RemoveAllListeners();
  OnMenuClosedCallback.RemoveAllListeners();
  OnMenuCloseStartCallback.RemoveAllListeners();
  OnMenuOpenEndCallback.RemoveAllListeners();
  OnMenuOpenStartCallback.RemoveAllListeners();
}

void CMenuManagerBase::ReturnAllActions() {
  for (CMenuActionBase* action : queuedActions) action->Return();
  queuedActions.clear();
  if (currentProcessingMenu != nullptr) {
    CMenuActionBase* running = currentProcessingMenu;
    // The pointer is cleared before Return so that it never refers to an action already handed
    // back for reuse.
    currentProcessingMenu = nullptr;
    running->Return();
  }
}

// Removes each trace of the menu or popup from the lists, and on the same pass drops entries whose
// object has already gone.
void CMenuManagerBase::OnMenuDestroyed(CMenuBase* pMenu) {
  std::erase_if(openedMenus, [&](const platform::Ref<CMenuBase>& m) { return !m || m.Get() == pMenu; });
  for (auto it = menusDb.begin(); it != menusDb.end();) {
    if (!it->second || it->second.Get() == pMenu) {
      // The id is read from the map entry, so this has to come before the entry is erased.
      std::erase(registrationOrder, it->first);
      if (currentProcessingMenu != nullptr && currentProcessingMenu->MenuId == it->first) {
        // Its action can never be finished by the menu now.
        CMenuActionBase* running = currentProcessingMenu;
        currentProcessingMenu = nullptr;
        running->Return();
      }
      // erase gives the next entry, which is why the iterator is advanced only in the other
      // branch.
      it = menusDb.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = popupsDb.begin(); it != popupsDb.end();) {
    it = (!it->second || it->second.Get() == pMenu) ? popupsDb.erase(it) : std::next(it);
  }
  if (currentProcessingPopup && (!currentProcessingPopup->Popup || currentProcessingPopup->Popup.Get() == pMenu)) {
    currentProcessingPopup.reset();
  }
  std::erase_if(queuedPopups, [&](const SQueuedPopup& p) { return !p.Popup || p.Popup.Get() == pMenu; });
}

// ---------------------------------------------------------------- set-up

platform::Transform* CMenuManagerBase::ParentFor(const CMenuReference& reference) const {
  // The first parent that still exists wins: the template's own override, then the shared
  // menuParent, then the manager's object.
  if (platform::GameObject* parent = reference.OverrideParent.Get()) return &parent->transform();
  if (platform::GameObject* parent = menuParent.Get()) return &parent->transform();
  return &gameObject().transform();
}

// The first menu registered under an id keeps it. registrationOrder is extended together with
// menusDb, because Init depends on that order.
bool CMenuManagerBase::RegisterMenu(int id, CMenuBase* menu) {
  if (menusDb.contains(id)) {
    platform::Log::Error("Menu s id {0} je již v databázi", id);
    return false;
  }
  menusDb[id] = menu;
  registrationOrder.push_back(id);
  return true;
}

CMenuBase* CMenuManagerBase::CreateMenu(const CMenuReference& reference,
                                        const std::function<bool(CMenuBase*)>& isWanted, std::string_view wantedType) {
  // Checked before anything is instantiated, so a taken id leaves no extra object in the scene.
  if (menusDb.contains(reference.MenuId)) {
    platform::Log::Error("Menu s id {0} je již v databázi", reference.MenuId);
    return nullptr;
  }
  // A menu can be asked for before Init has set the instantiator, so it is made on demand here.
  if (!menuInstantiator) menuInstantiator = GetInstantiator();
  CMenuBase* menu = menuInstantiator->Instantiate(reference, ParentFor(reference));
  if (menu == nullptr) return nullptr;
  // An empty isWanted accepts whatever menu the template builds.
  if (isWanted && !isWanted(menu)) {
    // Refused here rather than kept registered without Init, where opening it would fail later.
    platform::Log::Error("Menu s id {0} ('{1}') is not a {2}; it is not registered", reference.MenuId,
                         menu->gameObject().name(), wantedType);
    platform::World::Destroy(&menu->gameObject());
    return nullptr;
  }
  // The two ids should agree: the registry looks menus up by the template's id, while IsOpen,
  // GetCurrentMenuId and CloseAllMenus go by what the menu itself answers.
  if (menu->GetMenuId() != reference.MenuId) {
    platform::Log::Warning("Menu '{0}' answers id {1} but its template is registered under {2}",
                           menu->gameObject().name(), menu->GetMenuId(), reference.MenuId);
  }
  // The new menu is registered but not initialised; the caller does that, either Init for all
  // menus together or GetOrCreateMenu for one.
  RegisterMenu(reference.MenuId, menu);
  return menu;
}

void CMenuManagerBase::Init() {
  if (!menuParent) menuParent = &gameObject();

  for (std::size_t i = 0; i < inGameMenus.size(); ++i) {
    CMenuBase* menu = inGameMenus[i].Get();
    if (menu == nullptr) {
      platform::Log::Error("Polozka {0} v ingame menus menumanageru není vyplněná !", i);
      continue;
    }
    // A duplicate is left out; the other menus are still set up.
    RegisterMenu(menu->GetMenuId(), menu);
  }

  menuInstantiator = GetInstantiator();
  for (std::size_t i = 0; i < menuTemplates.size(); ++i) {
    const CMenuReference& reference = menuTemplates[i];
    if (reference.IsEmpty()) {
      platform::Log::Error("Polozka {0} v menu templates menumanageru není vyplněná !", i);
      continue;
    }
    // Lazy templates are left for GetOrCreateMenu, which builds them at the first request. The
    // empty predicate lets through a menu of any type.
    if (!reference.LazyInitialization) CreateMenu(reference, {}, {});
  }

  // Every registered menu is initialised, scene menus first, in registration order.
  const std::vector<int> ids = registrationOrder;
  // Walking a copy keeps the loop valid if a menu's Init registers or removes others; an id that
  // has gone by then is skipped by FindMenu.
  for (int id : ids) {
    if (CMenuBase* menu = FindMenu(id)) menu->Init(this);
  }

  SetupPopups();
}

void CMenuManagerBase::SetupPopups() {
  for (std::size_t i = 0; i < popupTemplates.size(); ++i) {
    const CMenuReference& reference = popupTemplates[i];
    if (reference.IsEmpty()) {
      platform::Log::Error("Polozka {0} v popup templates menumanageru není vyplněná !", i);
      continue;
    }
    // Popups have a registry of their own, so this check does not compare them with menu ids.
    if (popupsDb.contains(reference.MenuId)) {
      platform::Log::Error("Menu s id {0} je již v databázi", reference.MenuId);
      continue;
    }
    platform::GameObject* object = platform::Resources::Instantiate(reference.Menu, ParentFor(reference));
    if (object == nullptr) {
      platform::Log::Error("Menu s id {0}: no template at '{1}'", reference.MenuId, reference.Menu);
      continue;
    }
    CPopupBase* popup = object->GetComponent<CPopupBase>();
    if (popup == nullptr) {
      platform::Log::Error("Menu s id {0} není popup!", reference.MenuId);
      continue;
    }
    // Stored before Init, so that any hook reached from there already recognises the object
    // through IsPopup.
    popupsDb[reference.MenuId] = popup;
    popup->Init(this);
  }
}

std::unique_ptr<IMenuInstantiator> CMenuManagerBase::GetInstantiator() {
  return std::make_unique<CBaseMenuInstantiator>();
}

// The message is passed as an argument, so braces inside it are not read as placeholders.
void CMenuManagerBase::DebugLog(const std::string& log) const { platform::Log::Info("{}", log); }

// ---------------------------------------------------------------- lookups

CMenuBase* CMenuManagerBase::FindMenu(int pId) const {
  const auto it = menusDb.find(pId);
  return it == menusDb.end() ? nullptr : it->second.Get();
}

CMenuBase* CMenuManagerBase::GetOrCreateMenu(int pId, const std::function<bool(CMenuBase*)>& isWanted,
                                             std::string_view wantedType) {
  // A menu that already exists is returned without asking isWanted, so the caller still has to
  // check its type.
  if (CMenuBase* menu = FindMenu(pId)) return menu;
  for (const CMenuReference& reference : menuTemplates) {
    if (reference.IsEmpty() || reference.MenuId != pId) continue;
    CMenuBase* menu = CreateMenu(reference, isWanted, wantedType);
    // Menus built after the manager's Init would miss its loop, so this one is initialised at
    // once. The first template with the id decides the result, even when building it fails.
    if (menu != nullptr) menu->Init(this);
    return menu;
  }
  return nullptr;
}

// Tells about the registry, not the templates: a lazy menu that has not been built yet gives
// false.
bool CMenuManagerBase::MenuExists(int menuId) const { return menusDb.contains(menuId); }

CPopupBase* CMenuManagerBase::GetPopupMenu(int pId) const {
  const auto it = popupsDb.find(pId);
  return it == popupsDb.end() ? nullptr : it->second.Get();
}

// The order is oldest first, so the last element is the menu on top.
std::vector<CMenuBase*> CMenuManagerBase::OpenedMenus() const {
  std::vector<CMenuBase*> out;
  out.reserve(openedMenus.size());
  for (const auto& ref : openedMenus) {
    if (CMenuBase* menu = ref.Get()) out.push_back(menu);
  }
  return out;
}

bool CMenuManagerBase::IsOpen(int id) const {
  for (auto it = openedMenus.rbegin(); it != openedMenus.rend(); ++it) {
    if (const CMenuBase* menu = it->Get(); menu != nullptr && menu->GetMenuId() == id) return true;
  }
  return false;
}

// A running close has the same MenuId field, so the action's type is what tells an opening from a
// closing.
bool CMenuManagerBase::IsRunningOpenOf(int id) const {
  return currentProcessingMenu != nullptr && currentProcessingMenu->MenuId == id &&
         dynamic_cast<const CMenuOpenAction*>(currentProcessingMenu) != nullptr;
}

bool CMenuManagerBase::IsPopup(const CMenuBase* menu) const {
  for (const auto& [id, ref] : popupsDb) {
    if (ref.Get() == menu) return true;
  }
  return false;
}

int CMenuManagerBase::GetCurrentMenuId() const {
  // A menu still being opened counts as current ahead of those already open: with 3 and 5 open and
  // 7 opening the answer is 7, and without that opening it is 5. The cast of a null pointer yields
  // null, so an idle queue needs no separate test.
  if (dynamic_cast<const CMenuOpenAction*>(currentProcessingMenu) != nullptr) return currentProcessingMenu->MenuId;
  for (auto it = openedMenus.rbegin(); it != openedMenus.rend(); ++it) {
    if (const CMenuBase* menu = it->Get()) return menu->GetMenuId();
  }
  // -1 stands for no menu; OpenMenuAction tests for it before queuing a close.
  return -1;
}

bool CMenuManagerBase::IsActive() const { return !openedMenus.empty() || currentProcessingMenu != nullptr; }

bool CMenuManagerBase::IsPopupActive() const { return !queuedPopups.empty() || currentProcessingPopup.has_value(); }

bool CMenuManagerBase::IsMenuActive(int pMenuId) const { return IsRunningOpenOf(pMenuId) || IsOpen(pMenuId); }

// Only ids are compared in the queue, so a waiting close counts as well as a waiting open.
bool CMenuManagerBase::IsMenuActiveOrInQueue(int pMenuId) const {
  if (IsMenuActive(pMenuId)) return true;
  return std::any_of(queuedActions.begin(), queuedActions.end(),
                     [&](const CMenuActionBase* a) { return a->MenuId == pMenuId; });
}

// ---------------------------------------------------------------- the queue

void CMenuManagerBase::AppendClose(int id, CMenuCallback onComplete, CMenuFailCallback onFail) {
  queuedActions.push_back(CMenuCloseAction::Get(this, id, std::move(onComplete), std::move(onFail)));
}

void CMenuManagerBase::OpenMenuAction(int pId, CMenuCallback pOnSuccess, CMenuFailCallback pOnFail,
                                      bool pCloseCurrent, std::optional<int> pStrategy) {
  // With 4 open and 7 requested, the queue receives close 4 and then open 7.
  if (pCloseCurrent) {
    const int current = GetCurrentMenuId();
    if (current >= 0) AppendClose(current);
  }
  // Opening a menu that is open, or about to be, means closing it first, so a close with the same
  // id is queued ahead of the new open.
  if (IsRunningOpenOf(pId)) {
    AppendClose(pId);
  } else {
    if (IsOpen(pId)) AppendClose(pId);
    // An open that is already waiting will have run by the time the new one gets its turn. The
    // queue then reads open 7, close 7, open 7.
    const bool waitingOpen = std::any_of(queuedActions.begin(), queuedActions.end(), [&](const CMenuActionBase* a) {
      return a->MenuId == pId && dynamic_cast<const CMenuOpenAction*>(a) != nullptr;
    });
    if (waitingOpen) AppendClose(pId);
  }
  queuedActions.push_back(CMenuOpenAction::Get(this, pId, std::move(pOnSuccess), std::move(pOnFail), pStrategy));
  // With nothing running, the first action executes before this call returns; otherwise the
  // request waits.
  ProcessQueuedActions();
}

// Closing goes through the same queue as opening, which keeps requests in the order they were
// made.
void CMenuManagerBase::CloseMenu(int pId, CMenuCallback pOnComplete, CMenuFailCallback pOnFail) {
  AppendClose(pId, std::move(pOnComplete), std::move(pOnFail));
  ProcessQueuedActions();
}

void CMenuManagerBase::CloseCurrentMenu() { CloseMenu(GetCurrentMenuId()); }

void CMenuManagerBase::ProcessQueuedActions() {
  // The condition is read again on each turn because Execute may finish its action at once, or
  // call back in here and empty the queue.
  while (currentProcessingMenu == nullptr && !queuedActions.empty()) {
    CMenuActionBase* action = queuedActions.front();
    // Taken off the queue before it runs, so a nested call cannot pick the same action again.
    queuedActions.erase(queuedActions.begin());
    // Validity is judged when the turn comes, not when the action was queued, since earlier
    // actions may have changed which menus are open.
    if (!action->IsValid()) {
      action->Return();
      continue;
    }
    // Set before Execute, because the hooks called from inside it find the action to finish
    // through this pointer.
    currentProcessingMenu = action;
    // The action may finish, fail or be dropped inside; it is not touched afterwards.
    action->Execute();
  }
}

// Finishing and failing both just free the slot; neither starts the next action, which is left to
// the loop in ProcessQueuedActions.
void CMenuManagerBase::FailCurrentAction() { FinishCurrentAction(); }

void CMenuManagerBase::FinishCurrentAction() {
  if (currentProcessingMenu == nullptr) return;
  CMenuActionBase* running = currentProcessingMenu;
  currentProcessingMenu = nullptr;
  running->Return();
}

// ---------------------------------------------------------------- hooks

void CMenuManagerBase::OnMenuOpenStart(CMenuBase* menu) {
  SafeInvoke(OnMenuOpenStartCallback, "OnMenuOpenStartCallback", menu);
}

void CMenuManagerBase::OnMenuCloseStart(CMenuBase* menu) {
  SafeInvoke(OnMenuCloseStartCallback, "OnMenuCloseStartCallback", menu);
}

void CMenuManagerBase::OnMenuOpenEnd(CMenuBase* pMenu) {
  if (IsPopup(pMenu)) {
    // Popups run beside the menu queue: they finish no menu action.
    SafeInvoke(OnMenuOpenEndCallback, "OnMenuOpenEndCallback", pMenu);
    return;
  }
  // Removing the menu before appending it avoids duplicates and puts it on top: with 3, 5, 7 open,
  // a new report from 3 gives 5, 7, 3.
  std::erase_if(openedMenus, [&](const platform::Ref<CMenuBase>& m) { return !m || m.Get() == pMenu; });
  openedMenus.emplace_back(pMenu);
  const bool hadAction = currentProcessingMenu != nullptr;
  // The slot is freed before the listeners run, so they see the menu as open and no longer as
  // opening. The waiting actions are started after them.
  if (hadAction) FinishCurrentAction();
  SafeInvoke(OnMenuOpenEndCallback, "OnMenuOpenEndCallback", pMenu);
  if (hadAction) ProcessQueuedActions();
}

void CMenuManagerBase::OnMenuClosed(CMenuBase* pMenu) {
  if (IsPopup(pMenu)) {
    SafeInvoke(OnMenuClosedCallback, "OnMenuClosedCallback", pMenu);
    // Only the popup that holds the slot moves the popup queue on; another one closing leaves it
    // alone.
    if (currentProcessingPopup && currentProcessingPopup->Popup.Get() == pMenu) {
      OnPopupClose(static_cast<CPopupBase*>(pMenu));
    }
    return;
  }
  std::erase_if(openedMenus, [&](const platform::Ref<CMenuBase>& m) { return !m || m.Get() == pMenu; });
  // Here the queue moves on before the events are raised. A close followed by a waiting open
  // therefore already counts as active below, and OnLastMenuCloseEnd is not raised between the
  // two.
  if (currentProcessingMenu != nullptr) {
    FinishCurrentAction();
    ProcessQueuedActions();
  }
  if (!IsActive()) SafeInvoke(OnLastMenuCloseEnd, "OnLastMenuCloseEnd");
  // Every open menu, from the top down, hears that another one closed.
  const std::vector<platform::Ref<CMenuBase>> open = openedMenus;
  // The loop walks a copy because a handler may open or close menus and change openedMenus
  // meanwhile.
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    if (CMenuBase* menu = it->Get()) menu->OnOtherMenuClosed(pMenu);
  }
  SafeInvoke(OnMenuClosedCallback, "OnMenuClosedCallback", pMenu);
}

// ---------------------------------------------------------------- back key, close all, kill all

bool CMenuManagerBase::TryEscapeCurrentMenu(CMenuCallback pOnComplete) {
  // A popup shows in front of every menu: the back key closes it first.
  if (currentProcessingPopup) {
    CPopupBase* popup = currentProcessingPopup->Popup.Get();
    // A popup still opening or closing, or one that forbids the back key, gives false, and the
    // menus behind it are not tried.
    if (popup == nullptr || popup->MenuState() != EMenuState::Opened || !popup->CanBeClosedByEscape()) return false;
    return CloseCurrentPopup();
  }
  // While a menu is opening or closing the key does nothing, since the top of the list may be
  // about to change.
  if (currentProcessingMenu != nullptr) return false;
  CMenuBase* top = nullptr;
  for (auto it = openedMenus.rbegin(); it != openedMenus.rend() && top == nullptr; ++it) top = it->Get();
  if (top == nullptr) return false;
  if (!top->CanBeClosedByEscape()) return false;
  CloseMenu(top->GetMenuId(), std::move(pOnComplete));
  return true;
}

void CMenuManagerBase::KillAllMenus() {
  // Waiting actions are dropped without their callbacks (back to their pools, for reuse).
  for (CMenuActionBase* action : queuedActions) action->Return();
  queuedActions.clear();

  if (currentProcessingMenu != nullptr) {
    CMenuActionBase* running = currentProcessingMenu;
    currentProcessingMenu = nullptr;
    // The id is copied out before Return, after which the action may be reused for another
    // request.
    const int id = running->MenuId;
    running->Return();
    // The slot and the queue are already empty at this point, so a closing reported from KillMenu
    // finds no action to finish or start.
    if (CMenuBase* menu = FindMenu(id)) menu->KillMenu();
  }
  while (!openedMenus.empty()) {
    CMenuBase* menu = openedMenus.front().Get();
    if (menu == nullptr) {
      openedMenus.erase(openedMenus.begin());
      continue;
    }
    menu->KillMenu();
    // A menu that did not report its closing is taken off the list all the same.
    if (!openedMenus.empty() && openedMenus.front().Get() == menu) openedMenus.erase(openedMenus.begin());
  }
}

void CMenuManagerBase::CloseAllMenus(CMenuBase* pExceptMenu) {
  // The ids are collected first because CloseMenu may run at once and change openedMenus during
  // the walk.
  std::vector<int> ids;
  if (dynamic_cast<const CMenuOpenAction*>(currentProcessingMenu) != nullptr) {
    // The menu being opened is on top, so it is closed first, then the open ones from newest to
    // oldest: with 2 and 4 open and 6 opening, the order is 6, 4, 2.
    const int id = currentProcessingMenu->MenuId;
    if (pExceptMenu == nullptr || FindMenu(id) != pExceptMenu) ids.push_back(id);
  }
  for (auto it = openedMenus.rbegin(); it != openedMenus.rend(); ++it) {
    CMenuBase* menu = it->Get();
    if (menu == nullptr || menu == pExceptMenu) continue;
    ids.push_back(menu->GetMenuId());
  }
  for (int id : ids) CloseMenu(id);
}

// ---------------------------------------------------------------- popups

void CMenuManagerBase::OpenPopup(int pPopupId, std::optional<int> pStrategy) {
  CPopupBase* popup = GetPopupMenu(pPopupId);
  if (popup == nullptr) {
    platform::Log::Error("Popup s id {0} nebyl nalezen v databázi", pPopupId);
    return;
  }
  // If another popup is showing, the entry just waits here and takes part in the next sort.
  queuedPopups.push_back({pStrategy, popup});
  ProcessPopupQueue();
}

void CMenuManagerBase::ProcessPopupQueue() {
  while (true) {
    if (queuedPopups.empty()) {
      SafeInvoke(OnAllPopupsClosed, "OnAllPopupsClosed");
      return;
    }
    if (currentProcessingPopup) return;
    if (queuedPopups.size() == 1) SafeInvoke(OnFirstPopupsOpen, "OnFirstPopupsOpen");
    // Highest priority first; equal priorities keep their queue order.
    std::stable_sort(queuedPopups.begin(), queuedPopups.end(), popupComparer);
    // A copy, not a reference, because the next line erases the element.
    const SQueuedPopup entry = queuedPopups.front();
    queuedPopups.erase(queuedPopups.begin());
    CPopupBase* popup = entry.Popup.Get();
    // A popup that has gone or refuses to open is dropped from the queue, and the loop tries the
    // next one.
    if (popup != nullptr && popup->CanBeOpened()) {
      // The slot is taken before EnableMenu, so a popup that closes straight away is recognised in
      // OnMenuClosed.
      currentProcessingPopup = entry;
      popup->EnableMenu(entry.Strategy);
      return;
    }
  }
}

bool CMenuManagerBase::CloseCurrentPopup() {
  if (!currentProcessingPopup) return false;
  CPopupBase* popup = currentProcessingPopup->Popup.Get();
  if (popup == nullptr) {
    // With the object gone no closing report can come, so the slot is freed here and the next
    // popup gets its turn.
    OnPopupClose(nullptr);
    return false;
  }
  // True means that closing was requested; the slot stays taken until the popup reports through
  // OnMenuClosed.
  popup->DisableMenu();
  return true;
}

void CMenuManagerBase::OnPopupClose(CPopupBase* /*pMenu*/) {
  // Has to come first, since ProcessPopupQueue starts no popup while the slot is taken.
  currentProcessingPopup.reset();
  ProcessPopupQueue();
}

}  // namespace ZuvoEngine
