/*
 * Adds the game's side to the base ad manager: banner and spacers, remote values, failure messages
 * and analytics. Playing an ad wraps the caller's callbacks, so the game reacts first and the
 * analytics event follows. Rewarded and interstitial ads share one table of failure keys, but only
 * rewarded failures show a tooltip. Initialize has to come first, since it creates the banner that
 * the spacers subscribe to.
 */
#include "game/services/ads/CAdsManagerCobaltfern.h"

#include "game/services/CAnalytics.h"

#include <limits>
#include <utility>

#include "game/core/CBaseGame.h"
#include "game/core/CConnectionValidator.h"
#include "game/core/CRemoteConfigCobaltfern.h"
#include "game/interface/ads/CAdProcessingOverlay.h"
#include "game/interface/tooltip/CUiSimpleTooltip.h"
#include "game/services/ads/CAdsBannerGraphics.h"
#include "platform/core/Log.h"

namespace Cobaltfern {

CAdsManagerCobaltfern::CAdsManagerCobaltfern() = default;
CAdsManagerCobaltfern::~CAdsManagerCobaltfern() = default;

void CAdsManagerCobaltfern::Initialize() {
  // A repeated call stops here, so the banner is not replaced and the ready listener is not added
  // twice.
  if (BaseInitialized()) return;
  // The manager's own scene objects: the overlay while an ad plays, and a spacer for each
  // banner position.
  SetAdProcessingOverlay(&CAdProcessingOverlay::Build(gameObject()));
  // Spacers already placed under this object are used as they are; the pair is built only when
  // none is found.
  if (gameObject().GetComponentInChildren<CAdsBannerGraphics>(true) == nullptr) {
    CAdsBannerGraphics::Build(gameObject(), EAdsBannerType::Top);
    CAdsBannerGraphics::Build(gameObject(), EAdsBannerType::Bottom);
  }
  CAdsManagerBase::Initialize();
  // Made before the spacers' Init, which looks the banner up through this manager and subscribes
  // to it.
  banner = std::make_unique<CAdsBanner>(*this);
  bannerGraphics.clear();
  gameObject().GetComponentsInChildren<CAdsBannerGraphics>(bannerGraphics, true);
  for (CAdsBannerGraphics* spacer : bannerGraphics) spacer->Init(this);
  OnAdReady.AddListener({this, &CAdsManagerCobaltfern::OnAdReadyAnalytics});
}

bool CAdsManagerCobaltfern::IsConnected() {
  const CConnectionValidator* connection = CBaseGame::IsNull() ? nullptr : CBaseGame::Instance()->ConnectionValidator();
  return connection != nullptr && connection->IsConnected();
}

// The built-in default answers both when no configuration is set and when the configuration has no
// value for the key.
std::int32_t CAdsManagerCobaltfern::RemoteIntValue(ERemoteConfigKey key) const {
  if (remoteConfig != nullptr) {
    if (auto value = remoteConfig->GetValue(key)) return value->IntValue;
  }
  return CRemoteConfigCobaltfern::DefaultValue(key).IntValue;
}

// Gives the upper end of a five-second step, the end itself excluded: 0 to 4 give 5, 7 gives 10,
// 49 gives 50. From 50 on, everything shares the largest integer, and a negative time counts as
// the first step.
std::int32_t CAdsManagerCobaltfern::ReadyBucket(std::int32_t elapsedSeconds) {
  if (elapsedSeconds >= 50) return std::numeric_limits<std::int32_t>::max();
  if (elapsedSeconds < 0) return 5;
  return (elapsedSeconds / 5 + 1) * 5;
}

// Other ad units are not reported.
void CAdsManagerCobaltfern::OnAdReadyAnalytics(ZuvoEngine::SAdReadyData data) {
  const std::int32_t bucket = ReadyBucket(data.ElapsedSeconds);
  if (data.Unit == ZuvoEngine::EAdUnit::Interstitial) {
    CAnalytics::ReadyInterestAd(bucket);
  } else if (data.Unit == ZuvoEngine::EAdUnit::Rewarded) {
    CAnalytics::ReadyRewardedAd(bucket);
  }
}

// The first key is the message for the player, the second the one for analytics. They differ only
// for NoCallbackFired, where the player sees the general failure text while analytics keeps the
// exact cause. The connection matters only for NotReady, to tell a missing network from an ad that
// has not loaded.
std::pair<const char*, const char*> CAdsManagerCobaltfern::RewardedFailureKeys(ZuvoEngine::EAdPlayResult result,
                                                                              bool connected) {
  using ZuvoEngine::EAdPlayResult;
  switch (result) {
    case EAdPlayResult::Closed: return {"Ads.Closed", "Ads.Closed"};
    case EAdPlayResult::Failed: return {"Ads.Failed", "Ads.Failed"};
    case EAdPlayResult::NoCallbackFired: return {"Ads.Failed", "Ads.NoCallbackFired"};
    case EAdPlayResult::NotReady:
      return connected ? std::pair{"Ads.NotReady", "Ads.NotReady"}
                       : std::pair{"Ads.InternetNotAvailable", "Ads.InternetNotAvailable"};
    default: return {"", ""};
  }
}

void CAdsManagerCobaltfern::TryPlayAd(std::function<void()> onFinish, std::function<void()> onFailed,
                                      EAdSourceRewarded source) {
  CAdsManagerBase::TryPlayAd(
      ZuvoEngine::EAdUnit::Rewarded,
      [onFinish = std::move(onFinish), source](const std::shared_ptr<ZuvoEngine::ICustomAdData>&) {
        if (onFinish) onFinish();
        CAnalytics::FinishRewardedAd(source);
      },
      [onFailed = std::move(onFailed), source](const ZuvoEngine::SAdFinishInfo& info,
                                               const std::shared_ptr<ZuvoEngine::ICustomAdData>&) {
        if (onFailed) onFailed();
        const auto [toast, failure] = RewardedFailureKeys(info.Result, IsConnected());
        // A blank message key ends the handling here, with neither a tooltip nor a failure event;
        // onFailed has already run by then.
        if (*toast == '\0') return;
        CUiSimpleTooltip::ShowOnGameRoot(toast);
        CAnalytics::FailedRewardedAd(source, failure);
      });
}

void CAdsManagerCobaltfern::TryPlayAd(std::function<void()> onFinish, std::function<void()> onFailed,
                                      EAdSourceInterest source) {
  // With interstitials switched off the caller goes on as if the ad had finished: onFinish runs at
  // once, before this method returns, and no event is sent.
  if (!IsInterstitialActive) {
    if (onFinish) onFinish();
    return;
  }
  // Reported before the base call, and only when an ad is ready and none is showing, so a request
  // that cannot start is not counted as shown.
  if (IsAdReady(ZuvoEngine::EAdUnit::Interstitial) && !IsAdShowing()) CAnalytics::ShowInterestAd(source);
  CAdsManagerBase::TryPlayAd(
      ZuvoEngine::EAdUnit::Interstitial,
      [onFinish = std::move(onFinish), source](const std::shared_ptr<ZuvoEngine::ICustomAdData>&) {
        if (onFinish) onFinish();
        CAnalytics::FinishInterestAd(source);
      },
      [onFailed = std::move(onFailed), source](const ZuvoEngine::SAdFinishInfo& info,
                                               const std::shared_ptr<ZuvoEngine::ICustomAdData>&) {
        if (onFailed) onFailed();
        const auto [toast, failure] = RewardedFailureKeys(info.Result, IsConnected());
        // The player did not ask for this ad, so its failure goes to analytics without a tooltip.
        if (*failure != '\0') CAnalytics::FailedInterestAd(source, failure);
      });
}

void CAdsManagerCobaltfern::ReleaseOnDestroy() {
  OnAdReady.RemoveAllListeners();
  // The banner is missing if Initialize never ran.
  if (banner) banner->Release();
  // The providers are released with the manager (each removes its SDK subscriptions).
}

}  // namespace Cobaltfern
