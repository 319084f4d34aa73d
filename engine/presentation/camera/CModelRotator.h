#pragma once
// Turns a 3D model with pointer drags, keeps it turning with inertia after release, falls back to
// a steady automatic rotation, and can share drags with a parent scroll view: with
// `exclusiveControl`, a drag's first dominant direction decides whether the scroll view or the
// rotator takes the whole drag.

#include <map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/CPlatform.h"
#include "platform/core/Component.h"
#include "platform/ui/EventSystem.h"

namespace platform::ui {
class ScrollRect;
}

namespace ZuvoEngine {

enum class EAxis : std::int32_t { None = 0, X = 1, Y = 2, Z = 3 };
enum class EControlAxis : std::int32_t { None = 0, X = 1, Y = 2 };
enum class EControlLock : std::int32_t { None = 0, Parent = 1, Rotator = 2 };

struct SAxisRotationInfo {
  EAxis MovingAxis = EAxis::None;
  EControlAxis DetectionAxis = EControlAxis::None;
  bool EnableAutorotation = false;
  bool OnEnableMaxImpulse = false;
  float AutoRotationSpeed = 0.0f;
  float MaxRotationSpeed = 0.0f;
  float SensitivityMultiplier = 0.0f;
};

class CModelRotator : public platform::Component,
                      public platform::ui::IPointerDownHandler,
                      public platform::ui::IPointerUpHandler {
 public:
  float autoRotationSpeed = 1.0f;
  float mouseSensitivity = 1.0f;
  float touchSensitivity = 1.0f;
  float smoothSloweringSpeed = 0.1f;
  bool enableSmoothMove = false;
  bool enableManualRotation = true;
  bool fixedUpdate = true;
  platform::ui::ScrollRect* parentScrollRect = nullptr;
  bool exclusiveControl = false;
  std::vector<SAxisRotationInfo> controlledAxes;

  platform::Transform* ObjectToRotate() const { return objectToRotate; }
  // Setting none is ignored.
  void SetObjectToRotate(platform::Transform* object);
  bool IgnoreTimescale() const { return ignoreTimescale; }
  void SetIgnoreTimescale(bool value) { ignoreTimescale = value; }

  void OnPointerDown(platform::ui::PointerEventData& eventData) override;
  void OnPointerUp(platform::ui::PointerEventData& eventData) override;
  // Begin of a drag (nothing in the event flow calls it; it only runs the axis lock).
  void OnBeginDrag(platform::ui::PointerEventData& eventData);

  // A push of MaxRotationSpeed for each matching axis (None = all).
  void SetImpuls(EControlAxis axis);
  // Back to the automatic state for each matching axis (None = all).
  void Reset(EControlAxis axis);
  float GetAxisValueDelta(EControlAxis axis) const;

  // One step: the drags of the held pointers, then the automatic rotation and the slowing.
  void Step(float frameTime);

  // Inspection.
  EControlLock ControlLock() const { return controlLock; }
  bool DragTriggered() const { return dragTriggered; }
  glm::vec2 DeltaDragVector() const { return deltaDragVector; }
  glm::vec2 LastNotNullDeltaDragVector() const { return lastNotNullDeltaDragVector; }
  const std::vector<float>& AxisAutoSpeed() const { return axisAutoSpeed; }
  float FixedUnscaledDeltaTime() const { return fixedUnscaledDeltaTime; }
  // Whether the device is a phone or tablet (the touch sensitivity applies).
  bool mobileDevice = CPlatform::IsMobileDevice();

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnUpdate() override;

 private:
  void Init();
  // The automatic speeds and the parent's drag directions, from the controlled axes.
  void InitAxes();
  void AxisLock(const platform::ui::PointerEventData& eventData);
  void OnDrag(platform::ui::PointerEventData& eventData);
  void OnEndDrag(platform::ui::PointerEventData& eventData);
  glm::vec3 RotationVector(const SAxisRotationInfo& axis, bool automatic, float autoValue) const;
  float& DeltaOf(EControlAxis axis);
  float& LastDeltaOf(EControlAxis axis);
  void Push(const SAxisRotationInfo& axis, float speed);

  platform::Transform* objectToRotate = nullptr;
  bool ignoreTimescale = false;
  std::map<platform::ui::PointerEventData*, platform::ui::PointerEventData*> pointers;
  std::vector<float> axisAutoSpeed;
  glm::vec2 lastNotNullDeltaDragVector{0.0f};
  glm::vec2 deltaDragVector{0.0f};
  bool dragTriggered = false;
  bool isInited = false;
  float fixedUnscaledDeltaTime = 0.02f;
  float pending = 0.0f;  // time not yet stepped, for the fixed steps
  EControlLock controlLock = EControlLock::None;
  std::vector<EControlAxis> parentAxes;
};

}  // namespace ZuvoEngine
