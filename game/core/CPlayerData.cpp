/*
 * Joins the parts of the player record: changes in them raise one shared flag here, and saving or
 * loading passes through each part in turn.
 */
#include "game/core/CPlayerData.h"

namespace Cobaltfern {

void CPlayerDataBase::MarkChanged() { data->MarkChanged(); }

// Each part receives the record while it is still being built, so a part's constructor must not
// use parts declared after it.
CPlayerData::CPlayerData()
    : profile(*this), currency(*this), units(*this), settings(*this), ads(*this), progress(*this), other(*this) {}

CPlayerDataSerialized CPlayerData::Serialize() const {
  CPlayerDataSerialized serialized;
  serialized.Profile = profile.Serialize();
  serialized.Currency = currency.Serialize();
  serialized.Units = units.Serialize();
  serialized.Settings = settings.Serialize();
  serialized.Ads = ads.Serialize();
  serialized.Progress = progress.Serialize();
  serialized.Other = other.Serialize();
  return serialized;
}

// Overwrites the existing parts in place, so references to them stay valid.
void CPlayerData::Deserialize(const CPlayerDataSerialized& serialized) {
  profile.Deserialize(serialized.Profile);
  currency.Deserialize(serialized.Currency);
  units.Deserialize(serialized.Units);
  settings.Deserialize(serialized.Settings);
  ads.Deserialize(serialized.Ads);
  progress.Deserialize(serialized.Progress);
  other.Deserialize(serialized.Other);
}

}  // namespace Cobaltfern
