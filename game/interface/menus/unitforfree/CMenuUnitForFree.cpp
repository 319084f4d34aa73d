/*
 * Runs one visit to the roulette, from the choice of a variant to the payment of the drawn unit.
 * MenuOpenStart numbers the opening and fills the strip; the claim button later calls
 * ShowFinalReward, which draws the reward before the strip moves. The strip's completion leads to
 * OnRollComplete, which pays through SpawnUnit and queues the close. The opening number travels
 * with the callback, so a roll from an earlier visit cannot pay in a later one.
 */
#include "game/interface/menus/unitforfree/CMenuUnitForFree.h"

#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "game/core/CBaseGame.h"
#include "game/core/CConfigSingleAssets.h"
#include "game/core/CGameController.h"
#include "game/core/CPlayerDataManager.h"
#include "game/core/CResources.h"
#include "game/core/GameSound.h"
#include "game/interface/CGameScreen.h"
#include "game/interface/buttons/CTapToContinueFadeIn.h"
#include "game/interface/menus/unitforfree/CMenuUnitForFreeClaimButton.h"
#include "game/interface/menus/unitforfree/CMenuUnitForFreePool.h"
#include "game/services/CAnalytics.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"

namespace Cobaltfern {

namespace {
// Looked up afresh at each call and null without a game root or its resources; callers then fall
// back to variant 0 and a None reward.
const CConfigUnitForFree* Config() {
  const CResources* resources = CBaseGame::IsNull() ? nullptr : CBaseGame::Instance()->Resources();
  return resources != nullptr ? resources->UnitForFree() : nullptr;
}
}  // namespace

CMenuUnitForFreePool* CMenuUnitForFree::Pool() const { return pool.Get(); }
CMenuUnitForFreeClaimButton* CMenuUnitForFree::ClaimButton() const { return claimButton.Get(); }

ZuvoEngine::CMenuBase* CMenuUnitForFree::Init(ZuvoEngine::CMenuManagerBase* pManager) {
  CGameController* game = CGameController::IsNull() ? nullptr : CGameController::Instance();
  playerDataManager = game != nullptr ? game->PlayerDataManager() : nullptr;
  gameScreen = game != nullptr ? game->GameScreen() : nullptr;
  const CResources* resources = CBaseGame::IsNull() ? nullptr : CBaseGame::Instance()->Resources();
  if (CMenuUnitForFreePool* strip = pool.Get()) {
    strip->Init(this, Config(), resources, game != nullptr ? game->EconomyController() : nullptr);
  }
  if (CMenuUnitForFreeClaimButton* claim = claimButton.Get()) claim->Init(this, playerDataManager);
  EnableRewardMask(false);
  return CMenuCobaltfern::Init(pManager);
}

void CMenuUnitForFree::MenuOpenStart() {
  CMenuCobaltfern::MenuOpenStart();
  // Raised before anything else, so that callbacks still under way from the last opening no longer
  // match.
  ++opening;
  drawnReward = EReward::None;
  const CConfigUnitForFree* config = Config();
  variantIndex = config != nullptr ? config->GenerateVariant() : 0;
  if (CMenuUnitForFreePool* strip = pool.Get()) {
    CGameController* game = CGameController::IsNull() ? nullptr : CGameController::Instance();
    strip->SetContent(CBaseGame::IsNull() ? nullptr : CBaseGame::Instance()->Resources(),
                      game != nullptr ? game->EconomyController() : nullptr);
    strip->Repaint(variantIndex);
  }
  if (CMenuUnitForFreeClaimButton* claim = claimButton.Get()) claim->Repaint();
  finalRewardShown = false;
  PlaySound(EAudio::Airdrop);
  platform::Log::Info("Unit for free opens with variant {}", variantIndex);
}

EReward CMenuUnitForFree::GetFinalReward() const {
  const CConfigUnitForFree* config = Config();
  if (config == nullptr) return EReward::None;
  if (playerDataManager != nullptr && !playerDataManager->Other().UnitForFreeFirstRewardTaken) {
    return config->GetReward(variantIndex).Medium;
  }
  return config->RollReward(variantIndex);
}

void CMenuUnitForFree::ShowFinalReward() {
  if (finalRewardShown) return;
  if (CTapToContinueFadeIn* hint = tapToContinue.Get()) hint->Hide(true);
  // Drawn once and passed along by value: GetFinalReward may roll at random, so a second call
  // could pay something other than the card the strip stops on.
  const EReward reward = GetFinalReward();
  drawnReward = reward;
  platform::Log::Info("Unit for free draws {}", reward);
  if (gameScreen != nullptr) gameScreen->BlockUiInput(EInputBlockType::UnitForFree, true);
  PlaySound(EAudio::UnitForFreeWhoosh);
  // Set before StopAt, because a strip that cannot roll runs its completion inside that call, and
  // the menu must already count as settled by then.
  finalRewardShown = true;
  const int rollOpening = opening;
  const platform::Ref<CMenuUnitForFree> self(this);
  if (CMenuUnitForFreePool* strip = pool.Get()) {
    strip->StopAt(reward, [self, rollOpening, reward] {
      if (CMenuUnitForFree* menu = self.Get()) menu->OnRollComplete(rollOpening, reward);
    });
  } else {
    OnRollComplete(rollOpening, reward);
  }
}

void CMenuUnitForFree::OnRollComplete(int rollOpening, EReward reward) {
  // Lifts the blocker the claim button set in OnClick. It comes before the check below, so that an
  // outdated roll gives it up as well.
  SetAnimationBlocker(false, claimButton.Get());
  // A roll begun in opening 3 that ends in opening 4, or after the menu has closed, pays nothing
  // and closes nothing.
  if (rollOpening != opening || !IsActive()) return;
  SpawnUnit(reward);
  // The close is queued even when SpawnUnit gave nothing, since the input block set for the roll
  // is lifted only in MenuCloseStart.
  QueuCloseThisMenu();
}

void CMenuUnitForFree::SpawnUnit(EReward reward) {
  if (playerDataManager == nullptr) return;
  if (reward == EReward::None) {
    platform::Log::Error("Unit for free drew no reward: nothing is given");
    return;
  }
  // A reward of one unit and nothing else pays the unit its card showed: a unit relative to the
  // player's best one may be drawn again as another type (a tank and a helicopter of equal rank),
  // and the player must get the unit the strip stopped on.
  const CMenuUnitForFreePoolUnit* card = pool.Get() != nullptr ? pool.Get()->StopAtUnit() : nullptr;
  const CResources* resources = CBaseGame::IsNull() ? nullptr : CBaseGame::Instance()->Resources();
  const CConfigReward* record = resources != nullptr ? resources->Rewards().GetConfig(reward, false) : nullptr;
  // One fixed unit or one variable unit without currencies passes; two units, or a unit with
  // coins, go through ClaimReward below so that no part of the reward is lost.
  const bool oneUnit = record != nullptr && record->Currencies().empty() && record->CurrenciesVariable().empty() &&
                       record->Units().size() + record->UnitsVariable().size() == 1;
  // The reward must match too: when no card carries the drawn reward the strip stops on its first
  // card, whose unit must not be paid in its place.
  if (oneUnit && card != nullptr && card->Reward == reward && card->Unit != EUnit::None) {
    playerDataManager->Units().AddUnit(card->Unit, ETeam::Player);
  } else {
    try {
      playerDataManager->ClaimReward(reward, ERewardSource::UnitForFree);
    } catch (const std::invalid_argument& error) {
      platform::Log::Error("Unit for free could not give {}: {}", reward, error.what());
      // Leaving here keeps the first-roll flag unset, so a failed payment does not use up the
      // guaranteed Medium reward.
      return;
    }
  }
  // The first free roll is used up only now that its unit is in the record.
  playerDataManager->Other().SetUnitForFreeFirstRewardTaken();
  platform::Log::Info("Unit for free gives {}{}", reward,
                      card != nullptr && card->Reward == reward ? fmt::format(" ({})", card->Unit) : std::string());
}

void CMenuUnitForFree::MenuCloseStart() {
  CMenuCobaltfern::MenuCloseStart();
  if (gameScreen != nullptr) gameScreen->BlockUiInput(EInputBlockType::UnitForFree, false);
  // Reports whether a reward was drawn in this opening; the flag keeps its value until the next
  // MenuOpenStart clears it.
  CAnalytics::RandomUnitForFree(finalRewardShown);
}

void CMenuUnitForFree::MenuCloseEnd() {
  // Also cancels a completion still waiting out its delay, so no payment follows once the menu has
  // closed.
  if (CMenuUnitForFreePool* strip = pool.Get()) strip->Release();
  // Covers a menu that closes while the video or the roll still holds the blocker.
  SetAnimationBlocker(false, claimButton.Get());
  CMenuCobaltfern::MenuCloseEnd();
}

void CMenuUnitForFree::EnableRewardMask(bool state) {
  if (platform::ui::RectMask2D* mask = rectMask2D.Get()) mask->SetEnabled(state);
}

}  // namespace Cobaltfern
