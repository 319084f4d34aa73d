/*
 * Lets the player drag units across the arena with the pointer. A press takes a unit out of the
 * drawer, or a cell hands in its own unit; the unit then glides after the pointer each frame, and
 * the release merges, swaps, places or returns it. Both MoveUnit overloads fill activeCommand and
 * set IsActive, UpdateMovement reads them, and OnPointerUp settles the drop through the drawer or
 * ChangePosition before clearing them. OnPointerUp and Release both finish with UnregisterEvents,
 * which lifts the input block a drag sets.
 */
#include "game/arena/CArenaMovement.h"

#include "game/interface/CGameScreen.h"

#include <algorithm>

#include "game/arena/CArena.h"
#include "game/arena/camera/CCameraController.h"
#include "game/arena/grid/CArenaGrid.h"
#include "game/arena/grid/CArenaGridElement.h"
#include "game/arena/units/CUnitBase.h"
#include "game/arena/units/CUnitManager.h"
#include "game/arena/input/CInputCollisionDetection.h"
#include "game/core/CGameController.h"
#include "game/core/CLayer.h"
#include "game/core/CPlayerDataManager.h"
#include "game/core/CPlayerDataUnits.h"
#include "game/core/GameSound.h"
#include "game/interface/menus/CMenuManager.h"
#include "game/interface/menus/arena/CMenuArena.h"
#include "game/interface/menus/arena/inventory/CMenuArenaInventory.h"
#include "game/services/CAnalytics.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Camera.h"

