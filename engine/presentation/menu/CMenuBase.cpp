/*
 * Drives one menu between closed and open. Init collects its parts, buttons, labels and private
 * strategy clones. EnableMenu and DisableMenu set the state, run the start step and play a
 * strategy frame by frame in a routine that finishes with the end step; with no strategy the end
 * step follows in the same call. The steps tell the parts, switch the buttons and raise the menu's
 * event last. Callbacks can change the menu midway, so the state is compared again after a start
 * step, and serial numbers tell an ended routine from a newer one.
 */
#include "engine/presentation/menu/CMenuBase.h"

#include <algorithm>

#include "engine/core/CExtension.h"
#include "engine/presentation/menu/CMenuManagerBase.h"
#include "engine/presentation/menu/CMenuParts.h"
#include "engine/presentation/menu/CMenuStrategyBase.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace ZuvoEngine {

// Defined here, where CMenuStrategyBase is a complete type: the unique_ptrs to the clones can't be
// destroyed with the header's forward declaration alone.
CMenuBase::CMenuBase() = default;
CMenuBase::~CMenuBase() = default;

// ---------------------------------------------------------------- set-up

void CMenuBase::OnCreated() {
  // A menu placed visible in a scene starts hidden.
  if (!baseInited) SetMenuActive(false);
}

// A second call stretches again and replaces the manager, but BaseInit then returns at once.
CMenuBase* CMenuBase::Init(CMenuManagerBase* pManager) {
  if (streachToFullscreen) {
    if (platform::ui::RectTransform* rect = MenuRect()) {
      // Anchors on the parent's opposite corners make the rectangle follow the parent's size.
      rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
      rect->SetPivot({0.5f, 0.5f});
      // Covering the parent exactly: no extra size, no offset.
      rect->SetSizeDelta({0.0f, 0.0f});
      rect->SetAnchoredPosition({0.0f, 0.0f});
      rect->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    }
  }
  // Stored before the set-up, yet IsInited stays false until BaseInit has reached its last line.
  manager = pManager;
  BaseInit();
  return this;
}

void CMenuBase::BaseInit() {
  if (baseInited) return;
  platform::GameObject& go = gameObject();
  // SetMenuActive works from these three references when useSetActive is off, so they are taken
  // before the call that hides the menu below.
  canvas = go.GetComponent<platform::ui::Canvas>();
  canvasGroup = go.GetComponent<platform::ui::CanvasGroup>();
  graphicRaycaster = go.GetComponent<platform::ui::GraphicRaycaster>();

  for (IMenuPart* part : go.GetComponentsInChildren<IMenuPart>(true)) AddMenuPart(part);
  for (platform::ui::Text* text : go.GetComponentsInChildren<platform::ui::Text>(true)) AddStaticScaleText(text);
  const std::vector<platform::ui::Button*> found = go.GetComponentsInChildren<platform::ui::Button>(true);
  AddButtons(found);

  strategiesInstances.clear();
  strategiesInstances.reserve(strategies.size());
  for (std::size_t i = 0; i < strategies.size(); ++i) {
    if (!strategies[i]) {
      // An empty entry is left out: the menu plays the strategies it has (or none).
      platform::Log::Error("Menu '{0}': Strategie je null (entry {1} of its strategies is left out)", go.name(), i);
      continue;
    }
    // The assets are shared and const, so the menu plays its own copy. A skipped entry shifts the
    // later ones: with A, null, B the clone of B has index 1, and that is the index EnableMenu
    // expects.
    std::unique_ptr<CMenuStrategyBase> clone = strategies[i]->Clone();
    clone->OnEnable();
    strategiesInstances.push_back(std::move(clone));
  }

  menuState = EMenuState::Closed;
  SetMenuActive(false);
  // Also keeps OnCreated from hiding the menu if that runs after the set-up.
  baseInited = true;
}

void CMenuBase::OnDestroyed() {
  // Stopped first, so that no later routine step works on a menu being taken down.
  StopCurrentRoutine();
  OnMenuOpenStart.RemoveAllListeners();
  OnMenuOpenEnd.RemoveAllListeners();
  OnMenuCloseStart.RemoveAllListeners();
  OnMenuCloseEnd.RemoveAllListeners();
  staticScaleTexts.clear();
  // The menu's own listeners are already gone here, so nothing the manager does in this call can
  // reach them.
  if (manager != nullptr) manager->OnMenuDestroyed(this);
  manager = nullptr;
}

// ---------------------------------------------------------------- parts

