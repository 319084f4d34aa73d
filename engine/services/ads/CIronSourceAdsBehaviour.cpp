/*
 * Connects the mediation SDK to the ad provider interface. Init passes on the consent, stores the
 * manager's handlers and registers a listener before it starts the SDK; from then on SDK events
 * become finish, ready, click, opened and closed calls. One mutex guards the handlers and the last
 * impression against events from other threads, while events reach the interstitial retry by
 * posting to the main thread. Dispose removes the listener, stops the retry and clears the
 * handlers.
 */
#include "engine/services/ads/CIronSourceAdsBehaviour.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/CPlatform.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Consent.h"

namespace ZuvoEngine {

namespace Sdk = platform::sdk::AdMediation;

CIronSourceAdsBehaviour::CIronSourceAdsBehaviour(std::string pGoogleId, std::string pIosId, bool pAllowInterstitialAds)
    : googleId(std::move(pGoogleId)),
      iosId(std::move(pIosId)),
      allowInterstitialAds(pAllowInterstitialAds),
      interstitialRetry(std::make_shared<CAdLoadRetry>()),
      alive(std::make_shared<bool>(true)) {}

CIronSourceAdsBehaviour::~CIronSourceAdsBehaviour() { Dispose(); }

const std::string& CIronSourceAdsBehaviour::AppKey() const {
  // Wherever IsAndroidDevice is false, the iOS key is used.
  return CPlatform::IsAndroidDevice() ? googleId : iosId;
}

void CIronSourceAdsBehaviour::Init(std::function<void(SAdFinishInfo)> pOnAdFinished, std::function<void(EAdUnit)> pOnAdReady,
                                   std::function<void(SAdClickData)> pOnAdClicked, std::function<void()> pOnAdOpened,
                                   std::function<void()> pOnAdClosed, const std::string& userId) {
  Sdk::SetUserId(userId);
  // The consent service holds the player's answer; no form, or no answer yet, is no consent.
  const bool consent = platform::sdk::ConsentInformation::HasUserConsent();
  Sdk::SetConsent(consent);
  // The inverse of consent: a player who has not agreed is marked "true".
  Sdk::SetMetaData("do_not_sell", consent ? "false" : "true");
  {
    // Kept before the SDK can raise anything.
    std::lock_guard lock(handlersMutex);
    onAdFinished = std::move(pOnAdFinished);
    onAdReady = std::move(pOnAdReady);
    onAdClicked = std::move(pOnAdClicked);
    onAdOpened = std::move(pOnAdOpened);
    onAdClosed = std::move(pOnAdClosed);
  }

  Sdk::Listener listener;
  listener.onRewardedOpened = [this] {
    // Forgets the previous ad's impression, so a click before the new one arrives reports -1
    // instead of the old revenue.
    SetLastImpression(std::nullopt);
    Opened();
  };
  listener.onRewardedClosed = [this] {
    // Sent on every close, rewarded or not. The manager reports one outcome per play, so Closed
    // matters when no other result came first.
    Finish({EAdPlayResult::Closed, {}});
    Closed();
  };
  listener.onRewardedAvailable = [this] { Ready(EAdUnit::Rewarded); };
  listener.onRewardedShowFailed = [this](const Sdk::AdError& error) { Finish({EAdPlayResult::Failed, error.ToString()}); };
  listener.onRewarded = [this](const ImpressionData& impression) {
    // Stored before the finish report, so the revenue is already known to whatever that report
    // sets off.
    OnImpression(impression);
    Finish({EAdPlayResult::Success, {}});
  };
  listener.onRewardedClicked = [this] { Clicked(EAdUnit::Rewarded); };
  // With interstitials off these entries stay unset, and IsAdReady and Show refuse the unit too.
  if (allowInterstitialAds) {
    listener.onInterstitialReady = [this] { OnInterstitialReady(); };
    listener.onInterstitialLoadFailed = [this](const Sdk::AdError& error) { OnInterstitialLoadFailed(error); };
    listener.onInterstitialOpened = [this] {
      SetLastImpression(std::nullopt);
      Opened();
    };
    listener.onInterstitialClicked = [this] { Clicked(EAdUnit::Interstitial); };
    listener.onInterstitialShowFailed = [this](const Sdk::AdError& error) {
      Finish({EAdPlayResult::Failed, error.ToString()});
    };
    listener.onInterstitialClosed = [this] {
      // Requests the next interstitial at once, so it can load while the game goes on.
      Sdk::LoadInterstitial();
      // An interstitial grants no reward, so its close is what counts as success.
      Finish({EAdPlayResult::Success, {}});
      Closed();
    };
    listener.onInterstitialShowSucceeded = [this](const ImpressionData& impression) { OnImpression(impression); };
  }
  listener.onInitCompleted = [this] { OnInitCompleted(); };
  // Registered before Sdk::Init, so a completion raised during that call is not missed.
  sdkListener = Sdk::AddListener(std::move(listener));
  Sdk::Init(AppKey());
}

void CIronSourceAdsBehaviour::OnInitCompleted() {
  // Set before the load, because IsAdReady answers false until then and a ready event may follow
  // quickly.
  isInitialized.store(true);
  if (allowInterstitialAds) Sdk::LoadInterstitial();
}

void CIronSourceAdsBehaviour::OnInterstitialReady() {
  // The token is held weakly: once Dispose resets alive, work still waiting on the main thread
  // does nothing.
  std::weak_ptr<bool> token = alive;
  platform::MainThread::Post([token, retry = interstitialRetry] {
    if (token.lock()) retry->Succeeded();
  });
  Ready(EAdUnit::Interstitial);
}

void CIronSourceAdsBehaviour::OnInterstitialLoadFailed(const Sdk::AdError& error) {
  platform::Log::Warning("Ads: interstitial load failed: {}", error.ToString());
  std::weak_ptr<bool> token = alive;
  platform::MainThread::Post([token, retry = interstitialRetry] {
    // Failures in a row reload after 1, 2, 4 s and so on, until OnInterstitialReady resets the
    // wait.
    if (token.lock()) retry->Schedule([] { Sdk::LoadInterstitial(); });
  });
}

bool CIronSourceAdsBehaviour::IsAdReady(EAdUnit unit) const {
  // In the editor this provider is never ready, so CAdProviders passes on to the next one.
  if (CPlatform::IsEditor() || !isInitialized.load()) return false;
  switch (unit) {
    case EAdUnit::Interstitial: return allowInterstitialAds && Sdk::IsInterstitialReady();
    case EAdUnit::Rewarded: return Sdk::IsRewardedVideoAvailable();
    default: return false;
  }
}

void CIronSourceAdsBehaviour::Show(EAdUnit unit, const std::shared_ptr<ICustomAdData>& /*customAdData*/) {
  switch (unit) {
    case EAdUnit::Rewarded: Sdk::ShowRewardedVideo(); return;
    case EAdUnit::Interstitial:
      // With interstitials off nothing is shown and no outcome is reported; CAdProviders does not
      // get here, since IsAdReady is false for the unit.
      if (allowInterstitialAds) Sdk::ShowInterstitial();
      return;
    // Reached for None or a value outside the enumeration, which IsAdReady also turns down.
    default: throw std::out_of_range("unit");
  }
}

void CIronSourceAdsBehaviour::OnApplicationPause(bool pauseStatus) {
  if (!isInitialized.load()) return;
  Sdk::OnApplicationPause(pauseStatus);
  Sdk::SetPauseGame(pauseStatus);
}

// May run twice, from the manager and from the destructor: the zeroed listener id skips a second
// removal, and repeating the other steps changes nothing.
void CIronSourceAdsBehaviour::Dispose() {
  if (sdkListener != 0) Sdk::RemoveListener(sdkListener);
  sdkListener = 0;
  // Stops retry work that is posted but has not run; Cancel stops a retry whose delay has already
  // begun.
  alive.reset();
  if (interstitialRetry) interstitialRetry->Cancel();
  std::lock_guard lock(handlersMutex);
  onAdFinished = nullptr;
  onAdReady = nullptr;
  onAdClicked = nullptr;
  onAdOpened = nullptr;
  onAdClosed = nullptr;
}

double CIronSourceAdsBehaviour::GetLastAdRevenue() const {
  std::lock_guard lock(handlersMutex);
  if (lastImpressionData && lastImpressionData->revenue) return *lastImpressionData->revenue;
  // Returned both without an impression and for one that carries no revenue.
  return -1.0;
}

void CIronSourceAdsBehaviour::SetLastImpression(const std::optional<ImpressionData>& impressionData) {
  std::lock_guard lock(handlersMutex);
  lastImpressionData = impressionData;
}

// Sends one parameter set under several event names. Missing revenue is logged as 0 here, unlike
// the -1 that clicks report.
void CIronSourceAdsBehaviour::SendImpressionEvents(const ImpressionData& data, bool withAdImpression) {
  const std::vector<platform::sdk::Parameter> parameters{
      {"ad_platform", std::string("ironSource")},
      {"ad_source", data.adNetwork},
      {"ad_unit_name", data.adUnit},
      {"ad_format", data.instanceName},
      {"currency", std::string("USD")},
      {"precision", data.precision},
      {"ab", data.abGroup},
      {"value", data.revenue.value_or(0.0)},
  };
  if (withAdImpression) platform::sdk::Analytics::LogEvent("ad_impression", parameters);
  for (const char* name : {"custom_ad_impression", "custom_ad_impression_ag1", "custom_ad_impression_ag2"}) {
    platform::sdk::Analytics::LogEvent(name, parameters);
  }
}

void CIronSourceAdsBehaviour::OnImpression(const std::optional<ImpressionData>& impressionData) {
  // An absent impression is neither logged nor stored, so the previous one stays.
  if (!impressionData) return;
  SendImpressionEvents(*impressionData, true);
  SetLastImpression(impressionData);
}

// Each handler is copied out under the lock and called outside it.
void CIronSourceAdsBehaviour::Finish(SAdFinishInfo info) const {
  std::function<void(SAdFinishInfo)> handler;
  {
    std::lock_guard lock(handlersMutex);
    handler = onAdFinished;
  }
  // Under the lock, a handler that came back to GetLastAdRevenue or Dispose would ask for a mutex
  // still held.
  if (handler) handler(std::move(info));
}

void CIronSourceAdsBehaviour::Ready(EAdUnit unit) const {
  std::function<void(EAdUnit)> handler;
  {
    std::lock_guard lock(handlersMutex);
    handler = onAdReady;
  }
  if (handler) handler(unit);
}

void CIronSourceAdsBehaviour::Opened() const {
  std::function<void()> handler;
  {
    std::lock_guard lock(handlersMutex);
    handler = onAdOpened;
  }
  if (handler) handler();
}

void CIronSourceAdsBehaviour::Closed() const {
  std::function<void()> handler;
  {
    std::lock_guard lock(handlersMutex);
    handler = onAdClosed;
  }
  if (handler) handler();
}

void CIronSourceAdsBehaviour::Clicked(EAdUnit unit) const {
  // Read before the lock below, because GetLastAdRevenue takes the same mutex.
  const double revenue = GetLastAdRevenue();
  std::function<void(SAdClickData)> handler;
  {
    std::lock_guard lock(handlersMutex);
    handler = onAdClicked;
  }
  if (handler) handler({unit, revenue});
}

}  // namespace ZuvoEngine
