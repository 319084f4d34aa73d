/*
 * Turns a press on the claim button into a roll of the strip, after a rewarded video or, for the
 * first claim on the ad record, without one. OnClick marks the button as processing and blocks the
 * menu, then either calls PlayRewarded or spends the free claim directly. Both ways end in the
 * menu's ShowFinalReward, and a failed video undoes the marks instead. The callbacks hold a Ref
 * and the opening number, because the button or its menu may be gone by the time a video ends.
 */
#include "game/interface/menus/unitforfree/CMenuUnitForFreeClaimButton.h"

#include <utility>

#include "engine/presentation/tween/CTweener.h"
#include "game/core/CBaseGame.h"
#include "game/core/CPlayerDataAds.h"
#include "game/core/CPlayerDataManager.h"
#include "game/core/GameSound.h"
#include "game/interface/buttons/CButtonOnClickAction.h"
#include "game/interface/buttons/CButtonUnusableVisual.h"
#include "game/interface/menus/unitforfree/CMenuUnitForFree.h"
#include "game/services/ads/CAdsManagerCobaltfern.h"
#include "platform/core/Log.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Cobaltfern {

CMenuUnitForFreeClaimButton::CMenuUnitForFreeClaimButton() = default;
// Defined here, where CButtonUnusableVisual is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
CMenuUnitForFreeClaimButton::~CMenuUnitForFreeClaimButton() = default;

void CMenuUnitForFreeClaimButton::Init(CMenuUnitForFree* menu, CPlayerDataManager* data) {
  parentMenu = menu;
  playerDataManager = data;
  icon.Init(iconImage.Get());
  if (platform::ui::Text* element = label.Get()) {
    text.SetTextElement(element);
    text.Init();
    const platform::ui::RectTransform& rect = element->rectTransform();
    // The template's placement of the label, kept because PlaceText(false) overwrites it and
    // PlaceText(true) has to restore it.
    rewardTextPosition = {rect.anchorMin(), rect.anchorMax(), rect.anchoredPosition(), rect.sizeDelta()};
  }
  if (CButtonOnClickAction* dispatcher = button.Get()) {
    dispatcher->AddAction([self = platform::Ref<CMenuUnitForFreeClaimButton>(this)] {
      if (CMenuUnitForFreeClaimButton* claim = self.Get()) claim->OnClick();
    });
  } else {
    platform::Log::Error("{}: a claim button without a click dispatcher", gameObject().name());
  }
  unusableVisual = std::make_unique<CButtonUnusableVisual>(*this);
  // The visual reads isProcessing through this callback, so a change to the flag needs
  // RefreshVisual to be seen.
  unusableVisual->Activate([this] { return isProcessing; });
  adsManager = CBaseGame::IsNull() ? nullptr : CBaseGame::Instance()->AdsManager();
  adData = playerDataManager != nullptr ? &playerDataManager->Ads().Item(EAdSourceRewarded::UnitForFree) : nullptr;
}

void CMenuUnitForFreeClaimButton::OnDestroyed() { unusableVisual.reset(); }

void CMenuUnitForFreeClaimButton::PlaceText(bool withIcon) {
  platform::ui::Text* element = label.Get();
  if (element == nullptr) return;
  platform::ui::RectTransform& rect = element->rectTransform();
  if (withIcon) {
    rect.SetAnchors(rewardTextPosition.anchorMin, rewardTextPosition.anchorMax);
    rect.SetSizeDelta(rewardTextPosition.sizeDelta);
    rect.SetAnchoredPosition(rewardTextPosition.anchoredPosition);
  } else {
    // Anchors from (0,0) to (1,1) with no size delta or offset spread the label over its whole
    // parent, filling the room the hidden icon leaves.
    rect.SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
    rect.SetSizeDelta(glm::vec2(0.0f));
    rect.SetAnchoredPosition(glm::vec2(0.0f));
  }
}

void CMenuUnitForFreeClaimButton::Repaint() {
  // Without an ad record the claim counts as one that needs a video, the same test as in OnClick,
  // so the icon matches what a press will do.
  const bool video = adData == nullptr || adData->IsFreeRewardTaken();
  PlaceText(video);
  icon.SetActive(video);
  if (ZuvoEngine::CTweener* pulse = tweener.Get()) pulse->Tween();
  RefreshVisual();
}

void CMenuUnitForFreeClaimButton::RefreshVisual() {
  looksUnusable = isProcessing;
  if (unusableVisual) unusableVisual->Refresh();
}

bool CMenuUnitForFreeClaimButton::IconShown() const {
  const platform::ui::Image* image = icon.Image();
  return image != nullptr && image->enabled();
}

void CMenuUnitForFreeClaimButton::PlayRewarded(std::function<void()> onFinish, std::function<void()> onFailed) {
  if (rewardedPlayer) {
    rewardedPlayer(std::move(onFinish), std::move(onFailed));
  } else if (adsManager != nullptr) {
    adsManager->TryPlayAd(std::move(onFinish), std::move(onFailed), EAdSourceRewarded::UnitForFree);
  } else if (onFailed) {
    // With no way to play a video the failure is reported at once, so OnClick's marks are undone
    // before it returns.
    onFailed();
  }
}

void CMenuUnitForFreeClaimButton::OnClick() {
  CMenuUnitForFree* menu = parentMenu.Get();
  if (isProcessing || menu == nullptr) return;
  // Set before PlayRewarded, which may call back before it returns; set afterwards, it would leave
  // the button locked.
  isProcessing = true;
  RefreshVisual();
  PlaySound(EAudio::Click);
  menu->SetAnimationBlocker(true, this);
  const int opening = menu->Opening();
  if (adData == nullptr || adData->IsFreeRewardTaken()) {
    const platform::Ref<CMenuUnitForFreeClaimButton> self(this);
    PlayRewarded(
        [self, opening] {
          CMenuUnitForFreeClaimButton* claim = self.Get();
          CMenuUnitForFree* owner = claim != nullptr ? claim->parentMenu.Get() : nullptr;
          if (owner == nullptr) return;
          // Cleared before the opening is checked, so a late video still leaves the button usable
          // for the next visit.
          claim->isProcessing = false;
          // A video that ends after its menu has closed draws nothing.
          if (owner->Opening() != opening || !owner->IsActive()) {
            owner->SetAnimationBlocker(false, claim);
            claim->RefreshVisual();
            return;
          }
          // The blocker stays on here: the menu's OnRollComplete lifts it once the roll has ended.
          owner->ShowFinalReward();
          if (ZuvoEngine::CTweener* pulse = claim->tweener.Get()) pulse->Stop();
          claim->RefreshVisual();
        },
        [self] {
          CMenuUnitForFreeClaimButton* claim = self.Get();
          if (claim == nullptr) return;
          platform::Log::Info("Unit for free: the claim's video did not pay");
          // No opening check is needed, as a failed video draws nothing and only gives back what
          // OnClick took.
          if (CMenuUnitForFree* owner = claim->parentMenu.Get()) owner->SetAnimationBlocker(false, claim);
          claim->isProcessing = false;
          claim->RefreshVisual();
        });
    return;
  }
  // The free claim is spent and its save requested before the roll starts. This record is separate
  // from the menu's first-roll flag, which is set only after payment.
  adData->SetRewardIsTaken();
  if (playerDataManager != nullptr) playerDataManager->RequestSave();
  menu->ShowFinalReward();
  if (ZuvoEngine::CTweener* pulse = tweener.Get()) pulse->Stop();
  isProcessing = false;
  RefreshVisual();
}

}  // namespace Cobaltfern
