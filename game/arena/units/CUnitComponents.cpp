/*
 * Turns requests on a unit's model into motion: animation cross-fades, a turret that eases toward
 * a point and a rotor that spins up. Init has to link the unit first, because the turret and rotor
 * updates return at once without it. Rotate merely stores a target; later UpdateComponent calls do
 * the turning until the aim is close. Release brings the parts back to rest, so a pooled unit
 * starts its next use from the same pose.
 */
#include "game/arena/units/CUnitComponents.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "game/arena/ai/CUnitStateBase.h"
#include "game/arena/units/CUnitBase.h"
#include "platform/animation/Animator.h"
#include "platform/core/Time.h"

namespace Cobaltfern {
namespace {

// Animator state-name hashes of the unit animations, built once; index by the enum's value.
const std::array<int, 13>& AnimationHashes() {
  static const std::array<int, 13> hashes = [] {
    std::array<int, 13> table{};
    // Starts at 1 and leaves slot 0 at zero, the value CrossFade takes as nothing to play.
    for (int i = 1; i < static_cast<int>(table.size()); ++i) {
      table[static_cast<std::size_t>(i)] = platform::Animator::StringToHash(EnumName(static_cast<EUnitAnimation>(i)));
    }
    return table;
  }();
  return hashes;
}

// Yaw difference under `threshold` degrees, each yaw taken in [0, 360) (no wrap-around).
bool YawsClose(const glm::quat& a, const glm::quat& b, float threshold) {
  return std::fabs(UnitAi::Yaw(a) - UnitAi::Yaw(b)) < threshold;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Animator

void CUnitAnimator::Init(CUnitBase* pUnit) {
  unit = pUnit;
  Init();
}

void CUnitAnimator::Init() { animator = gameObject().GetComponent<platform::Animator>(); }

void CUnitAnimator::Release() { SetState(EUnitAnimation::Idle); }

int CUnitAnimator::GetStateHash(EUnitAnimation animation) {
  const int index = static_cast<int>(animation);
  if (index <= 0 || index >= static_cast<int>(AnimationHashes().size())) return 0;
  return AnimationHashes()[static_cast<std::size_t>(index)];
}

void CUnitAnimator::CrossFade(int hash) {
  if (animator == nullptr || hash == 0) return;
  animator->CrossFade(hash, TransitionDuration);
}

void CUnitAnimator::SetSpeed(float movementSpeed, float modifier) {
  movement = movementSpeed;
  speed = modifier;
}

// ---------------------------------------------------------------------------------------------
// Gun

void CUnitGun::Rotate(const glm::vec3& position, float speed) {
  rotationTarget = position;
  rotationSpeed = speed;
  isRotationActive = true;
}

void CUnitGun::UpdateComponent() {
  if (!isRotationActive || unit == nullptr) return;
  glm::vec3 direction = rotationTarget - transform().position();
  // Height is dropped so that a target above or below changes the yaw alone and the turret stays
  // level.
  direction.y = 0.0f;
  const glm::quat look = UnitAi::LookRotation(direction);
  const glm::quat current = transform().rotation();
  if (YawsClose(current, look, 1.0f)) {
    isRotationActive = false;
    return;
  }
  // The share of the remaining arc turned this frame: speed 5 over 0.02 s gives 0.1, so the turn
  // slows as it closes in. The upper clamp keeps a long frame from overshooting.
  const float t = std::clamp(rotationSpeed * unit->Time().GetDeltaTime(), 0.0f, 1.0f);
  transform().SetRotation(glm::slerp(current, look, t));
}

void CUnitGun::Release() {
  isRotationActive = false;
  transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// ---------------------------------------------------------------------------------------------
// Rotor

glm::vec3 CUnitEngine::Clamp(const glm::vec3& vector) {
  // fmod keeps the sign: 370 becomes 10 and -370 becomes -10. Bounded angles do not lose float
  // precision over a long spin.
  return {std::fmod(vector.x, 360.0f), std::fmod(vector.y, 360.0f), std::fmod(vector.z, 360.0f)};
}

void CUnitEngine::UpdateComponent() {
  if (unit == nullptr || unit->ActiveState() == nullptr) return;
  const float dt = platform::Time::deltaTime();
  // From rest the rotor reaches its 1500 limit after 3 seconds at 500 per second.
  speed = std::min(speed + dt * Acceleration, MaxSpeed);
  eulerRotation = Clamp(eulerRotation + rotationVector * dt * speed);
  transform().SetLocalEulerAngles(eulerRotation);
}

void CUnitEngine::Release() {
  speed = 0.0f;
  eulerRotation = glm::vec3(0.0f);
  transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace Cobaltfern
