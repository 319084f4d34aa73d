/*
 * Shows the units that a purchase type's rewards give and grants them on a button press. SetMenu
 * picks the type and fills the cards; the press checks for room, then grants at once or plays a
 * video whose callbacks grant or give up. Both grants go through SpawnUnits, which claims the
 * rewards, stores how they were taken and queues the close. The button asks its menu for the ad
 * record, the room and the opening count, so Init must hand it the menu first.
 */
#include "game/interface/menus/offers/CMenuEarnExtraUnits.h"

#include "game/core/CBaseGame.h"
#include "game/core/CConfigReward.h"
#include "game/core/CConfigSingleAssets.h"
#include "game/core/CGameController.h"
#include "game/core/CPlayerDataAds.h"
#include "game/core/CPlayerDataManager.h"
#include "game/core/CResources.h"
#include "game/core/GameSound.h"
#include "game/interface/buttons/CButtonOnClickAction.h"
#include "game/interface/menus/offers/CUiUnit.h"
#include "game/interface/menus/offers/OfferTexts.h"
#include "game/services/CAnalytics.h"
#include "game/services/ads/CAdsManagerCobaltfern.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Cobaltfern {

using OfferTexts::Content;

namespace {

const CConfigEarnExtraUnits* Config() { return Content() != nullptr ? Content()->EarnExtraUnits() : nullptr; }

}  // namespace

// ---- SRewardTextPosition ----

SRewardTextPosition::SRewardTextPosition(platform::ui::RectTransform* rect) : rectTransform(rect) {
  // A null rect leaves rectTransform null, and SetPosition then does nothing.
  if (rect == nullptr) return;
  defaultTextAnchoredPosition = rect->anchoredPosition();
  defaultTextSizeDelta = rect->sizeDelta();
}

void SRewardTextPosition::SetPosition(bool toDefault) const {
  if (rectTransform == nullptr) return;
  rectTransform->SetAnchoredPosition(toDefault ? defaultTextAnchoredPosition : glm::vec2(0.0f));
  rectTransform->SetSizeDelta(toDefault ? defaultTextSizeDelta : glm::vec2(0.0f));
}

// ---- CMenuEarnExtraUnitsAdButton ----

void CMenuEarnExtraUnitsAdButton::Init(CMenuEarnExtraUnits* menu) {
  parentMenu = menu;
  icon.Init();
  text.Init();
  if (CButtonOnClickAction* action = button.Get()) {
    action->AddAction([self = platform::Ref<CMenuEarnExtraUnitsAdButton>(this)] {
      if (CMenuEarnExtraUnitsAdButton* part = self.Get()) part->OnClick();
    });
  }
  adsManager = CBaseGame::IsNull() ? nullptr : CBaseGame::Instance()->AdsManager();
  platform::ui::Text* label = text.TextElement();
  // Recorded once, before the first Repaint: taken after SetPosition(false), the stretched layout
  // would become the default and the video look would be lost.
  textPosition = SRewardTextPosition(label != nullptr ? &label->rectTransform() : nullptr);
}

bool CMenuEarnExtraUnitsAdButton::FreeRewardTaken() const {
  const CPlayerDataAd* record = parentMenu != nullptr ? parentMenu->AdData() : nullptr;
  // A missing record counts as taken, so a press without one leads to the video and not to free
  // units.
  return record == nullptr || record->IsFreeRewardTaken();
}

void CMenuEarnExtraUnitsAdButton::Repaint() {
  SetText();
  SetIcon();
}

void CMenuEarnExtraUnitsAdButton::SetText() { textPosition.SetPosition(FreeRewardTaken()); }

void CMenuEarnExtraUnitsAdButton::SetIcon() { icon.SetActive(FreeRewardTaken()); }

void CMenuEarnExtraUnitsAdButton::OnClick() {
  PlaySound(EAudio::Click);
  // The room check comes last because it can show a toast, which a press during a running video
  // must not bring up.
  if (parentMenu == nullptr || isProcessing || !parentMenu->HasSpaceForExtraUnits()) return;
  // For a video this stays set until a callback runs, so further presses cannot start a second
  // one.
  isProcessing = true;
  if (!FreeRewardTaken()) {
    parentMenu->SpawnUnits(CMenuEarnExtraUnits::EOfferTaken::ViaFreeOffer);
    isProcessing = false;
    return;
  }
  const platform::Ref<CMenuEarnExtraUnitsAdButton> self(this);
  // The count is copied at the press: a video started in opening 3 and finished in opening 4 finds
  // a different number and grants nothing.
  const int opening = parentMenu->Opening();
  auto onFinish = [self, opening] {
    CMenuEarnExtraUnitsAdButton* part = self.Get();
    if (part == nullptr) return;
    // Cleared before the checks below can return, so the button works again even when the video
    // comes too late to pay.
    part->isProcessing = false;
    CMenuEarnExtraUnits* menu = part->parentMenu;
    // A video that outlived its offer gives nothing.
    if (menu == nullptr || menu->Opening() != opening || !menu->IsActive()) return;
    menu->SpawnUnits(CMenuEarnExtraUnits::EOfferTaken::ViaAd);
  };
  auto onFailed = [self] {
    if (CMenuEarnExtraUnitsAdButton* part = self.Get()) {
      platform::Log::Info("Earn extra units: the video did not pay");
      part->isProcessing = false;
    }
  };
  if (rewardedPlayer) {
    rewardedPlayer(std::move(onFinish), std::move(onFailed));
  } else if (adsManager != nullptr) {
    adsManager->TryPlayAd(std::move(onFinish), std::move(onFailed), EAdSourceRewarded::EarnExtraUnits);
  } else {
    // With nothing to play a video the press fails at once, which frees the button.
    onFailed();
  }
}

