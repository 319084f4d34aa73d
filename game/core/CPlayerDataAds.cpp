/*
 * Keeps rewarded-ad records in a map ordered by source and converts them to and from their saved
 * form.
 */
#include "game/core/CPlayerDataAds.h"

namespace Cobaltfern {

CPlayerDataAd::CPlayerDataAd(const SPlayerDataAdSerialized& serialized)
    : AdSource(serialized.AdSource),
      AdsWatchedCount(serialized.AdsWatchedCount),
      LastDayWatched(serialized.LastDayWatched),
      isFreeRewardTaken(serialized.IsFreeRewardTaken) {}

// Saves the computed answer, not the raw flag: any source but ArenaWheel is written as taken.
SPlayerDataAdSerialized CPlayerDataAd::ToSerialized() const {
  return SPlayerDataAdSerialized{AdSource, IsFreeRewardTaken(), AdsWatchedCount, LastDayWatched};
}

// An existing record is left as it is. Map references survive later insertions, but not a
// Deserialize, which clears the map.
CPlayerDataAd& CPlayerDataAds::Item(EAdSourceRewarded source) {
  return ads.try_emplace(source, source).first->second;
}

std::vector<CPlayerDataAd> CPlayerDataAds::GetAll() const {
  std::vector<CPlayerDataAd> all;
  all.reserve(ads.size());
  for (const auto& [source, ad] : ads) all.push_back(ad);
  return all;
}

CPlayerDataAdsSerialized CPlayerDataAds::Serialize() const {
  CPlayerDataAdsSerialized serialized;
  serialized.Ads.reserve(ads.size());
  for (const auto& [source, ad] : ads) serialized.Ads.push_back(ad.ToSerialized());
  return serialized;
}

// If a source appears twice in the saved list, the later entry wins.
void CPlayerDataAds::Deserialize(const CPlayerDataAdsSerialized& serialized) {
  ads.clear();
  for (const SPlayerDataAdSerialized& entry : serialized.Ads) ads.insert_or_assign(entry.AdSource, CPlayerDataAd(entry));
}

}  // namespace Cobaltfern
