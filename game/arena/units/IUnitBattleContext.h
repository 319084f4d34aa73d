#pragma once
// What a battle unit needs from the arena around it: its opponents, the reports of hits and
// deaths, the projectile and effect pools, the navigation mesh, the camera shake and the unit
// statistics. The unit manager implements it (forwarding to the arena's parts) and hands itself
// to every unit's Init; tests hand in a fake. Every operation has a harmless default, so an
// implementation overrides only what it has.

#include <glm/vec3.hpp>

#include "game/arena/units/SUnitDamage.h"
#include "game/core/CConfigUnit.h"
#include "game/core/Enums.h"

namespace Cobaltfern {

class CUnitBase;
class CProjectileManager;
class CParticleSystemManager;

class IUnitBattleContext {
 public:
  virtual ~IUnitBattleContext() = default;

  // The nearest living unit of `team` (CUnitManager::FindNearestUnit); null when none.
  virtual CUnitBase* FindNearestUnit(const glm::vec3& position, ETeam team);
  // A unit's health took a hit: the unit manager raises OnUnitDamaged.
  virtual void ReportUnitDamaged(const SDamageInfo& info);
  // A unit executed its Death command: the unit manager raises OnUnitDeath.
  virtual void ReportUnitDeath(CUnitBase* unit);

  // The arena's pools; null when the arena has none (nothing is fired or shown).
  virtual CProjectileManager* ProjectileManager();
  virtual CParticleSystemManager* ParticleSystemManager();

  // The arena navigation mesh: the nearest mesh point within 10 units of `point`, and a random
  // mesh point; false when there is none.
  virtual bool SamplePosition(const glm::vec3& point, glm::vec3& result);
  virtual bool GetRandomPosition(glm::vec3& result);

  // Adds to the game camera's shake noise.
  virtual void AddShake(float intensity);

  // A unit's statistic for a side. The default asks the gameplay root's economy and falls back
  // to the record's own value when there is none (previews, tests).
  virtual SStatistic ComputeUnitStatistic(const CConfigUnit& record, EStatistic type, ETeam team);
};

}  // namespace Cobaltfern
