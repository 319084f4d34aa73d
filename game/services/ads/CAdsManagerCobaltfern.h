#pragma once
// The game's ads manager: the banner, the interstitial switch and the ad-ready analytics.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/services/ads/CAdsManagerBase.h"
#include "game/core/CRemoteConfigKeys.h"
#include "game/core/Enums.h"
#include "game/services/ads/CAdsBanner.h"

namespace Cobaltfern {

class CAdsBannerGraphics;
class CRemoteConfigCobaltfern;

class CAdsManagerCobaltfern : public ZuvoEngine::CAdsManagerBase {
 public:
  CAdsManagerCobaltfern();
  ~CAdsManagerCobaltfern() override;

  void Initialize() override;
  bool CanPlayInterstitial() override { return IsInterstitialActive; }
  void SetInterstitialState(bool state) { IsInterstitialActive = state; }

  using ZuvoEngine::CAdsManagerBase::TryPlayAd;
  // A rewarded video asked for at `source`: onFinish when it paid, else onFailed (either may be
  // empty), each followed by its analytics event; a failure also shows the player its toast.
  void TryPlayAd(std::function<void()> onFinish, std::function<void()> onFailed, EAdSourceRewarded source);
  // An interstitial asked for at `source`: with interstitials off only onFinish, at once;
  // otherwise "ShowInterestAd" when one is ready and nothing plays, then the play, with
  // "FinishInterestAd" or "FailedInterestAd" (no toast) after its callback.
  void TryPlayAd(std::function<void()> onFinish, std::function<void()> onFailed, EAdSourceInterest source);
  // The toast key of a failed rewarded play and the Info its "FailedRewardedAd" carries; both
  // empty for a result that reports nothing.
  static std::pair<const char*, const char*> RewardedFailureKeys(ZuvoEngine::EAdPlayResult result, bool connected);

  // Null until Initialize.
  CAdsBanner* Banner() const { return banner.get(); }
  const std::vector<CAdsBannerGraphics*>& BannerGraphics() const { return bannerGraphics; }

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

  static bool IsConnected();

  std::unique_ptr<CAdsBanner> banner;
  std::vector<CAdsBannerGraphics*> bannerGraphics;
  const CRemoteConfigCobaltfern* remoteConfig = nullptr;
};

}  // namespace Cobaltfern
