#pragma once
// The reward wheel after a battle, in its plain form until the wheel menu exists: it opens with
// the battle's reward, its result and the action to run once the reward is settled, and closing
// it settles the plain reward and runs that action (the arena is entered again), as the wheel
// menu's close button does.
//
// The plain reward is already in the player's record when the wheel opens (the battle books it
// together with the level's advance), so the wheel pays only what a spin adds on top of it:
// closing adds nothing more.

#include <functional>

#include "game/core/CPlayerDataCurrency.h"
#include "game/core/Enums.h"
#include "platform/core/Component.h"

namespace Cobaltfern {

class CPlayerDataManager;

class CArenaWheel : public platform::Component {
 public:
  // The player record the wheel pays into; the gameplay root's when none is given.
  void Init(CPlayerDataManager* playerData) { playerDataManager = playerData; }
  // Opens the wheel.
  void InitData(const SCurrency& reward, EBattleResult result, std::function<void()> onRewardClaim);
  // The close button: the plain reward, then the wheel closes at once. Ignored while a
  // settlement is under way or when the wheel is not open.
  void DiscardReward();
  // Pays `amount` of soft currency, less the plain reward booked with the battle.
  void AddBattleReward(const Quad& amount);
  // Runs the claim action once and closes.
  void CloseMenu();
  // The back key does not close the wheel.
  bool CanBeClosedByEscape() const { return false; }

  bool IsOpen() const { return isOpen; }
  const SCurrency& BattleReward() const { return battleReward; }
  EBattleResult BattleResult() const { return battleResult; }

  // The open wheel of the loaded scenes, or null.
  static CArenaWheel* FindOpen();

 protected:
  void OnDestroyed() override { onRewardClaim = nullptr; }

 private:
  CPlayerDataManager* PlayerData() const;

  CPlayerDataManager* playerDataManager = nullptr;
  bool isOpen = false;
  bool isProcessing = false;
  SCurrency battleReward;
  EBattleResult battleResult = EBattleResult::None;
  std::function<void()> onRewardClaim;
};

}  // namespace Cobaltfern
