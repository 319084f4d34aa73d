/*
 * Carries a play from request to outcome. TryPlayAd puts a command in the holder, shows it on a
 * ready provider and starts the watchdog; the finish report, from a provider or the watchdog, goes
 * through FinalizeCommand to CompleteCommand, which calls the requester back and raises
 * OnAdFinish. The other provider reports are queued, and OnUpdate runs the queue only while no ad
 * is showing, so events raised during a play reach their listeners after it. Initialize must come
 * before InitializeAdProviders, whose handlers capture the holder it creates.
 */
#include "engine/services/ads/CAdsManagerBase.h"

#include <algorithm>
#include <cmath>

#include "engine/services/ads/CEditorAdsBehaviour.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/Screen.h"

namespace ZuvoEngine {

const char* EAdUnitName(EAdUnit unit) {
  switch (unit) {
    case EAdUnit::None: return "None";
    case EAdUnit::Rewarded: return "Rewarded";
    case EAdUnit::Interstitial: return "Interstitial";
  }
  // Reached for a value outside the enumerators, which a cast can produce.
  return "None";
}

const char* EAdPlayResultName(EAdPlayResult result) {
  switch (result) {
    case EAdPlayResult::None: return "None";
    case EAdPlayResult::Success: return "Success";
    case EAdPlayResult::Closed: return "Closed";
    case EAdPlayResult::Failed: return "Failed";
    case EAdPlayResult::NoCallbackFired: return "NoCallbackFired";
    case EAdPlayResult::NotReady: return "NotReady";
  }
  return "None";
}

void CBrokenAdHandler::Start() {
  // A resume during a play thus replaces the game-clock watch with the 2 s one.
  Stop();
  runningTimer = runner.StartRoutine(Watch(nullptr));
}

void CBrokenAdHandler::StartOnGameClock(std::function<bool()> opened) {
  Stop();
  runningTimer = runner.StartRoutine(Watch(std::move(opened)));
}

void CBrokenAdHandler::Stop() {
  if (runningTimer) runner.StopRoutine(runningTimer);
  runningTimer = {};
}

platform::Routine CBrokenAdHandler::Watch(std::function<bool()> opened) {
  if (opened) {
    // Counted frame by frame: no frame runs while the application is paused.
    double waited = 0.0;
    // The limit is read again each frame: an unopened play ends after 5 s, while one that opened
    // at 3 s runs to 60 s counted from the start of the play, not from the opening.
    while (waited < (opened() ? kOpenedSeconds : kNoAnswerSeconds)) {
      co_await platform::NextFrame{};
      waited += platform::Time::unscaledDeltaTime();
    }
  } else {
    co_await platform::WaitRealSeconds{kSeconds};
  }
  // Cleared before the callback, which can lead to CompleteCommand; its Stop would otherwise try
  // to stop the routine it is being called from.
  runningTimer = {};
  callback({EAdPlayResult::NoCallbackFired, {}});
}

CAdsManagerBase::CAdsManagerBase() : mainThreadActions(std::make_shared<CMainThreadActions>()) {}

CAdsManagerBase::~CAdsManagerBase() = default;

void CAdsManagerBase::Initialize() {
  if (baseInitialized) return;
  playAdCommandWrapper = std::make_shared<CPlayAdCommandWrapper>(mainThreadActions);
  brokenAdHandler = std::make_unique<CBrokenAdHandler>(*this, [this](SAdFinishInfo info) { OnAdFinishedHandler(info); });
  // Only a behaviour set before this call gets the handlers here; SetEditorAdsBehaviour just
  // stores the reference.
  if (CEditorAdsBehaviour* editor = editorAdsBehaviour.Get()) {
    std::shared_ptr<CMainThreadActions> queue = mainThreadActions;
    editor->SetHandlers([this](SAdFinishInfo info) { OnAdFinishedHandler(info); },
                        [this, queue, opened = playOpened] {
                          // Set directly, not through the queue: the queue stands still during a
                          // play, and that is when the watchdog reads the flag.
                          opened->store(true);
                          queue->AddAction([this] { OnAdOpened.Invoke(); });
                        },
                        [this, queue] { queue->AddAction([this] { OnAdClosed.Invoke(); }); });
  }
  SetActiveAdProcessing(false);
  baseInitialized = true;
}

double CAdsManagerBase::SecondsSinceLastAdStart() const {
  return static_cast<double>(platform::Time::unscaledTime()) - lastAdStartGameTime;
}

void CAdsManagerBase::InitializeAdProviders(const std::string& userId, std::vector<std::shared_ptr<IAdProvider>> providers) {
  if (providersInitialized) return;
  // Returning before providersInitialized is set lets a later call, made after Initialize, still
  // start the providers.
  if (!baseInitialized) {
    platform::Log::Error("Ads: InitializeAdProviders before Initialize; the providers are not started");
    return;
  }
  adProviders = std::make_unique<CAdProviders>(std::move(providers));
  // The handlers run on any thread: they touch only the holder and the queue (each under its
  // lock); everything that reaches the game runs later from the queue, on the main thread.
  std::shared_ptr<CMainThreadActions> queue = mainThreadActions;
  std::shared_ptr<CPlayAdCommandWrapper> wrapper = playAdCommandWrapper;
  auto onFinished = [this, wrapper](SAdFinishInfo info) {
    wrapper->FinalizeCommand(
        [this, info](const std::shared_ptr<CPlayAdCommand>& command) { CompleteCommand(command, info); });
  };
  auto onReady = [this, queue](EAdUnit unit) {
    queue->AddAction([this, unit] {
      // Measured when the action runs, so a report held back by a play includes that wait. 12.9 s
      // becomes 12, and the clamp precedes the cast because converting a double outside the 32-bit
      // range is undefined.
      const double elapsed = std::floor(SecondsSinceLastAdStart());
      const double clamped = std::clamp(elapsed, -2147483648.0, 2147483647.0);
      OnAdReady.Invoke({unit, static_cast<std::int32_t>(clamped)});
    });
  };
  auto onClicked = [this, queue, wrapper](SAdClickData click) {
    // Taken at the moment of the click, because the play may have ended by the time the queue
    // runs. A click with no current command is dropped.
    std::shared_ptr<CPlayAdCommand> command = wrapper->GetCurrentCommand();
    if (!command) return;
    queue->AddAction([this, command, click] { OnAdClicked.Invoke(command->CustomData, click); });
  };
  auto onOpened = [this, queue, opened = playOpened] {
    opened->store(true);
    queue->AddAction([this] { OnAdOpened.Invoke(); });
  };
  auto onClosed = [this, queue] { queue->AddAction([this] { OnAdClosed.Invoke(); }); };
  adProviders->Init(std::function<void(SAdFinishInfo)>(onFinished), std::function<void(EAdUnit)>(onReady),
                    std::function<void(SAdClickData)>(onClicked), std::function<void()>(onOpened),
                    std::function<void()>(onClosed), userId);
  // Ready reports raised inside Init still count from here, since they wait in the queue until a
  // later update.
  lastAdStartTime = std::chrono::system_clock::now();
  lastAdStartGameTime = platform::Time::unscaledTime();
  providersInitialized = true;
}

void CAdsManagerBase::OnAdFinishedHandler(SAdFinishInfo info) {
  if (!playAdCommandWrapper) return;
  playAdCommandWrapper->FinalizeCommand(
      [this, info](const std::shared_ptr<CPlayAdCommand>& command) { CompleteCommand(command, info); });
}

void CAdsManagerBase::CompleteCommand(const std::shared_ptr<CPlayAdCommand>& command, const SAdFinishInfo& info) {
  // Every other result, Closed and NoCallbackFired included, goes to OnFailed.
  if (info.Result == EAdPlayResult::Success) {
    if (command->OnSuccessfullyFinished) command->OnSuccessfullyFinished(command->CustomData);
  } else if (command->OnFailed) {
    command->OnFailed(info, command->CustomData);
  }
  if (brokenAdHandler) brokenAdHandler->Stop();
  SetActiveAdProcessing(false);
  OnAdFinish.Invoke({info, command->Unit, command->CustomData});
}

bool CAdsManagerBase::IsAdReady(EAdUnit unit) {
  // The manager's own rule comes first, so a forbidden interstitial is not ready whatever the
  // providers say.
  if (unit == EAdUnit::Interstitial && !CanPlayInterstitial()) return false;
  return adProviders && adProviders->IsAdReady(unit);
}

// Ends a request that has no running play: the callback and the event are raised directly, before
// TryPlayAd returns, and the overlay and watchdog are left alone.
void CAdsManagerBase::Fail(EAdPlayResult result, EAdUnit unit, const FailureCallback& onFailed,
                           const std::shared_ptr<ICustomAdData>& customAdData) {
  const SAdFinishInfo info{result, {}};
  if (onFailed) onFailed(info, customAdData);
  OnAdFinish.Invoke({info, unit, customAdData});
}

void CAdsManagerBase::TryPlayAd(EAdUnit unit, SuccessCallback onSuccessfullyFinished, FailureCallback onFailed,
                                std::shared_ptr<ICustomAdData> customAdData) {
  // NotReady wins over Failed when another ad is showing as well. Passing this check also proves
  // that adProviders exists, and with it the holder and the watchdog used below.
  if (!IsAdReady(unit)) return Fail(EAdPlayResult::NotReady, unit, onFailed, customAdData);
  if (IsAdShowing()) return Fail(EAdPlayResult::Failed, unit, onFailed, customAdData);
  auto command = std::make_shared<CPlayAdCommand>();
  command->OnSuccessfullyFinished = std::move(onSuccessfullyFinished);
  // Copied, not moved, because the Fail at the end still needs the callback and the data.
  command->OnFailed = onFailed;
  command->CustomData = customAdData;
  command->Unit = unit;
  command->StartTime = std::chrono::system_clock::now();
  // Held before the show, so a report the provider sends at once finds its play.
  playOpened->store(false);
  playAdCommandWrapper->SetCommand(command);
  if (adProviders->TryShow(*command)) {
    SetActiveAdProcessing(true);
    // Unless an outcome came inside the show already (it waits in the queue).
    if (IsAdShowing()) brokenAdHandler->StartOnGameClock([opened = playOpened] { return opened->load(); });
    return;
  }
  // A provider can stop being ready between the check above and the show. The command is taken out
  // again so that it does not count as a running play and block later ones.
  playAdCommandWrapper->SetCommand(nullptr);
  Fail(EAdPlayResult::NotReady, unit, onFailed, customAdData);
}

void CAdsManagerBase::SetActiveAdProcessing(bool state) {
  // Only a start moves the times, so the elapsed seconds count from the beginning of the last ad,
  // not from its end.
  if (state) {
    lastAdStartTime = std::chrono::system_clock::now();
    lastAdStartGameTime = platform::Time::unscaledTime();
  }
  if (platform::GameObject* overlay = adProcessingOverlay.Get()) overlay->SetActive(state);
  // The screen does not dim while an ad plays.
  platform::Screen::SetSleepTimeout(state ? platform::Screen::NeverSleep : platform::Screen::SystemSetting);
}

bool CAdsManagerBase::IsAdProcessingOverlayActive() const {
  const platform::GameObject* overlay = adProcessingOverlay.Get();
  return overlay != nullptr && overlay->activeSelf();
}

void CAdsManagerBase::OnUpdate() {
  if (!baseInitialized || IsAdShowing()) return;
  mainThreadActions->Run();
}

void CAdsManagerBase::OnPause(bool paused) {
  if (!baseInitialized || isQuitting) return;
  // Back from a pause with the play still open, the provider gets 2 s to report before the play
  // ends as NoCallbackFired.
  if (!paused && IsAdShowing()) brokenAdHandler->Start();
  if (providersInitialized) adProviders->OnApplicationPause(paused);
}

void CAdsManagerBase::OnDestroyed() { ReleaseOnDestroy(); }

void CAdsManagerBase::ReleaseOnDestroy() {
  // Listeners go before the providers, so an event raised while these are disposed finds nobody to
  // call.
  OnAdOpened.RemoveAllListeners();
  OnAdClosed.RemoveAllListeners();
  OnAdReady.RemoveAllListeners();
  OnAdFinish.RemoveAllListeners();
  OnAdClicked.RemoveAllListeners();
  DisposeProviders();
}

void CAdsManagerBase::DisposeProviders() {
  if (adProviders) adProviders->Dispose();
}

}  // namespace ZuvoEngine
