/*
 * Ties a mode of the game to the manager: waking registers it, which in turn calls Init to collect
 * the hooks that Enable and Disable later run. The active flag is set before the hooks, so a hook
 * that asks IsActive sees the new state.
 */
#include "game/core/CGameSystem.h"

#include "game/core/CGameController.h"
#include "game/core/CGameSystemManager.h"

namespace Cobaltfern {

void CGameSystem::Init() {
  enableSystems = gameObject().GetComponentsInChildren<IGameSystemEnable>();
  disableSystems = gameObject().GetComponentsInChildren<IGameSystemDisable>();
}

void CGameSystem::Enable() {
  isActive = true;
  for (IGameSystemEnable* hook : enableSystems) hook->Enable();
}

void CGameSystem::Disable() {
  isActive = false;
  for (IGameSystemDisable* hook : disableSystems) hook->Disable();
}

void CGameSystem::OnCreated() {
  CGameController* controller = CGameController::Instance();
  if (controller == nullptr || controller->GameSystemManager() == nullptr) {
    platform::Log::Error("Game system {} woke before the gameplay root; it is not registered", Type());
    return;
  }
  controller->GameSystemManager()->Register(this);
}

// At shutdown the gameplay root may already be gone, and then there is nothing to unregister from.
void CGameSystem::OnDestroyed() {
  if (CGameController::IsNull()) return;
  if (CGameSystemManager* manager = CGameController::Instance()->GameSystemManager()) manager->Unregister(Type());
}

}  // namespace Cobaltfern
