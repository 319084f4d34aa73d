#pragma once
// Child components of a battle unit's model: the animator wrapper, guns, rotors, muzzle points
// and anchors. Each IUnitComponent is initialised once with its unit, updated by the unit every
// frame and released when the unit goes back to its pool.

#include <array>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "game/arena/units/UnitEnums.h"
#include "game/core/Enums.h"
#include "platform/core/Object.h"

namespace platform {
class Animator;
}

namespace Cobaltfern {

class CUnitBase;

class IUnitComponent {
 public:
  virtual ~IUnitComponent() = default;
  virtual void Init(CUnitBase* unit) = 0;
  virtual void UpdateComponent() = 0;
  virtual void Release() = 0;
};

class CUnitComponent : public platform::Component, public IUnitComponent {
 public:
  void Init(CUnitBase* pUnit) override { unit = pUnit; }
  void UpdateComponent() override {}
  void Release() override {}
  CUnitBase* Unit() const { return unit; }

 protected:
  CUnitBase* unit = nullptr;
};

// The model's animator: cross-fades to the state of a unit animation.
class CUnitAnimator : public CUnitComponent {
 public:
  static constexpr float TransitionDuration = 0.1f;

  void Init(CUnitBase* pUnit) override;
  // Only caches the animator (3D previews).
  void Init();
  void Release() override;

  // The animator state hash of that animation; 0 for None or an unknown value.
  static int GetStateHash(EUnitAnimation animation);
  void CrossFade(int hash);
  void SetState(EUnitAnimation animation) { CrossFade(GetStateHash(animation)); }
  // Speeds from the unit: its movement speed and time modifier.
  void SetSpeed(float movementSpeed, float modifier);

  platform::Animator* Animator() const { return animator; }
  float MovementSpeed() const { return movement; }
  float Speed() const { return speed; }

 private:
  platform::Animator* animator = nullptr;
  float movement = 0.0f;
  float speed = 1.0f;
};

// A turret: turns about the vertical axis toward a point while asked to.
class CUnitGun : public CUnitComponent {
 public:
  void UpdateComponent() override;
  void Release() override;
  void Rotate(const glm::vec3& position, float speed);
  bool IsRotating() const { return isRotationActive; }

 private:
  bool isRotationActive = false;
  glm::vec3 rotationTarget{0.0f};
  float rotationSpeed = 0.0f;
};

// A rotor: spins up while its unit has an active state.
class CUnitEngine : public CUnitComponent {
 public:
  static constexpr float Acceleration = 500.0f;
  static constexpr float MaxSpeed = 1500.0f;

  void UpdateComponent() override;
  void Release() override;
  static glm::vec3 Clamp(const glm::vec3& vector);
  float Speed() const { return speed; }

  glm::vec3 rotationVector{0.0f, 1.0f, 0.0f};

 private:
  glm::vec3 eulerRotation{0.0f};
  float speed = 0.0f;
};

// Anchor of the floating health bar.
class CUnitHealthPoint : public CUnitComponent {};

// An anchor for effects on the unit.
class CUnitDebuffPoint : public platform::Component {
 public:
  glm::vec3 Position() const { return transform().position(); }
};

// A muzzle: where projectiles of its kind leave.
class CUnitShootPoint : public platform::Component {
 public:
  EProjectile projectile = EProjectile::None;
  glm::vec3 Position() const { return transform().position(); }
};

}  // namespace Cobaltfern
