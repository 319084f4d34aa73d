/*
 * Registers builders that assemble a projectile on a root object: the flight component on the
 * root, a scaled model child and a looping particle trail. The mesh and the material are made on
 * first use and shared by later copies. Registration must come before CProjectileManager::Init,
 * which makes the first projectiles by template name.
 */
#include "game/arena/projectiles/ProjectileTemplates.h"

#include <memory>

#include "game/arena/projectiles/CProjectileFlights.h"
#include "platform/core/Resources.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Models.h"
#include "platform/scene/MeshRenderer.h"

namespace Cobaltfern {
namespace {

platform::MeshId ProjectileMesh() {
  constexpr const char* name = "Projectile";
  if (const platform::MeshId id = platform::Meshes::Find(name)) return id;
  return platform::Meshes::Create(platform::Models::Projectile(), name);
}

std::shared_ptr<platform::Material> ProjectileMaterial() {
  // Held weakly, so the material lives as long as some renderer uses it; after the last one is
  // gone, the next call makes a new material.
  static std::weak_ptr<platform::Material> shared;
  if (auto material = shared.lock()) return material;
  auto material = std::make_shared<platform::Material>("Unlit", "Projectile");
  shared = material;
  return material;
}

template <class TFlight>
void BuildProjectile(platform::GameObject& root, float scale, bool spinning, platform::Color smoke) {
  // Sits on the root because CProjectileManager::Instantiate looks for the CProjectile on the
  // object it gets back.
  root.AddComponent<TFlight>();
  platform::GameObject* model = platform::GameObject::Create("Model", &root.transform());
  // Only the model is scaled. The trail hangs from the unscaled root, so its particle size takes
  // the factor by hand: 0.15 * 1.5 = 0.225 for the ballistic shell.
  model->transform().SetLocalScale(glm::vec3(scale));
  auto* renderer = model->AddComponent<platform::MeshRenderer>(ProjectileMesh(), ProjectileMaterial());
  renderer->castShadows = false;
  if (spinning) model->AddComponent<CProjectileRotation>()->speed = 2.0f;
  platform::GameObject* trail = platform::GameObject::Create("Trail", &root.transform());
  auto* particle = trail->AddComponent<platform::ParticleSystem>();
  particle->main.loop = true;
  particle->main.duration = 1.0f;
  particle->main.startLifetime = 0.3f;
  particle->main.startSpeed = 0.2f;
  particle->main.startSize = 0.15f * scale;
  particle->main.startColor = smoke;
  // At 30 particles a second living 0.3 seconds, about 9 are alive at once, well under this cap.
  particle->main.maxParticles = 24;
  particle->emission.rateOverTime = 30.0f;
}

}  // namespace

void RegisterProjectileTemplates() {
  platform::Resources::RegisterTemplate("Projectiles/Basic", [](platform::GameObject& root) {
    BuildProjectile<CProjectileLinear>(root, 1.0f, false, {1.0f, 0.9f, 0.6f, 0.8f});
  });
  platform::Resources::RegisterTemplate("Projectiles/Heli", [](platform::GameObject& root) {
    BuildProjectile<CProjectileHomingMissile>(root, 1.2f, true, {0.8f, 0.8f, 0.8f, 0.8f});
  });
  platform::Resources::RegisterTemplate("Projectiles/Ballistic", [](platform::GameObject& root) {
    BuildProjectile<CProjectileBallistic>(root, 1.5f, false, {0.6f, 0.6f, 0.6f, 0.8f});
  });
}

}  // namespace Cobaltfern
