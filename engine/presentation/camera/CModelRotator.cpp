/*
 * Converts pointer drags into rotations of one object and keeps it turning after release. A press
 * stores its event data, and Step replays each stored pointer as a drag, so dragging advances at
 * the step rate; the release turns the last movement into inertia. The drag delta links these
 * phases: drags write it, release clamps it, and Step turns the object by it and can wear it down
 * until the automatic speed takes over. An axis lock decides whether a parent scroll view gets the
 * drag instead.
 */
#include "engine/presentation/camera/CModelRotator.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/CMath.h"
#include "platform/core/Time.h"
#include "platform/ui/ScrollRect.h"

namespace ZuvoEngine {
namespace {
// The engine's fixed time step.
constexpr float kFixedStep = 0.02f;
}  // namespace

void CModelRotator::SetObjectToRotate(platform::Transform* object) {
  if (object != nullptr) objectToRotate = object;
}

void CModelRotator::OnCreated() { Init(); }

void CModelRotator::Init() {
  if (isInited) return;
  isInited = true;
  fixedUnscaledDeltaTime = kFixedStep;
  InitAxes();
}

// axisAutoSpeed runs parallel to controlledAxes by index, so the methods that index it compare the
// sizes and rebuild it first. parentAxes keeps the drag directions no controlled axis detects:
// with a single axis detecting X, only Y is left to the scroll view.
void CModelRotator::InitAxes() {
  axisAutoSpeed.clear();
  for (const SAxisRotationInfo& axis : controlledAxes) axisAutoSpeed.push_back(axis.AutoRotationSpeed);
  parentAxes = {EControlAxis::X, EControlAxis::Y};
  for (const SAxisRotationInfo& axis : controlledAxes) std::erase(parentAxes, axis.DetectionAxis);
}

void CModelRotator::OnEnabled() {
  Init();
  for (const SAxisRotationInfo& axis : controlledAxes) {
    if (axis.OnEnableMaxImpulse) Push(axis, axis.MaxRotationSpeed);
  }
  // Drops the part of a step left over from before the component was disabled, so it starts again
  // with a full interval.
  pending = 0.0f;
}

void CModelRotator::OnUpdate() {
  const float dt = ignoreTimescale ? platform::Time::unscaledDeltaTime() : platform::Time::deltaTime();
  if (!fixedUpdate) {
    Step(dt);
    return;
  }
  // Whole fixed steps of the clock in use (real time when the time scale is ignored).
  pending += dt;
  // A frame may run several steps or none: 0.05 s pending gives two steps of 0.02 and carries 0.01
  // into the next frame.
  while (pending >= fixedUnscaledDeltaTime) {
    pending -= fixedUnscaledDeltaTime;
    Step(fixedUnscaledDeltaTime);
  }
}

// None maps to a shared scratch value zeroed on each call, so it reads as 0 and writes to it are
// lost. Callers can therefore use the reference without testing the axis.
float& CModelRotator::DeltaOf(EControlAxis axis) {
  static float none = 0.0f;
  none = 0.0f;
  return axis == EControlAxis::X ? deltaDragVector.x : axis == EControlAxis::Y ? deltaDragVector.y : none;
}

float& CModelRotator::LastDeltaOf(EControlAxis axis) {
  static float none = 0.0f;
  none = 0.0f;
  return axis == EControlAxis::X ? lastNotNullDeltaDragVector.x
         : axis == EControlAxis::Y ? lastNotNullDeltaDragVector.y
                                   : none;
}

float CModelRotator::GetAxisValueDelta(EControlAxis axis) const {
  return axis == EControlAxis::X ? deltaDragVector.x : axis == EControlAxis::Y ? deltaDragVector.y : 0.0f;
}

void CModelRotator::AxisLock(const platform::ui::PointerEventData& eventData) {
  if (parentScrollRect == nullptr || !exclusiveControl || controlLock != EControlLock::None) return;
  if (axisAutoSpeed.size() != controlledAxes.size()) InitAxes();
  const float dx = std::abs(eventData.delta.x);
  const float dy = std::abs(eventData.delta.y);
  // A tie, including no movement at all on the press, leaves the lock open for a later drag to
  // settle. A delta of (3, -5) picks Y.
  if (dx == dy) return;
  const EControlAxis dominant = dx > dy ? EControlAxis::X : EControlAxis::Y;
  if (std::find(parentAxes.begin(), parentAxes.end(), dominant) != parentAxes.end()) {
    controlLock = EControlLock::Parent;
    // The event is const here, so the scroll view gets a copy it may change.
    platform::ui::PointerEventData copy = eventData;
    parentScrollRect->OnBeginDrag(copy);
  } else {
    controlLock = EControlLock::Rotator;
    dragTriggered = enableManualRotation;
  }
}

void CModelRotator::OnBeginDrag(platform::ui::PointerEventData& eventData) { AxisLock(eventData); }

void CModelRotator::OnPointerDown(platform::ui::PointerEventData& eventData) {
  if (pointers.contains(&eventData)) return;
  dragTriggered = true;
  // The address of the event data identifies the pointer, and Step dereferences it, so the object
  // must stay alive until its OnPointerUp.
  pointers[&eventData] = &eventData;
  AxisLock(eventData);
}

void CModelRotator::OnPointerUp(platform::ui::PointerEventData& eventData) {
  if (!pointers.contains(&eventData)) return;
  dragTriggered = false;
  pointers.erase(&eventData);
  OnEndDrag(eventData);
}

// Returns degrees about one axis, limited to MaxRotationSpeed and negated: a value of 12 with a
// maximum of 8 on Y gives (0, -8, 0). A moving axis of None gives no turn.
glm::vec3 CModelRotator::RotationVector(const SAxisRotationInfo& axis, bool automatic, float autoValue) const {
  float value = automatic ? autoValue : GetAxisValueDelta(axis.DetectionAxis);
  value = CMath::Clamp(value, -axis.MaxRotationSpeed, axis.MaxRotationSpeed);
  switch (axis.MovingAxis) {
    case EAxis::X: return {-value, 0.0f, 0.0f};
    case EAxis::Y: return {0.0f, -value, 0.0f};
    case EAxis::Z: return {0.0f, 0.0f, -value};
    case EAxis::None: break;
  }
  return glm::vec3(0.0f);
}

void CModelRotator::OnDrag(platform::ui::PointerEventData& eventData) {
  AxisLock(eventData);
  // Leaving before the delta is written keeps a drag owned by the scroll view from turning the
  // object or adding inertia.
  if (controlLock == EControlLock::Parent) {
    if (parentScrollRect != nullptr) parentScrollRect->OnDrag(eventData);
    return;
  }
  if (!enableManualRotation) return;
  deltaDragVector = eventData.delta;
  // Movements shorter than 0.01 don't replace the last direction, so a pointer held still before
  // release keeps the direction it came from.
  if (glm::length(deltaDragVector) >= 0.01f) lastNotNullDeltaDragVector = deltaDragVector;
  if (objectToRotate == nullptr) return;
  const float sensitivity = mobileDevice ? touchSensitivity : mouseSensitivity;
  for (const SAxisRotationInfo& axis : controlledAxes) {
    const glm::vec3 turn = RotationVector(axis, false, 0.0f) * axis.SensitivityMultiplier * sensitivity;
    // Multiplying on the left turns the object about the axes its rotation is expressed in, not
    // its own, so a drag acts the same way however far the object has turned.
    objectToRotate->SetRotation(glm::quat(glm::radians(turn)) * objectToRotate->rotation());
  }
}

void CModelRotator::OnEndDrag(platform::ui::PointerEventData& eventData) {
  if (parentScrollRect != nullptr) parentScrollRect->OnEndDrag(eventData);
  if (!enableManualRotation) return;
  if (axisAutoSpeed.size() != controlledAxes.size()) InitAxes();
  deltaDragVector = eventData.delta;
  for (std::size_t i = 0; i < controlledAxes.size(); ++i) {
    const SAxisRotationInfo& axis = controlledAxes[i];
    if (axis.SensitivityMultiplier <= 0.0001f) continue;
    const float last = LastDeltaOf(axis.DetectionAxis);
    // Automatic rotation goes on in the direction of the last drag: a speed of 2 after a drag of
    // -5 becomes -2. A last value of 0 leaves the sign alone.
    if (last != 0.0f) axisAutoSpeed[i] = std::copysign(std::abs(axisAutoSpeed[i]), last);
    float& delta = DeltaOf(axis.DetectionAxis);
    delta = CMath::Clamp(delta, -axis.MaxRotationSpeed, axis.MaxRotationSpeed);
  }
  controlLock = EControlLock::None;
  dragTriggered = false;
}

void CModelRotator::Step(float frameTime) {
  // Axes set up after creation get their automatic speeds here.
  if (axisAutoSpeed.size() != controlledAxes.size()) InitAxes();
  for (auto& [id, data] : pointers) OnDrag(*data);
  // While a manual drag is held, neither automatic rotation nor slowing runs, so the delta
  // survives for the release.
  if (enableManualRotation && dragTriggered) return;
  for (std::size_t i = 0; i < controlledAxes.size(); ++i) {
    const SAxisRotationInfo& axis = controlledAxes[i];
    // Automatic speeds are degrees per fixed step. With variable steps they scale with the frame,
    // so 0.03 s counts as 1.5 steps.
    const float factor = fixedUpdate ? 1.0f : (fixedUnscaledDeltaTime > 0.0f ? frameTime / fixedUnscaledDeltaTime : 0.0f);
    const float autoValue = axisAutoSpeed[i] * factor;
    const float delta = GetAxisValueDelta(axis.DetectionAxis);
    // Tells whether inertia has dropped to the automatic speed: with 2 automatic, a delta of 5
    // still drives the turn, and at 2 or less the automatic speed does. Negative speeds mirror
    // this, which relies on OnEndDrag having matched the signs.
    const bool reached = autoValue >= 0.0f ? autoValue >= delta : autoValue <= delta;
    const bool automatic = axis.EnableAutorotation && (!enableSmoothMove || reached);
    if (objectToRotate != nullptr) {
      const glm::vec3 turn = RotationVector(axis, automatic, autoValue) * autoRotationSpeed;
      objectToRotate->SetRotation(glm::quat(glm::radians(turn)) * objectToRotate->rotation());
    }
  }
  if (enableSmoothMove) {
    if (glm::length(deltaDragVector) > 0.01f) {
      // Moves each component toward zero by a fixed amount per step and stops there: 0.05 slowed
      // by 0.1 gives 0, not -0.05.
      const auto slow = [this](float v) {
        return v > 0.0f ? std::max(0.0f, v - smoothSloweringSpeed) : std::min(0.0f, v + smoothSloweringSpeed);
      };
      deltaDragVector = {slow(deltaDragVector.x), slow(deltaDragVector.y)};
    } else {
      deltaDragVector = glm::vec2(0.0f);
    }
  }
}

void CModelRotator::Reset(EControlAxis which) {
  if (axisAutoSpeed.size() != controlledAxes.size()) InitAxes();
  for (std::size_t i = 0; i < controlledAxes.size(); ++i) {
    const SAxisRotationInfo& axis = controlledAxes[i];
    if (which != EControlAxis::None && axis.DetectionAxis != which) continue;
    axisAutoSpeed[i] = axis.AutoRotationSpeed;
    DeltaOf(axis.DetectionAxis) = axis.EnableAutorotation ? axis.AutoRotationSpeed : 0.0f;
    // Only the sign of this small value matters; it gives later pushes the direction of the
    // automatic rotation.
    LastDeltaOf(axis.DetectionAxis) = axis.AutoRotationSpeed < 0.0f ? -0.01f : 0.01f;
  }
}

void CModelRotator::SetImpuls(EControlAxis which) {
  for (const SAxisRotationInfo& axis : controlledAxes) {
    if (which != EControlAxis::None && axis.DetectionAxis != which) continue;
    Push(axis, axis.MaxRotationSpeed);
  }
}

void CModelRotator::Push(const SAxisRotationInfo& axis, float speed) {
  // Each axis compares with its own component, so the push leaves it turning at least at
  // `speed`, in the direction of the last drag on that axis.
  float& delta = DeltaOf(axis.DetectionAxis);
  const float last = LastDeltaOf(axis.DetectionAxis);
  // A push never slows an axis: a delta of 12 pushed at 8 stays 12, while 3 becomes 8, or -8 if
  // the last drag was negative.
  const float magnitude = speed >= 0.0f ? std::max(std::abs(delta), speed) : std::min(-std::abs(delta), speed);
  delta = last < 0.0f ? -std::abs(magnitude) : std::abs(magnitude);
}

}  // namespace ZuvoEngine
