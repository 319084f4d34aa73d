#pragma once
// Owner of every battle unit of both teams: one pool per unit kind, the units out of the pools
// per team and in the order taken, and the questions the AI, the battle flow and the interface
// ask about them.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/CEvent.h"
#include "game/arena/CDataQueue.h"
#include "game/arena/units/IUnitBattleContext.h"
#include "game/arena/units/SUnitDamage.h"
#include "game/arena/units/UnitEnums.h"
#include "game/core/CPlayerDataUnits.h"
#include "game/core/CConfigRecords.h"
#include "game/core/Enums.h"
#include "platform/core/Component.h"

namespace Cobaltfern {

class CArena;
class CArenaGrid;
class CConfigUnit;
class CPlayerDataManager;
class CResourceManagerUnit;
class CUnitBase;

class CUnitManager : public platform::Component, public IUnitBattleContext {
 public:
  static constexpr int TeamListCapacity = 50;
  static constexpr int UnitListCapacity = 100;
  // Where a unit taken for the storage drawer waits while dragged in from off the board.
  static constexpr glm::vec3 InventoryUnitPosition{0.0f, 0.0f, -20.0f};

  CUnitManager();
  ~CUnitManager() override;

  void Init(CArena* arena);
  // The same with the collaborators named one by one; `playEffect` plays the unit-bought effect
  // at a point (may be empty).
  void Init(CArenaGrid* grid, CPlayerDataManager* playerData, const CResourceManagerUnit* units,
            std::function<void(EParticleSystem, glm::vec3)> playEffect = {});

  void Enable() { IsActive = true; }
  // Brings one saved unit onto its board cell; drawer records, missing and filled cells are ignored.
  void Spawn(const SUnit& record, const std::function<void(CUnitBase*)>& onComplete = {});
  // A unit of the kind for a drag out of the drawer: team Player, off the board, listed.
  CUnitBase* GetInventoryUnit(EUnit kind);
  // Takes the unit off the lists and gives it back to its pool.
  void Return(CUnitBase* unit);
  // Two equal units into one of their merge result (team Player, listed); null when the kinds
  // differ or the result cannot be produced (nothing changes then).
  CUnitBase* Merge(CUnitBase* first, CUnitBase* second);
  void StartBattle();
  // Grows the projectile and effect pools to what the listed units can have out at once in a
  // battle (at its start, so that no frame of the fight has to make an object): per shooter two
  // projectiles of each kind it fires, one muzzle flash and one hit effect; per unit one death
  // effect; the result effects once.
  void ReservePoolsForBattle();
  CUnitBase* FindNearestUnit(const glm::vec3& position, ETeam team) const;
  CUnitBase* FindNearestUnit(const glm::vec3& position, ETeam team) override {
    return static_cast<const CUnitManager*>(this)->FindNearestUnit(position, team);
  }
  // The arena's pools and camera shake, for the units.
  CProjectileManager* ProjectileManager() override;
  CParticleSystemManager* ParticleSystemManager() override;
  void AddShake(float intensity) override;
  // Hits and deaths raise OnUnitDamaged and OnUnitDeath; positions come from the arena's mesh.
  void ReportUnitDamaged(const SDamageInfo& info) override { OnUnitDamaged.Invoke(info); }
  void ReportUnitDeath(CUnitBase* unit) override { OnUnitDeath.Invoke(unit); }
  bool SamplePosition(const glm::vec3& point, glm::vec3& result) override;
  bool GetRandomPosition(glm::vec3& result) override;
  int GetAliveUnits(ETeam team) const;
  bool HasPlayerUnits() const;
  // The destroyed share of the enemy line-up's strength; 0 when there is no enemy at all.
  float ComputeLevelCompleteness() const;
  std::vector<CUnitBase*> GetUnits() const { return units; }
  CUnitBase* GetUnit(glm::ivec2 positionGrid) const;
  const std::vector<CUnitBase*>* GetUnits(ETeam team) const;
  std::vector<EUnit> GetLevelUnits(ETeam team, bool dead) const;
  // Every unit back to its pool; the lists emptied; inactive.
  void Release();

  // Plays a one-shot effect through the arena's particle manager (when linked).
  void PlayEffect(EParticleSystem effect, glm::vec3 position) const {
    if (playEffect) playEffect(effect, position);
  }
  // The pool of a kind (tests and diagnostics); null when the kind has none.
  const CUnitQueue* GetPool(EUnit kind) const;
  CArena* Arena() const { return arena; }
  CArenaGrid* Grid() const { return grid; }

  bool IsActive = false;
  ZuvoEngine::CEvent<CUnitBase*> OnUnitChanged;
  ZuvoEngine::CEvent<CUnitBase*> OnUnitDeath;
  ZuvoEngine::CEvent<SDamageInfo> OnUnitDamaged;

 protected:
  void OnUpdate() override;
  void OnDestroyed() override;

 private:
  void InitPool();
  void Instantiate(EUnit kind, int count);
  CUnitBase* TakeUnit(EUnit kind);
  void AddToLists(CUnitBase* unit);
  void OnUnitAdded(SUnit record);
  std::vector<CUnitBase*>* TeamList(ETeam team);
  const std::vector<CUnitBase*>* TeamList(ETeam team) const;

  std::map<EUnit, std::unique_ptr<CUnitQueue>> pool;
  std::array<std::unique_ptr<std::vector<CUnitBase*>>, 4> teams;
  std::vector<CUnitBase*> units;
  CArena* arena = nullptr;
  CArenaGrid* grid = nullptr;
  const CResourceManagerUnit* unitTable = nullptr;
  std::function<void(EParticleSystem, glm::vec3)> playEffect;
  int index = 0;
  CPlayerDataManager* playerDataManager = nullptr;
};

}  // namespace Cobaltfern
