#pragma once
// A pooled one-shot effect of the arena. It holds several alternative emitters and plays one of
// them, chosen at random, each time it is spawned; once that emitter has stopped the effect asks
// its manager to take it back. (Not the engine library's particle class of the same name.)

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "game/arena/CDataQueue.h"
#include "game/core/CConfigRecords.h"
#include "platform/core/Object.h"
#include "platform/particles/ParticleSystem.h"

namespace Cobaltfern {

class CParticleSystemManager;

// One alternative emitter: the engine particle system on the same object, with its children.
class CParticleSystemComponent : public platform::Component {
 public:
  void Init();
  // The particle system is not stopped.
  bool IsActive() const { return particle != nullptr && !particle->isStopped(); }
  void Play();
  // Stops and clears, with the children.
  void Release();
  platform::ParticleSystem* Particle() const { return particle; }

 private:
  platform::ParticleSystem* particle = nullptr;
};

class CParticleSystem : public platform::Component, public IQueueComponent {
 public:
  void Init(CParticleSystemManager* manager, const CConfigParticleSystem* config, int index);
  // Places the effect (world position and rotation, local scale) and plays one emitter.
  void Play(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);
  // From the manager, every frame: a stopped emitter gives the effect back.
  void UpdateComponent();

  void OnEnqueue() override;
  void OnDequeue() override;

  const CConfigParticleSystem* Config() const { return config; }
  int Index() const { return index; }
  const std::vector<CParticleSystemComponent*>& Components() const { return components; }
  CParticleSystemComponent* ActiveComponent() const { return activeComponent; }

 private:
  std::vector<CParticleSystemComponent*> components;
  CParticleSystemManager* manager = nullptr;
  CParticleSystemComponent* activeComponent = nullptr;
  const CConfigParticleSystem* config = nullptr;
  int index = 0;
};

}  // namespace Cobaltfern
