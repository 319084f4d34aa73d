#pragma once
// Plays one rewarded or interstitial advertisement at a time through a set of ad providers,
// reports exactly one outcome per requested play, and brings every provider callback, whatever
// thread it arrives on, to the main thread.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/CEvent.h"
#include "engine/services/ads/AdTypes.h"
#include "engine/services/ads/CAdProviders.h"
#include "engine/services/ads/CMainThreadActions.h"
#include "engine/services/ads/CPlayAdCommand.h"
#include "platform/core/Component.h"

namespace ZuvoEngine {

class CAdsManagerBase;

// Reports NoCallbackFired when a play never reports back within 2 s of real time.
class CBrokenAdHandler {
 public:
  CBrokenAdHandler(CAdsManagerBase& pRunner, std::function<void(SAdFinishInfo)> pCallback)
      : runner(pRunner), callback(std::move(pCallback)) {}
  void Start();
  void Stop();

 private:
  platform::Routine Watch();
  CAdsManagerBase& runner;
  std::function<void(SAdFinishInfo)> callback;
  platform::RoutineHandle runningTimer;
};

class CAdsManagerBase : public platform::Component {
 public:
  using SuccessCallback = std::function<void(const std::shared_ptr<ICustomAdData>&)>;
  using FailureCallback = std::function<void(const SAdFinishInfo&, const std::shared_ptr<ICustomAdData>&)>;

  CAdsManagerBase();
  ~CAdsManagerBase() override;

  // Once; later calls do nothing.
  virtual void Initialize();
  // Once; later calls do nothing. Hands the manager's handlers and the user id to every provider.
  void InitializeAdProviders(const std::string& userId, std::vector<std::shared_ptr<IAdProvider>> adProviders);

  virtual bool CanPlayInterstitial() { return true; }
  virtual void TryPlayAd(EAdUnit unit, SuccessCallback onSuccessfullyFinished, FailureCallback onFailed,
                         std::shared_ptr<ICustomAdData> customAdData = nullptr);
  bool IsAdReady(EAdUnit unit);
  bool IsAdShowing() { return playAdCommandWrapper && playAdCommandWrapper->IsRunning(); }
  virtual void SetActiveAdProcessing(bool state);
  bool IsAdProcessingOverlayActive() const;
  void SetAdProcessingOverlay(platform::GameObject* overlay) { adProcessingOverlay = overlay; }

  bool BaseInitialized() const { return baseInitialized; }
  bool ProvidersInitialized() const { return providersInitialized; }

  CEvent<> OnAdOpened;
  CEvent<> OnAdClosed;
  CEvent<SAdReadyData> OnAdReady;
  CEvent<SAdFinishData> OnAdFinish;
  CEvent<std::shared_ptr<ICustomAdData>, SAdClickData> OnAdClicked;

 protected:
  void OnUpdate() override;
  void OnPause(bool paused) override;
  void OnQuit() override { isQuitting = true; }
  void OnDestroyed() override;
  // Removes the listeners and disposes the providers; the game's manager replaces it.
  virtual void ReleaseOnDestroy();
  void DisposeProviders();

 private:
  friend class CBrokenAdHandler;
  // Any thread: the provider's report of a play's outcome.
  void OnAdFinishedHandler(SAdFinishInfo info);
  void CompleteCommand(const std::shared_ptr<CPlayAdCommand>& command, const SAdFinishInfo& info);
  void Fail(EAdPlayResult result, EAdUnit unit, const FailureCallback& onFailed,
            const std::shared_ptr<ICustomAdData>& customAdData);

  platform::Ref<platform::GameObject> adProcessingOverlay;
  std::shared_ptr<CMainThreadActions> mainThreadActions;
  std::shared_ptr<CPlayAdCommandWrapper> playAdCommandWrapper;
  std::unique_ptr<CBrokenAdHandler> brokenAdHandler;
  std::unique_ptr<CAdProviders> adProviders;
  std::chrono::system_clock::time_point lastAdStartTime;
  bool baseInitialized = false;
  bool providersInitialized = false;
  bool isQuitting = false;
};

}  // namespace ZuvoEngine
