/*
 * Runs the storage drawer of the arena menu: a panel that slides between a closed and an open
 * position and sends the camera along. Init finds the controllers, notes the closed position, sets
 * up the child parts and judges the player's level, which has to reach OpenLevel before the drawer
 * shows. InitData readies it at each opening of the menu and Release shuts it. In between, opening
 * and closing pass through ChangeState, which moves the panel and, while the component is enabled,
 * queues the camera.
 */
#include "game/interface/menus/arena/inventory/CMenuArenaInventory.h"

#include <glm/geometric.hpp>

#include "game/arena/CArena.h"
#include "game/arena/CArenaController.h"
#include "game/arena/camera/CCameraController.h"
#include "game/arena/camera/CCameraMovement.h"
#include "game/core/CGameController.h"
#include "game/core/CGameSystemManager.h"
#include "game/core/CPlayerDataManager.h"
#include "game/core/CPlayerDataProgress.h"
#include "game/interface/menus/CMenuManager.h"
#include "game/interface/menus/arena/inventory/CMenuArenaInventoryCore.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace Cobaltfern {

// ---- CMenuArenaInventoryHeader

void CMenuArenaInventoryHeader::Init(CMenuArenaInventory* drawer) {
  CMenuArenaInventoryComponent::Init(drawer);
  if (platform::ui::Button* handle = button.Get()) {
    handle->onClick.AddListener([this] {
      if (inventory != nullptr) inventory->TryMoveInventory();
    });
  }
}

void CMenuArenaInventoryHeader::OnDestroyed() {
  // The listener captures this header, so it has to go before the header does. The call empties
  // the button's whole click list, including listeners added elsewhere.
  if (platform::ui::Button* handle = button.Get()) handle->onClick.RemoveAllListeners();
}

// ---- CMenuArenaInventory

void CMenuArenaInventory::Init(CMenuArena* pMenu) {
  CMenuArenaComponent::Init(pMenu);
  CGameController* game = CGameController::IsNull() ? nullptr : CGameController::Instance();
  if (game != nullptr) {
    gameRoot = game;
    // Has to be worked out before the fallbacks below fill the pointers, or it would come out
    // false whenever the root supplies them. True means at least one was borrowed, and RootAlive
    // then guards the use of both at teardown.
    fromRoot = playerDataManager == nullptr || menuManager == nullptr;
    if (playerDataManager == nullptr) playerDataManager = game->PlayerDataManager();
    if (inputController == nullptr) inputController = game->InputController();
    if (cameraController == nullptr) cameraController = game->CameraController();
    if (menuManager == nullptr) menuManager = game->MenuManager();
  }

  // The closed position is where the panel stands now; it is taken before the parts' set-up,
  // whose rows already raise the open position from it.
  rectTransform = panel.Get() != nullptr ? panel.Get() : gameObject().GetComponent<platform::ui::RectTransform>();
  if (rectTransform != nullptr) positionClosed = rectTransform->anchoredPosition();
  positionOpened = positionClosed;
  activeState = EInventoryState::Close;
  // Disabled until InitData, so TryOpenInventory, TryCloseInventory and TryRemoveUnit do nothing
  // before then.
  SetEnabled(false);

  components.clear();
  gameObject().GetComponentsInChildren<IMenuArenaInventoryComponent>(components, true);
  core = gameObject().GetComponentInChildren<CMenuArenaInventoryCore>(true);
  if (core == nullptr) platform::Log::Error("CMenuArenaInventory: the drawer has no cells");
  for (IMenuArenaInventoryComponent* component : components) component->Init(this);

  if (menuManager != nullptr && !listensToMenus) {
    menuManager->OnMenuOpenStartCallback.AddListener({this, &CMenuArenaInventory::OnMenuOpen});
    listensToMenus = true;
  }
  if (playerDataManager != nullptr) {
    if (!listensToLevel) {
      playerDataManager->Progress().OnLevelChanged.AddListener({this, &CMenuArenaInventory::OnLevelChanged});
      listensToLevel = true;
    }
    // Called after subscribing: if the level is already high enough, this call takes the listener
    // off again. The other way round it would stay on.
    OnLevelChanged(playerDataManager->Progress().Level);
  } else {
    OnLevelChanged(0);
  }
  // The arena's drag uses this drawer; an arena built later takes it from the arena menu itself.
  if (game != nullptr && game->GameSystemManager() != nullptr) {
    if (const CArenaController* arena = game->GameSystemManager()->TryGetController<CArenaController>()) {
      if (arena->Arena() != nullptr && arena->Arena()->Movement != nullptr) arena->Arena()->Movement->SetInventory(this);
    }
  }
}

bool CMenuArenaInventory::RootAlive() const { return !fromRoot || gameRoot.Get() != nullptr; }

void CMenuArenaInventory::OnDestroyed() {
  stateTween.Kill();
  StopListeningToLevel();
  if (listensToMenus && menuManager != nullptr && RootAlive()) {
    menuManager->OnMenuOpenStartCallback.RemoveListener({this, &CMenuArenaInventory::OnMenuOpen});
  }
  listensToMenus = false;
}

void CMenuArenaInventory::StopListeningToLevel() {
  if (listensToLevel && playerDataManager != nullptr && RootAlive()) {
    playerDataManager->Progress().OnLevelChanged.RemoveListener({this, &CMenuArenaInventory::OnLevelChanged});
  }
  listensToLevel = false;
}

