/*
 * Turns a visit to the store page into a reward, judged by the time away and not by an answer from
 * the store. A press on the button part stores a timestamp and opens the page; the next focus gain
 * measures the absence, and a long enough one calls back into the menu, which pays and schedules
 * its closing. The menu's Init must come first, since it hands the part its menu pointer. Press
 * and return then both read CMenuRateUs::Now, so a replaced clock drives both.
 */
#include "game/interface/menus/offers/CMenuRateUs.h"

#include "engine/core/CZuvoEngine.h"
#include "game/core/CBaseGame.h"
#include "game/core/CConfigSingleAssets.h"
#include "game/core/CEconomyController.h"
#include "game/core/CGameController.h"
#include "game/core/CPlayerDataManager.h"
#include "game/core/CResources.h"
#include "game/core/GameSound.h"
#include "game/interface/buttons/CButtonOnClickAction.h"
#include "game/interface/menus/offers/OfferTexts.h"
#include "game/interface/widgets/CUiNumber.h"
#include "game/interface/widgets/WidgetSprites.h"
#include "game/services/CAnalytics.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace Cobaltfern {

using OfferTexts::Content;
using OfferTexts::PlayerData;

// ---- CMenuRateUsButton ----

void CMenuRateUsButton::Init(CMenuRateUs* menu) {
  parentMenu = menu;
  if (CButtonOnClickAction* action = button.Get()) {
    // The action keeps a Ref and resolves it on each press, so a press after the part is gone does
    // nothing.
    action->AddAction([self = platform::Ref<CMenuRateUsButton>(this)] {
      if (CMenuRateUsButton* part = self.Get()) part->OpenRateUs();
    });
  }
  gameObject().SetActive(false);
}

void CMenuRateUsButton::OnMenuOpenStart() { gameObject().SetActive(true); }

void CMenuRateUsButton::OnMenuCloseStart() { gameObject().SetActive(false); }

void CMenuRateUsButton::OpenRateUs() {
  clickTime = parentMenu != nullptr ? parentMenu->Now() : CTime::GetTime();
  const std::optional<std::string> url = ZuvoEngine::CZuvoEngine::GetStoreURL();
  if (!url) {
    platform::Log::Warning("Store page: this platform has no store page");
  } else {
    platform::Log::Info("Store page: {}", *url);
    if (openUrl) {
      openUrl(*url);
    } else {
      platform::Application::OpenURL(*url);
    }
  }
  PlaySound(EAudio::Click);
}

void CMenuRateUsButton::OnFocus(bool hasFocus) {
  if (hasFocus) OnFocusRegained();
}

void CMenuRateUsButton::OnFocusRegained() {
  // NoClick is -1, so a focus gain with no press before it stops here.
  if (clickTime <= 0 || parentMenu == nullptr) return;
  const std::int64_t away = parentMenu->Now() - clickTime;
  const CConfigRateUs* config = parentMenu->Config();
  // With a wait of 10 s and a press at 1000, a return at 1012 gives 12 and counts as rated; a
  // return at 1009 gives 9 and does not. Without a configuration nothing counts.
  const bool rated = config != nullptr && away >= config->WaitTimeInSeconds();
  // Cleared before the outcome is handled, so one press is judged once.
  clickTime = NoClick;
  platform::Log::Info("Rate us: back after {} s: {}", away, rated ? "rated" : "not rated");
  if (rated) {
    if (platform::ui::Button* pressable = gameObject().GetComponent<platform::ui::Button>()) pressable->SetInteractable(false);
    parentMenu->OnPlayHasRated();
  }
  CAnalytics::RateUs(false, rated);
}

// ---- CMenuRateUs ----

ZuvoEngine::CMenuBase* CMenuRateUs::Init(ZuvoEngine::CMenuManagerBase* pManager) {
  if (config == nullptr && Content() != nullptr) config = Content()->RateUsCfg();
  if (CUiNumber* label = labelReward.Get()) {
    label->Init();
    label->SetPrefix("+");
  }
  imageReward.Init();
  if (CMenuRateUsButton* part = rateUsButton.Get()) part->Init(this);
  return CMenuCobaltfern::Init(pManager);
}

std::int64_t CMenuRateUs::Now() const { return OfferTexts::Now(clock); }

void CMenuRateUs::MenuOpenStart() {
  CMenuCobaltfern::MenuOpenStart();
  SetReward();
  if (CPlayerDataManager* data = PlayerData()) data->Other().SetRateUsSeen();
}

void CMenuRateUs::SetReward() {
  const CResources* content = Content();
  // A missing piece leaves the label and the picture as they were.
  if (config == nullptr || content == nullptr || CGameController::IsNull()) return;
  const CEconomyController* economy = CGameController::Instance()->EconomyController();
  if (economy == nullptr) return;
  const SCurrency reward = config->Reward(content->Rewards(), *economy);
  if (CUiNumber* label = labelReward.Get()) label->Set(reward.Value);
  if (const CConfigCurrency* currency = content->Currencies().GetConfig(reward.Id, false)) {
    if (const std::string* path = currency->GetImage(ECurrencySize::Medium)) {
      if (const platform::Sprite* sprite = WidgetSprites::Find(*path)) {
        imageReward.SetSprite(sprite);
        // The native size comes from the sprite, so it is applied after the sprite is set.
        if (platform::ui::Image* image = imageReward.Image()) image->SetNativeSize();
      }
    }
  }
}

void CMenuRateUs::OnPlayHasRated() {
  CPlayerDataManager* data = PlayerData();
  if (data != nullptr && config != nullptr) {
    platform::ui::Image* image = imageReward.Image();
    data->ClaimReward(config->RewardId(), ERewardSource::RateUs, image != nullptr ? &image->transform() : nullptr);
    data->Other().SetPlayerHasRated();
  }
  // A repeated call restarts the delay instead of leaving two routines that would each queue a
  // close.
  if (closeRoutine) StopRoutine(closeRoutine);
  closeRoutine = StartRoutine(CloseAfterDelay());
}

platform::Routine CMenuRateUs::CloseAfterDelay() {
  co_await platform::WaitSeconds{CloseDelay};
  // Cleared before the close is queued, so MenuCloseEnd finds no routine to stop when this one
  // closed the menu.
  closeRoutine = {};
  QueuCloseThisMenu();
}

void CMenuRateUs::MenuCloseEnd() {
  // The menu can be closed by hand during the delay; a routine left waiting would then queue a
  // close later, perhaps on a fresh opening.
  if (closeRoutine) StopRoutine(closeRoutine);
  closeRoutine = {};
  CMenuCobaltfern::MenuCloseEnd();
}

}  // namespace Cobaltfern