bool CMenuBase::PartAlive(const PartEntry& entry) const {
  // A part that isn't a component is known only by its raw pointer and counts as alive, so its
  // owner must remove it before deleting it.
  return !entry.isComponent || static_cast<bool>(entry.component);
}

void CMenuBase::PruneDeadParts() {
  std::erase_if(menuParts, [this](const PartEntry& e) { return !PartAlive(e); });
}

void CMenuBase::EnablePart(const PartEntry& entry, bool state) {
  // Only components that carry the IMenuPartAutoEnable marker are switched; the others manage
  // their own enabled state.
  if (!entry.isComponent) return;
  if (dynamic_cast<IMenuPartAutoEnable*>(entry.part) == nullptr) return;
  if (platform::Component* c = entry.component.Get()) CExtension::SetActiveBehaviour(c, state);
}

bool CMenuBase::HasMenuPart(const IMenuPart* part) const {
  return std::any_of(menuParts.begin(), menuParts.end(),
                     [&](const PartEntry& e) { return e.part == part && PartAlive(e); });
}

std::vector<IMenuPart*> CMenuBase::MenuParts() const {
  std::vector<IMenuPart*> out;
  for (const PartEntry& e : menuParts) {
    if (PartAlive(e)) out.push_back(e.part);
  }
  return out;
}

void CMenuBase::AddMenuPart(IMenuPart* part) {
  if (part == nullptr) return;
  // A new part may get the address of a destroyed one. RemoveMenuPart matches by address alone, so
  // a dead entry left in the list could be found in place of the live one.
  PruneDeadParts();
  if (HasMenuPart(part)) return;
  PartEntry entry;
  entry.part = part;
  // The reference to the component is what lets PartAlive notice its destruction later.
  if (auto* component = dynamic_cast<platform::Component*>(part)) {
    entry.isComponent = true;
    entry.component = component;
  }
  // Registered before its init runs, so a part that adds itself again from there is found as a
  // duplicate.
  menuParts.push_back(entry);
  if (auto* init = dynamic_cast<IMenuPartInit*>(part)) {
    init->InitMenuPart();
    // A part added to an active menu catches up.
    if (IsActive()) {
      if (auto* p = dynamic_cast<IMenuPartOpenStart*>(part)) p->OnMenuOpenStart();
      if (auto* p = dynamic_cast<IMenuPartOpenEnd*>(part)) p->OnMenuOpenEnd();
    }
  }
  // Also runs for parts without an init, which skip the catch-up but still follow the menu's
  // enabled state. The local entry stays valid even if the init changed the list.
  EnablePart(entry, IsActive());
}

void CMenuBase::RemoveMenuPart(IMenuPart* part) {
  if (part == nullptr) return;
  const auto it = std::find_if(menuParts.begin(), menuParts.end(), [&](const PartEntry& e) { return e.part == part; });
  if (it == menuParts.end()) return;
  // Copied because the erase ends the iterator. The entry goes before the part is told, so a
  // nested removal of the same part finds nothing.
  const PartEntry entry = *it;
  menuParts.erase(it);
  // A destroyed part is only dropped from the list; it can't hear the closing steps.
  if (!PartAlive(entry)) return;
  if (IsActive()) {
    if (auto* p = dynamic_cast<IMenuPartCloseStart*>(part)) p->OnMenuCloseStart();
    if (auto* p = dynamic_cast<IMenuPartCloseEnd*>(part)) p->OnMenuCloseEnd();
  }
  EnablePart(entry, false);
}

void CMenuBase::AddMenuParts(std::span<IMenuPart* const> parts) {
  for (IMenuPart* part : parts) AddMenuPart(part);
}

void CMenuBase::RemoveMenuParts(std::span<IMenuPart* const> parts) {
  for (IMenuPart* part : parts) RemoveMenuPart(part);
}

// Walks a snapshot of the parts, so a part may add or remove parts while it is told. Each level
// of nested notifications has its own scratch list, kept for its room.
template <class Fn>
void CMenuBase::NotifyParts(bool reverse, Fn&& fn) {
  if (static_cast<int>(tempMenuParts.size()) <= notifyDepth) tempMenuParts.resize(notifyDepth + 1);
  std::vector<PartEntry>& snapshot = tempMenuParts[notifyDepth];
  snapshot.assign(menuParts.begin(), menuParts.end());
  ++notifyDepth;
  struct DepthGuard {
    int& depth;
    std::vector<PartEntry>& list;
    ~DepthGuard() {
      list.clear();
      --depth;
    }
  } guard{notifyDepth, snapshot};
  const std::size_t n = snapshot.size();
  for (std::size_t k = 0; k < n; ++k) {
    // With three parts, reverse visits 2, 1, 0 and forward 0, 1, 2.
    const PartEntry& e = snapshot[reverse ? n - 1 - k : k];
    // Checked just before each call, since an earlier part in the same pass may have destroyed
    // this one. A part that was merely removed still hears the step.
    if (!PartAlive(e)) continue;
    fn(e);
  }
}

