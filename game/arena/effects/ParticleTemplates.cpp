#include "game/arena/effects/ParticleTemplates.h"

#include <string>

#include "game/arena/effects/CParticleSystem.h"
#include "platform/core/Resources.h"
#include "platform/particles/ParticleSystem.h"

namespace Cobaltfern {
namespace {

struct SEffectLook {
  const char* name;
  float duration;  // seconds of emission
  float lifetime;  // seconds a particle lives
  float speed;
  float size;
  int burst;
  float rate;
  platform::Color color;
};

const SEffectLook Looks[] = {
    {"Merge", 0.3f, 0.5f, 3.0f, 0.35f, 16, 0.0f, {0.5f, 0.8f, 1.0f, 1.0f}},
    {"Hit", 0.2f, 0.4f, 2.5f, 0.4f, 10, 10.0f, {1.0f, 0.6f, 0.2f, 1.0f}},
    {"Victory", 1.5f, 1.0f, 4.0f, 0.5f, 30, 20.0f, {1.0f, 0.9f, 0.3f, 1.0f}},
    {"BuyUnit", 0.3f, 0.5f, 2.0f, 0.5f, 12, 0.0f, {0.9f, 0.9f, 0.9f, 1.0f}},
    {"Shot", 0.1f, 0.15f, 1.5f, 0.25f, 4, 0.0f, {1.0f, 0.9f, 0.5f, 1.0f}},
    {"Death", 0.5f, 0.8f, 2.0f, 0.6f, 14, 8.0f, {0.3f, 0.3f, 0.3f, 1.0f}},
    {"HitSmall", 0.15f, 0.3f, 2.0f, 0.25f, 6, 0.0f, {1.0f, 0.7f, 0.3f, 1.0f}},
    {"Defeat", 1.5f, 1.0f, 2.0f, 0.5f, 20, 10.0f, {0.6f, 0.2f, 0.2f, 1.0f}},
    {"Death_Boss", 1.0f, 1.0f, 3.0f, 0.9f, 24, 12.0f, {0.4f, 0.3f, 0.3f, 1.0f}},
};

void AddEmitter(platform::GameObject& root, const SEffectLook& look, const char* name, float scale) {
  platform::GameObject* child = platform::GameObject::Create(name, &root.transform());
  auto* particle = child->AddComponent<platform::ParticleSystem>();
  particle->main.duration = look.duration;
  particle->main.startLifetime = look.lifetime;
  particle->main.startSpeed = look.speed * scale;
  particle->main.startSize = look.size * scale;
  particle->main.startColor = look.color;
  particle->main.maxParticles = 48;
  particle->emission.burst = look.burst;
  particle->emission.rateOverTime = look.rate;
  child->AddComponent<CParticleSystemComponent>();
}

}  // namespace

void RegisterParticleTemplates() {
  for (const SEffectLook& look : Looks) {
    platform::Resources::RegisterTemplate(std::string("Particles/") + look.name, [look](platform::GameObject& root) {
      root.AddComponent<CParticleSystem>();
      AddEmitter(root, look, "EmitterA", 1.0f);
      AddEmitter(root, look, "EmitterB", 1.25f);
    });
  }
}

}  // namespace Cobaltfern