namespace Cobaltfern {
namespace {

std::optional<platform::Ray> MainCameraPointerRay() {
  const platform::Camera* camera = platform::Camera::main();
  if (camera == nullptr) return std::nullopt;
  return camera->ScreenPointToRay(platform::Input::mousePosition());
}

// Meets the pointer ray with the plane y = 0. The result is empty without a main camera or when
// the ray misses the plane, so callers have to handle a missing point. A ray going straight down
// from (2, 10, 3) hits at distance 10 and gives (2, 0, 3).
std::optional<glm::vec3> MainCameraGroundPoint() {
  const std::optional<platform::Ray> ray = MainCameraPointerRay();
  if (!ray) return std::nullopt;
  const platform::Plane ground({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
  const std::optional<float> distance = ground.Raycast(*ray);
  if (!distance) return std::nullopt;
  return ray->GetPoint(*distance);
}

// Maps a missing unit or a unit without a config to None, the same value that OnPointerUp passes
// to SetGraphicsMerge after a drop.
EUnit KindOf(const CUnitBase* unit) {
  return unit != nullptr && unit->Config() != nullptr ? unit->Config()->Id() : EUnit::None;
}

}  // namespace

// These defaults work without a game controller. Init(arena) replaces the ground point and the
// unlocked-unit opener once the camera controller and the menu manager exist; the other links stay
// until someone sets them.
CArenaMovement::CArenaMovement() {
  pointerGroundPoint = MainCameraGroundPoint;
  playSound = [](EAudio sound) { PlaySound(sound); };
  playEffect = [](EParticleSystem effect, glm::vec3 at) {
    platform::Log::Info("CArenaMovement: effect {} at ({}, {}, {})", effect, at.x, at.y, at.z);
  };
  openUnlockedUnit = [](EUnit kind) { platform::Log::Info("CArenaMovement: unlocked-unit screen for {}", kind); };
  sendUnlockedUnit = [](EUnit kind) { CAnalytics::UnlockedUnit(kind); };
}

CArenaMovement::~CArenaMovement() = default;

void CArenaMovement::Init(CArena* pArena) {
  arena = pArena;
  CGameController* game = CGameController::IsNull() ? nullptr : CGameController::Instance();
  CPlayerDataManager* data = game != nullptr ? game->PlayerDataManager() : nullptr;
  if (CCameraController* camera = game != nullptr ? game->CameraController() : nullptr) {
    // The camera controller is captured as a plain pointer and has to outlive this link. The menu
    // manager below is held through a Ref and checked on each call instead.
    pointerGroundPoint = [camera]() -> std::optional<glm::vec3> { return camera->GetPointerForwardIntersection(); };
  }
  // A check that was set before Init is kept; only an empty one gets the default.
  if (!isScreenBlocked) isScreenBlocked = [] { return CInputCollisionDetection::IsScreenBlocked(); };
  // The drawer of the arena menu (made with the gameplay root, before any arena).
  if (CMenuManager* menus = game != nullptr ? game->MenuManager() : nullptr) {
    openUnlockedUnit = [manager = platform::Ref<CMenuManager>(menus)](EUnit kind) {
      if (CMenuManager* m = manager.Get()) m->OpenUnlockedUnit(kind);
    };
    if (const CMenuArena* menu = menus->GetExistingMenu<CMenuArena>(ToId(EMenuId::Arena))) {
      if (auto* drawer = menu->gameObject().GetComponentInChildren<CMenuArenaInventory>(true)) SetInventory(drawer);
    }
  }
  Init(arena != nullptr ? arena->Grid : nullptr, arena != nullptr ? arena->UnitManager : nullptr,
       data != nullptr ? &data->Units() : nullptr, game != nullptr ? game->InputController() : nullptr);
}

void CArenaMovement::Init(CArenaGrid* pGrid, CUnitManager* pUnitManager, CPlayerDataUnits* pPlayerUnits,
                          CInputController* pInputController) {
  grid = pGrid;
  unitManager = pUnitManager;
  playerUnits = pPlayerUnits;
  // The old controller is let go before the pointer changes, so a repeated Init leaves no listener
  // behind on it and does not register twice on the same one.
  if (inputController != nullptr) {
    inputController->RemoveKeyListener(EInputKey::LeftMouseButton, {this, &CArenaMovement::OnPointerDown});
  }
  inputController = pInputController;
  if (inputController != nullptr) {
    inputController->AddKeyListener(EInputKey::LeftMouseButton, {this, &CArenaMovement::OnPointerDown});
  }
}

// A null drawer becomes noInventory, so callers can use Inventory() without a null check.
// inventoryIsComponent records that there was an owner to watch: an empty inventoryOwner alone
// could mean either a destroyed drawer or one that never was a component.
void CArenaMovement::SetInventory(IArenaInventory* drawer) {
  inventory = drawer != nullptr ? drawer : &noInventory;
  platform::Component* owner = dynamic_cast<platform::Component*>(drawer);
  inventoryOwner = owner;
  inventoryIsComponent = owner != nullptr;
}

IArenaInventory* CArenaMovement::Inventory() {
  // The drawer can be destroyed before this object; from then on its raw pointer must not be used,
  // and the empty drawer answers instead.
  if (inventoryIsComponent && inventoryOwner.Get() == nullptr) return &noInventory;
  return inventory;
}

void CArenaMovement::RegisterEvents() {
  listeningUp = true;
  CGameScreen::Block(EInputBlockType::MoveUnit, true);
  if (inputController != nullptr) {
    inputController->AddKeyListener(EInputKey::LeftMouseButton, {this, &CArenaMovement::OnPointerUp});
  }
}

// Release also calls this when no drag is running. The flag makes sure the block is lifted only if
// RegisterEvents set it.
void CArenaMovement::UnregisterEvents() {
  if (listeningUp) CGameScreen::Block(EInputBlockType::MoveUnit, false);
  listeningUp = false;
  if (inputController != nullptr) {
    inputController->RemoveKeyListener(EInputKey::LeftMouseButton, {this, &CArenaMovement::OnPointerUp});
  }
}

void CArenaMovement::OnDestroyed() {
  // The input controller comes from the game controller in Init(arena), so once that is gone the
  // pointer is dropped without being used.
  if (inputController != nullptr && !CGameController::IsNull()) {
    inputController->RemoveKeyListener(EInputKey::LeftMouseButton, {this, &CArenaMovement::OnPointerDown});
    inputController->RemoveKeyListener(EInputKey::LeftMouseButton, {this, &CArenaMovement::OnPointerUp});
  }
  inputController = nullptr;
}

void CArenaMovement::MoveUnit(CArenaGridElement* element) {
  if (element == nullptr || element->Unit == nullptr) return;
  RegisterEvents();
  // Keeping the source cell lets ChangePosition put the unit back or swap it with another one.
  activeCommand = {element->Unit, element};
  IsActive = true;
  // The unit leaves the records while it is dragged; held here, a save meanwhile still writes
  // it at the cell it came from.
  if (playerUnits != nullptr) playerUnits->HoldUnit(element->Unit->GetPlayerData());
}

// Starts a drag out of the drawer. The null element marks that there is no source cell, so a
// failed drop goes back to the drawer, not to the board.
void CArenaMovement::MoveUnit(CUnitBase* unit) {
  if (unit == nullptr) return;
  RegisterEvents();
  activeCommand = {unit, nullptr};
  IsActive = true;
  if (grid != nullptr) grid->SetGraphicsMerge(KindOf(unit));
}

void CArenaMovement::OnPointerDown(EInputKeyState state) {
  if (state != EInputKeyState::Down) return;
  // A second press during a drag is ignored, since it would overwrite activeCommand and lose track
  // of the unit being dragged.
  if ((isScreenBlocked && isScreenBlocked()) || IsActive) return;
  const EUnit kind = Inventory()->TryRemoveUnit();
  if (kind != EUnit::None) {
    if (CUnitBase* unit = unitManager != nullptr ? unitManager->GetInventoryUnit(kind) : nullptr) {
      MoveUnit(unit);
      return;
    }
    // No unit to drag: the record the drawer took out (and holds) goes back into its cell.
    platform::Log::Error("CArenaMovement: no {} to drag out of the drawer; it stays there", kind);
    Inventory()->UpdateUnit(nullptr);
    if (playerUnits != nullptr && playerUnits->HeldUnit()) {
      // The record is copied first because ReleaseHeldUnit ends the hold it is read from.
      const SUnit held = *playerUnits->HeldUnit();
      playerUnits->ReleaseHeldUnit();
      playerUnits->AddUnit(held);
    }
    return;
  }
  TryCloseInventory();
}

// Closes the drawer when the press hits nothing, an empty cell or a cell that is not the player's.
// A grid hit without a cell component leaves it open.
void CArenaMovement::TryCloseInventory() {
  const std::optional<platform::Ray> ray = MainCameraPointerRay();
  if (ray) {
    if (const auto hit = platform::Physics::Raycast(*ray, PointerRayLength, CLayerMask::Grid)) {
      const CArenaGridElement* element = hit->gameObject().GetComponent<CArenaGridElement>();
      // A tap on a filled player cell starts a drag through the cell's click in this frame.
      if (element == nullptr || (element->Team == ETeam::Player && element->Unit != nullptr)) return;
    }
  }
  Inventory()->TryCloseInventory();
}

void CArenaMovement::OnUpdate() {
  if (IsActive) UpdateMovement();
}

std::optional<glm::vec3> CArenaMovement::PointerPoint() const {
  return pointerGroundPoint ? pointerGroundPoint() : std::nullopt;
}

void CArenaMovement::UpdateMovement() {
  CUnitBase* unit = activeCommand.Unit;
  if (unit == nullptr) return;
  const std::optional<glm::vec3> point = PointerPoint();
  if (point) {
    const glm::vec3 current = unit->Blackboard().Position;
    // The unit covers a share k of the remaining way each frame. With k = 0.25, a unit at x = 2
    // and the pointer at x = 6 moves to x = 3. The clamp to 1 makes a long frame land on the
    // target instead of overshooting it.
    const float k = std::clamp(platform::Time::deltaTime() * FollowSpeed, 0.0f, 1.0f);
    unit->SetPosition(current + (glm::vec3(point->x, LiftHeight, point->z) - current) * k);
    // The cell is selected from the pointer, not from the trailing unit, so the highlight matches
    // the point that the drop will use.
    UpdateGrid(*point, true);
  }
  Inventory()->UpdateUnit(unit);
}

void CArenaMovement::UpdateGrid(const glm::vec3& point, bool on) {
  if (grid != nullptr) grid->Select(point, on);
}

void CArenaMovement::OnPointerUp(EInputKeyState state) {
  if (state != EInputKeyState::Up) return;
  if (!listeningUp || !IsActive) return;
  // Without a ground point (no camera) nothing lies under the pointer: the drop is off the board.
  const glm::vec3 point = PointerPoint().value_or(glm::vec3(1e6f, 0.0f, 1e6f));
  CUnitBase* unit = activeCommand.Unit;
  const bool offBoard = grid == nullptr || grid->GetElement(point.x, point.y, point.z) == nullptr;
  // The drawer is asked only when the pointer is off the board, because a successful TryAddUnit
  // already takes the unit in. If it refuses, ChangePosition finds a place.
  if (offBoard && Inventory()->TryAddUnit(unit)) {
    if (unitManager != nullptr) unitManager->Return(unit);
  } else {
    ChangePosition(point);
  }
  Inventory()->UpdateUnit(nullptr);
  UpdateGrid(point, false);
  if (grid != nullptr) grid->SetGraphicsMerge(EUnit::None);
  // Cleared only now, since ChangePosition reads the command. The held record is likewise released
  // only after the unit has found its new place.
  activeCommand = {};
  IsActive = false;
  if (playerUnits != nullptr) playerUnits->ReleaseHeldUnit();
  UnregisterEvents();
}

// Tries a merge first, then the plain moves. A unit from a cell ends up on a cell in every case; a
// unit from the drawer takes an empty player cell or goes back.
void CArenaMovement::ChangePosition(const glm::vec3& point) {
  CUnitBase* unit = activeCommand.Unit;
  CArenaGridElement* source = activeCommand.Element;
  CArenaGridElement* target = grid != nullptr ? grid->GetElement(point.x, point.y, point.z) : nullptr;
  if (TryMergeUnit(unit, target)) return;

  if (source != nullptr) {
    if (target == nullptr || target->Team != ETeam::Player || target == source) {
      source->SetUnit(unit);
    } else if (target->Unit != nullptr) {
      CUnitBase* other = target->Unit;
      // A swap: with unit A dragged from cell 1 onto B in cell 2, cell 2 is emptied, B goes to
      // cell 1 and A to cell 2. B is remembered beforehand because ClearUnit takes it off its
      // cell.
      target->ClearUnit();
      source->SetUnit(other);
      target->SetUnit(unit);
    } else {
      target->SetUnit(unit);
    }
    return;
  }

  // A filled cell that did not merge is refused here, as its unit would have no source cell to
  // move to.
  if (target != nullptr && target->Team == ETeam::Player && target->Unit == nullptr) {
    target->SetUnit(unit);
    return;
  }
  // Back into the drawer. A unit that came from the drawer always has its slot to go back to;
  // a drawer that refuses it anyway would lose the unit, so it is said loudly.
  if (!Inventory()->TryAddUnit(unit)) {
    platform::Log::Error("CArenaMovement: the drawer did not take back {}", KindOf(unit));
  }
  if (unitManager != nullptr) unitManager->Return(unit);
}

bool CArenaMovement::TryMergeUnit(CUnitBase* unit, CArenaGridElement* target) {
  if (target == nullptr || target->Unit == nullptr || target->Team != ETeam::Player || unitManager == nullptr) {
    return false;
  }
  CUnitBase* targetUnit = target->Unit;
  // The cell is emptied before the merge so that the merged unit can take it. If the two do not
  // merge, the old unit is put back and the caller goes on with a swap or a return.
  target->ClearUnit();
  CUnitBase* merged = unitManager->Merge(unit, targetUnit);
  if (merged == nullptr) {
    target->SetUnit(targetUnit);
    return false;
  }
  const EUnit kind = KindOf(merged);
  // Asked before the merged unit is placed on the cell. A kind the records lack gets the new-unit
  // sound, screen and analytics event; without records, every merge counts as new.
  if (playerUnits != nullptr && playerUnits->ContainsUnit(kind)) {
    if (playSound) playSound(EAudio::Merge);
  } else {
    if (playSound) playSound(EAudio::NewTank);
    if (openUnlockedUnit) openUnlockedUnit(kind);
    if (sendUnlockedUnit) sendUnlockedUnit(kind);
  }
  target->SetUnit(merged);
  if (playEffect) playEffect(EParticleSystem::Merge, target->Position);
  return true;
}

void CArenaMovement::Release() {
  // A drag cut off without a drop (the arena is left) must not lose the unit: its record goes
  // back where it was held, and the next entry spawns it there again.
  if (IsActive && playerUnits != nullptr && playerUnits->HeldUnit()) {
    const SUnit held = *playerUnits->HeldUnit();
    playerUnits->ReleaseHeldUnit();
    // The first call restores the record as it was held. If that is refused, the unit is added by
    // kind and team alone, so it is kept even if its old place is not.
    if (!playerUnits->AddUnit(held)) playerUnits->AddUnit(held.Unit(), held.Team());
  }
  activeCommand = {};
  IsActive = false;
  // Also covers a record still held when no drag was active; the branch above runs only during
  // one.
  if (playerUnits != nullptr) playerUnits->ReleaseHeldUnit();
  UnregisterEvents();
}

}  // namespace Cobaltfern