// ---------------------------------------------------------------- buttons and labels

void CMenuBase::AddButtons(std::span<platform::ui::Button* const> pButtons) {
  for (platform::ui::Button* button : pButtons) {
    if (button == nullptr) continue;
    if (button->gameObject().GetComponent<CUiSubmenuSkipAutoInteractableButtonBehaviour>() != nullptr) continue;
    if (ManagesButton(button)) continue;
    buttons.emplace_back(button);
  }
}

bool CMenuBase::ManagesButton(const platform::ui::Button* button) const {
  // A destroyed button's reference gives null and so doesn't match a live button.
  return std::any_of(buttons.begin(), buttons.end(), [&](const auto& b) { return b.Get() == button; });
}

void CMenuBase::AddStaticScaleTexts(std::span<platform::ui::Text* const> texts) {
  for (platform::ui::Text* text : texts) AddStaticScaleText(text);
}

void CMenuBase::AddStaticScaleText(platform::ui::Text* text) {
  if (text == nullptr) return;
  if (text->gameObject().GetComponent<CUiSubmenuSkipAutoStaticScaleTextBehaviour>() != nullptr) return;
  if (ManagesStaticScaleText(text)) return;
  staticScaleTexts.push_back({text});
}

bool CMenuBase::ManagesStaticScaleText(const platform::ui::Text* text) const {
  return std::any_of(staticScaleTexts.begin(), staticScaleTexts.end(),
                     [&](const StaticScaleText& t) { return t.text.Get() == text; });
}


void CMenuBase::SetButtonsInteractable(bool state) {
  for (const auto& ref : buttons) {
    // Sets every managed button alike, so one that a subclass turned off is on again after the
    // next end step unless its object carries the skip behaviour.
    if (platform::ui::Button* b = ref.Get(); b != nullptr && b->interactable() != state) b->SetInteractable(state);
  }
}

void CMenuBase::SetStaticScale(bool state) {
  // The labels' scale is static at rest and dynamic while the menu animates. Only labels laid out
  // at least once are touched, and only when their flag differs.
  for (const StaticScaleText& t : staticScaleTexts) {
    platform::ui::Text* text = t.text.Get();
    if (text == nullptr || !text->hasBeenLaidOut() || text->isScaleStatic() == state) continue;
    text->SetIsScaleStatic(state);
  }
}

// ---------------------------------------------------------------- showing

platform::ui::CanvasGroup* CMenuBase::GetCanvasGroup() const {
  // Falls back to a lookup while nothing is cached, as before the set-up or when the group was
  // added later.
  if (platform::ui::CanvasGroup* group = canvasGroup.Get()) return group;
  return gameObject().GetComponent<platform::ui::CanvasGroup>();
}

// Gives null before BaseInit, as there is no lookup here.
platform::ui::Canvas* CMenuBase::GetCanvas() const { return canvas.Get(); }

platform::ui::RectTransform* CMenuBase::MenuRect() const {
  return gameObject().GetComponent<platform::ui::RectTransform>();
}

platform::ui::RectTransform* CMenuBase::RootTransform() const {
  // A destroyed override counts as none, and the menu's own rectangle takes over.
  if (platform::ui::RectTransform* root = overrideRootTransform.Get()) return root;
  return MenuRect();
}

void CMenuBase::SetMenuActive(bool state) {
  // True for a subclass that carries the marker itself; its component is then switched in both
  // modes.
  if (dynamic_cast<IMenuPartAutoEnable*>(this) != nullptr) CExtension::SetActiveBehaviour(this, state);
  if (useSetActive) {
    CExtension::SetActiveObject(&gameObject(), state);
    return;
  }
  if (platform::ui::GraphicRaycaster* raycaster = graphicRaycaster.Get()) CExtension::SetActiveBehaviour(raycaster, state);
  if (platform::ui::Canvas* c = canvas.Get()) {
    // A canvas takes precedence: when the menu has both, the group's alpha and ray blocking are
    // left as they are.
    CExtension::SetActiveBehaviour(c, state);
  } else if (platform::ui::CanvasGroup* group = canvasGroup.Get()) {
    group->alpha = state ? 1.0f : 0.0f;
    group->blocksRaycasts = state;
  }
}

