/*
 * Runs a pooled projectile from launch to its return. Fire picks the muzzle and the aim and resets
 * the flight, then UpdateProjectile advances it through the virtual UpdatePosition, which calls
 * Explode when the flight is over. Explode deals the damage, spawns the hit effect and hands the
 * object back to the manager. A flight kind changes the path by overriding ComputeTarget,
 * ComputeDirection and UpdatePosition, while OnDequeue and OnEnqueue show and hide the model
 * around each use.
 */
#include "game/arena/projectiles/CProjectile.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/arena/effects/CParticleSystemManager.h"
#include "game/arena/projectiles/CProjectileManager.h"
#include "game/core/GameSound.h"
#include "game/arena/units/CUnitBase.h"
#include "game/core/CTime.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/MeshRenderer.h"

namespace Cobaltfern {

void CProjectileRotation::Release() {
  rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  transform().SetLocalRotation(rotation);
}

void CProjectileRotation::UpdateRotation(float deltaTime) {
  // At 0.5 turns per second a frame of 0.02 s turns the part by 3.6 degrees.
  const glm::quat turn = glm::angleAxis(glm::radians(speed * 360.0f * deltaTime), glm::vec3(1.0f, 0.0f, 0.0f));
  rotation = rotation * turn;
  transform().SetLocalRotation(rotation);
}

CProjectile::CProjectile() = default;
CProjectile::~CProjectile() = default;

float CProjectile::DeltaTime() { return CTime::GetDeltaTime(); }

glm::quat CProjectile::LookRotation(const glm::vec3& forward) {
  const float length = glm::length(forward);
  if (length <= 0.00001f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  const glm::vec3 f = forward / length;
  // Straight up or down has no yaw; any up that is not along the flight will do.
  const glm::vec3 up = std::abs(f.y) > 0.9999f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
  return glm::quatLookAtLH(f, up);
}

void CProjectile::Init(CProjectileManager* pManager, const CConfigProjectile* pConfig, int pIndex) {
  manager = pManager;
  config = pConfig;
  index = pIndex;
  renderers.clear();
  particleSystems.clear();
  rotations.clear();
  gameObject().GetComponentsInChildren<platform::MeshRenderer>(renderers, true);
  gameObject().GetComponentsInChildren<platform::ParticleSystem>(particleSystems, true);
  gameObject().GetComponentsInChildren<CProjectileRotation>(rotations, true);
  for (CProjectileRotation* rotation : rotations) rotation->Init();
}

void CProjectile::Fire(CUnitBase* shooter, CUnitBase* target) {
  // Both units are stored before the launch is computed, because a flight kind may read them in
  // ComputeDirection, as the homing missile does with its shooter.
  originUnit = shooter;
  targetUnit = target;
  const EProjectile kind = config != nullptr ? config->Id() : EProjectile::None;
  const glm::vec3 shootPoint = shooter != nullptr ? shooter->ShootManager().GetShootPoint(kind) : position;
  const glm::vec3 aim = ComputeTarget(shootPoint, target);
  if (shooter != nullptr) {
    commandShot.Unit = shooter;
    commandShot.Set(EParticleSystem::Shot, shootPoint, LookRotation(aim - shootPoint));
    shooter->CommandHandler().Add(&commandShot);
  }
  Fire(shootPoint, aim);
}

void CProjectile::Fire(const glm::vec3& origin, const glm::vec3& aim) {
  exploded = false;
  position = origin;
  // Set before ComputeDirection, since the ballistic kind derives its launch vector from speed; a
  // value left from an earlier flight would change the arc.
  speed = ProjectileSpeed;
  direction = ComputeDirection(origin, aim);
  traveledDistance = 0.0f;
  activeTime = 0.0f;
  transform().SetPosition(position);
}

void CProjectile::Fire(CUnitBase* target) {
  targetUnit = target;
  Fire(position, ComputeTarget(position, target));
}

glm::vec3 CProjectile::ComputeTarget(const glm::vec3& origin, CUnitBase* target) {
  return target != nullptr ? target->Blackboard().Position : origin;
}

glm::vec3 CProjectile::ComputeDirection(const glm::vec3& origin, const glm::vec3& aim) {
  const glm::vec3 d = aim - origin;
  const float length = glm::length(d);
  return length <= 0.00001f ? glm::vec3(0.0f) : d / length;
}

void CProjectile::UpdateProjectile() {
  if (exploded) return;
  activeTime += DeltaTime();
  UpdatePosition();
  // An explosion in the step above has already released the projectile, so it must not be turned
  // any more.
  if (exploded) return;
  UpdateRotation();
}

void CProjectile::UpdatePosition() {
  const float dt = DeltaTime();
  const glm::vec3 next = position + direction * (dt * speed);
  // A step that would go underground is not taken, so the burst happens at the last accepted
  // position. The distance is tested before this step is added, so a flight can pass the limit by
  // one step.
  if (next.y < -0.01f || traveledDistance > MaxTravelDistance) {
    Explode();
    return;
  }
  position = next;
  // The length of direction counts because flight kinds use vectors that are not unit length:
  // length 2 at speed 4 for 0.02 s covers 0.16 units.
  traveledDistance += glm::length(direction) * speed * dt;
  transform().SetPosition(position);
}

void CProjectile::UpdateRotation() {
  const float dt = DeltaTime();
  for (CProjectileRotation* rotation : rotations) rotation->UpdateRotation(dt);
  if (glm::length(direction) > 0.00001f) transform().SetRotation(LookRotation(direction));
}

void CProjectile::Explode() {
  if (exploded) return;
  // Set before the damage is dealt, so a call back into Explode from there returns at once.
  // Release comes last because damage and effect still need the unit references it resets.
  exploded = true;
  DealDamage();
  ProcessParticle();
  Release();
}

void CProjectile::DealDamage() {
  CUnitBase* shooter = originUnit.Get();
  CUnitBase* target = targetUnit.Get();
  // If either unit is gone no damage is dealt, but the hit sound still plays.
  if (shooter != nullptr && target != nullptr) target->DealDamage(SUnitDamage(shooter, position));
  PlaySound(EAudio::HitTank);
}

void CProjectile::ProcessParticle() {
  CUnitBase* shooter = originUnit.Get();
  if (shooter == nullptr || manager == nullptr || manager->ParticleSystemManager() == nullptr) return;
  const bool small = shooter->IsHelicopter() || shooter->Attack().Parameter() < 0.6f;
  manager->ParticleSystemManager()->Spawn(small ? EParticleSystem::HitSmall : EParticleSystem::Hit, position);
}

void CProjectile::Release() {
  originUnit.Reset();
  targetUnit.Reset();
  if (manager != nullptr) manager->Return(this);
}

void CProjectile::SetState(bool shown) {
  for (platform::ParticleSystem* particle : particleSystems) {
    particle->emission.enabled = shown;
    if (shown) {
      particle->Play(false);
    } else {
      particle->Stop(false);
    }
    // Runs when showing and when hiding, so particles of an earlier flight do not appear in the
    // next one.
    particle->Clear(false);
  }
  for (platform::MeshRenderer* renderer : renderers) renderer->SetEnabled(shown);
}

void CProjectile::OnEnqueue() {
  SetState(false);
  position = glm::vec3(0.0f);
  direction = glm::vec3(0.0f);
  transform().SetPosition(position);
  transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  for (CProjectileRotation* rotation : rotations) rotation->Release();
}

void CProjectile::OnDequeue() {
  exploded = false;
  SetState(true);
}

}  // namespace Cobaltfern
