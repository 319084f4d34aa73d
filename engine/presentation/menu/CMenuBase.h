#pragma once
// The base of every menu: one screen or panel with an integer id, a state, the menu parts under
// it that hear about every step of its opening and closing, the buttons and labels it manages
// while it animates, and the open and close animations (strategies) it plays.
//
// Menus are opened and closed only by the menu manager's action queue, which calls EnableMenu
// and DisableMenu; the menu reports back through the manager's hooks (OnMenuOpenStart,
// OnMenuOpenEnd, OnMenuCloseStart, OnMenuClosed). A menu without strategies opens and closes
// within the call.
//
// Editor fields are set by the menu's template builder before the manager calls Init.

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/CEvent.h"
#include "engine/presentation/menu/EMenuState.h"
#include "engine/presentation/menu/IMenuPart.h"
#include "platform/core/Component.h"

namespace platform::ui {
class Button;
class Canvas;
class CanvasGroup;
class GraphicRaycaster;
class RectTransform;
class Text;
}  // namespace platform::ui

namespace ZuvoEngine {

class CMenuManagerBase;
class CMenuStrategyBase;

class CMenuBase : public platform::Component {
 public:
  CMenuBase();
  ~CMenuBase() override;

  // --- Editor fields --------------------------------------------------------------------------
  // Showing and hiding switch the menu's object on and off; when false, the menu's canvas and
  // ray caster (or, without a canvas, its canvas group) are switched instead.
  bool useSetActive = true;
  // An opening menu moves to the end of its parent's children (drawn on top).
  bool setLastSibling = false;
  // The open and close animations to choose from (shared assets; the menu plays private clones).
  std::vector<std::shared_ptr<const CMenuStrategyBase>> strategies;
  // Init stretches the menu over its parent.
  bool streachToFullscreen = false;
  // The manager creates the menu only at its first lookup.
  bool lazyInitialization = false;
  // The rectangle that animations scale; none: the menu's own.
  platform::Ref<platform::ui::RectTransform> overrideRootTransform;

  // --- Events, raised with the menu -----------------------------------------------------------
  CEvent<CMenuBase*> OnMenuOpenStart;
  CEvent<CMenuBase*> OnMenuOpenEnd;
  CEvent<CMenuBase*> OnMenuCloseStart;
  CEvent<CMenuBase*> OnMenuCloseEnd;

  // --- Asked by the manager -------------------------------------------------------------------
  virtual bool LazyInitialization() const { return lazyInitialization; }
  virtual int GetMenuId() const = 0;
  virtual bool CanBeClosedByEscape() const { return true; }
  virtual bool CanBeClosed() const { return IsActive(); }
  virtual bool CanBeOpened() const { return true; }

  // Once, by the manager: stretches when asked, stores the manager, runs the base set-up.
  // Subclasses prepare their own widgets and call the base. Returns the menu.
  virtual CMenuBase* Init(CMenuManagerBase* pManager);
  bool IsInited() const { return baseInited && manager != nullptr; }

  // Starts opening, with the strategy at `strategyIndex` or, with none, one picked at random.
  virtual void EnableMenu(std::optional<int> strategyIndex = std::nullopt);
  // Starts closing with the strategy the menu opened with.
  void DisableMenu();
  // Closes at once: no animation, MenuCloseStart (when it was active) and MenuCloseEnd.
  void KillMenu();
  // Asks the manager to close this menu (no callbacks).
  void QueuCloseThisMenu();

  // The four transition steps; subclasses extend them and call the base.
  virtual void MenuOpenStart();
  virtual void MenuOpenEnd();
  virtual void MenuCloseStart();
  virtual void MenuCloseEnd();
  // Called by the manager on every open menu when another menu has closed.
  virtual void OnOtherMenuClosed(CMenuBase* /*closedMenu*/) {}

  // --- Parts, buttons and labels --------------------------------------------------------------
  // A part added while the menu is active catches up (open start and end) when it has an init.
  virtual void AddMenuPart(IMenuPart* part);
  // A part removed while the menu is active hears close start and end.
  virtual void RemoveMenuPart(IMenuPart* part);
  void AddMenuParts(std::span<IMenuPart* const> parts);
  void RemoveMenuParts(std::span<IMenuPart* const> parts);
  bool HasMenuPart(const IMenuPart* part) const;
  // The registered parts in their order of registration.
  std::vector<IMenuPart*> MenuParts() const;