// ---------------------------------------------------------------- routines

void CMenuBase::StopCurrentRoutine() {
  if (currentRoutine) StopRoutine(currentRoutine);
  currentRoutine = {};
  // 0 means no routine; real serials start at 1 because the counter is raised before use.
  activeRoutineSerial = 0;
}

void CMenuBase::ClearRoutine(int serial) {
  // A routine that has been replaced must not clear the handle of its successor.
  if (activeRoutineSerial != serial) return;
  activeRoutineSerial = 0;
  currentRoutine = {};
}

bool CMenuBase::StartCurrentRoutine(platform::Routine routine, int serial) {
  // Set before the start because the first step runs inside StartRoutine and may already call
  // ClearRoutine with this serial.
  activeRoutineSerial = serial;
  const platform::RoutineHandle handle = StartRoutine(std::move(routine));
  if (!handle) {
    if (activeRoutineSerial == serial) activeRoutineSerial = 0;
    return false;
  }
  // The routine's first step ran inside the call; it may already have ended (and a new one may
  // have started from its end steps).
  if (activeRoutineSerial == serial) currentRoutine = handle;
  return true;
}

platform::Routine CMenuBase::OpenRoutine(CMenuStrategyBase* strategy, int serial) {
  strategy->OnStartOpening(*this);
  while (true) {
    // Tested before the update, so a strategy that is open right after its start finishes without
    // waiting a frame.
    if (strategy->IsOpened()) {
      strategy->OnStopOpening(*this);
      // Cleared before the end step: a listener there may close the menu, and StopCurrentRoutine
      // would otherwise stop the very routine that is executing.
      ClearRoutine(serial);
      menuState = EMenuState::Opened;
      MenuOpenEnd();
      co_return;
    }
    strategy->OnUpdateOpening(*this);
    co_await platform::NextFrame{};
  }
}

platform::Routine CMenuBase::CloseRoutine(CMenuStrategyBase* strategy, int serial) {
  strategy->OnStartClosing(*this);
  while (true) {
    if (strategy->IsClosed()) {
      strategy->OnStopClosing(*this);
      // Same order as in OpenRoutine, here for a listener that opens the menu again from the close
      // end step.
      ClearRoutine(serial);
      menuState = EMenuState::Closed;
      MenuCloseEnd();
      co_return;
    }
    strategy->OnUpdateClosing(*this);
    co_await platform::NextFrame{};
  }
}

// ---------------------------------------------------------------- opening and closing

void CMenuBase::EnableMenu(std::optional<int> strategyIndex) {
  menuState = EMenuState::Opening;
  if (setLastSibling) transform().SetAsLastSibling();
  // The object has to be on before the parts are told and before a routine is started on it.
  SetMenuActive(true);
  MenuOpenStart();
  if (manager != nullptr) manager->OnMenuOpenStart(this);
  // The open-start steps may already have moved the menu on (killed it, for one).
  if (menuState != EMenuState::Opening) return;

  if (strategiesInstances.empty()) {
    menuState = EMenuState::Opened;
    MenuOpenEnd();
    return;
  }

  // A closing routine may still be running; left alone, it would go on driving its strategy beside
  // the new one.
  StopCurrentRoutine();
  const int count = static_cast<int>(strategiesInstances.size());
  int index = 0;
  // With two strategies, 0 and 1 are taken as they are, while 2 or -1 is logged and replaced by a
  // random pick.
  if (strategyIndex.has_value() && *strategyIndex >= 0 && *strategyIndex < count) {
    index = *strategyIndex;
  } else {
    if (strategyIndex.has_value()) {
      platform::Log::Error("Menu '{0}': strategy {1} asked for, it has {2}; one is picked at random",
                           gameObject().name(), *strategyIndex, count);
    }
    // The result is used directly as an index, so this relies on Range leaving out count itself.
    index = platform::Random::Range(0, count);
  }
  // Kept after the opening, so DisableMenu closes with the same clone.
  currentStrategy = strategiesInstances[static_cast<std::size_t>(index)].get();
  const int serial = ++routineSerial;
  if (!StartCurrentRoutine(OpenRoutine(currentStrategy, serial), serial)) {
    // No routine can run on this object (its parent is inactive): it opens at once.
    platform::Log::Error("Menu '{0}' can't animate its opening; it opens at once", gameObject().name());
    currentStrategy->OpenRaw(*this);
    menuState = EMenuState::Opened;
    MenuOpenEnd();
  }
}

