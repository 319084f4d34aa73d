/*
 * Holds back player units that arrive while the Arena system is inactive and scales them in once
 * it becomes active. Init subscribes to two events: OnUnitAdded queues the record or opens the
 * drawer, and OnGameSystemChanged starts Reveal when records are waiting. Reveal empties the
 * queue, shrinks the matching objects to nothing and lets ScaleUp grow them back in turn. The
 * revealing flag, raised for the whole routine, keeps a second Reveal from starting, and
 * OnDestroyed takes back both subscriptions.
 */
#include "game/arena/CUnitOpeningController.h"

#include "game/interface/CGameScreen.h"

#include <algorithm>

#include "game/arena/CArenaController.h"
#include "game/arena/units/CUnitBase.h"
#include "game/arena/units/CUnitManager.h"
#include "game/core/CGameController.h"
#include "game/core/CGameSystemManager.h"
#include "game/core/CPlayerDataManager.h"
#include "game/interface/menus/CMenuManager.h"
#include "game/interface/menus/arena/CMenuArena.h"
#include "game/interface/menus/arena/inventory/CMenuArenaInventory.h"
#include "game/interface/menus/arena/inventory/CMenuArenaInventoryCore.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace Cobaltfern {
namespace {

// The storage drawer of the arena menu; with onlyWhenShown, only while that menu is opening or open.
CMenuArenaInventory* ArenaDrawer(bool onlyWhenShown) {
  // The game controller, menu manager, menu and drawer can each be absent; null then tells the
  // callers to do nothing.
  CMenuManager* menus = CGameController::IsNull() ? nullptr : CGameController::Instance()->MenuManager();
  if (menus == nullptr) return nullptr;
  if (onlyWhenShown && !menus->IsMenuActive(ToId(EMenuId::Arena))) return nullptr;
  const CMenuArena* menu = menus->GetExistingMenu<CMenuArena>(ToId(EMenuId::Arena));
  return menu != nullptr ? menu->gameObject().GetComponentInChildren<CMenuArenaInventory>(true) : nullptr;
}

}  // namespace

void CUnitOpeningController::Init(CGameController* gameController) {
  if (gameController == nullptr) return;
  Init(gameController->PlayerDataManager(), gameController->GameSystemManager());
}

void CUnitOpeningController::Init(CPlayerDataManager* playerData, CGameSystemManager* gameSystems) {
  playerDataManager = playerData;
  gameSystemManager = gameSystems;
  if (playerDataManager != nullptr) {
    playerDataManager->Units().OnUnitAdded.AddListener({this, &CUnitOpeningController::OnUnitAdded});
  }
  if (gameSystemManager != nullptr) {
    gameSystemManager->OnGameSystemChanged.AddListener({this, &CUnitOpeningController::OnGameSystemChanged});
  }
  // Hooks assigned before Init are kept. The manager is looked up on each call instead of being
  // stored, so Reveal gets the one loaded at that moment.
  if (!unitManager) unitManager = [] { return platform::World::FindObjectOfType<CUnitManager>(); };
  if (!openDrawer) {
    openDrawer = [] {
      if (CMenuArenaInventory* drawer = ArenaDrawer(/*onlyWhenShown=*/true)) drawer->TryOpenInventory();
    };
  }
  if (!drawerWidget) {
    // The menu need not be showing here, so Reveal can shrink a widget before the drawer opens.
    drawerWidget = [](glm::ivec2 cell) -> platform::Transform* {
      CMenuArenaInventory* drawer = ArenaDrawer(/*onlyWhenShown=*/false);
      CMenuArenaInventoryUnit* widget = drawer != nullptr ? drawer->GetUnit(cell) : nullptr;
      return widget != nullptr ? &widget->transform() : nullptr;
    };
  }
}

bool CUnitOpeningController::IsArenaActive() const {
  const CArenaController* arena =
      gameSystemManager != nullptr ? gameSystemManager->TryGetController<CArenaController>() : nullptr;
  return arena != nullptr && arena->IsActive();
}

