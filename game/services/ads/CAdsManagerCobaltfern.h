#pragma once
// The game's ads manager: the banner, the interstitial switch and the ad-ready analytics.

#include <cstdint>
#include <memory>

#include "engine/services/ads/CAdsManagerBase.h"
#include "game/core/CRemoteConfigKeys.h"
#include "game/services/ads/CAdsBanner.h"

namespace Cobaltfern {

class CRemoteConfigCobaltfern;

class CAdsManagerCobaltfern : public ZuvoEngine::CAdsManagerBase {
 public:
  CAdsManagerCobaltfern();
  ~CAdsManagerCobaltfern() override;

  void Initialize() override;
  bool CanPlayInterstitial() override { return IsInterstitialActive; }
  void SetInterstitialState(bool state) { IsInterstitialActive = state; }

  // Null until Initialize.
  CAdsBanner* Banner() const { return banner.get(); }

  // The remote values the banner reads; the built-in defaults until one is given.
  void SetRemoteConfig(const CRemoteConfigCobaltfern* config) { remoteConfig = config; }
  std::int32_t RemoteIntValue(ERemoteConfigKey key) const;

  // The bucket "ReadyRewardedAd" and "ReadyInterestAd" carry: the smallest multiple of 5 above
  // the seconds, below 50; 2147483647 from 50 on.
  static std::int32_t ReadyBucket(std::int32_t elapsedSeconds);

  bool IsInterstitialActive = false;

 protected:
  void ReleaseOnDestroy() override;

 private:
  void OnAdReadyAnalytics(ZuvoEngine::SAdReadyData data);

  std::unique_ptr<CAdsBanner> banner;
  const CRemoteConfigCobaltfern* remoteConfig = nullptr;
};

}  // namespace Cobaltfern
