#pragma once
// Per-key input: the three mouse buttons and the back key, each with the frame of its last press
// and release and an event raised on every change. Its child CInputCollisionDetection casts the
// pointer's ray into the scene when the primary button goes down.
//
// In one frame the mouse buttons' events come first, then the back key's, then the click ray, so
// a listener of the primary button sees the press before the cell under the pointer gets its
// click.
//
// A press and a release inside one frame (a quick tap) keep the press stamp: the key is down and
// up in that frame, so the tap still reaches the click ray and the listeners see both events.

#include <climits>
#include <map>
#include <memory>

#include <glm/vec2.hpp>

#include "engine/core/CEvent.h"
#include "game/core/EnumTable.h"
#include "platform/core/Component.h"
#include "platform/core/Time.h"

namespace Cobaltfern {

class CGameController;
class CInputCollisionDetection;

#define COBALTFERN_EINPUTKEY(X) \
  X(None, 0) X(LeftMouseButton, 1) X(RightMouseButton, 2) X(MiddleMouseButton, 3) X(Escape, 4)
COBALTFERN_ENUM(EInputKey, COBALTFERN_EINPUTKEY)

#define COBALTFERN_EINPUTKEYSTATE(X) X(None, 0) X(Down, 1) X(Up, 2)
COBALTFERN_ENUM(EInputKeyState, COBALTFERN_EINPUTKEYSTATE)

class CInputKey {
 public:
  // Stamps the press or release with the current frame, then raises OnPress with the state.
  void UpdateKeyState(EInputKeyState state);

  bool IsDown() const { return capturedFrameDown == platform::Time::frameCount(); }
  bool IsUp() const { return capturedFrameUp == platform::Time::frameCount(); }
  // Held: after the press frame, before the release frame.
  bool IsPressed() const {
    const int frame = platform::Time::frameCount();
    return capturedFrameDown < frame && frame < capturedFrameUp;
  }

  int CapturedFrameDown() const { return capturedFrameDown; }
  int CapturedFrameUp() const { return capturedFrameUp; }

  ZuvoEngine::CEvent<EInputKeyState> OnPress;

 private:
  int capturedFrameUp = 0;
  int capturedFrameDown = 0;
};

class CInputController : public platform::Component {
 public:
  using KeyListener = ZuvoEngine::CEvent<EInputKeyState>::Listener;

  // The template "Gameplay/InputController": the controller and its collision detection.
  static void RegisterTemplate();
  static constexpr const char* TemplatePath = "Gameplay/InputController";
  // Before every other per-frame update, so the frame's presses are known to all of them.
  static constexpr int UpdateOrder = -1000;
  int ExecutionOrder() const override { return UpdateOrder; }

  void Init(CGameController& gameController);
  // Init without a gameplay root (tests): the collision detection gets the camera directly.
  void Init(class CCameraController* cameraController);

  // Key states only (no click ray).
  void UpdatePlayerInput();
  void UpdateMouseInput();
  void UpdateKeyInput();
  void UpdateInputKeyState(EInputKey key, EInputKeyState state);

  // The key's state, made on first use.
  CInputKey& GetInputKey(EInputKey key);
  void AddKeyListener(EInputKey key, const KeyListener& listener);
  void RemoveKeyListener(EInputKey key, const KeyListener& listener);
  bool IsInputKeyDown(EInputKey key) { return GetInputKey(key).IsDown(); }
  bool IsInputKeyUp(EInputKey key) { return GetInputKey(key).IsUp(); }
  bool IsInputKeyPressed(EInputKey key) { return GetInputKey(key).IsPressed(); }
  bool HasInputKey(EInputKey key) const { return inputKeys.count(key) != 0; }

  // Screen pixels: the mouse, or touch 0 with two or more touches.
  glm::vec2 PointerPosition() const;
  glm::vec2 PointerPositionNormalized() const;
  // Whether a screen rectangle (x, y, width, height in pixels, origin bottom-left) holds the point.
  static bool IsPointCollision(const glm::vec4& screenRect, glm::vec2 point);
  bool IsPointerCollision(const glm::vec4& screenRect) const { return IsPointCollision(screenRect, PointerPosition()); }

  CInputCollisionDetection* CollisionDetection() const { return collisionDetection; }

 protected:
  void OnUpdate() override;
  void OnDestroyed() override;

 private:
  // Keys live behind pointers so a key's event stays put while listeners add keys.
  std::map<EInputKey, std::unique_ptr<CInputKey>> inputKeys;
  CInputCollisionDetection* collisionDetection = nullptr;
};

}  // namespace Cobaltfern
