#include "game/core/CPlayerDataProgress.h"

#include "game/core/CPlayerDataServices.h"

namespace Cobaltfern {

CPlayerDataProgress::~CPlayerDataProgress() {
  OnLevelChanged.RemoveAllListeners();
  OnTutorialChanged.RemoveAllListeners();
}

void CPlayerDataProgress::CompleteBattle(EBattleResult result) {
  ++ArenaRound;
  if (result == EBattleResult::Victory) {
    IncreaseLevel();
    ++VictoryCount;
    ++VictorySeries;
    ++VictorySeriesDaily;
    DefeatSeries = 0;
    return;
  }
  VictorySeries = 0;
  VictorySeriesDaily = 0;
  ++DefeatCount;
  ++DefeatSeries;
}

void CPlayerDataProgress::IncreaseLevel() {
  ++Level;
  OnLevelChanged.Invoke(Level);
  PlayerDataServices().SetUserPropertyLevel(Level);
}

void CPlayerDataProgress::UpdateStatistics(int killedUnits, int killedBosses) {
  KilledUnits += killedUnits;
  KilledBosses += killedBosses;
}

void CPlayerDataProgress::BuyUnit(EUnitType type) {
  if (type == EUnitType::Tank) {
    ++BoughtUnitsTank;
  } else if (type == EUnitType::Helicopter) {
    ++BoughtUnitsHelicopter;
  }
}

void CPlayerDataProgress::SetTutorialState(ETutorialState state) {
  TutorialState = state;
  OnTutorialChanged.Invoke(state);
}

CPlayerDataProgressSerialized CPlayerDataProgress::Serialize() const {
  return CPlayerDataProgressSerialized{Level,          ArenaRound,    VictoryCount,       DefeatCount,
                                       DefeatSeries,   VictorySeries, VictorySeriesDaily, KilledUnits,
                                       KilledBosses,   BoughtUnitsTank, BoughtUnitsHelicopter, TutorialState};
}

void CPlayerDataProgress::Deserialize(const CPlayerDataProgressSerialized& s) {
  Level = s.Level;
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