  // Buttons made non-interactable while the menu animates (unless their object carries
  // CUiSubmenuSkipAutoInteractableButtonBehaviour).
  virtual void AddButtons(std::span<platform::ui::Button* const> pButtons);
  // Labels whose static-scale flag the menu manages (unless their object carries
  // CUiSubmenuSkipAutoStaticScaleTextBehaviour): off while the menu animates, on at rest.
  void AddStaticScaleTexts(std::span<platform::ui::Text* const> texts);
  void AddStaticScaleText(platform::ui::Text* text);
  bool ManagesButton(const platform::ui::Button* button) const;
  bool ManagesStaticScaleText(const platform::ui::Text* text) const;

  // --- Showing and state ----------------------------------------------------------------------
  void SetMenuActive(bool state);
  platform::ui::RectTransform* RootTransform() const;
  // The menu's own rectangle (none when its object has no rect transform).
  platform::ui::RectTransform* MenuRect() const;
  platform::ui::CanvasGroup* GetCanvasGroup() const;
  platform::ui::Canvas* GetCanvas() const;
  EMenuState MenuState() const { return menuState; }
  bool IsActive() const { return IsActiveState(menuState); }
  CMenuManagerBase* Manager() const { return manager; }

  // The strategy clones this menu plays, in the order of `strategies` (empty entries skipped).
  const std::vector<std::unique_ptr<CMenuStrategyBase>>& StrategyInstances() const { return strategiesInstances; }
  // The clone chosen at the last opening (none before the first, or without strategies).
  CMenuStrategyBase* CurrentStrategy() const { return currentStrategy; }
  // Whether an open or close routine is running.
  bool IsAnimating() const { return static_cast<bool>(currentRoutine); }

  // The first problem of the strategies with this menu: "Strategie je null" for an empty entry,
  // else the first strategy's own message; none when all suit the menu.
  std::optional<std::string> GetValidMessage() const;
  // The editor check: every strategy adds what it needs to the menu's object.
  void ValidateStrategies();

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

  // The base set-up, once: components, parts, labels, buttons, strategy clones, Closed, hidden.
  void BaseInit();

 private:
  friend class CMenuManagerBase;
  struct PartEntry {
    IMenuPart* part = nullptr;
    // Set when the part is a component: a destroyed part is skipped and dropped.
    platform::Ref<platform::Component> component;
    bool isComponent = false;
  };

  platform::Routine OpenRoutine(CMenuStrategyBase* strategy, int serial);
  platform::Routine CloseRoutine(CMenuStrategyBase* strategy, int serial);
  // Starts a routine as the current one; false when the platform refused it.
  bool StartCurrentRoutine(platform::Routine routine, int serial);
  // The routine `serial` ends: it is no longer the current one.
  void ClearRoutine(int serial);
  template <class Fn>
  void NotifyParts(bool reverse, Fn&& fn);
  void StopCurrentRoutine();
  void SetButtonsInteractable(bool state);
  void SetStaticScale(bool state);
  static void EnablePart(const PartEntry& entry, bool state);
  bool PartAlive(const PartEntry& entry) const;
  void PruneDeadParts();

  CMenuManagerBase* manager = nullptr;
  platform::RoutineHandle currentRoutine;
  CMenuStrategyBase* currentStrategy = nullptr;
  std::vector<std::unique_ptr<CMenuStrategyBase>> strategiesInstances;
  std::vector<PartEntry> menuParts;
  // Scratch copies of the parts for notifying, one per nesting level of notifications.
  std::vector<std::vector<PartEntry>> tempMenuParts;
  int notifyDepth = 0;
  struct StaticScaleText {
    platform::Ref<platform::ui::Text> text;
  };
  std::vector<StaticScaleText> staticScaleTexts;
  int routineSerial = 0;
  int activeRoutineSerial = 0;
  platform::Ref<platform::ui::Canvas> canvas;
  platform::Ref<platform::ui::CanvasGroup> canvasGroup;
  platform::Ref<platform::ui::GraphicRaycaster> graphicRaycaster;
  bool baseInited = false;
  std::vector<platform::Ref<platform::ui::Button>> buttons;
  EMenuState menuState = EMenuState::Closed;
};

// A menu with a priority for the manager's popup queue (higher opens first).
class CPopupBase : public CMenuBase {
 public:
  int priority = 0;
  int Priority() const { return priority; }
};

}  // namespace ZuvoEngine
