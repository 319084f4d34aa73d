/*
 * Gives each flight kind its own launch vector and steering on top of the base flight. Each
 * UpdatePosition explodes and returns once the target is reached, and otherwise leaves the move
 * and the ground and distance checks to CProjectile::UpdatePosition. Here direction is a velocity
 * factor rather than a unit vector: the base step multiplies it by speed, so its length also
 * decides how fast the projectile flies.
 */
#include "game/arena/projectiles/CProjectileFlights.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "game/arena/units/CUnitBase.h"
#include "platform/core/Random.h"
#include "platform/physics/Physics.h"

namespace Cobaltfern {
namespace {

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

glm::vec3 Normalized(const glm::vec3& v) {
  const float length = glm::length(v);
  return length <= 0.00001f ? glm::vec3(0.0f) : v / length;
}

float SquaredDistance(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 d = a - b;
  return glm::dot(d, d);
}

}  // namespace

// Linear ----------------------------------------------------------------------------------------

glm::vec3 CProjectileLinear::ComputeTarget(const glm::vec3& origin, CUnitBase* target) {
  if (target == nullptr) return origin;
  return target->Blackboard().PositionCenter + target->Blackboard().Velocity * 0.5f;
}

glm::vec3 CProjectileLinear::ComputeDirection(const glm::vec3& origin, const glm::vec3& aim) {
  return Normalized(aim - origin) * MagnitudeMultiplier;
}

void CProjectileLinear::UpdatePosition() {
  CUnitBase* target = targetUnit.Get();
  if (target == nullptr) {
    Explode();
    return;
  }
  const float dt = DeltaTime();
  const glm::vec3 centre = target->Blackboard().PositionCenter;
  // Closes a share of 2 * dt of the gap to the wanted direction, 4 percent at 0.02 s. The clamp
  // keeps a frame longer than 0.5 s from overshooting it.
  direction += (Normalized(centre - position) * MagnitudeMultiplier - direction) * Clamp01(2.0f * dt);
  // The squared distance against the radius itself: the shot reaches a little further into
  // large units than into small ones.
  if (SquaredDistance(position, centre) < target->Blackboard().AgentRadius) {
    Explode();
    return;
  }
  CProjectile::UpdatePosition();
}

// Homing missile --------------------------------------------------------------------------------

glm::vec3 CProjectileHomingMissile::ComputeDirection(const glm::vec3& /*origin*/, const glm::vec3& /*aim*/) {
  const float r = platform::Random::Range(-0.5f, 0.5f);
  const CUnitBase* shooter = originUnit.Get();
  const float s = shooter != nullptr && shooter->transform().forward().z > 0.0f ? 1.0f : -1.0f;
  // The aim is ignored: the missile first climbs, leaning along z to the side its shooter faces,
  // with a random drift in x. With r = 0 and s = 1 this gives about (0, 1.41, 1.41).
  return glm::normalize(glm::vec3(r, 1.0f, s)) * 2.0f;
}

void CProjectileHomingMissile::UpdatePosition() {
  CUnitBase* target = targetUnit.Get();
  if (target == nullptr) {
    Explode();
    return;
  }
  const float dt = DeltaTime();
  const glm::vec3 ground = target->Blackboard().Position;
  if (activeTime <= 1.0f) {
    // During the first second height brakes the missile: at y = 2 a frame of 0.02 s takes 0.04 off
    // the speed.
    speed -= dt * position.y;
  } else {
    direction += (Normalized(ground - position) - direction) * Clamp01(3.0f * dt);
    // The gain grows with the square of the flight time: at 2 s it is 24 per second, or 0.48 in a
    // frame of 0.02 s.
    speed += dt * 6.0f * activeTime * activeTime;
  }
  // The limit is a squared distance, so the missile bursts within about 0.71 units of the target's
  // position.
  if (SquaredDistance(position, ground) < 0.5f) {
    Explode();
    return;
  }
  if (glm::length(direction) > 0.00001f) transform().SetRotation(LookRotation(direction));
  CProjectile::UpdatePosition();
}

// Ballistic -------------------------------------------------------------------------------------

glm::vec3 CProjectileBallistic::ComputeTarget(const glm::vec3& origin, CUnitBase* target) {
  if (target == nullptr) return origin;
  const CUnitBlackboard& board = target->Blackboard();
  glm::vec3 aim = board.PositionCenter + board.Velocity * 0.5f;
  // A helicopter hovers: the shell falls through it, so the arc ends a unit beyond.
  if (target->IsHelicopter()) aim += Normalized(board.PositionCenter - origin);
  return aim;
}

glm::vec3 CProjectileBallistic::ComputeDirection(const glm::vec3& origin, const glm::vec3& aim) {
  return ComputeBallisticVector(origin, aim, LaunchAngle, speed);
}

glm::vec3 CProjectileBallistic::ComputeBallisticVector(const glm::vec3& origin, const glm::vec3& aim,
                                                       float angleDegrees, float projectileSpeed) {
  const float d = glm::length(aim - origin);
  const float g = glm::length(platform::Physics::gravity());
  const float angle = glm::radians(angleDegrees);
  const float sin2 = std::sin(2.0f * angle);
  if (d <= 0.00001f || projectileSpeed <= 0.0f || sin2 <= 0.0f) return glm::vec3(0.0f);
  // This is the flat range formula d = v * v * sin2 / g solved for v. The division by
  // projectileSpeed is needed because the base step scales direction, and with it the gravity
  // added to direction, by speed. With d = 16, speed 4, g = 10 and 45 degrees, v is about 6.32;
  // the shell then flies at 25.3 under a pull of 40 and again covers 16.
  const float v = std::sqrt((d / projectileSpeed) * g / sin2);
  const glm::vec3 local(0.0f, v * std::sin(angle), v * std::cos(angle));
  // The launch angle is measured from the straight line to the aim, not from the horizon, so a
  // higher target tilts the whole arc up.
  return LookRotation(aim - origin) * local;
}

glm::vec3 CProjectileBallistic::ComputeBallisticVector(const glm::vec3& origin, const glm::vec3& aim, float time) {
  if (time <= 0.0f) return glm::vec3(0.0f);
  const float g = glm::length(platform::Physics::gravity());
  const glm::vec3 flat(aim.x - origin.x, 0.0f, aim.z - origin.z);
  const float horizontal = glm::length(flat);
  glm::vec3 result = horizontal > 0.00001f ? flat / horizontal * (horizontal / time) : glm::vec3(0.0f);
  // Height after the given time is y * time - g * time * time / 2, solved here for y: a level shot
  // of 2 s with g = 10 starts upwards at 10.
  result.y = (aim.y - origin.y) / time + g * time / 2.0f;
  return result;
}

void CProjectileBallistic::UpdatePosition() {
  // A shell whose target is gone flies its arc on and bursts where it lands.
  if (CUnitBase* target = targetUnit.Get(); target != nullptr) {
    if (SquaredDistance(position, target->Blackboard().PositionCenter) < target->Blackboard().AgentRadius) {
      Explode();
      return;
    }
  }
  direction += platform::Physics::gravity() * DeltaTime();
  CProjectile::UpdatePosition();
}

}  // namespace Cobaltfern
