#pragma once
// The arena's projectiles: one pool per projectile kind. A fired projectile moves in the frame it
// is fired; exploded ones are collected during the manager's update and given back at its end,
// so the list the manager walks never changes under it.

#include <map>
#include <memory>
#include <vector>

#include "game/arena/CDataQueue.h"
#include "game/core/CResourceManager.h"
#include "platform/core/Component.h"

namespace Cobaltfern {

class CArena;
class CParticleSystemManager;
class CProjectile;
class CUnitBase;

class CProjectileManager : public platform::Component {
 public:
  static constexpr int ListCapacity = 50;

  CProjectileManager();
  ~CProjectileManager() override;

  // Every projectile record gets a queue and its first projectiles; hits show their effects
  // through `particles` (may be null).
  void Init(const CResourceManagerProjectile* table, CParticleSystemManager* particles);

  void Instantiate(EProjectile kind, int count);
  // Grows the kind's pool in its usual steps until it holds at least `count` projectiles, and
  // gives the flight lists room for every projectile made (before a battle, so that no frame of
  // the fight makes one). A kind without a pool is ignored.
  void Reserve(EProjectile kind, int count);
  // A projectile out of its pool (shown); null when the kind has no pool.
  CProjectile* GetProjectile(EProjectile kind);
  // Fires one projectile of the kind from the shooter at the target; null when none was fired.
  CProjectile* Fire(EProjectile kind, CUnitBase* shooter, CUnitBase* target);
  // An exploded projectile: given back at the end of this update.
  void Return(CProjectile* projectile);
  // Every flying projectile back into its pool at once.
  void Release();

  // The per-frame step (the component's update calls it).
  void UpdateProjectiles();

  CArena* Arena() const { return arena; }
  void SetArena(CArena* pArena) { arena = pArena; }
  CParticleSystemManager* ParticleSystemManager() const { return particleSystemManager; }
  // Tests and diagnostics.
  const CProjectileQueue* GetPool(EProjectile kind) const;
  const std::vector<CProjectile*>& ActiveProjectiles() const { return activeProjectiles; }

 protected:
  void OnUpdate() override { UpdateProjectiles(); }

 private:
  void GiveBack(CProjectile* projectile);

  std::map<EProjectile, std::unique_ptr<CProjectileQueue>> pool;
  std::vector<CProjectile*> activeProjectiles;
  std::vector<int> releaseQueue;
  CArena* arena = nullptr;
  CParticleSystemManager* particleSystemManager = nullptr;
  const CResourceManagerProjectile* table = nullptr;
};

}  // namespace Cobaltfern
