/*
 * Init rebuilds the list from scratch, so it must run before Play or Stop and again after systems
 * are added; references that no longer resolve are skipped.
 */
#include "engine/presentation/particles/CParticleSystem.h"

namespace ZuvoEngine {

void CParticleSystem::Init() {
  particleSystems.clear();
  for (platform::ParticleSystem* ps : gameObject().GetComponentsInChildren<platform::ParticleSystem>()) {
    particleSystems.emplace_back(ps);
  }
}

void CParticleSystem::Play() {
  for (const auto& ref : particleSystems) {
    if (platform::ParticleSystem* ps = ref.Get()) ps->Play(false);
  }
}

void CParticleSystem::Stop() {
  for (const auto& ref : particleSystems) {
    if (platform::ParticleSystem* ps = ref.Get()) ps->Stop(false);
  }
}

}  // namespace ZuvoEngine
