#pragma once
// The bottom banner, driven by the remote key "BannerAd": loaded on the first show, displayed
// once loaded, hidden and shown again without reloading. Main thread only; the SDK's banner
// events are brought to the main thread.

#include <cstdint>
#include <memory>

#include "engine/core/CEvent.h"
#include "engine/services/ads/CAdLoadRetry.h"

namespace Cobaltfern {

enum class EAdsBannerState : std::int32_t { None = 0, Loading = 1, Active = 2, Disabled = 3 };
enum class EAdsBannerType : std::int32_t { None = 0, Top = 1, Bottom = 2 };

const char* EAdsBannerStateName(EAdsBannerState state);

struct SAdsBannerInfo {
  EAdsBannerType Type = EAdsBannerType::None;
  EAdsBannerState State = EAdsBannerState::None;
};

class CAdsManagerCobaltfern;

class CAdsBanner {
 public:
  explicit CAdsBanner(CAdsManagerCobaltfern& pManager);
  ~CAdsBanner();
  CAdsBanner(const CAdsBanner&) = delete;
  CAdsBanner& operator=(const CAdsBanner&) = delete;

  // At the bottom; shown or hidden by the remote value.
  void Init();
  void Refresh();
  void Release() { OnStateChanged.RemoveAllListeners(); }

  bool IsActive() const { return activeState == EAdsBannerState::Loading || activeState == EAdsBannerState::Active; }
  EAdsBannerState State() const { return activeState; }
  EAdsBannerType ActiveType() const { return activeType; }
  // Height in pixels of the adaptive banner on this screen.
  static float Size();

  ZuvoEngine::CEvent<SAdsBannerInfo> OnStateChanged;

 private:
  void Show();
  void Hide();
  void Load();
  void OnLoaded();
  void OnLoadFailed();
  void Unsubscribe();
  void SetState(EAdsBannerState state);

  CAdsManagerCobaltfern& manager;
  EAdsBannerState activeState = EAdsBannerState::None;
  EAdsBannerType activeType = EAdsBannerType::None;
  int sdkListener = 0;
  ZuvoEngine::CAdLoadRetry loadRetry;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Cobaltfern
