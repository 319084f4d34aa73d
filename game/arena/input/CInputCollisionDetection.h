#pragma once
// Casts the pointer's ray into the scene when the primary button goes down and hands the click to
// every ICollisionHandler on the hit object. Nothing is cast while the pointer is over UI, with
// two or more touches, or while the screen is blocked.

#include "platform/core/Component.h"

namespace Cobaltfern {

class CGameController;
class CInputController;
class CCameraController;

class CInputCollisionDetection : public platform::Component {
 public:
  static constexpr float RaycastLength = 400.0f;
  enum class EInputState { None = 0, Click = 1, Hold = 2 };

  void Init(CGameController& gameController);
  void Init(CInputController* pInputController, CCameraController* pCameraController);
  void UpdateInput();
  void TestCollision(EInputState state);

  // The game screen blocks input during transitions; it comes with the game's interface, and
  // until then nothing blocks (tests set this).
  static inline bool (*isScreenBlocked)() = nullptr;
  static bool IsScreenBlocked() { return isScreenBlocked != nullptr && isScreenBlocked(); }

 private:
  CInputController* inputController = nullptr;
  CCameraController* cameraController = nullptr;
};

}  // namespace Cobaltfern
