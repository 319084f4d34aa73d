/*
 * Takes a battle's wheel from InitData through DiscardReward to CloseMenu, paying only the surplus
 * over the stored reward and handing control back through a one-shot callback.
 */
#include "game/arena/battle/CArenaWheel.h"

#include <utility>
#include <vector>

#include "game/core/CGameController.h"
#include "game/core/CPlayerDataManager.h"
#include "game/services/CAnalytics.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace Cobaltfern {

CPlayerDataManager* CArenaWheel::PlayerData() const {
  if (playerDataManager != nullptr) return playerDataManager;
  return CGameController::IsNull() ? nullptr : CGameController::Instance()->PlayerDataManager();
}

void CArenaWheel::InitData(const SCurrency& reward, EBattleResult result, std::function<void()> claim) {
  isProcessing = false;
  isOpen = true;
  battleReward = reward;
  battleResult = result;
  onRewardClaim = std::move(claim);
  platform::Log::Info("Arena wheel opens: {} with {}", result, reward.ToString());
}

void CArenaWheel::DiscardReward() {
  if (!isOpen || isProcessing) return;
  // Stays set after closing; the next InitData clears it.
  isProcessing = true;
  AddBattleReward(battleReward.Value);
  CloseMenu();
  CAnalytics::ArenaWheel(1, false);
}

void CArenaWheel::AddBattleReward(const Quad& amount) {
  // With 100 booked, an amount of 150 pays 50; DiscardReward passes the booked 100 itself, so the
  // difference is zero and nothing is paid.
  const Quad extra = amount - battleReward.Value;
  if (!(extra > Quad::Zero)) return;
  if (CPlayerDataManager* data = PlayerData()) data->Currency().AddCurrency(ECurrency::SoftCurrency, extra, ERewardSource::ArenaWheel);
}

void CArenaWheel::CloseMenu() {
  isOpen = false;
  platform::Log::Info("Arena wheel closes");
  // Emptied before the call, so a claim that reopens this wheel through InitData keeps its new
  // callback, and a repeated CloseMenu runs nothing.
  std::function<void()> claim = std::exchange(onRewardClaim, nullptr);
  if (claim) claim();
}

CArenaWheel* CArenaWheel::FindOpen() {
  static std::vector<CArenaWheel*> found;
  // The static buffer still holds the previous search's pointers.
  found.clear();
  platform::World::FindObjectsOfType<CArenaWheel>(found);
  for (CArenaWheel* wheel : found) {
    if (wheel->IsOpen()) return wheel;
  }
  return nullptr;
}

}  // namespace Cobaltfern
