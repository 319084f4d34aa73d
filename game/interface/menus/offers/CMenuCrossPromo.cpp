/*
 * Turns a press on the download button into a reward by timing how long the player stays away. The
 * press stores the clock time, blocks input, opens the link and starts a timeout; the focus
 * leaving cancels that timeout, and the focus returning compares the time away with the configured
 * wait. clickTime, blocking and focusWait carry this state between the calls. A clickTime of 0
 * means that no press is pending.
 */
#include "game/interface/menus/offers/CMenuCrossPromo.h"

#include "engine/presentation/tween/CTweener.h"
#include "game/core/CBaseGame.h"
#include "game/core/CConfigReward.h"
#include "game/core/CConfigSingleAssets.h"
#include "game/core/CEconomyController.h"
#include "game/core/CGameController.h"
#include "game/core/CPlayerDataManager.h"
#include "game/core/CResources.h"
#include "game/core/GameSound.h"
#include "game/interface/CGameScreen.h"
#include "game/interface/buttons/CButtonOnClickAction.h"
#include "game/interface/menus/offers/OfferTexts.h"
#include "game/interface/widgets/CUiNumber.h"
#include "game/interface/widgets/WidgetSprites.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/ui/Graphic.h"

namespace Cobaltfern {

using OfferTexts::Content;
using OfferTexts::PlayerData;

ZuvoEngine::CMenuBase* CMenuCrossPromo::Init(ZuvoEngine::CMenuManagerBase* pManager) {
  if (!CGameController::IsNull()) gameScreen = CGameController::Instance()->GameScreen();
  // A configuration set before Init is kept; the game root's is only the fallback.
  if (config == nullptr && Content() != nullptr) config = Content()->CrossPromo();
  rewardIcon.Init();
  if (CUiNumber* value = rewardValue.Get()) value->Init();
  if (CButtonOnClickAction* button = downloadButton.Get()) {
    // The action holds a Ref and looks the menu up at each press, so it does nothing when the
    // lookup gives null.
    button->AddAction([self = platform::Ref<CMenuCrossPromo>(this)] {
      if (CMenuCrossPromo* menu = self.Get()) menu->OnDownloadButtonClick();
    });
  }
  return CMenuCobaltfern::Init(pManager);
}

void CMenuCrossPromo::MenuOpenStart() {
  CMenuCobaltfern::MenuOpenStart();
  SetReward();
  if (ZuvoEngine::CTweener* tweener = downloadButtonTweener.Get()) tweener->Tween();
  if (CPlayerDataManager* data = PlayerData()) data->Other().SetLastCrossPromoMenuShowDay(CTime::GetDay());
}

void CMenuCrossPromo::MenuCloseStart() {
  CMenuCobaltfern::MenuCloseStart();
  if (ZuvoEngine::CTweener* tweener = downloadButtonTweener.Get()) tweener->Stop();
}

void CMenuCrossPromo::MenuCloseEnd() {
  // A menu closed under a pending press (every menu closes for a game-system switch) takes its
  // block with it: nothing else would lift it.
  LiftBlock();
  clickTime = 0;
  CMenuCobaltfern::MenuCloseEnd();
}

void CMenuCrossPromo::SetReward() {
  const CResources* content = Content();
  // With any of these missing, the icon and the amount stay as they were.
  if (config == nullptr || content == nullptr || CGameController::IsNull()) return;
  const CConfigReward* reward = content->Rewards().GetConfig(config->Reward());
  const CEconomyController* economy = CGameController::Instance()->EconomyController();
  if (reward == nullptr || economy == nullptr) return;
  const std::vector<SCurrency> currencies = reward->GetCurrencies(*economy);
  if (currencies.empty()) return;
  const SCurrency& first = currencies.front();
  if (const CConfigCurrency* currency = content->Currencies().GetConfig(first.Id)) {
    if (const std::string* path = currency->GetIcon(ECurrencySize::Small)) {
      if (const platform::Sprite* sprite = WidgetSprites::Find(*path)) rewardIcon.SetSprite(sprite);
    }
  }
  if (CUiNumber* value = rewardValue.Get()) value->Set(first.Value);
}

void CMenuCrossPromo::OnDownloadButtonClick() {
  clickTime = OfferTexts::Now(clock);
  // A second press while one is pending restarts the time away, but the block is raised only once,
  // so a single LiftBlock is enough to clear it.
  if (!blocking) {
    blocking = true;
    CGameScreen::Block(EInputBlockType::CrossPromo, true);
  }
  const std::string link = config != nullptr ? config->StoreLink() : std::string();
  if (link.empty()) {
    platform::Log::Warning("Cross promotion: no store link is set");
  } else {
    platform::Log::Info("Cross promotion: store link {}", link);
    if (openUrl) {
      openUrl(link);
    } else {
      platform::Application::OpenURL(link);
    }
  }
  PlaySound(EAudio::Click);
  // Only the newest press may have a timeout: an older one left running would lift the block too
  // early for it.
  if (focusWait) StopRoutine(focusWait);
  focusWait = isActiveAndEnabled() ? StartRoutine(WaitForFocusLoss()) : platform::RoutineHandle{};
}

platform::Routine CMenuCrossPromo::WaitForFocusLoss() {
  co_await platform::WaitRealSeconds{maxWaitForFocusLoss};
  // This routine is about to end, so its handle is dropped first and later calls do not try to
  // stop it.
  focusWait = {};
  if (!blocking) co_return;
  platform::Log::Info("Cross promotion: the focus never left; the screen is free again");
  LiftBlock();
  clickTime = 0;
}

void CMenuCrossPromo::OnFocus(bool hasFocus) {
  if (!hasFocus) {
    // The store took the player away: from now on the focus's return settles the press.
    if (focusWait) StopRoutine(focusWait);
    focusWait = {};
    return;
  }
  if (IsActive()) OnFocusRegained();
}

void CMenuCrossPromo::OnFocusRegained() {
  if (focusWait) StopRoutine(focusWait);
  focusWait = {};
  // The press is copied and cleared before the checks, so a second return of the focus finds 0 and
  // cannot pay again.
  const std::int64_t pressed = clickTime;
  clickTime = 0;
  LiftBlock();
  if (pressed == 0 || config == nullptr) return;
  const std::int64_t away = OfferTexts::Now(clock) - pressed;
  // The limit itself counts: with a wait of 30 s and a press at 1000, a return at 1029 gives 29
  // and pays nothing, while one at 1030 gives 30 and pays.
  if (away < config->WaitTimeInSeconds()) {
    platform::Log::Info("Cross promotion: back after {} s, before {} s: no reward", away, config->WaitTimeInSeconds());
    return;
  }
  platform::Log::Info("Cross promotion: back after {} s: the promoted game counts as installed", away);
  // The claim and the installed mark go together; without player data neither is made, though the
  // menu still closes.
  if (CPlayerDataManager* data = PlayerData()) {
    platform::ui::Image* icon = rewardIcon.Image();
    data->ClaimReward(config->Reward(), ERewardSource::CrossPromo, icon != nullptr ? &icon->transform() : nullptr);
    data->Other().SetCrossPromoGameInstalled();
  }
  QueuCloseThisMenu();
}

void CMenuCrossPromo::LiftBlock() {
  // The flag pairs each unblock with one block, so the several ways out can all call this and the
  // later calls do nothing.
  if (!blocking) return;
  blocking = false;
  CGameScreen::Block(EInputBlockType::CrossPromo, false);
}

void CMenuCrossPromo::OnDisabled() {
  // The wait dies with the object; the block must not outlive it.
  focusWait = {};
  LiftBlock();
  CMenuCobaltfern::OnDisabled();
}

}  // namespace Cobaltfern
