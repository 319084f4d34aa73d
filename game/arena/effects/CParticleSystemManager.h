#pragma once
// The arena's one-shot effects (merge burst, hits, muzzle flash, deaths, victory, defeat, unit
// arrival) from pools: one queue per effect kind. An effect is taken at a position, plays one of
// its emitters and comes back by itself once that emitter has stopped: it is collected during
// the manager's update and given back at the end of that same update.

#include <map>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "game/arena/CDataQueue.h"
#include "game/core/CResourceManager.h"
#include "platform/core/Component.h"

namespace Cobaltfern {

class CArena;
class CParticleSystem;

class CParticleSystemManager : public platform::Component {
 public:
  // Playing effects per record that the lists hold without growing.
  static constexpr int ActiveItemsPerRecord = 10;

  // Every effect record gets a queue and its first effects.
  void Init(const CResourceManagerParticleSystem* table);

  // Makes `count` more effects of the kind (nothing when the kind has no queue).
  void Instantiate(EParticleSystem kind, int count);
  // Grows the kind's pool in its usual steps until it holds at least `count` effects, shows and
  // hides every free one once (an emitter takes its room the first time it is enabled), and
  // gives the playing lists room for every effect made: before a battle, so that no frame of the
  // fight makes or first enables one. A kind without a pool is ignored.
  void Reserve(EParticleSystem kind, int count);
  void Spawn(EParticleSystem kind, const glm::vec3& position);
  void Spawn(EParticleSystem kind, const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);
  // A finished effect: given back at the end of this update.
  void Return(CParticleSystem* effect);
  // Every playing effect back into its queue at once.
  void Release();

  // Tests and diagnostics.
  const CParticleSystemQueue* GetPool(EParticleSystem kind) const;
  const std::vector<CParticleSystem*>& ActiveItems() const { return activeItems; }

  // The per-frame step (the component's update calls it).
  void UpdateEffects();

 protected:
  void OnUpdate() override { UpdateEffects(); }

 private:
  void GiveBack(CParticleSystem* effect);

  std::map<EParticleSystem, std::unique_ptr<CParticleSystemQueue>> pool;
  // Playing effects, each under its own Index.
  std::vector<CParticleSystem*> activeItems;
  std::vector<CParticleSystem*> releaseStack;
  std::vector<CParticleSystem*> cycling;  // Reserve's free effects, kept for its room
  const CResourceManagerParticleSystem* table = nullptr;
  int index = 0;
};

}  // namespace Cobaltfern
