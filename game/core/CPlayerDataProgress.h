#pragma once
// The player's progress: level, battle counters and series, kill and purchase counts, and the
// tutorial step.

#include <cstdint>

#include "engine/core/CEvent.h"
#include "game/core/CPlayerDataBase.h"
#include "game/core/CPlayerDataSerialized.h"
#include "game/core/Enums.h"

namespace Cobaltfern {

class CPlayerDataProgress : public CPlayerDataBase {
 public:
  // The highest level a record may hold. No play reaches it (a level is one won battle), and
  // far beyond it the economy's and the enemy generation's figures lose their meaning; a saved
  // level above it is loaded as this level (logged), and a victory there leaves the level as it is.
  static constexpr std::int32_t MaxLevel = 1'000'000;

  explicit CPlayerDataProgress(CPlayerData& owner) : CPlayerDataBase(owner) {}
  ~CPlayerDataProgress() override;

  // The next battle's level.
  std::int32_t Level = 1;
  // Battles finished, won and not won.
  std::int32_t ArenaRound = 0;
  std::int32_t VictoryCount = 0;
  std::int32_t DefeatCount = 0;
  // Battles not won since the last win; wins since the last battle not won.
  std::int32_t DefeatSeries = 0;
  std::int32_t VictorySeries = 0;
  // Kept like VictorySeries.
  std::int32_t VictorySeriesDaily = 0;
  std::int32_t KilledUnits = 0;
  std::int32_t KilledBosses = 0;
  // Units bought per type (the tank count drives the tank price).
  std::int32_t BoughtUnitsTank = 0;
  std::int32_t BoughtUnitsHelicopter = 0;
  ETutorialState TutorialState = ETutorialState::Opening;

  // Books a finished battle: a victory raises the level; anything else counts as a defeat. The
  // counters stop at the largest 32-bit value rather than overflow.
  void CompleteBattle(EBattleResult result);
  // Level + 1 (up to MaxLevel), OnLevelChanged, and the analytics user property level.
  void IncreaseLevel();
  void UpdateStatistics(int killedUnits, int killedBosses);
  // Counts a bought tank or helicopter; other types count nothing.
  void BuyUnit(EUnitType type);
  // Stores the step and raises OnTutorialChanged, also when the step did not change.
  void SetTutorialState(ETutorialState state);

  CPlayerDataProgressSerialized Serialize() const;
  // Takes every value; the tutorial step directly, without its event. A level outside
  // 0..MaxLevel is clamped into it (logged): 0 is what an older file without a level gives.
  void Deserialize(const CPlayerDataProgressSerialized& serialized);

  ZuvoEngine::CEvent<int> OnLevelChanged;
  ZuvoEngine::CEvent<ETutorialState> OnTutorialChanged;
};

}  // namespace Cobaltfern
