#pragma once
// The three flights of the arena's projectiles.

#include <glm/vec3.hpp>

#include "game/arena/projectiles/CProjectile.h"

namespace Cobaltfern {

// A fast shot that steers towards its target's predicted centre.
class CProjectileLinear : public CProjectile {
 public:
  static constexpr float MagnitudeMultiplier = 3.0f;

 protected:
  glm::vec3 ComputeDirection(const glm::vec3& origin, const glm::vec3& aim) override;
  glm::vec3 ComputeTarget(const glm::vec3& origin, CUnitBase* target) override;
  void UpdatePosition() override;
};

// Leaves upwards, forwards and slightly sideways, slows as it climbs, then homes in on the
// target's ground position and speeds up.
class CProjectileHomingMissile : public CProjectile {
 protected:
  glm::vec3 ComputeDirection(const glm::vec3& origin, const glm::vec3& aim) override;
  void UpdatePosition() override;
};

// A 50-degree arc under gravity that lands at the aim point's distance.
class CProjectileBallistic : public CProjectile {
 public:
  static constexpr float LaunchAngle = 50.0f;  // degrees

  // The launch vector of the arc at `angleDegrees` that lands at the distance from `origin` to
  // `aim` when flown at `projectileSpeed` with gravity added to it each frame.
  static glm::vec3 ComputeBallisticVector(const glm::vec3& origin, const glm::vec3& aim, float angleDegrees,
                                          float projectileSpeed);
  // The launch vector that reaches `aim` in `time` seconds (not used by the game's shots).
  static glm::vec3 ComputeBallisticVector(const glm::vec3& origin, const glm::vec3& aim, float time);

 protected:
  glm::vec3 ComputeDirection(const glm::vec3& origin, const glm::vec3& aim) override;
  glm::vec3 ComputeTarget(const glm::vec3& origin, CUnitBase* target) override;
  void UpdatePosition() override;
};

}  // namespace Cobaltfern
