/*
 * Gives the battle context its defaults: lookups answer null or false and leave their output
 * argument untouched, and reports and shakes are dropped. Only the statistic lookup does real
 * work, so a context that overrides nothing still yields usable numbers.
 */
#include "game/arena/units/IUnitBattleContext.h"

#include "game/core/CEconomyController.h"
#include "game/core/CGameController.h"

namespace Cobaltfern {

CUnitBase* IUnitBattleContext::FindNearestUnit(const glm::vec3& /*position*/, ETeam /*team*/) { return nullptr; }
void IUnitBattleContext::ReportUnitDamaged(const SDamageInfo& /*info*/) {}
void IUnitBattleContext::ReportUnitDeath(CUnitBase* /*unit*/) {}
CProjectileManager* IUnitBattleContext::ProjectileManager() { return nullptr; }
CParticleSystemManager* IUnitBattleContext::ParticleSystemManager() { return nullptr; }
bool IUnitBattleContext::SamplePosition(const glm::vec3& /*point*/, glm::vec3& /*result*/) { return false; }
bool IUnitBattleContext::GetRandomPosition(glm::vec3& /*result*/) { return false; }
void IUnitBattleContext::AddShake(float /*intensity*/) {}

SStatistic IUnitBattleContext::ComputeUnitStatistic(const CConfigUnit& record, EStatistic type, ETeam team) {
  // The controller and its economy are checked separately, since either may be absent; both cases
  // end at the record's own value.
  if (!CGameController::IsNull()) {
    if (const CEconomyController* economy = CGameController::Instance()->EconomyController(); economy != nullptr) {
      return economy->ComputeUnitStatistic(record.Id(), type, team);
    }
  }
  return record.GetStatistic(type);
}

}  // namespace Cobaltfern
