/*
 * Plays one of the effect's emitters and watches for its end. The manager calls Init once, then
 * Play after taking the effect from its queue, and UpdateComponent each frame until the effect
 * reports itself through Return.
 */
#include "game/arena/effects/CParticleSystem.h"

#include "game/arena/effects/CParticleSystemManager.h"
#include "platform/core/Random.h"

namespace Cobaltfern {

void CParticleSystemComponent::Init() { particle = gameObject().GetComponent<platform::ParticleSystem>(); }

void CParticleSystemComponent::Play() {
  if (particle != nullptr) particle->Play(true);
}

void CParticleSystemComponent::Release() {
  if (particle == nullptr) return;
  particle->Stop(true);
  particle->Clear(true);
}

void CParticleSystem::Init(CParticleSystemManager* pManager, const CConfigParticleSystem* pConfig, int pIndex) {
  manager = pManager;
  config = pConfig;
  index = pIndex;
  components.clear();
  gameObject().GetComponentsInChildren<CParticleSystemComponent>(components, true);
  for (CParticleSystemComponent* component : components) component->Init();
}

void CParticleSystem::Play(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
  transform().SetPosition(position);
  transform().SetRotation(rotation);
  transform().SetLocalScale(scale);
  if (components.empty()) return;
  // The pick is used as an index, so the upper bound has to be exclusive: three emitters give 0, 1
  // or 2.
  const int pick = platform::Random::Range(0, static_cast<int>(components.size()));
  activeComponent = components[static_cast<std::size_t>(pick)];
  activeComponent->Play();
}

void CParticleSystem::UpdateComponent() {
  if (activeComponent == nullptr || activeComponent->IsActive()) return;
  // Cleared before the report, so later updates return early and the effect reports its end once
  // per play.
  activeComponent = nullptr;
  if (manager != nullptr) manager->Return(this);
}

// Every emitter is stopped and cleared, not just the active one, so no old particles show when the
// effect is used again.
void CParticleSystem::OnEnqueue() {
  for (CParticleSystemComponent* component : components) component->Release();
  activeComponent = nullptr;
  gameObject().SetActive(false);
}

void CParticleSystem::OnDequeue() { gameObject().SetActive(true); }

}  // namespace Cobaltfern
