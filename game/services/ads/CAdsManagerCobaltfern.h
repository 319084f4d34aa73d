#pragma once
// The game's ads manager: the banner, the interstitial switch and the ad-ready analytics.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/services/ads/CAdsManagerBase.h"
#include "game/core/CRemoteConfigKeys.h"
#include "game/core/Enums.h"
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

  // The framework's plays by ad unit stay callable beside the game's rewarded play.
  using ZuvoEngine::CAdsManagerBase::TryPlayAd;
  // A rewarded video for the game: `onFinish` when it paid out, then "FinishRewardedAd"; on any
  // failure `onFailed`, then the failure's toast and "FailedRewardedAd" (FailureKey). Either
  // callback may be empty. Exactly one of them runs per request.
  void TryPlayAd(std::function<void()> onFinish, std::function<void()> onFailed, EAdSourceRewarded source);
  // The toast and analytics key of a failed play ("Ads.Closed", "Ads.Failed", ...); empty for a
  // result that tells the player nothing. `connected` tells NotReady apart from no internet.
  static std::string FailureKey(ZuvoEngine::EAdPlayResult result, bool connected);
  // The key sent with "FailedRewardedAd": as the toast's, but NoCallbackFired says so.
  static std::string FailureInfo(ZuvoEngine::EAdPlayResult result, bool connected);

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
