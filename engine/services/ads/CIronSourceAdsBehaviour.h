#pragma once
// The ad provider over the ad-mediation SDK: initialises it with the application key, answers
// readiness, shows rewarded videos and interstitials, turns the SDK's events into the provider
// callbacks, reloads interstitials and reports every paid impression to analytics.
//
// SDK events arrive on the SDK's threads; this class only stores thread-safe state and calls
// the manager's handlers, which queue for the main thread.

#include <atomic>
#include <mutex>
#include <optional>
#include <string>

#include "engine/services/ads/AdTypes.h"
#include "engine/services/ads/CAdLoadRetry.h"
#include "platform/sdk/AdMediation.h"

namespace ZuvoEngine {

class CIronSourceAdsBehaviour : public IAdProvider {
 public:
  using ImpressionData = platform::sdk::AdMediation::ImpressionData;

  CIronSourceAdsBehaviour(std::string pGoogleId, std::string pIosId, bool pAllowInterstitialAds);
  ~CIronSourceAdsBehaviour() override;
  CIronSourceAdsBehaviour(const CIronSourceAdsBehaviour&) = delete;
  CIronSourceAdsBehaviour& operator=(const CIronSourceAdsBehaviour&) = delete;

  void Init(std::function<void(SAdFinishInfo)> pOnAdFinished, std::function<void(EAdUnit)> pOnAdReady,
            std::function<void(SAdClickData)> pOnAdClicked, std::function<void()> pOnAdOpened,
            std::function<void()> pOnAdClosed, const std::string& userId) override;
  bool IsAdReady(EAdUnit unit) const override;
  void Show(EAdUnit unit, const std::shared_ptr<ICustomAdData>& customAdData) override;
  void OnApplicationPause(bool pauseStatus) override;
  void Dispose() override;

  // googleId on an Android device (this build), else iosId.
  const std::string& AppKey() const;
  bool IsInitialized() const { return isInitialized.load(); }
  double GetLastAdRevenue() const;

 protected:
  // Analytics of a paid impression; the game adds the attribution report.
  virtual void OnImpression(const std::optional<ImpressionData>& impressionData);
  void SetLastImpression(const std::optional<ImpressionData>& impressionData);
  static void SendImpressionEvents(const ImpressionData& data, bool withAdImpression);

 private:
  void OnInitCompleted();
  // From an SDK thread: the retry is paced on the main thread.
  void OnInterstitialLoadFailed(const platform::sdk::AdMediation::AdError& error);
  void OnInterstitialReady();
  void Finish(SAdFinishInfo info) const;
  void Ready(EAdUnit unit) const;
  void Opened() const;
  void Closed() const;
  void Clicked(EAdUnit unit) const;

  std::string googleId;
  std::string iosId;
  bool allowInterstitialAds;
  std::atomic<bool> isInitialized{false};
  int sdkListener = 0;

  mutable std::mutex handlersMutex;  // the handlers and the last impression, read from SDK threads
  std::function<void()> onAdOpened;
  std::function<void()> onAdClosed;
  std::function<void(EAdUnit)> onAdReady;
  std::function<void(SAdFinishInfo)> onAdFinished;
  std::function<void(SAdClickData)> onAdClicked;
  std::optional<ImpressionData> lastImpressionData;

  std::shared_ptr<CAdLoadRetry> interstitialRetry;
  std::shared_ptr<bool> alive;
};

}  // namespace ZuvoEngine
