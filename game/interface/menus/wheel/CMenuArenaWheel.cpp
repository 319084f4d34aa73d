/*
 * Runs one opening of the reward wheel, from the battle's result to the closing menu. Init has to
 * come first because it collects the parts; InitData then starts an opening and passes it on to
 * them. A claim goes through the wheel's win animation and then pays, directly or by way of a
 * rewarded video, and the payment starts a delayed close; a discard closes at once. Two members
 * tie this together: isProcessing locks out a second press, and the opening number tells late
 * callbacks that their turn is over.
 */
#include "game/interface/menus/wheel/CMenuArenaWheel.h"

#include <utility>

#include "game/core/CBaseGame.h"
#include "game/core/CGameController.h"
#include "game/core/CPlayerDataAds.h"
#include "game/core/CPlayerDataManager.h"
#include "game/interface/menus/wheel/CMenuArenaWheelCore.h"
#include "game/interface/menus/wheel/CMenuArenaWheelParts.h"
#include "game/interface/menus/wheel/IMenuArenaWheelComponent.h"
#include "game/services/CAnalytics.h"
#include "game/services/ads/CAdsManagerCobaltfern.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"

namespace Cobaltfern {

template <class Fn>
void CMenuArenaWheel::ForEachComponent(Fn&& fn) {
  // The raw component pointer is used only after the owner reference shows that the part still
  // exists. A part that is no platform component has an empty owner and is skipped as well.
  for (const Entry& entry : components) {
    if (entry.owner.Get() != nullptr) fn(*entry.component);
  }
}

ZuvoEngine::CMenuBase* CMenuArenaWheel::Init(ZuvoEngine::CMenuManagerBase* pManager) {
  adsManager = CBaseGame::IsNull() ? nullptr : CBaseGame::Instance()->AdsManager();
  playerDataManager = CGameController::IsNull() ? nullptr : CGameController::Instance()->PlayerDataManager();
  wheel = gameObject().GetComponentInChildren<CMenuArenaWheelCore>(true);
  buttonClaim = gameObject().GetComponentInChildren<CMenuArenaWheelButtonClaim>(true);
  // Cleared first, so a repeated Init does not list the same part twice.
  components.clear();
  for (IMenuArenaWheelComponent* component : gameObject().GetComponentsInChildren<IMenuArenaWheelComponent>(true)) {
    Entry entry;
    entry.component = component;
    entry.owner = dynamic_cast<platform::Component*>(component);
    components.push_back(entry);
  }
  ForEachComponent([this](IMenuArenaWheelComponent& component) { component.Init(this); });
  return CMenuCobaltfern::Init(pManager);
}

CPlayerDataAd* CMenuArenaWheel::PlayerDataAd() const {
  return playerDataManager != nullptr ? &playerDataManager->Ads().Item(EAdSourceRewarded::ArenaWheel) : nullptr;
}

platform::ui::RectTransform* CMenuArenaWheel::GetButtonClaimTransform() const {
  return buttonClaim != nullptr ? buttonClaim->gameObject().GetComponent<platform::ui::RectTransform>() : nullptr;
}

void CMenuArenaWheel::InitData(const SCurrency& reward, EBattleResult result, std::function<void()> claim) {
  // Raised before the rest is reset: callbacks that captured the earlier number no longer match
  // and settle nothing.
  ++opening;
  if (closeRoutine) StopRoutine(closeRoutine);
  closeRoutine = {};
  isProcessing = false;
  battleReward = reward;
  battleResult = result;
  onRewardClaim = std::move(claim);
  platform::Log::Info("Arena wheel opens: {} with {}", result, reward.ToString());
  ForEachComponent([&](IMenuArenaWheelComponent& component) { component.InitData(reward, result); });
}

void CMenuArenaWheel::ClaimReward() {
  if (isProcessing) return;
  isProcessing = true;
  const int multiplier = wheel != nullptr ? wheel->RequestReward() : 1;
  // A reward of 50 with multiplier 3 gives 150 here; AddBattleReward later takes off the 50
  // already booked and adds 100.
  const Quad amount = Quad(multiplier) * battleReward.Value;
  // The win plays first; what it settles belongs to this opening only.
  const auto settle = [self = platform::Ref<CMenuArenaWheel>(this), current = opening, amount, multiplier] {
    CMenuArenaWheel* menu = self.Get();
    if (menu == nullptr || menu->opening != current || !menu->IsActive()) return;
    CPlayerDataAd* record = menu->PlayerDataAd();
    // Without a record there is no free claim to look up, so the claim settles without a video.
    if (record != nullptr && record->IsFreeRewardTaken()) {
      menu->ProcessAd(amount, multiplier);
      return;
    }
    menu->AddReward(amount, multiplier, false);
    if (record != nullptr) {
      record->SetRewardIsTaken();
      menu->playerDataManager->RequestSave();
    }
  };
  if (wheel != nullptr) {
    wheel->TargetReward(settle);
  } else {
    settle();
  }
}

void CMenuArenaWheel::ProcessAd(const Quad& amount, int multiplier) {
  const platform::Ref<CMenuArenaWheel> self(this);
  const int current = opening;
  PlayRewarded(
      [self, current, amount, multiplier] {
        CMenuArenaWheel* menu = self.Get();
        if (menu != nullptr && menu->opening == current && menu->IsActive()) menu->AddReward(amount, multiplier, true);
      },
      [self, current] {
        CMenuArenaWheel* menu = self.Get();
        if (menu == nullptr || menu->opening != current) return;
        // The arrow stays where it stopped: a new press asks for another video, a close leaves.
        platform::Log::Info("Arena wheel: the claim's video did not pay");
        // Unlocks both buttons. The wheel was stopped by RequestReward and its segment has not
        // changed, so another claim gets the same multiplier.
        menu->isProcessing = false;
      });
}

// A player set in rewardedPlayer goes before the ads manager. With neither, the failure callback
// runs before this returns, so the claim is unlocked again instead of waiting forever.
void CMenuArenaWheel::PlayRewarded(std::function<void()> onFinish, std::function<void()> onFailed) {
  if (rewardedPlayer) {
    rewardedPlayer(std::move(onFinish), std::move(onFailed));
  } else if (adsManager != nullptr) {
    adsManager->TryPlayAd(std::move(onFinish), std::move(onFailed), EAdSourceRewarded::ArenaWheel);
  } else if (onFailed) {
    onFailed();
  }
}

void CMenuArenaWheel::AddReward(const Quad& amount, int multiplier, bool video) {
  platform::Log::Info("Arena wheel claim: {}x{}, {} in all", multiplier, video ? " by video" : "", amount.ToString());
  AddBattleReward(amount);
  CAnalytics::ArenaWheel(multiplier, video);
  if (closeRoutine) StopRoutine(closeRoutine);
  // isProcessing stays set during the delay, so neither button can settle the reward a second time
  // before the menu closes.
  closeRoutine = StartRoutine(CloseAfterDelay(opening));
}

platform::Routine CMenuArenaWheel::CloseAfterDelay(int current) {
  co_await platform::WaitSeconds{CloseDelay};
  // The handle is dropped before closing, so nothing reached from CloseMenu tries to stop the
  // routine that is still running.
  closeRoutine = {};
  if (opening == current) CloseMenu();
}

void CMenuArenaWheel::DiscardReward() {
  if (isProcessing) return;
  isProcessing = true;
  AddBattleReward(battleReward.Value);
  CloseMenu();
  CAnalytics::ArenaWheel(1, false);
}

void CMenuArenaWheel::AddBattleReward(const Quad& amount) {
  // The plain reward is in the record since the battle's last frame: only the rest is paid.
  const Quad extra = amount - battleReward.Value;
  // A multiplier of 1, or a discard, leaves nothing on top and ends here without a currency entry.
  if (!(extra > Quad::Zero) || playerDataManager == nullptr) return;
  std::optional<glm::vec3> from;
  if (platform::ui::RectTransform* source = particleSource.Get()) from = source->position();
  playerDataManager->Currency().AddCurrency(ECurrency::SoftCurrency, extra, ERewardSource::ArenaWheel, from);
}

void CMenuArenaWheel::CloseMenu() {
  platform::Log::Info("Arena wheel closes");
  // The action is moved out of the member before it runs, so a second or nested CloseMenu finds
  // none and cannot run it twice.
  std::function<void()> claim = std::exchange(onRewardClaim, nullptr);
  if (claim) claim();
  QueuCloseThisMenu();
}

void CMenuArenaWheel::MenuCloseEnd() {
  ForEachComponent([](IMenuArenaWheelComponent& component) { component.Release(); });
  // An action still held at this point, when the menu ended without CloseMenu, is dropped and not
  // run.
  onRewardClaim = nullptr;
  if (closeRoutine) StopRoutine(closeRoutine);
  closeRoutine = {};
  CMenuCobaltfern::MenuCloseEnd();
}

void CMenuArenaWheel::OnDestroyed() {
  CMenuCobaltfern::OnDestroyed();
  OnActiveItemChanged.RemoveAllListeners();
  onRewardClaim = nullptr;
}

}  // namespace Cobaltfern