void CMenuBase::DisableMenu() {
  menuState = EMenuState::Closing;
  MenuCloseStart();
  // A part, the manager or a listener may have killed or reopened the menu during the start step;
  // this closing is then out of date.
  if (menuState != EMenuState::Closing) return;
  StopCurrentRoutine();
  // Null when the menu has never opened with a strategy; it then closes within this call.
  if (currentStrategy != nullptr) {
    const int serial = ++routineSerial;
    if (StartCurrentRoutine(CloseRoutine(currentStrategy, serial), serial)) return;
    platform::Log::Error("Menu '{0}' can't animate its closing; it closes at once", gameObject().name());
  }
  menuState = EMenuState::Closed;
  MenuCloseEnd();
}

// The start step sees the old state, not Closing, and the end step runs even for a menu that was
// already closed. No strategy method is called.
void CMenuBase::KillMenu() {
  StopCurrentRoutine();
  if (IsActive()) MenuCloseStart();
  menuState = EMenuState::Closed;
  MenuCloseEnd();
}

void CMenuBase::QueuCloseThisMenu() {
  if (manager == nullptr) {
    platform::Log::Error("Menu '{0}' has no menu manager to close it", gameObject().name());
    return;
  }
  manager->CloseMenu(GetMenuId());
}

// ---------------------------------------------------------------- the four steps

void CMenuBase::MenuOpenStart() {
  // Parts hear this step in reverse order of registration, unlike the other three, and each is
  // enabled only after it has been told.
  NotifyParts(true, [](const PartEntry& e) {
    if (auto* p = dynamic_cast<IMenuPartOpenStart*>(e.part)) p->OnMenuOpenStart();
    EnablePart(e, true);
  });
  SetButtonsInteractable(false);
  SetStaticScale(false);
  // The manager isn't told here: EnableMenu does that after this step, so these listeners hear of
  // the opening first.
  OnMenuOpenStart.Invoke(this);
}

void CMenuBase::MenuOpenEnd() {
  NotifyParts(false, [](const PartEntry& e) {
    if (auto* p = dynamic_cast<IMenuPartOpenEnd*>(e.part)) p->OnMenuOpenEnd();
  });
  SetButtonsInteractable(true);
  SetStaticScale(true);
  // Told before the event, so the manager has dealt with the opening by the time outside listeners
  // run.
  if (manager != nullptr) manager->OnMenuOpenEnd(this);
  OnMenuOpenEnd.Invoke(this);
}

void CMenuBase::MenuCloseStart() {
  NotifyParts(false, [](const PartEntry& e) {
    if (auto* p = dynamic_cast<IMenuPartCloseStart*>(e.part)) p->OnMenuCloseStart();
  });
  SetButtonsInteractable(false);
  if (manager != nullptr) manager->OnMenuCloseStart(this);
  OnMenuCloseStart.Invoke(this);
}

void CMenuBase::MenuCloseEnd() {
  // Hidden first, so whatever the parts do in their close end step isn't seen.
  SetMenuActive(false);
  NotifyParts(false, [](const PartEntry& e) {
    if (auto* p = dynamic_cast<IMenuPartCloseEnd*>(e.part)) p->OnMenuCloseEnd();
    EnablePart(e, false);
  });
  // Restores the resting state although the menu is hidden, ready for its next opening.
  SetButtonsInteractable(true);
  SetStaticScale(true);
  if (manager != nullptr) manager->OnMenuClosed(this);
  OnMenuCloseEnd.Invoke(this);
}

// ---------------------------------------------------------------- editor checks

std::optional<std::string> CMenuBase::GetValidMessage() const {
  for (const auto& strategy : strategies) {
    if (!strategy) return std::string("Strategie je null");
    // Asks the assets, not the clones, so it works before Init. An empty message counts as no
    // problem.
    if (auto message = strategy->IsValid(*this); message && !message->empty()) return message;
  }
  return std::nullopt;
}

void CMenuBase::ValidateStrategies() {
  for (const auto& strategy : strategies) {
    if (strategy) strategy->Validate(*this);
  }
  // Before the set-up nothing needs to be taken, as BaseInit looks the components up itself.
  if (!baseInited) return;
  // What the check added is taken, as at set-up.
  if (!canvasGroup) canvasGroup = gameObject().GetComponent<platform::ui::CanvasGroup>();
}

}  // namespace ZuvoEngine
