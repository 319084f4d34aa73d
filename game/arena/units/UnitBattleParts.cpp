/*
 * Attaches the battle components to a unit template whose model is already built. The root gets
 * the agent and its movement, the model its animator, and then the helicopter or the tank branch
 * finds named model parts and hangs guns, rotor, muzzles and the health anchor on them. A part
 * that is not found is skipped or replaced by its parent.
 */
#include "game/arena/units/UnitBattleParts.h"

#include <string_view>

#include "game/arena/units/CUnitComponents.h"
#include "game/arena/units/CUnitMovement.h"
#include "platform/animation/Animator.h"
#include "platform/core/Object.h"
#include "platform/navigation/NavAgent.h"

namespace Cobaltfern {
namespace {

// The path is relative to the model's transform; null means that the model has no such part.
platform::GameObject* Part(platform::GameObject& model, const char* path) {
  platform::Transform* found = model.transform().Find(path);
  return found != nullptr ? &found->gameObject() : nullptr;
}

platform::GameObject* Child(platform::GameObject& parent, const char* name, const glm::vec3& localPosition) {
  platform::GameObject* object = platform::GameObject::Create(name, &parent.transform());
  object->transform().SetLocalPosition(localPosition);
  return object;
}

void AddAnimator(platform::GameObject& model) {
  auto* animator = model.AddComponent<platform::Animator>();
  // These names and the eight aimed ones below match the entries of EUnitAnimation other than
  // None, so a renamed entry must be renamed here too.
  animator->AddState("Idle", 1.0f, true);
  animator->AddState("Move", 1.0f, true);
  animator->AddState("Attack", 0.5f, false);
  animator->AddState("Death", 1.0f, false);
  for (const std::string_view aim :
       {"Attack_N", "Attack_E", "Attack_W", "Attack_S", "Attack_NE", "Attack_NW", "Attack_SE", "Attack_SW"}) {
    animator->AddState(std::string(aim), 0.5f, false);
  }
  model.AddComponent<CUnitAnimator>();
}

}  // namespace

void AddUnitBattleParts(platform::GameObject& root, platform::GameObject& model, bool helicopter, bool boss) {
  auto* agent = root.AddComponent<platform::NavAgent>();
  agent->SetEnabled(false);  // off on the board; the battle start switches it on
  root.AddComponent<CUnitMovement>();
  AddAnimator(model);

  if (helicopter) {
    if (platform::GameObject* rotor = Part(model, "Body/Rotor")) rotor->AddComponent<CUnitEngine>();
    platform::GameObject* body = Part(model, "Body");
    // The offset is local to the parent, so without a body the muzzle sits at the same offset from
    // the model itself.
    Child(body != nullptr ? *body : model, "ShootPoint", {0.0f, -0.2f, 0.7f})->AddComponent<CUnitShootPoint>();
    Child(model, "HealthPoint", {0.0f, 1.1f, 0.0f})->AddComponent<CUnitHealthPoint>();
    // Leaves before the tank parts, so the boss flag has no effect on a helicopter.
    return;
  }
  if (platform::GameObject* turret = Part(model, "Hull/Turret")) {
    turret->AddComponent<CUnitGun>();
    platform::GameObject* barrel = Part(model, "Hull/Turret/Barrel");
    // Without a barrel the muzzle hangs on the turret and still turns with it. Without a turret
    // there is neither gun nor muzzle, but the health anchor is still added.
    platform::GameObject& muzzleParent = barrel != nullptr ? *barrel : *turret;
    Child(muzzleParent, "ShootPoint", {0.0f, 0.0f, 0.7f})->AddComponent<CUnitShootPoint>();
    if (boss) {
      // The boss lobs its shells from a second muzzle on the turret's back.
      auto* mortar = Child(*turret, "ShootPointBallistic", {0.0f, 0.35f, -0.3f})->AddComponent<CUnitShootPoint>();
      mortar->projectile = EProjectile::Ballistic;
    }
  }
  Child(model, "HealthPoint", {0.0f, 1.2f, 0.0f})->AddComponent<CUnitHealthPoint>();
}

}  // namespace Cobaltfern
