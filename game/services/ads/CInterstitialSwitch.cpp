/*
 * Copies a remote integer into the ads manager's interstitial flag, so a remote value that changes
 * later has no effect until Apply runs again.
 */
#include "game/services/ads/CInterstitialSwitch.h"

#include "game/core/CBaseGame.h"
#include "game/services/ads/CAdsManagerCobaltfern.h"
#include "platform/core/Log.h"

namespace Cobaltfern {

void CInterstitialSwitch::Init() {
  // Without a game or a manager the flag keeps its earlier value.
  CAdsManagerCobaltfern* ads = CBaseGame::IsNull() ? nullptr : CBaseGame::Instance()->AdsManager();
  if (ads != nullptr) Apply(*ads);
}

void CInterstitialSwitch::Apply(CAdsManagerCobaltfern& ads) {
  const bool on = ads.RemoteIntValue(ERemoteConfigKey::InterestAd) != 0;
  ads.SetInterstitialState(on);
  platform::Log::Info("Ads: interstitials {} for this run", on ? "on" : "off");
}

}  // namespace Cobaltfern
