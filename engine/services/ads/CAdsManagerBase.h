#pragma once
// Plays one rewarded or interstitial advertisement at a time through a set of ad providers,
// reports exactly one outcome per requested play, and brings every provider callback, whatever
// thread it arrives on, to the main thread.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/CEvent.h"
#include "engine/services/ads/AdTypes.h"
#include "engine/services/ads/CAdProviders.h"
#include "engine/services/ads/CEditorAdsBehaviour.h"
#include "engine/services/ads/CMainThreadActions.h"
#include "engine/services/ads/CPlayAdCommand.h"
#include "platform/core/Component.h"

namespace ZuvoEngine {

class CAdsManagerBase;


// Reports NoCallbackFired when a play never reports back: 2 s of real time after the application
// resumed, and, from the play's start, on the game's clock (which stands still while the
// application is paused, as it is while an ad covers the game): 5 s, or 60 s once the provider
// said the ad opened (an ad shown over a running game). So a provider that never answers and
// never pauses the game does not hold every later play and every report queued behind it.
class CBrokenAdHandler {
 public:
  static constexpr float kSeconds = 2.0f;
  static constexpr float kNoAnswerSeconds = 5.0f;
  static constexpr float kOpenedSeconds = 60.0f;

  CBrokenAdHandler(CAdsManagerBase& pRunner, std::function<void(SAdFinishInfo)> pCallback)
      : runner(pRunner), callback(std::move(pCallback)) {}
  // After a resume: real time.
  void Start();
  // At a play's start: the game's clock; `opened` says whether the ad is up.
  void StartOnGameClock(std::function<bool()> opened);
  void Stop();
  bool IsRunning() const { return static_cast<bool>(runningTimer); }

 private:
  platform::Routine Watch(std::function<bool()> opened);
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
  // The editor's test provider; given the manager's handlers by Initialize.
  void SetEditorAdsBehaviour(CEditorAdsBehaviour* behaviour) { editorAdsBehaviour = behaviour; }
  // Seconds of the game's clock since the last ad start (or since the providers started).
  double SecondsSinceLastAdStart() const;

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

  platform::Ref<CEditorAdsBehaviour> editorAdsBehaviour;
  platform::Ref<platform::GameObject> adProcessingOverlay;
  std::shared_ptr<CMainThreadActions> mainThreadActions;
  std::shared_ptr<CPlayAdCommandWrapper> playAdCommandWrapper;
  std::unique_ptr<CBrokenAdHandler> brokenAdHandler;
  std::unique_ptr<CAdProviders> adProviders;
  std::chrono::system_clock::time_point lastAdStartTime;
  // The same moment on the game's clock: what the ready reports count from, so a headless run
  // of one seed reports the same buckets.
  double lastAdStartGameTime = 0.0;
  // Set by the provider's opened report (any thread) during the running play.
  std::shared_ptr<std::atomic<bool>> playOpened = std::make_shared<std::atomic<bool>>(false);
  bool baseInitialized = false;
  bool providersInitialized = false;
  bool isQuitting = false;
};

}  // namespace ZuvoEngine
