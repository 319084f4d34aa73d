#pragma once
// The menu manager: a scene component that owns every menu of its scene under an integer id,
// creates menus from object templates (at start-up or on first use) and runs every opening and
// closing through one queue of pooled actions. Exactly one action runs at a time; the next starts
// only when the running one's menu reports that it has finished opening or closing (or when the
// action fails). Around every transition the manager raises events; it keeps a separate priority
// queue of popups, answers the back key for the top menu, and closes or kills all menus at once.
//
// Everything is synchronous: when the manager is idle, OpenMenu and CloseMenu execute the new
// action inside the call, so for a menu without strategies the whole opening (or closing) with
// its hooks happens before the call returns. Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/CEvent.h"
#include "engine/core/CTypeName.h"
#include "engine/presentation/menu/CMenuAction.h"
#include "engine/presentation/menu/CMenuBase.h"
#include "platform/core/Component.h"

namespace ZuvoEngine {

// A menu template: the object template that builds the menu, with the id and the lazy flag of the
// menu it builds (read without building it).
struct CMenuReference {
  // Parent under which the menu is created; none: the manager's menuParent.
  platform::Ref<platform::GameObject> OverrideParent;
  // Resources path of the object template ("Menus/MenuBasicDialog"); empty: an unfilled entry.
  std::string Menu;
  // The id under which the created menu is registered (its GetMenuId).
  int MenuId = -1;
  // Created only at its first lookup.
  bool LazyInitialization = false;

  bool IsEmpty() const { return Menu.empty(); }
};

// Creates menus from templates.
class IMenuInstantiator {
 public:
  virtual ~IMenuInstantiator() = default;
  // The created menu under `parent`, or none (logged) when the template builds no menu.
  virtual CMenuBase* Instantiate(const CMenuReference& menuTemplate, platform::Transform* parent) = 0;
};

// Instantiates the template's object under the parent and takes its CMenuBase.
class CBaseMenuInstantiator : public IMenuInstantiator {
 public:
  CMenuBase* Instantiate(const CMenuReference& menuTemplate, platform::Transform* parent) override;
};

struct SQueuedPopup {
  std::optional<int> Strategy;
  platform::Ref<CPopupBase> Popup;
  // "<strategy> <popup's object name>"
  std::string ToString() const;
};

// Orders queued popups by priority, highest first. Compare answers -1, 0 or 1; operator() is the
// strict weak ordering that sorting uses (equal priorities keep their queue order).
class CPopupPriorityComparer {
 public:
  int Compare(const SQueuedPopup& x, const SQueuedPopup& y) const;
  bool operator()(const SQueuedPopup& x, const SQueuedPopup& y) const { return Compare(x, y) < 0; }
};

class CMenuManagerBase : public platform::Component {
 public:
  CMenuManagerBase();
  ~CMenuManagerBase() override;

  // --- Editor fields --------------------------------------------------------------------------
  // Menus that already exist in the scene.
  std::vector<platform::Ref<CMenuBase>> inGameMenus;
  std::vector<CMenuReference> menuTemplates;
  std::vector<CMenuReference> popupTemplates;
  // Parent of created menus; Init sets the manager's own object when none is set.
  platform::Ref<platform::GameObject> menuParent;

  // --- Events ---------------------------------------------------------------------------------
  CEvent<> OnAllPopupsClosed;
  CEvent<> OnFirstPopupsOpen;
  // Raised when a menu closed and no menu is open and no action runs any more.
  CEvent<> OnLastMenuCloseEnd;
  CEvent<CMenuBase*> OnMenuClosedCallback;
  CEvent<CMenuBase*> OnMenuCloseStartCallback;
  CEvent<CMenuBase*> OnMenuOpenEndCallback;
  CEvent<CMenuBase*> OnMenuOpenStartCallback;

  // Set-up, once, by the owner: scene menus, templates created now, Init of every menu, popups.
  virtual void Init();

  // Queues the open of menu `pId` (closing it first when it is open, opening or waiting to open;
  // closing the current menu first with pCloseCurrent) and runs the queue. pOnSuccess runs with
  // the menu as T (none when it is not a T) just before it starts to open; pOnFail when the menu
  // refuses or does not exist.
  template <class T = CMenuBase>
  void OpenMenu(int pId, std::function<void(T*)> pOnSuccess = {}, CMenuFailCallback pOnFail = {},
                bool pCloseCurrent = false, std::optional<int> pStrategy = std::nullopt) {
    CMenuCallback onSuccess;
    if (pOnSuccess) {
      onSuccess = [callback = std::move(pOnSuccess)](CMenuBase* menu) { callback(dynamic_cast<T*>(menu)); };
    }
    OpenMenuAction(pId, std::move(onSuccess), std::move(pOnFail), pCloseCurrent, pStrategy);
  }
  // The untyped form of OpenMenu (what subclasses override).
  virtual void OpenMenuAction(int pId, CMenuCallback pOnSuccess, CMenuFailCallback pOnFail, bool pCloseCurrent,
                              std::optional<int> pStrategy);
  // Appends a close of menu `pId` and runs the queue. A close of a menu that is neither open nor
  // opening is dropped without any callback.
  virtual void CloseMenu(int pId, CMenuCallback pOnComplete = {}, CMenuFailCallback pOnFail = {});
  void CloseCurrentMenu();
  // The id of the running open action, else of the top open menu, else -1.
  int GetCurrentMenuId() const;

