#pragma once
// The editor's test provider: always ready, it plays an ad as a fake panel whose buttons report
// the outcome (or none, to try the watchdog). The game never hands it to the providers; a test
// scene or a developer does.

#include <functional>
#include <memory>

#include "engine/services/ads/AdTypes.h"
#include "platform/core/Component.h"

namespace ZuvoEngine {

class CEditorAdsBehaviour : public platform::Component, public IAdProvider {
 public:
  static constexpr float kDelaySeconds = 3.0f;

  // The manager's finish, opened and closed handlers (its Initialize gives them).
  void SetHandlers(std::function<void(SAdFinishInfo)> onFinished, std::function<void()> onOpened,
                   std::function<void()> onClosed);

  void Init(std::function<void(SAdFinishInfo)> pOnAdFinished, std::function<void(EAdUnit)> onAdReady,
            std::function<void(SAdClickData)> onAdClicked, std::function<void()> pOnAdOpened,
            std::function<void()> pOnAdClosed, const std::string& userId) override;
  bool IsAdReady(EAdUnit) const override { return true; }
  // Either unit: fails at once with testAdsFail; else shows the rewarded panel, after 3 s of
  // scaled time with testAdDelay above 0.
  void Show(EAdUnit unit, const std::shared_ptr<ICustomAdData>& customAdData) override;
  void OnApplicationPause(bool) override {}
  void Dispose() override { onAdFinished = nullptr; }

  // The rewarded panel's buttons: report `result` (unless testNoAdCallback) and hide the panel.
  void OnRewardedButton(EAdPlayResult result);
  // The interstitial panel's close button: hides that panel only.
  void OnInterstitialClose();

  platform::Ref<platform::GameObject> fakeRewardedAdUi;
  platform::Ref<platform::GameObject> fakeInterestialAdUi;
  bool testNoAdCallback = false;
  bool testAdsFail = false;
  float testAdDelay = 0.0f;

 private:
  platform::Routine ShowAfterDelay();
  void ShowPanel(platform::GameObject* panel);
  void HidePanel(platform::GameObject* panel);
  void Report(SAdFinishInfo info);

  std::function<void(SAdFinishInfo)> onAdFinished;
  std::function<void()> onAdOpened;
  std::function<void()> onAdClosed;
};

}  // namespace ZuvoEngine
