#pragma once
// One small record per place that offers a rewarded video.

#include <cstdint>
#include <map>
#include <vector>

#include "game/core/CPlayerDataBase.h"
#include "game/core/CPlayerDataSerialized.h"
#include "game/core/Enums.h"

namespace Cobaltfern {

class CPlayerDataAd {
 public:
  explicit CPlayerDataAd(EAdSourceRewarded source) : AdSource(source) {}
  explicit CPlayerDataAd(const SPlayerDataAdSerialized& serialized);

  // Sources that have a one-time free reward.
  static bool HasFreeReward(EAdSourceRewarded source) { return source == EAdSourceRewarded::ArenaWheel; }

  // The stored flag for a source with a free reward; true for every other source.
  bool IsFreeRewardTaken() const { return HasFreeReward(AdSource) ? isFreeRewardTaken : true; }
  void SetRewardIsTaken() { isFreeRewardTaken = true; }

  SPlayerDataAdSerialized ToSerialized() const;

  EAdSourceRewarded AdSource;
  // Saved with the record; nothing in the game changes them.
  std::int32_t AdsWatchedCount = 0;
  std::int64_t LastDayWatched = 0;

 private:
  bool isFreeRewardTaken = false;
};

class CPlayerDataAds : public CPlayerDataBase {
 public:
  explicit CPlayerDataAds(CPlayerData& owner) : CPlayerDataBase(owner) {}

  // The source's record, made with defaults and stored on first use.
  CPlayerDataAd& Item(EAdSourceRewarded source);
  CPlayerDataAd& operator[](EAdSourceRewarded source) { return Item(source); }
  std::vector<CPlayerDataAd> GetAll() const;

  CPlayerDataAdsSerialized Serialize() const;
  void Deserialize(const CPlayerDataAdsSerialized& serialized);

 private:
  std::map<EAdSourceRewarded, CPlayerDataAd> ads;
};

}  // namespace Cobaltfern
