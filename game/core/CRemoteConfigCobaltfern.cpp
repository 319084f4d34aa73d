/*
 * Registers a fixed table of defaults with the base client and lets an enabled CConfigRemote
 * answer ahead of it. The constructor feeds the rows to AddKey, and GetValue tries the overrides
 * before the base. CallOnFetchComplete uses the same enabled test, so the two conditions have to
 * stay in step. DefaultValue reads the table directly and works without a client object.
 */
#include "game/core/CRemoteConfigCobaltfern.h"

#include "game/core/CConfigRemote.h"

namespace Cobaltfern {

using ZuvoEngine::ERemoteConfigValueKind;

// Service key, default text, and what readers take from the value: a whole number, or the text
// itself (the minimum version and the two level lists, where "8" is a one-level list).
const std::array<CRemoteConfigCobaltfern::CDefaultRemoteConfigKey, 12> CRemoteConfigCobaltfern::RemoteConfigDb = {{
    {ERemoteConfigKey::InterestAd, "InterestAd", "1", ERemoteConfigValueKind::Integer},
    {ERemoteConfigKey::BannerAd, "BannerAd", "0", ERemoteConfigValueKind::Integer},
    {ERemoteConfigKey::AnalyticsSampleChance, "AnalyticsSampleChance", "100", ERemoteConfigValueKind::Integer},
    {ERemoteConfigKey::GameMinVersion, "GameMinVersion", "0.1.0", ERemoteConfigValueKind::Text},
    {ERemoteConfigKey::InterestStartLevel, "InterestStartLevel", "6", ERemoteConfigValueKind::Integer},
    {ERemoteConfigKey::InternetRequired, "InternetRequired", "0", ERemoteConfigValueKind::Integer},
    {ERemoteConfigKey::GameDifficulty, "GameDifficulty", "3", ERemoteConfigValueKind::Integer},
    {ERemoteConfigKey::RoundDefeatFacilitation, "RoundDefeatFacilitation", "10", ERemoteConfigValueKind::Integer},
    {ERemoteConfigKey::ArenaWheelSpeed, "ArenaWheelSpeed", "100", ERemoteConfigValueKind::Integer},
    {ERemoteConfigKey::GameSpeed, "GameSpeed", "100", ERemoteConfigValueKind::Integer},
    {ERemoteConfigKey::RateUsMenu, "RateUsMenu", "8", ERemoteConfigValueKind::Text},
    {ERemoteConfigKey::NativeRateUs, "NativeRateUs", "5,15", ERemoteConfigValueKind::Text},
}};

CRemoteConfigCobaltfern::CRemoteConfigCobaltfern() {
  for (const CDefaultRemoteConfigKey& entry : RemoteConfigDb) AddKey(entry);
}

std::optional<CRemoteConfigValue> CRemoteConfigCobaltfern::GetValue(ERemoteConfigKey key) const {
  if (const CConfigRemote* overrides = CConfigRemote::Instance(); overrides != nullptr && overrides->IsEnabled()) {
    // The fallback is per key: an override without a value for this key gives an empty optional,
    // and the base answers instead.
    if (std::optional<CRemoteConfigValue> value = overrides->GetValue(key)) return value;
  }
  return Base::GetValue(key);
}

void CRemoteConfigCobaltfern::CallOnFetchComplete() {
  const CConfigRemote* overrides = CConfigRemote::Instance();
  if (overrides == nullptr || !overrides->IsEnabled()) Base::CallOnFetchComplete();
}

CRemoteConfigValue CRemoteConfigCobaltfern::DefaultValue(ERemoteConfigKey key) {
  CRemoteConfigValue value;
  for (const CDefaultRemoteConfigKey& entry : RemoteConfigDb) {
    // The first row with the key wins; GameSpeed, for example, gives a value initialised with the
    // key "GameSpeed" and the text "100".
    if (entry.Id == key) return value.Init(entry.Key, entry.DefaultValue);
  }
  // A key without a row, such as None, ends here with a default-constructed value and no error.
  return value;
}

}  // namespace Cobaltfern
