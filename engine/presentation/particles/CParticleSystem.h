#pragma once
// Plays and stops a group of particle systems together: those on this object and below it.
// (The game has its own particle component of the same name in its own namespace.)

#include <vector>

#include "platform/core/Object.h"
#include "platform/particles/ParticleSystem.h"

namespace ZuvoEngine {

class CParticleSystem : public platform::Component {
 public:
  // Collects the particle systems on this object and below it.
  void Init();
  // Each system alone, without its children (they are in the list themselves).
  void Play();
  void Stop();

  std::vector<platform::Ref<platform::ParticleSystem>> particleSystems;
};

}  // namespace ZuvoEngine
