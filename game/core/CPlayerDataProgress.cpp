/*
 * Books battles, kills, purchases and tutorial steps into plain counters, and marks the record
 * changed so that the frame's save picks them up. A victory runs through IncreaseLevel, which also
 * tells the listeners and analytics. Loading sets the fields directly, so it raises no event.
 */
#include "game/core/CPlayerDataProgress.h"

#include <algorithm>
#include <limits>

#include "game/core/CPlayerDataServices.h"
#include "platform/core/Log.h"

namespace Cobaltfern {
namespace {

// Counters stop at the largest 32-bit value instead of overflowing.
void Add(std::int32_t& counter, std::int64_t amount) {
  // Summed in 64 bits: 2,147,483,647 + 1 gives 2,147,483,648, which the clamp brings back to
  // 2,147,483,647. A 32-bit signed sum would be undefined there.
  const std::int64_t sum = static_cast<std::int64_t>(counter) + amount;
  counter = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

CPlayerDataProgress::~CPlayerDataProgress() {
  OnLevelChanged.RemoveAllListeners();
  OnTutorialChanged.RemoveAllListeners();
}

void CPlayerDataProgress::CompleteBattle(EBattleResult result) {
  MarkChanged();
  Add(ArenaRound, 1);
  if (result == EBattleResult::Victory) {
    // Runs before the victory counters move, so a listener of OnLevelChanged sees the new level
    // and ArenaRound but the old VictoryCount and series.
    IncreaseLevel();
    Add(VictoryCount, 1);
    Add(VictorySeries, 1);
    Add(VictorySeriesDaily, 1);
    DefeatSeries = 0;
    return;
  }
  VictorySeries = 0;
  VictorySeriesDaily = 0;
  Add(DefeatCount, 1);
  Add(DefeatSeries, 1);
}

void CPlayerDataProgress::IncreaseLevel() {
  MarkChanged();
  if (Level < MaxLevel) ++Level;
  // Raised at MaxLevel too, with the level unchanged.
  OnLevelChanged.Invoke(Level);
  PlayerDataServices().SetUserPropertyLevel(Level);
}

void CPlayerDataProgress::UpdateStatistics(int killedUnits, int killedBosses) {
  MarkChanged();
  Add(KilledUnits, killedUnits);
  Add(KilledBosses, killedBosses);
}

void CPlayerDataProgress::BuyUnit(EUnitType type) {
  if (type == EUnitType::Tank) {
    Add(BoughtUnitsTank, 1);
  } else if (type == EUnitType::Helicopter) {
    Add(BoughtUnitsHelicopter, 1);
  } else {
    return;
  }
  MarkChanged();
}

void CPlayerDataProgress::SetTutorialState(ETutorialState state) {
  // An unchanged step needs no save. The step is stored before the event, so a listener that reads
  // TutorialState finds the new one.
  if (TutorialState != state) MarkChanged();
  TutorialState = state;
  OnTutorialChanged.Invoke(state);
}

CPlayerDataProgressSerialized CPlayerDataProgress::Serialize() const {
  // The values are matched by position, so their order must follow the serialized struct; two
  // swapped counters would still compile.
  return CPlayerDataProgressSerialized{Level,          ArenaRound,    VictoryCount,       DefeatCount,
                                       DefeatSeries,   VictorySeries, VictorySeriesDaily, KilledUnits,
                                       KilledBosses,   BoughtUnitsTank, BoughtUnitsHelicopter, TutorialState};
}

void CPlayerDataProgress::Deserialize(const CPlayerDataProgressSerialized& s) {
  // A saved -3 becomes 0 and 1,500,000 becomes 1,000,000. The counters below are taken as they
  // stand.
  Level = std::clamp(s.Level, 0, MaxLevel);
  if (Level != s.Level) {
    platform::Log::Warning("CPlayerDataProgress: the saved level {} lies outside 0..{}; level {} is played", s.Level,
                           MaxLevel, Level);
  }
  ArenaRound = s.ArenaRound;
  VictoryCount = s.VictoryCount;
  DefeatCount = s.DefeatCount;
  DefeatSeries = s.DefeatSeries;
  VictorySeries = s.VictorySeries;
  VictorySeriesDaily = s.VictorySeriesDaily;
  KilledUnits = s.KilledUnits;
  KilledBosses = s.KilledBosses;
  BoughtUnitsTank = s.BoughtUnitsTank;
  BoughtUnitsHelicopter = s.BoughtUnitsHelicopter;
  TutorialState = s.TutorialState;
}

}  // namespace Cobaltfern
