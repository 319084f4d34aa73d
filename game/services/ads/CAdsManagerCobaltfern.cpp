#include "game/services/ads/CAdsManagerCobaltfern.h"

#include "game/services/CAnalytics.h"

#include <limits>

#include "game/core/CRemoteConfigCobaltfern.h"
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
