/*
 * Walks one banner through its states: the first show loads it, a load answer either activates it
 * or schedules another try, and a hide disables it. SDK answers are posted to the main thread with
 * a token that tells whether the banner still exists. State changes are announced through one
 * method, which the spacers listen to.
 */
#include "game/services/ads/CAdsBanner.h"

#include "game/services/ads/CAdsManagerCobaltfern.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/device/Screen.h"
#include "platform/sdk/AdMediation.h"

namespace Cobaltfern {

namespace Sdk = platform::sdk::AdMediation;

const char* EAdsBannerStateName(EAdsBannerState state) {
  switch (state) {
    case EAdsBannerState::None: return "None";
    case EAdsBannerState::Loading: return "Loading";
    case EAdsBannerState::Active: return "Active";
    case EAdsBannerState::Disabled: return "Disabled";
  }
  return "None";
}

CAdsBanner::CAdsBanner(CAdsManagerCobaltfern& pManager) : manager(pManager) {}

CAdsBanner::~CAdsBanner() {
  // Expires the tokens first, so an answer already posted finds the banner gone and does nothing.
  alive.reset();
  Unsubscribe();
}

float CAdsBanner::Size() {
  // Density relative to 160 dpi. At 320 dpi d is 2 and the limit is 1440 pixels: a screen 1080
  // wide gets 100 pixels, one 1600 wide gets 180.
  const float d = platform::Screen::dpi() / 160.0f;
  return d * (d * 720.0f < static_cast<float>(platform::Screen::width()) ? 90.0f : 50.0f);
}

void CAdsBanner::Init() {
  activeType = EAdsBannerType::Bottom;
  Refresh();
}

void CAdsBanner::Refresh() {
  if (manager.RemoteIntValue(ERemoteConfigKey::BannerAd) != 0) {
    Show();
  } else {
    Hide();
  }
}

void CAdsBanner::Show() {
  switch (activeState) {
    case EAdsBannerState::Disabled:
      SetState(EAdsBannerState::Active);
      Sdk::DisplayBanner();
      break;
    case EAdsBannerState::None: Load(); break;
    default: break;
  }
}

void CAdsBanner::Hide() {
  if (!IsActive()) return;
  SetState(EAdsBannerState::Disabled);
  Sdk::HideBanner();
}

void CAdsBanner::Load() {
  SetState(EAdsBannerState::Loading);
  // Drops the listener of an earlier try, so that one answer is not handled twice.
  Unsubscribe();
  // The SDK answers on its own thread; the answer is handled on the main thread.
  std::weak_ptr<bool> token = alive;
  Sdk::Listener listener;
  listener.onBannerLoaded = [this, token] {
    platform::MainThread::Post([this, token] {
      if (token.lock()) OnLoaded();
    });
  };
  listener.onBannerLoadFailed = [this, token](const Sdk::AdError&) {
    platform::MainThread::Post([this, token] {
      if (token.lock()) OnLoadFailed();
    });
  };
  // Added before the request, so a quick answer is not missed.
  sdkListener = Sdk::AddListener(std::move(listener));
  Sdk::LoadBanner(activeType == EAdsBannerType::Top ? Sdk::BannerPosition::Top : Sdk::BannerPosition::Bottom);
}

void CAdsBanner::OnLoaded() {
  loadRetry.Succeeded();
  SetState(EAdsBannerState::Active);
  Sdk::DisplayBanner();
  Unsubscribe();
}

// Leaves the state alone: while it is still Loading, Show starts no second request during the
// wait.
void CAdsBanner::OnLoadFailed() {
  platform::Log::Warning("Ads Banner - Load Failed");
  Unsubscribe();
  // Paced rather than at once: a banner that can never load would otherwise ask every frame.
  loadRetry.Schedule([this] { Load(); });
}

void CAdsBanner::Unsubscribe() {
  if (sdkListener != 0) Sdk::RemoveListener(sdkListener);
  sdkListener = 0;
}

void CAdsBanner::SetState(EAdsBannerState state) {
  if (state == activeState) return;
  // Set before the event, so a listener that asks State() sees the new value.
  activeState = state;
  OnStateChanged.Invoke({activeType, state});
}

}  // namespace Cobaltfern
