// The battle half of the level controller: the fight button, the end check, the result
// sequences, the end of the battle with its reward and the way back into the arena.
//
// The reward and the level's advance go into the player's record together: EndBattle books the
// plain reward in the same frame in which it books the battle (statistics, level, series) and,
// after a victory, the sequence clears the beaten enemies in that frame too. The record is saved
// only between frames (at the end of a frame that changed it, and at pause and quit), so a saved
// record holds all of these or none of them,
// and a game stopped while the wheel is open keeps its reward. The wheel then pays only what a
// spin adds on top of the plain reward; closing it adds nothing more.

#include <utility>

#include "game/arena/CArenaLevelController.h"
#include "game/arena/grid/CArenaGrid.h"
#include "game/core/GameSound.h"
#include "game/arena/units/CUnitBase.h"
#include "game/arena/units/CUnitManager.h"
#include "game/core/CBaseGame.h"
#include "game/core/CEconomyController.h"
#include "game/core/CGameController.h"
#include "game/core/CGameSystemManager.h"
#include "game/core/CPlayerDataManager.h"
#include "game/core/CRemoteConfigCobaltfern.h"
#include "game/services/CAnalytics.h"
#include "game/services/ads/CAdsManagerCobaltfern.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace Cobaltfern {
namespace {

// Battles are judged on every tenth frame.
constexpr int CheckFrameInterval = 10;
constexpr float ResultShake = 0.4f;

// Listed units of the team that are not dead. (A unit left without a state in battle counts as
// dead: it can neither act nor be hit, so it cannot hold a battle open.)
int AliveUnitsOf(const CUnitManager* unitManager, ETeam team) {
  return unitManager != nullptr ? unitManager->GetAliveUnits(team) : 0;
}

}  // namespace

bool CArenaLevelController::TryStartBattle() {
  if (unitManager == nullptr || !unitManager->HasPlayerUnits() || isBattleActive) return false;
  SetBattleActive(true);
  // Every projectile and effect the fight can have out at once is made now, not in its frames.
  unitManager->ReservePoolsForBattle();
  unitManager->StartBattle();
  if (grid != nullptr) {
    grid->SetGraphics(false);
    grid->ReleaseUnits();
  }
  if (cameraToBattle) cameraToBattle(3.0f);
  return true;
}

void CArenaLevelController::OnUpdate() { CheckBattle(); }

void CArenaLevelController::CheckBattle() {
  if (!isBattleActive || battleRoutine) return;
  if (platform::Time::frameCount() % CheckFrameInterval != 0) return;
  if (AliveUnitsOf(unitManager, ETeam::Player) > 0 && AliveUnitsOf(unitManager, ETeam::Enemy) > 0) return;
  battleRoutine = StartRoutine(EvaluateBattle());
}

platform::Routine CArenaLevelController::EvaluateBattle() {
  co_await platform::WaitSeconds{1.0f};
  const int player = AliveUnitsOf(unitManager, ETeam::Player);
  const int enemy = AliveUnitsOf(unitManager, ETeam::Enemy);
  if (player == 0 && enemy == 0) {
    co_await DrawBattle();
  } else if (player > 0) {
    co_await WinBattle();
  } else {
    co_await LoseBattle();
  }
  battleRoutine = {};
}

platform::Routine CArenaLevelController::WinBattle() {
  PlaySound(EAudio::Win);
  if (playEffect) playEffect(EParticleSystem::Victory, glm::vec3(0.0f));
  co_await platform::WaitSeconds{1.0f};
  if (addShake) addShake(ResultShake);
  co_await platform::WaitSeconds{1.0f};
  EndBattle(EBattleResult::Victory);
  ClearEnemies();
}

platform::Routine CArenaLevelController::LoseBattle() {
  PlaySound(EAudio::Lose);
  if (playEffect) playEffect(EParticleSystem::Defeat, glm::vec3(0.0f));
  co_await platform::WaitSeconds{1.3f};
  if (addShake) addShake(ResultShake);
  co_await platform::WaitSeconds{0.7f};
  EndBattle(EBattleResult::Defeat);
}

platform::Routine CArenaLevelController::DrawBattle() {
  PlaySound(EAudio::Lose);
  if (playEffect) playEffect(EParticleSystem::Defeat, glm::vec3(0.0f));
  co_await platform::WaitSeconds{2.0f};
  EndBattle(EBattleResult::Draw);
}

