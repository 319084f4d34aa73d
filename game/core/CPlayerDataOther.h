#pragma once
// Flags and times of one-off features: the rate prompt, the unit-for-free airdrop, the
// cross-promotion menu and the boss notice.

#include <cstdint>

#include "game/core/CPlayerDataBase.h"
#include "game/core/CPlayerDataSerialized.h"

namespace Cobaltfern {

class CPlayerDataOther : public CPlayerDataBase {
 public:
  explicit CPlayerDataOther(CPlayerData& owner) : CPlayerDataBase(owner) {}

  bool RateUsDone = false;
  // Level at which the rate prompt was last shown.
  std::int32_t RateUsSeenAtLevel = 0;
  // Time of the last airdrop claim, whole seconds.
  std::int64_t UnitForFreeLastTime = 0;
  bool UnitForFreeFirstRewardTaken = false;
  // Day number of the last cross-promotion menu.
  std::int64_t LastCrossPromoMenuShowDay = 0;
  bool CrossPromoGameInstalled = false;
  bool BossIsComingSeen = false;

  // The rate prompt was shown at the current level.
  bool RateUsSeen() const;
  void SetRateUsSeen();
  void SetPlayerHasRated() { Set(RateUsDone, true); }
  void SetUnitForFreeLastTime(std::int64_t time) { Set(UnitForFreeLastTime, time); }
  void SetUnitForFreeFirstRewardTaken() { Set(UnitForFreeFirstRewardTaken, true); }
  void SetLastCrossPromoMenuShowDay(std::int64_t day) { Set(LastCrossPromoMenuShowDay, day); }
  void SetCrossPromoGameInstalled() { Set(CrossPromoGameInstalled, true); }
  void SetBossIsComingSeen() { Set(BossIsComingSeen, true); }

  CPlayerDataOtherSerialized Serialize() const;
  void Deserialize(const CPlayerDataOtherSerialized& serialized);

 private:
  template <class T>
  void Set(T& field, T value) {
    if (field == value) return;
    field = value;
    MarkChanged();
  }
};

}  // namespace Cobaltfern
