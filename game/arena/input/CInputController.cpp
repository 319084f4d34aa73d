/*
 * Turns the platform's mouse and Escape polling into frame stamps and change events. OnUpdate
 * passes each change to the CInputKey of that key, which stamps the frame and then calls its
 * listeners; last of all the child collision detection reads those stamps. Init looks that child
 * up, and until it has run, keys and listeners work but no click ray is cast.
 */
#include "game/arena/input/CInputController.h"

#include "engine/core/CScreen.h"
#include "game/arena/input/CInputCollisionDetection.h"
#include "game/core/CGameController.h"
#include "platform/core/Resources.h"
#include "platform/input/Input.h"

namespace Cobaltfern {

void CInputKey::UpdateKeyState(EInputKeyState state) {
  const int frame = platform::Time::frameCount();
  if (state == EInputKeyState::Up) {
    capturedFrameUp = frame;
    // A press released in the frame it began keeps its press stamp, so the tap still counts as
    // a press in that frame (the click ray reads IsDown after the release was stamped).
    if (capturedFrameDown != frame) capturedFrameDown = 0;
  } else if (state == EInputKeyState::Down) {
    // No release is known yet, so the largest int keeps IsPressed true until one comes: a press in
    // frame 100 reads as held from 101, and a release in 105 ends that in the same frame.
    capturedFrameUp = INT_MAX;
    capturedFrameDown = frame;
  }
  // Raised after the stamps, so a listener that asks IsDown or IsUp already gets the new state.
  OnPress.Invoke(state);
}

void CInputController::RegisterTemplate() {
  platform::Resources::RegisterTemplate(TemplatePath, [](platform::GameObject& root) {
    root.AddComponent<CInputController>();
    platform::GameObject::Create("CollisionDetection", &root.transform())->AddComponent<CInputCollisionDetection>();
  });
}

void CInputController::Init(CGameController& gameController) {
  collisionDetection = gameObject().GetComponentInChildren<CInputCollisionDetection>(true);
  if (collisionDetection != nullptr) collisionDetection->Init(gameController);
}

void CInputController::Init(CCameraController* cameraController) {
  collisionDetection = gameObject().GetComponentInChildren<CInputCollisionDetection>(true);
  if (collisionDetection != nullptr) collisionDetection->Init(this, cameraController);
}

void CInputController::OnUpdate() {
  UpdateMouseInput();
  UpdateKeyInput();
  if (collisionDetection != nullptr) collisionDetection->UpdateInput();
}

void CInputController::UpdatePlayerInput() {
  UpdateMouseInput();
  UpdateKeyInput();
}

void CInputController::UpdateMouseInput() {
  constexpr EInputKey kButtons[] = {EInputKey::LeftMouseButton, EInputKey::RightMouseButton,
                                    EInputKey::MiddleMouseButton};
  for (int button = 0; button < 3; ++button) {
    // Down is handled before Up: for a tap inside one frame the reverse order would leave the
    // release stamp at INT_MAX, and the button would read as held from the next frame on.
    if (platform::Input::GetMouseButtonDown(button)) UpdateInputKeyState(kButtons[button], EInputKeyState::Down);
    if (platform::Input::GetMouseButtonUp(button)) UpdateInputKeyState(kButtons[button], EInputKeyState::Up);
  }
}

void CInputController::UpdateKeyInput() {
  if (platform::Input::GetKeyDown(platform::Input::Key::Escape)) UpdateInputKeyState(EInputKey::Escape, EInputKeyState::Down);
  if (platform::Input::GetKeyUp(platform::Input::Key::Escape)) UpdateInputKeyState(EInputKey::Escape, EInputKeyState::Up);
}

void CInputController::UpdateInputKeyState(EInputKey key, EInputKeyState state) { GetInputKey(key).UpdateKeyState(state); }

CInputKey& CInputController::GetInputKey(EInputKey key) {
  // Indexing the map adds an empty slot for an unknown key, so even a query such as IsInputKeyDown
  // makes HasInputKey true afterwards.
  std::unique_ptr<CInputKey>& slot = inputKeys[key];
  if (!slot) slot = std::make_unique<CInputKey>();
  return *slot;
}

void CInputController::AddKeyListener(EInputKey key, const KeyListener& listener) {
  GetInputKey(key).OnPress.AddListener(listener);
}

void CInputController::RemoveKeyListener(EInputKey key, const KeyListener& listener) {
  GetInputKey(key).OnPress.RemoveListener(listener);
}

glm::vec2 CInputController::PointerPosition() const {
  if (platform::Input::touchCount() < 2) return platform::Input::mousePosition();
  return platform::Input::GetTouch(0).position;
}

glm::vec2 CInputController::PointerPositionNormalized() const {
  const glm::vec2 pointer = PointerPosition();
  const float width = static_cast<float>(ZuvoEngine::CScreen::width());
  const float height = static_cast<float>(ZuvoEngine::CScreen::height());
  // A screen side of zero gives 0 instead of a division by zero. The result is not clamped: x =
  // 480 on a width of 1920 gives 0.25, and a pointer beyond the edge falls outside 0 to 1.
  return {width > 0.0f ? pointer.x / width : 0.0f, height > 0.0f ? pointer.y / height : 0.0f};
}

bool CInputController::IsPointCollision(const glm::vec4& rect, glm::vec2 point) {
  return point.x >= rect.x && point.x <= rect.x + rect.z && point.y >= rect.y && point.y <= rect.y + rect.w;
}

void CInputController::OnDestroyed() {
  for (auto& [key, state] : inputKeys) {
    if (state) state->OnPress.RemoveAllListeners();
  }
}

}  // namespace Cobaltfern
