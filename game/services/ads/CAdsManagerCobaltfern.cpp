#include "game/services/ads/CAdsManagerCobaltfern.h"

#include "game/services/CAnalytics.h"

#include <limits>

#include "game/core/CBaseGame.h"
#include "game/core/CConnectionValidator.h"
#include "game/core/CRemoteConfigCobaltfern.h"
#include "game/interface/tooltip/CUiSimpleTooltip.h"
#include "platform/core/Log.h"

namespace Cobaltfern {

CAdsManagerCobaltfern::CAdsManagerCobaltfern() = default;
CAdsManagerCobaltfern::~CAdsManagerCobaltfern() = default;

void CAdsManagerCobaltfern::Initialize() {
  if (BaseInitialized()) return;
  CAdsManagerBase::Initialize();
  banner = std::make_unique<CAdsBanner>(*this);
  // The banner spacers (CAdsBannerGraphics) join here once the UI toolkit is in.
  OnAdReady.AddListener({this, &CAdsManagerCobaltfern::OnAdReadyAnalytics});
}

std::int32_t CAdsManagerCobaltfern::RemoteIntValue(ERemoteConfigKey key) const {
  if (remoteConfig != nullptr) {
    if (auto value = remoteConfig->GetValue(key)) return value->IntValue;
  }
  return CRemoteConfigCobaltfern::DefaultValue(key).IntValue;
}

std::int32_t CAdsManagerCobaltfern::ReadyBucket(std::int32_t elapsedSeconds) {
  if (elapsedSeconds >= 50) return std::numeric_limits<std::int32_t>::max();
  if (elapsedSeconds < 0) return 5;
  return (elapsedSeconds / 5 + 1) * 5;
}

namespace {

bool IsConnected() {
  if (CBaseGame::IsNull() || CBaseGame::Instance()->ConnectionValidator() == nullptr) return true;
  return CBaseGame::Instance()->ConnectionValidator()->IsConnected();
}

}  // namespace

std::string CAdsManagerCobaltfern::FailureKey(ZuvoEngine::EAdPlayResult result, bool connected) {
  using ZuvoEngine::EAdPlayResult;
  switch (result) {
    case EAdPlayResult::Closed: return "Ads.Closed";
    case EAdPlayResult::Failed:
    case EAdPlayResult::NoCallbackFired: return "Ads.Failed";
    case EAdPlayResult::NotReady: return connected ? "Ads.NotReady" : "Ads.InternetNotAvailable";
    default: return {};
  }
}

std::string CAdsManagerCobaltfern::FailureInfo(ZuvoEngine::EAdPlayResult result, bool connected) {
  if (result == ZuvoEngine::EAdPlayResult::NoCallbackFired) return "Ads.NoCallbackFired";
  return FailureKey(result, connected);
}

void CAdsManagerCobaltfern::TryPlayAd(std::function<void()> onFinish, std::function<void()> onFailed,
                                      EAdSourceRewarded source) {
  CAdsManagerBase::TryPlayAd(
      ZuvoEngine::EAdUnit::Rewarded,
      [onFinish, source](const std::shared_ptr<ZuvoEngine::ICustomAdData>&) {
        if (onFinish) onFinish();
        CAnalytics::FinishRewardedAd(source);
      },
      [onFailed, source](const ZuvoEngine::SAdFinishInfo& info, const std::shared_ptr<ZuvoEngine::ICustomAdData>&) {
        if (onFailed) onFailed();
        const bool connected = IsConnected();
        const std::string key = FailureKey(info.Result, connected);
        if (key.empty()) return;
        CUiSimpleTooltip::ShowOnGameRoot(key);
        CAnalytics::FailedRewardedAd(source, FailureInfo(info.Result, connected));
      });
}

void CAdsManagerCobaltfern::OnAdReadyAnalytics(ZuvoEngine::SAdReadyData data) {
  const std::int32_t bucket = ReadyBucket(data.ElapsedSeconds);
  if (data.Unit == ZuvoEngine::EAdUnit::Interstitial) {
    CAnalytics::ReadyInterestAd(bucket);
  } else if (data.Unit == ZuvoEngine::EAdUnit::Rewarded) {
    CAnalytics::ReadyRewardedAd(bucket);
  }
}

void CAdsManagerCobaltfern::ReleaseOnDestroy() {
  OnAdReady.RemoveAllListeners();
  if (banner) banner->Release();
  // The providers are released with the manager (each removes its SDK subscriptions).
}

}  // namespace Cobaltfern
