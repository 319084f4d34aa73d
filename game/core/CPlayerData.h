#pragma once
// The player's whole state in memory: profile, currency, units, settings, rewarded-ad records,
// progress and one-off flags. Its parts are made with it, in that order, and belong to it for
// its whole life, so a record is never copied or moved; it is replaced as a whole only when the
// player data manager loads.

#include "game/core/CPlayerDataAds.h"
#include "game/core/CPlayerDataCurrency.h"
#include "game/core/CPlayerDataOther.h"
#include "game/core/CPlayerDataProfile.h"
#include "game/core/CPlayerDataProgress.h"
#include "game/core/CPlayerDataSerialized.h"
#include "game/core/CPlayerDataSettings.h"
#include "game/core/CPlayerDataUnits.h"

namespace Cobaltfern {

class CPlayerData {
 public:
  // A new record: a new profile, level 1, tutorial Opening, the device's default settings, and
  // no currency, units, ads or flags.
  CPlayerData();
  CPlayerData(const CPlayerData&) = delete;
  CPlayerData& operator=(const CPlayerData&) = delete;

  CPlayerDataProfile& Profile() { return profile; }
  CPlayerDataCurrency& Currency() { return currency; }
  CPlayerDataUnits& Units() { return units; }
  CPlayerDataSettings& Settings() { return settings; }
  CPlayerDataAds& Ads() { return ads; }
  CPlayerDataProgress& Progress() { return progress; }
  CPlayerDataOther& Other() { return other; }
  const CPlayerDataProfile& Profile() const { return profile; }
  const CPlayerDataCurrency& Currency() const { return currency; }
  const CPlayerDataUnits& Units() const { return units; }
  const CPlayerDataSettings& Settings() const { return settings; }
  const CPlayerDataAds& Ads() const { return ads; }
  const CPlayerDataProgress& Progress() const { return progress; }
  const CPlayerDataOther& Other() const { return other; }

  // Part by part, in the order of the parts.
  CPlayerDataSerialized Serialize() const;
  void Deserialize(const CPlayerDataSerialized& serialized);

  // Set by the parts whenever a change they make reaches what is saved (currency, units,
  // progress, settings, flags); the player data manager writes the record between frames while
  // it is set, and clears it. Plain fields written from outside a part's operations are not seen.
  bool IsChanged() const { return changed; }
  void MarkChanged() { changed = true; }
  void ClearChanged() { changed = false; }

 private:
  // First, so it is made before the parts that set it.
  bool changed = false;
  CPlayerDataProfile profile;
  CPlayerDataCurrency currency;
  CPlayerDataUnits units;
  CPlayerDataSettings settings;
  CPlayerDataAds ads;
  CPlayerDataProgress progress;
  CPlayerDataOther other;
};

}  // namespace Cobaltfern