// The sign of Inventory.x tells where a unit lives: (2, 0) is a drawer cell, while a negative x
// means the board cell in Position.
void CUnitOpeningController::OnUnitAdded(SUnit record) {
  if (record.Team() != ETeam::Player) return;
  if (!IsArenaActive()) {
    queue.push_back(record);
    return;
  }
  if (record.Inventory.x >= 0 && openDrawer) openDrawer();
}

void CUnitOpeningController::OnGameSystemChanged(EGameSystemType type) {
  if (type != EGameSystemType::Arena || queue.empty() || revealing) return;
  // The queue is left untouched here, so the records wait for the next change to Arena.
  if (!gameObject().activeInHierarchy()) return;
  StartRoutine(Reveal());
}

platform::Routine CUnitOpeningController::Reveal() {
  revealing = true;
  // The block lives in the coroutine's frame, so it lasts across all the waits and ends with the
  // routine.
  CGameScreen::ScopedBlock block(EInputBlockType::UnitOpening);
  CUnitManager* units = unitManager ? unitManager() : nullptr;
  std::vector<platform::Ref<platform::GameObject>> boardUnits;
  std::vector<platform::Ref<platform::GameObject>> drawerUnits;
  // There is no wait inside this loop, so all the new objects vanish in one step before the first
  // one pops in.
  while (!queue.empty()) {
    const SUnit record = queue.front();
    queue.pop_front();
    platform::Transform* widget = record.Inventory.x >= 0 && drawerWidget ? drawerWidget(record.Inventory) : nullptr;
    if (widget != nullptr) {
      widget->SetLocalScale(glm::vec3(0.0f));
      drawerUnits.emplace_back(&widget->gameObject());
      continue;
    }
    // A drawer record without a widget also gets here; the sign test keeps it from being looked up
    // on the board.
    CUnitBase* unit = units != nullptr && record.Inventory.x < 0 ? units->GetUnit(record.Position) : nullptr;
    if (unit == nullptr) continue;  // gone from its cell meanwhile: nothing to show
    unit->transform().SetLocalScale(glm::vec3(0.0f));
    boardUnits.emplace_back(&unit->gameObject());
  }
  co_await platform::WaitSeconds{RevealDelay};
  for (const auto& object : boardUnits) {
    if (!object) continue;
    if (units != nullptr) {
      if (const CUnitBase* unit = object->GetComponent<CUnitBase>()) {
        units->PlayEffect(EParticleSystem::BuyUnit, unit->Blackboard().Position);
      }
    }
    // The growth runs alongside this routine and takes 0.4 s against a 0.5 s delay, so units
    // appear one at a time. Three board units take 0.5 + 3 x 0.5 = 2 s.
    StartRoutine(ScaleUp(object));
    co_await platform::WaitSeconds{RevealDelay};
  }
  if (!drawerUnits.empty()) {
    if (openDrawer) openDrawer();
    co_await platform::WaitSeconds{RevealDelay};
    for (const auto& object : drawerUnits) {
      StartRoutine(ScaleUp(object));
      co_await platform::WaitSeconds{RevealDelay};
    }
  }
  revealing = false;
}

platform::Routine CUnitOpeningController::ScaleUp(platform::Ref<platform::GameObject> target) {
  // The scale is linear: 0.1 s of 0.4 s gives 0.25. The target is tested each frame because it can
  // be destroyed between frames, and the last line sets exactly 1 after the final frame
  // overshoots.
  float elapsed = 0.0f;
  while (elapsed < ScaleDuration) {
    if (!target) co_return;
    target->transform().SetLocalScale(glm::vec3(elapsed / ScaleDuration));
    co_await platform::NextFrame{};
    elapsed += platform::Time::deltaTime();
  }
  if (target) target->transform().SetLocalScale(glm::vec3(1.0f));
}

void CUnitOpeningController::OnDestroyed() {
  if (playerDataManager != nullptr) {
    playerDataManager->Units().OnUnitAdded.RemoveListener({this, &CUnitOpeningController::OnUnitAdded});
  }
  if (gameSystemManager != nullptr) {
    gameSystemManager->OnGameSystemChanged.RemoveListener({this, &CUnitOpeningController::OnGameSystemChanged});
  }
}

}  // namespace Cobaltfern
