/*
 * Stores the one-off flags and times and copies them to and from their saved form. The rate prompt
 * is tied to the level in the progress part, reached through the owning record.
 */
#include "game/core/CPlayerDataOther.h"

#include "game/core/CPlayerData.h"

namespace Cobaltfern {

// Shown at level 7, this is true while the level is 7 and false again at level 8, without any
// reset.
bool CPlayerDataOther::RateUsSeen() const { return RateUsSeenAtLevel == data->Progress().Level; }

void CPlayerDataOther::SetRateUsSeen() { Set(RateUsSeenAtLevel, data->Progress().Level); }

CPlayerDataOtherSerialized CPlayerDataOther::Serialize() const {
  return CPlayerDataOtherSerialized{RateUsDone,         RateUsSeenAtLevel,         UnitForFreeLastTime,
                                    UnitForFreeFirstRewardTaken, LastCrossPromoMenuShowDay, CrossPromoGameInstalled,
                                    BossIsComingSeen};
}

void CPlayerDataOther::Deserialize(const CPlayerDataOtherSerialized& s) {
  RateUsDone = s.RateUsDone;
  RateUsSeenAtLevel = s.RateUsSeenAtLevel;
  UnitForFreeLastTime = s.UnitForFreeLastTime;
  UnitForFreeFirstRewardTaken = s.UnitForFreeFirstRewardTaken;
  LastCrossPromoMenuShowDay = s.LastCrossPromoMenuShowDay;
  CrossPromoGameInstalled = s.CrossPromoGameInstalled;
  BossIsComingSeen = s.BossIsComingSeen;
}

}  // namespace Cobaltfern
