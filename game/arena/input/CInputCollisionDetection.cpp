/*
 * Turns a primary-button press into clicks on scene objects. UpdateInput polls the key stamp that
 * the input controller wrote earlier in the same frame, and TestCollision goes through its
 * refusals before it casts the ray. Init must have supplied both controllers: without the first
 * UpdateInput does nothing, and without the second there is no ray to cast.
 */
#include "game/arena/input/CInputCollisionDetection.h"

#include <vector>

#include "game/arena/camera/CCameraController.h"
#include "game/arena/input/CInputController.h"
#include "game/arena/input/ICollisionHandler.h"
#include "game/core/CGameController.h"
#include "game/core/CLayer.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"

namespace Cobaltfern {

void CInputCollisionDetection::Init(CGameController& gameController) {
  Init(gameController.InputController(), gameController.CameraController());
}

void CInputCollisionDetection::Init(CInputController* pInputController, CCameraController* pCameraController) {
  inputController = pInputController;
  cameraController = pCameraController;
}

void CInputCollisionDetection::UpdateInput() {
  // True just in the frame of the press: a button pressed in frame 120 and held until 150 casts
  // one ray.
  if (inputController != nullptr && inputController->IsInputKeyDown(EInputKey::LeftMouseButton)) {
    TestCollision(EInputState::Click);
  }
}

void CInputCollisionDetection::TestCollision(EInputState state) {
  if (cameraController == nullptr) return;
  if (cameraController->IsPointerOverUi()) return;
  if (platform::Input::touchCount() > 1) return;
  if (IsScreenBlocked()) return;
  const platform::Ray ray = cameraController->GetPointerForwardRay();
  const std::optional<platform::RaycastHit> hit = platform::Physics::Raycast(ray, RaycastLength, CLayerMask::Interactable);
  if (!hit) return;
  std::vector<ICollisionHandler*> handlers;
  hit->gameObject().GetComponents<ICollisionHandler>(handlers);
  for (ICollisionHandler* handler : handlers) {
    if (state == EInputState::Click) {
      handler->OnPointerClick();
    } else if (state == EInputState::Hold) {
      handler->OnPointerHold();
    }
  }
}

}  // namespace Cobaltfern
