#pragma once
// The cross-promotion offer: a reward for installing another game. The download button opens
// the promoted game's store link and blocks the screen's input; when the game gets its focus
// back, a player away for at least the configured time is taken to have installed it and gets
// the reward once (the menu closes); back sooner, nothing is paid and the next press waits
// again. Either way the block lifts.
//
// The block also lifts, and the pending press is dropped, when the focus never leaves within
// maxWaitForFocusLoss seconds of unscaled time after the press: a desktop may open no other
// app, and the screen, back key included, must not stay blocked for good.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/presentation/ui/CUiImage.h"
#include "game/interface/menus/CMenuCobaltfern.h"

namespace ZuvoEngine {
class CTweener;
}

namespace Cobaltfern {

class CButtonOnClickAction;
class CConfigCrossPromo;
class CGameScreen;
class CUiNumber;

class CMenuCrossPromo : public CMenuCobaltfern {
 public:
  static constexpr const char* TemplatePath = "Menus/MenuCrossPromo";
  static void RegisterTemplate();
  // Seconds of unscaled time after a press during which the focus must leave; else the block
  // lifts and the press is dropped.
  static constexpr float DefaultMaxWaitForFocusLoss = 120.0f;

  // Set by the template.
  ZuvoEngine::CUiImage rewardIcon;
  platform::Ref<CUiNumber> rewardValue;
  platform::Ref<CButtonOnClickAction> downloadButton;
  platform::Ref<ZuvoEngine::CTweener> downloadButtonTweener;
  // The configuration (the game root's unless set) and the wall clock (CTime unless set).
  const CConfigCrossPromo* config = nullptr;
  std::function<std::int64_t()> clock;
  // Opens a link; the platform's opener unless set.
  std::function<void(const std::string&)> openUrl;
  float maxWaitForFocusLoss = DefaultMaxWaitForFocusLoss;

  int GetMenuId() const override { return ToId(EMenuId::CrossPromo); }
  ZuvoEngine::CMenuBase* Init(ZuvoEngine::CMenuManagerBase* pManager) override;
  void MenuOpenStart() override;
  void MenuCloseStart() override;
  void MenuCloseEnd() override;

  // The first currency of the configured reward: its small icon and its amount.
  void SetReward();
  void OnDownloadButtonClick();
  // The focus came back: pays when the press is old enough; lifts the block in every case.
  void OnFocusRegained();

  std::int64_t ClickTime() const { return clickTime; }
  bool IsBlocking() const { return blocking; }

 protected:
  void OnFocus(bool hasFocus) override;
  void OnDisabled() override;

 private:
  platform::Routine WaitForFocusLoss();
  void LiftBlock();

  CGameScreen* gameScreen = nullptr;
  std::int64_t clickTime = 0;
  bool blocking = false;
  platform::RoutineHandle focusWait;
};

}  // namespace Cobaltfern