// ---- CMenuEarnExtraUnits ----

ZuvoEngine::CMenuBase* CMenuEarnExtraUnits::Init(ZuvoEngine::CMenuManagerBase* pManager) {
  playerDataManager = CGameController::IsNull() ? nullptr : CGameController::Instance()->PlayerDataManager();
  for (const platform::Ref<CUiUnit>& ref : cards) {
    if (CUiUnit* card = ref.Get()) card->Init();
  }
  if (CMenuEarnExtraUnitsAdButton* part = adButton.Get()) part->Init(this);
  return CMenuCobaltfern::Init(pManager);
}

CPlayerDataAd* CMenuEarnExtraUnits::AdData() const {
  return playerDataManager != nullptr ? &playerDataManager->Ads().Item(EAdSourceRewarded::EarnExtraUnits) : nullptr;
}

std::vector<EUnit> CMenuEarnExtraUnits::GetRewardUnits() const {
  std::vector<EUnit> units;
  const CResources* content = Content();
  const CConfigEarnExtraUnits* config = Config();
  const CEconomyController* economy = CGameController::IsNull() ? nullptr : CGameController::Instance()->EconomyController();
  if (content == nullptr || config == nullptr || economy == nullptr) return units;
  // The rewards are flattened and duplicates kept: rewards giving {A, B} and {B} yield A, B, B, so
  // the size counts units, not rewards.
  for (EReward id : config->GetRewards(unitType)) {
    if (const CConfigReward* reward = content->Rewards().GetConfig(id)) {
      for (EUnit unit : reward->GetUnits(*economy)) units.push_back(unit);
    }
  }
  return units;
}

void CMenuEarnExtraUnits::SetMenu(EUnitType type) {
  unitType = type;
  const std::vector<EUnit> units = GetRewardUnits();
  // An offer of fewer than two units ends here, before any card or the button is repainted.
  if (units.size() < 2) return;
  // Every unit the offer grants has its card: the row grows when the rewards give more units
  // than it has cards.
  while (cards.size() < units.size() && makeCard) {
    CUiUnit* card = makeCard();
    // A null card ends the growth; the row would not get longer and the loop would keep asking.
    if (card == nullptr) break;
    card->Init();
    cards.emplace_back(card);
  }
  // Units beyond the last card are not shown, but SpawnUnits still claims them, since it works
  // from the rewards and not from the cards.
  if (cards.size() < units.size()) {
    platform::Log::Warning("Earn extra units: {} units offered, {} cards", units.size(), cards.size());
  }
  for (std::size_t i = 0; i < cards.size(); ++i) {
    CUiUnit* card = cards[i].Get();
    if (card == nullptr) continue;
    const bool used = i < units.size();
    // With 3 cards and 2 units, cards 0 and 1 show and card 2 is hidden; a later offer of 3 units
    // brings it back.
    card->gameObject().SetActive(used);
    if (used) card->Repaint(units[i], false);
  }
  if (CMenuEarnExtraUnitsAdButton* part = adButton.Get()) part->Repaint();
}

std::vector<CUiUnit*> CMenuEarnExtraUnits::ShownCards() const {
  std::vector<CUiUnit*> shown;
  for (const platform::Ref<CUiUnit>& ref : cards) {
    // Reads the active flag that SetMenu sets on each card, so the result is right only after
    // SetMenu has run for the offer.
    if (CUiUnit* card = ref.Get(); card != nullptr && card->gameObject().activeSelf()) shown.push_back(card);
  }
  return shown;
}

void CMenuEarnExtraUnits::MenuOpenStart() {
  CMenuCobaltfern::MenuOpenStart();
  // The new count disowns videos from earlier openings, and the reset below keeps an earlier grant
  // out of this opening's report.
  ++opening;
  offerTaken = EOfferTaken::No;
  PlaySound(EAudio::TrioInOne);
}

bool CMenuEarnExtraUnits::HasSpaceForExtraUnits() const {
  if (playerDataManager == nullptr) return false;
  return playerDataManager->Units().CanAddUnit(static_cast<int>(GetRewardUnits().size()), true);
}

void CMenuEarnExtraUnits::SpawnUnits(EOfferTaken how) {
  const CConfigEarnExtraUnits* config = Config();
  if (playerDataManager == nullptr || config == nullptr) return;
  playerDataManager->ClaimRewards(config->GetRewards(unitType), ERewardSource::EarnExtraUnits);
  // Stored before the close is queued, because MenuCloseStart reads it for the report.
  offerTaken = how;
  if (how == EOfferTaken::ViaAd) {
    if (CPlayerDataAd* record = AdData(); record != nullptr && !record->IsFreeRewardTaken()) record->SetRewardIsTaken();
  }
  platform::Log::Info("Earn extra units: taken {}", how == EOfferTaken::ViaAd ? "by video" : "for free");
  QueuCloseThisMenu();
}

void CMenuEarnExtraUnits::MenuCloseStart() {
  CMenuCobaltfern::MenuCloseStart();
  // An offer left alone reports (false, false), the free offer (true, false) and a video (true,
  // true).
  CAnalytics::EarnExtraUnits(offerTaken != EOfferTaken::No, offerTaken == EOfferTaken::ViaAd);
}

}  // namespace Cobaltfern