  // A registered menu as T, or one created from its template (and initialised) at this first
  // lookup; none when there is no such menu or it is not a T.
  template <class T = CMenuBase>
  T* GetMenu(int pId) {
    return dynamic_cast<T*>(GetOrCreateMenu(pId, [](CMenuBase* menu) { return dynamic_cast<T*>(menu) != nullptr; },
                                            TypeLabel<T>()));
  }
  // A registered menu as T; never creates one.
  template <class T = CMenuBase>
  T* GetExistingMenu(int pId) const {
    return dynamic_cast<T*>(FindMenu(pId));
  }
  bool MenuExists(int menuId) const;
  CPopupBase* GetPopupMenu(int pId) const;

  // An open menu exists or an action is running.
  bool IsActive() const;
  // A popup is queued or one is being processed.
  bool IsPopupActive() const;
  // The running action opens menu `pMenuId`, or that menu is open.
  bool IsMenuActive(int pMenuId) const;
  // IsMenuActive, or a waiting action (open or close) has that id.
  bool IsMenuActiveOrInQueue(int pMenuId) const;

  // The back key: closes the top open menu (or the popup being shown) when nothing is running
  // and it allows escape. True when a close was queued.
  bool TryEscapeCurrentMenu(CMenuCallback pOnComplete = {});
  // Drops the waiting actions and closes every menu at once, with no animation.
  void KillAllMenus();
  // Queues the close of the opening menu and of every open menu from the top down, sparing
  // pExceptMenu.
  virtual void CloseAllMenus(CMenuBase* pExceptMenu = nullptr);

  // Popups: a priority queue beside the menu queue; one popup shows at a time.
  virtual void OpenPopup(int pPopupId, std::optional<int> pStrategy = std::nullopt);
  bool CloseCurrentPopup();
  void OnPopupClose(CPopupBase* pMenu);

  // Hooks called by menus.
  virtual void OnMenuOpenStart(CMenuBase* menu);
  virtual void OnMenuOpenEnd(CMenuBase* pMenu);
  virtual void OnMenuCloseStart(CMenuBase* menu);
  virtual void OnMenuClosed(CMenuBase* pMenu);
  // A menu going away: it is forgotten (registered ids, open list, running action).
  void OnMenuDestroyed(CMenuBase* pMenu);

  virtual std::unique_ptr<IMenuInstantiator> GetInstantiator();
  void DebugLog(const std::string& log) const;

  // Read access; the two current slots may be written.
  std::vector<CMenuBase*> OpenedMenus() const;
  const std::vector<CMenuActionBase*>& QueuedActions() const { return queuedActions; }
  CMenuActionBase* CurrentProcessingMenu() const { return currentProcessingMenu; }
  void SetCurrentProcessingMenu(CMenuActionBase* action) { currentProcessingMenu = action; }
  const std::vector<SQueuedPopup>& QueuedPopups() const { return queuedPopups; }
  const std::optional<SQueuedPopup>& CurrentProcessingPopup() const { return currentProcessingPopup; }
  void SetCurrentProcessingPopup(std::optional<SQueuedPopup> popup) { currentProcessingPopup = std::move(popup); }
  // Every registered menu id, in registration order.
  const std::vector<int>& RegisteredMenuIds() const { return registrationOrder; }

  // Runs the queue: when idle, takes waiting actions until one runs.
  void ProcessQueuedActions();
  // The running action failed (or its menu went away): it is returned and the queue goes on.
  void FailCurrentAction();

 protected:
  void OnDestroyed() override;

 private:
  friend class CMenuOpenAction;
  friend class CMenuCloseAction;

  template <class T>
  static std::string_view TypeLabel();

  CMenuBase* FindMenu(int pId) const;
  CMenuBase* GetOrCreateMenu(int pId, const std::function<bool(CMenuBase*)>& isWanted, std::string_view wantedType);
  // Creates a menu from its template and registers it (without Init); none (logged) on a
  // duplicate id, a template that builds no menu, or a menu that `isWanted` refuses.
  CMenuBase* CreateMenu(const CMenuReference& reference, const std::function<bool(CMenuBase*)>& isWanted,
                        std::string_view wantedType);
  bool RegisterMenu(int id, CMenuBase* menu);
  bool IsOpen(int id) const;
  bool IsRunningOpenOf(int id) const;
  bool IsPopup(const CMenuBase* menu) const;
  void AppendClose(int id, CMenuCallback onComplete = {}, CMenuFailCallback onFail = {});
  void ProcessPopupQueue();
  void SetupPopups();
  void ReturnAllActions();
  void ReleaseMenus();
  // The running action is done: back to its pool, the slot cleared.
  void FinishCurrentAction();
  platform::Transform* ParentFor(const CMenuReference& reference) const;

  std::vector<platform::Ref<CMenuBase>> openedMenus;
  std::vector<CMenuActionBase*> queuedActions;
  CMenuActionBase* currentProcessingMenu = nullptr;
  std::vector<SQueuedPopup> queuedPopups;
  std::optional<SQueuedPopup> currentProcessingPopup;
  std::map<int, platform::Ref<CMenuBase>> menusDb;
  std::map<int, platform::Ref<CPopupBase>> popupsDb;
  std::vector<int> registrationOrder;
  CPopupPriorityComparer popupComparer;
  std::unique_ptr<IMenuInstantiator> menuInstantiator;
  bool processing = false;
};

template <class T>
std::string_view CMenuManagerBase::TypeLabel() {
  return TypeSimpleName<T>();
}

}  // namespace ZuvoEngine
