#pragma once
// The game camera: moved between named positions by queued commands (Movement), shaken with
// Perlin noise (Shake). It answers whether the pointer is over UI (once a frame), converts world
// points to screen points and intersects the pointer's ray with the ground plane (y = 0). It
// updates after every other component of the frame and runs its camera components there.
//
// Post-processing: the camera carries a post-processing controller; Low quality selects the
// low-quality stack (no effects), every other quality the controller's default stack.

#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/CEvent.h"
#include "engine/presentation/postprocess/CPostProcessController.h"
#include "game/arena/camera/SCameraCommand.h"
#include "game/core/Enums.h"
#include "platform/core/Component.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Camera.h"

namespace Cobaltfern {

class CGameController;
class CInputController;
class CPlayerDataManager;
class CCameraMovement;
class CCameraShake;

class CCameraController : public platform::Component {
 public:
  // After every other per-frame update.
  static constexpr int UpdateOrder = 10000;
  int ExecutionOrder() const override { return UpdateOrder; }

  // The template "Gameplay/CameraController": the controller, its movement with the named
  // positions, the shake and the camera (tag "MainCamera").
  static void RegisterTemplate();
  static constexpr const char* TemplatePath = "Gameplay/CameraController";

  void Init(CGameController& gameController);
  // Init with the pieces given directly (tests; no gameplay root).
  void Init(CInputController* pInputController, CPlayerDataManager* pPlayerDataManager);

  void UpdateRenderStack(ESettingsQuality quality);
  void OnQualityChanged(ESettingsQuality quality) { UpdateRenderStack(quality); }

  // Is the pointer over a UI element? Worked out at most once a frame.
  bool IsPointerOverUi();
  void ProcessPointerPosition();

  // Pixels (origin bottom-left), z the depth in front of the camera.
  glm::vec3 ConvertWorldToScreen(const glm::vec3& world) const;
  // The viewport point scaled to a canvas of `canvasSize` (canvas pixel size / scale factor)
  // and centred on it.
  glm::vec3 ConvertWorldToScreenLocal(const glm::vec3& world, glm::vec2 canvasSize) const;

  platform::Ray GetPointerForwardRay() const;
  // Where the pointer's ray meets the ground (the ray's origin's projection when it never does).
  glm::vec3 GetPointerForwardIntersection() const;
  platform::Ray GetCameraForwardRay() const;
  glm::vec3 GetCameraForwardIntersection() const;

  void SetCullingMask(std::uint32_t mask);
  platform::Camera* GameCamera() const { return gameCamera.Get(); }

  CCameraMovement* Movement = nullptr;
  CCameraShake* Shake = nullptr;

  // Raised by the menu background blur when it switches.
  ZuvoEngine::CEvent<bool> OnRendererBlurChanged;

  // Editor data.
  platform::Ref<platform::Camera> gameCamera;
  platform::Ref<ZuvoEngine::CPostProcessController> postProcessController;
  std::shared_ptr<ZuvoEngine::CPostProcessStack> lowQualityStack;

  // Test seam: the pointer-over-UI answer without an event system (null: ask the event system).
  static inline bool (*pointerOverUiOverride)() = nullptr;

 protected:
  void OnUpdate() override;
  void OnDestroyed() override;

 private:
  glm::vec2 PointerPosition() const;
  glm::vec3 Intersect(const platform::Ray& ray) const;

  std::vector<ICameraComponent*> components;
  CInputController* inputController = nullptr;
  CPlayerDataManager* playerDataManager = nullptr;
  platform::Plane groundPlane{glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.0f)};
  bool isPointerOverUi = false;
  int refreshFrame = -1;
  bool listensToQuality = false;
};

}  // namespace Cobaltfern
