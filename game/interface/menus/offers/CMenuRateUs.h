#pragma once
// The game's own rating request: a reward for rating the game on its store page. The rate
// button opens the store page; when the game gets its focus back, a player away for at least
// the configured seconds counts as having rated: the reward is paid once, the player is
// recorded as having rated and the menu closes 1 s later. The "RateUs" event reports every
// return (native false). The close button and the back key leave without rating.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/presentation/menu/IMenuPart.h"
#include "engine/presentation/ui/CUiImage.h"
#include "game/interface/menus/CMenuCobaltfern.h"

namespace Cobaltfern {

class CButtonOnClickAction;
class CConfigRateUs;
class CMenuRateUs;
class CUiNumber;

class CMenuRateUsButton : public platform::Component,
                          public ZuvoEngine::IMenuPartInit,
                          public ZuvoEngine::IMenuPartOpenStart,
                          public ZuvoEngine::IMenuPartCloseStart {
 public:
  static constexpr std::int64_t NoClick = -1;

  // Set by the template.
  platform::Ref<CButtonOnClickAction> button;
  // Opens the store page; the platform's opener unless set.
  std::function<void(const std::string&)> openUrl;

  // Sets up the button with its menu (adds OpenRateUs) and hides it until the menu opens.
  void Init(CMenuRateUs* menu);
  void InitMenuPart() override {}
  void OnMenuOpenStart() override;
  void OnMenuCloseStart() override;

  // Remembers the press and opens the game's store page.
  void OpenRateUs();
  // The focus came back after a press: rated when the player stayed away long enough.
  void OnFocusRegained();

  std::int64_t ClickTime() const { return clickTime; }

 protected:
  void OnFocus(bool hasFocus) override;

 private:
  CMenuRateUs* parentMenu = nullptr;
  std::int64_t clickTime = NoClick;
};

class CMenuRateUs : public CMenuCobaltfern {
 public:
  static constexpr const char* TemplatePath = "Menus/MenuRateUs";
  static void RegisterTemplate();
  // Seconds of scaled time between the reward and the closing.
  static constexpr float CloseDelay = 1.0f;

  // Set by the template.
  platform::Ref<CUiNumber> labelReward;
  ZuvoEngine::CUiImage imageReward;
  platform::Ref<CMenuRateUsButton> rateUsButton;
  // The configuration (the game root's unless set) and the wall clock (CTime unless set).
  const CConfigRateUs* config = nullptr;
  std::function<std::int64_t()> clock;

  int GetMenuId() const override { return ToId(EMenuId::RateUs); }
  ZuvoEngine::CMenuBase* Init(ZuvoEngine::CMenuManagerBase* pManager) override;
  void MenuOpenStart() override;
  void MenuCloseEnd() override;

  // The configured reward's currency: its amount and its medium picture.
  void SetReward();
  // Pays the reward, records the rating and closes the menu after CloseDelay.
  void OnPlayHasRated();

  std::int64_t Now() const;
  const CConfigRateUs* Config() const { return config; }

 private:
  platform::Routine CloseAfterDelay();
  platform::RoutineHandle closeRoutine;
};

}  // namespace Cobaltfern