void CArenaLevelController::EndBattle(EBattleResult result) {
  SetBattleActive(false);
  const float completeness = unitManager != nullptr ? unitManager->ComputeLevelCompleteness() : 0.0f;
  const SCurrency reward = economyController != nullptr ? economyController->ComputeLevelReward(completeness)
                                                        : SCurrency(ECurrency::SoftCurrency, Quad::Zero);
  platform::Log::Info("Battle ended: {} at level {}, completeness {:.3f}, reward {} (frame {})", result,
                      playerDataManager != nullptr ? playerDataManager->Progress().Level : 0, completeness,
                      reward.ToString(), platform::Time::frameCount());
  // The plain reward is booked with the battle, before the level advances (see the top).
  if (playerDataManager != nullptr && reward.Value > Quad::Zero) {
    playerDataManager->Currency().AddCurrency(reward, ERewardSource::ArenaWheel);
  }
  // Counted before the wheel opens: a wheel that opens at once takes the units off the board.
  int killedUnits = 0;
  int killedBosses = 0;
  EvaluateBattle(killedUnits, killedBosses);
  OpenArenaWheel(reward, result);
  if (playerDataManager != nullptr) playerDataManager->Progress().UpdateStatistics(killedUnits, killedBosses);
  ProcessAnalytics(result);
  ProcessInterestAd();
  if (playerDataManager != nullptr) playerDataManager->Progress().CompleteBattle(result);
  OnBattleEnded.Invoke(result);
}

void CArenaLevelController::EvaluateBattle(int& killedUnits, int& killedBosses) const {
  killedUnits = 0;
  killedBosses = 0;
  if (unitManager == nullptr) return;
  for (const CUnitBase* unit : unitManager->GetUnits()) {
    if (unit->Blackboard().Team != ETeam::Enemy || !unit->Blackboard().IsDead || unit->Config() == nullptr) continue;
    const EUnitType type = unit->Config()->Type();
    if (type == EUnitType::Tank || type == EUnitType::Helicopter) ++killedUnits;
    if (type == EUnitType::Boss) ++killedBosses;
  }
}

void CArenaLevelController::ProcessAnalytics(EBattleResult result) const {
  const std::int32_t level = playerDataManager != nullptr ? playerDataManager->Progress().Level : 0;
  if (result == EBattleResult::Victory) {
    CAnalytics::CompleteLevelWin(level);
  } else {
    CAnalytics::CompleteLevelFail(level);
  }
}

void CArenaLevelController::ProcessInterestAd() const {
  const std::int32_t level = playerDataManager != nullptr ? playerDataManager->Progress().Level : 0;
  CAdsManagerCobaltfern* ads = CBaseGame::IsNull() ? nullptr : CBaseGame::Instance()->AdsManager();
  const std::int32_t startLevel = ads != nullptr ? ads->RemoteIntValue(ERemoteConfigKey::InterestStartLevel)
                                                 : CRemoteConfigCobaltfern::DefaultValue(ERemoteConfigKey::InterestStartLevel).IntValue;
  if (level < startLevel) return;
  if (playInterstitial) {
    playInterstitial();
  } else if (ads != nullptr) {
    ads->TryPlayAd(nullptr, nullptr, EAdSourceInterest::EveryRound);
  }
}

void CArenaLevelController::OpenArenaWheel(const SCurrency& reward, EBattleResult result) {
  auto open = [this, reward, result] {
    if (unitManager != nullptr) unitManager->Release();
    if (releaseProjectiles) releaseProjectiles();
    if (openArenaWheel) {
      openArenaWheel(reward, result, [this] { CloseArenaWheel(); });
      return;
    }
    // No wheel to show (no menus): the plain reward is booked, so the arena is entered again.
    platform::Log::Warning("CArenaLevelController: no reward wheel; the arena is entered again");
    CloseArenaWheel();
  };
  if (showBackground) {
    showBackground(result, std::move(open));
  } else {
    open();
  }
}

void CArenaLevelController::CloseArenaWheel() {
  if (unloadAssets) {
    unloadAssets();
  } else if (!CGameController::IsNull() && CGameController::Instance()->GameSystemManager() != nullptr) {
    CGameController::Instance()->GameSystemManager()->UnloadAssets({});
  }
  auto reenter = [this] {
    if (hideBackground) hideBackground();
    Enable();
  };
  if (playBattleAnimation) {
    playBattleAnimation(std::move(reenter));
  } else {
    reenter();
  }
}

}  // namespace Cobaltfern
