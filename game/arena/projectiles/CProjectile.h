#pragma once
// A pooled projectile. It leaves a muzzle of its shooter, flies each frame in game time and, on
// arrival (or below the ground, or after 200 units of travel), deals the shooter's damage to its
// target, shows a hit effect, plays the hit sound and goes back to its pool. The flight kinds
// derive from it: a steering shot, a homing missile and a ballistic arc.
//
// A projectile explodes once: after that it is never updated again and waits, hidden from the
// flight, for its manager to take it back at the end of the manager's update.

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "game/arena/CDataQueue.h"
#include "game/arena/commands/CUnitCommand.h"
#include "game/arena/units/CUnitBase.h"
#include "game/core/CConfigRecords.h"
#include "platform/core/Object.h"

namespace platform {
class MeshRenderer;
class ParticleSystem;
}  // namespace platform

namespace Cobaltfern {

class CProjectileManager;

// Spins a part of a projectile's model about its local x axis.
class CProjectileRotation : public platform::Component {
 public:
  void Init() { Release(); }
  void Release();
  void UpdateRotation(float deltaTime);

  float speed = 0.0f;  // turns per second

 private:
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class CProjectile : public platform::Component, public IQueueComponent {
 public:
  static constexpr float ProjectileSpeed = 4.0f;
  static constexpr float MaxTravelDistance = 200.0f;

  CProjectile();
  ~CProjectile() override;

  virtual void Init(CProjectileManager* manager, const CConfigProjectile* config, int index);
  // Launches from the shooter's next muzzle of this kind at the target.
  virtual void Fire(CUnitBase* shooter, CUnitBase* target);
  // Launches from `origin` towards `aim`.
  virtual void Fire(const glm::vec3& origin, const glm::vec3& aim);
  // Keeps a new target and launches again from where it is.
  void Fire(CUnitBase* target);
  void OnEnqueue() override;
  void OnDequeue() override;

  // Every frame, from the manager.
  void UpdateProjectile();
  void Explode();

  const CConfigProjectile* Config() const { return config; }
  int Index() const { return index; }
  bool IsExploded() const { return exploded; }
  const glm::vec3& Position() const { return position; }
  const glm::vec3& Direction() const { return direction; }
  float Speed() const { return speed; }
  float TraveledDistance() const { return traveledDistance; }
  float ActiveTime() const { return activeTime; }
  // Null once the unit is gone.
  CUnitBase* OriginUnit() const { return originUnit.Get(); }
  CUnitBase* TargetUnit() const { return targetUnit.Get(); }

 protected:
  virtual glm::vec3 ComputeDirection(const glm::vec3& origin, const glm::vec3& aim);
  virtual glm::vec3 ComputeTarget(const glm::vec3& origin, CUnitBase* target);
  // The base flight; every flight kind ends its own step with it.
  virtual void UpdatePosition();
  virtual void DealDamage();
  virtual void Release();
  void ProcessParticle();
  void UpdateRotation();
  // Game time of this frame (the engine frame time times the game-speed modifier).
  static float DeltaTime();
  static glm::quat LookRotation(const glm::vec3& direction);

  CProjectileManager* manager = nullptr;
  const CConfigProjectile* config = nullptr;
  glm::vec3 direction{0.0f};
  glm::vec3 position{0.0f};
  float speed = ProjectileSpeed;
  float traveledDistance = 0.0f;
  float activeTime = 0.0f;
  platform::Ref<CUnitBase> originUnit;
  platform::Ref<CUnitBase> targetUnit;

 private:
  void SetState(bool shown);

  std::vector<platform::MeshRenderer*> renderers;
  std::vector<platform::ParticleSystem*> particleSystems;
  std::vector<CProjectileRotation*> rotations;
  CUnitCommandParticleSystem commandShot{nullptr};
  int index = 0;
  bool exploded = false;
};

}  // namespace Cobaltfern
