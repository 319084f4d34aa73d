/*
 * Ties a menu's event listeners to the framework's init and destroy calls, and passes system
 * switches to the game controller when one exists.
 */
#include "game/interface/menus/CMenuCobaltfern.h"

#include "game/core/CGameController.h"
#include "game/core/CGameSystemManager.h"

namespace Cobaltfern {

void CMenuCobaltfern::SetAnimationBlocker(bool state, const void* blocker) {
  if (state) {
    // A set, so a blocker added twice counts once and one removal releases it; removing an unknown
    // blocker does nothing.
    animationBlockers.insert(blocker);
  } else {
    animationBlockers.erase(blocker);
  }
}

ZuvoEngine::CMenuBase* CMenuCobaltfern::Init(ZuvoEngine::CMenuManagerBase* pManager) {
  RegisterEvents();
  return CMenuBase::Init(pManager);
}

void CMenuCobaltfern::OnDestroyed() {
  CMenuBase::OnDestroyed();
  UnregisterEvents();
}

void CMenuCobaltfern::LoadGameSystem(EGameSystemType type) {
  if (CGameController::IsNull()) return;
  if (CGameSystemManager* systems = CGameController::Instance()->GameSystemManager()) {
    systems->LoadGameSystem(type, true, nullptr);
  }
}

}  // namespace Cobaltfern