void CMenuArenaInventory::OnLevelChanged(int level) {
  isAvailable = level >= OpenLevel;
  // With the listener dropped, a later fall in level does not hide the drawer again.
  if (isAvailable) StopListeningToLevel();
  gameObject().SetActive(isAvailable);
}

void CMenuArenaInventory::InitData() {
  if (!isAvailable) return;
  SetEnabled(true);
  stateTween.Kill();
  // Set directly, with the panel put in place, so that opening the menu shows no slide. The tween
  // is killed first because it would go on moving the panel.
  activeState = EInventoryState::Close;
  if (rectTransform != nullptr) rectTransform->SetAnchoredPosition(positionClosed);
  for (IMenuArenaInventoryComponent* component : components) component->InitData();
  QueueCamera(ECameraPosition::Arena);
}

void CMenuArenaInventory::Release() {
  // Disabled before ChangeState, so the panel slides home without a camera command being queued.
  SetEnabled(false);
  for (IMenuArenaInventoryComponent* component : components) component->Release();
  ChangeState(EInventoryState::Close);
}

void CMenuArenaInventory::ChangeState(EInventoryState state) {
  if (state == activeState) return;
  activeState = state;
  MoveInventory(state);
  if (enabled()) QueueCamera(state == EInventoryState::Open ? ECameraPosition::Inventory : ECameraPosition::Arena);
}

void CMenuArenaInventory::MoveInventory(EInventoryState state) {
  stateTween.Kill();
  if (rectTransform == nullptr) return;
  const glm::vec2 target = state == EInventoryState::Open ? positionOpened : positionClosed;
  stateTween = platform::Tweens::AnchorPos(*rectTransform, target, SlideDuration);
  stateTween.SetEase(platform::Ease::InOutQuad);
}

void CMenuArenaInventory::QueueCamera(ECameraPosition position) {
  if (cameraController == nullptr || cameraController->Movement == nullptr) return;
  cameraController->Movement->AddCommand(SCameraCommand(position));
}

void CMenuArenaInventory::TryOpenInventory() {
  if (isAvailable && enabled() && activeState == EInventoryState::Close) ChangeState(EInventoryState::Open);
}

void CMenuArenaInventory::TryMoveInventory() {
  // A press during a slide is ignored here, whereas the other callers of ChangeState may turn the
  // drawer round halfway.
  if (!isAvailable || IsSliding()) return;
  ChangeState(activeState == EInventoryState::Open ? EInventoryState::Close : EInventoryState::Open);
}

bool CMenuArenaInventory::IsPointerOverUi() const {
  return cameraController != nullptr && cameraController->IsPointerOverUi();
}

void CMenuArenaInventory::TryCloseInventory() {
  if (!isAvailable || !enabled() || activeState != EInventoryState::Open) return;
  if (core != nullptr && core->Content() != nullptr && inputController != nullptr) {
    const platform::Rect r = core->Content()->ScreenRect();
    // A pointer inside the cells' area keeps the drawer open.
    if (inputController->IsPointerCollision(glm::vec4(r.x, r.y, r.width, r.height))) return;
  }
  if (IsPointerOverUi()) return;
  ChangeState(EInventoryState::Close);
}

void CMenuArenaInventory::OnMenuOpen(ZuvoEngine::CMenuBase* /*menu*/) {
  if (enabled() && activeState == EInventoryState::Open) ChangeState(EInventoryState::Close);
}

void CMenuArenaInventory::UpdateHeight(glm::vec2 offset) {
  // Measured from the closed position, so repeated calls do not add up: closed at (0, -300), an
  // offset of (0, 200) gives (0, -100) each time. The next line compares with the last accepted
  // position, so small changes are dropped only until together they reach MinHeightChange.
  const glm::vec2 opened = positionClosed + offset;
  if (glm::length(opened - positionOpened) < MinHeightChange) return;
  positionOpened = opened;
  // MoveInventory is called directly, since ChangeState would return at once for an unchanged
  // state.
  if (activeState == EInventoryState::Open) MoveInventory(EInventoryState::Open);
}

void CMenuArenaInventory::UpdateUnit(CUnitBase* unit) {
  if (!isAvailable) return;
  // A unit reported while the core has pointer interaction opens a closed drawer. A null unit does
  // not open it, but is still passed to the parts.
  if (activeState == EInventoryState::Close && unit != nullptr && core != nullptr && core->IsPointerInteraction()) {
    ChangeState(EInventoryState::Open);
  }
  for (IMenuArenaInventoryComponent* component : components) component->UpdateUnit(unit);
}

// Does not ask for an enabled component, unlike TryRemoveUnit, so a unit can be offered to the
// cells after Release too.
bool CMenuArenaInventory::TryAddUnit(CUnitBase* unit) {
  if (!isAvailable || core == nullptr) return false;
  return core->TryAddUnit(unit);
}

EUnit CMenuArenaInventory::TryRemoveUnit() {
  if (!isAvailable || !enabled() || core == nullptr) return EUnit::None;
  return core->TryRemoveUnit();
}

CMenuArenaInventoryUnit* CMenuArenaInventory::GetUnit(glm::ivec2 cell) const {
  return core != nullptr ? core->GetUnit(cell) : nullptr;
}

}  // namespace Cobaltfern
