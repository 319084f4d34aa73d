// The units and progress parts: cell orders, the drawer, the room check, the keyed add and
// removal, and the battle counters.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "game/core/CPlayerData.h"
#include "platform/core/Log.h"
#include "tests/game/core/PlayerDataFakes.h"

namespace Cobaltfern {
namespace {

// Fixture without a world: the units and progress parts are driven directly, and what they report
// to the game's services is read back from the recorder.
class PlayerDataUnitsTest : public ::testing::Test {
 protected:
  // The cells (board position, or drawer cell) the next `count` units of a kind and team land
  // on; (-9, -9) for a unit that was not stored.
  std::vector<glm::ivec2> Place(EUnit kind, ETeam team, int count) {
    std::vector<glm::ivec2> cells;
    for (int i = 0; i < count; ++i) {
      // The list is measured before and after the add, so a refused unit shows as an unchanged
      // size.
      const std::size_t before = units().GetUnits().size();
      units().AddUnit(kind, team);
      const std::vector<SUnit> after = units().GetUnits();
      if (after.size() == before) {
        cells.push_back({-9, -9});
        continue;
      }
      for (const SUnit& unit : after) {
        // The new unit is the one not met before. This works for several units of one kind because
        // the comparison includes their cells, and placed is kept between calls so that units from
        // earlier calls are not reported again.
        if (std::find(placed.begin(), placed.end(), unit) == placed.end()) {
          placed.push_back(unit);
          cells.push_back(unit.IsInDrawer() ? unit.Inventory : unit.Position);
        }
      }
    }
    return cells;
  }
  CPlayerDataUnits& units() { return data.Units(); }

  // Declared before data, so the recorder exists when the data is built and outlives it.
  testing::RecordingServices services;
  CPlayerData data;
  std::vector<SUnit> placed;
};

TEST_F(PlayerDataUnitsTest, EachTeamAndTypeFillsItsCellsInItsOrder) {
  using Cells = std::vector<glm::ivec2>;
  // The player fills the row y = 0 from x = 0 to 3 and then starts on y = 1.
  EXPECT_EQ(Place(EUnit::Tank_01_Pershing, ETeam::Player, 5), (Cells{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}}));
  // Enemy tanks run the other way along x, from 3 down to 0, beginning at their front row y = 4.
  EXPECT_EQ(Place(EUnit::Tank_02_STRV, ETeam::Enemy, 6), (Cells{{3, 4}, {2, 4}, {1, 4}, {0, 4}, {3, 5}, {2, 5}}));
  // Other enemy units begin at the back row y = 6, so the six tanks already standing in rows 4 and
  // 5 do not shift them.
  EXPECT_EQ(Place(EUnit::Helicopter_01_Hornet, ETeam::Enemy, 2), (Cells{{3, 6}, {2, 6}}));
}

TEST_F(PlayerDataUnitsTest, BossTakesItsCellThenTheNonTankOrder) {
  using Cells = std::vector<glm::ivec2>;
  // The first boss gets (2, 5). With that cell taken, the next ones use the same order as the
  // helicopters above.
  EXPECT_EQ(Place(EUnit::Boss_01_DesertPhantom, ETeam::Enemy, 3), (Cells{{2, 5}, {3, 6}, {2, 6}}));
}

// Enemies never stand on the player's rows: an overflowing enemy line-up is cut, with a log line.
TEST_F(PlayerDataUnitsTest, EnemyWithTheEnemyRowsFullIsNotStored) {
  // Twelve units fill the enemy side: four columns in the rows 4, 5 and 6.
  Place(EUnit::Tank_01_Pershing, ETeam::Enemy, 12);
  platform::LogCapture log;
  EXPECT_FALSE(units().AddUnit(EUnit::Helicopter_01_Hornet, ETeam::Enemy));
  EXPECT_EQ(units().GetUnits().size(), 12u);
  EXPECT_EQ(log.Count(platform::LogLevel::Warning, "Helicopter_01_Hornet was not placed"), 1);
  for (const SUnit& unit : units().GetUnits()) EXPECT_GE(unit.Position.y, 4) << unit.ToString();
}

TEST_F(PlayerDataUnitsTest, PlayerUnitsOverflowIntoTheDrawerAndAFullDrawerDropsWithALogLine) {
  using Cells = std::vector<glm::ivec2>;
  // The player's side also holds twelve, so from here on each add goes to the drawer.
  Place(EUnit::Tank_01_Pershing, ETeam::Player, 12);
  std::vector<SUnit> ui;
  units().OnUnitAddedUi.AddListener({&ui, [&ui](const SUnit& u, const platform::Transform*) { ui.push_back(u); }});
  // The drawer fills along y first, five cells for each x: the fifth unit lands on (0, 4) and the
  // sixth on (1, 0).
  EXPECT_EQ(Place(EUnit::Tank_01_Pershing, ETeam::Player, 7),
            (Cells{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 0}, {1, 1}}));
  // With the seven above this makes 20 units, which fills the drawer.
  Place(EUnit::Tank_01_Pershing, ETeam::Player, 13);
  EXPECT_EQ(units().GetInventoryPosition(), glm::ivec2(0, 0));  // full: the taken first cell

  platform::LogCapture log;
  int added = 0;
  units().OnUnitAdded.AddListener({&added, [&added](const SUnit&) { ++added; }});
  // The thirty-third player unit has neither a board cell nor a drawer cell. The caller learns
  // this from the result, and listeners are not told of a unit that was not stored.
  EXPECT_FALSE(units().AddUnit(EUnit::Tank_05_TOS, ETeam::Player));
  EXPECT_EQ(added, 0);
  // 12 on the board and 20 in the drawer.
  EXPECT_EQ(units().GetUnits().size(), 32u);
  EXPECT_EQ(log.Count(platform::LogLevel::Warning, "Tank_05_TOS was not stored"), 1);
  // None of the adds in this test raises the UI event, not even those that ended in the drawer.
  EXPECT_TRUE(ui.empty());
}

TEST_F(PlayerDataUnitsTest, RoomForUnitsDependsOnTheLevel) {
  // At level 2 the board alone counts as room: with 11 of its 12 cells taken, one more unit fits
  // and two do not.
  data.Progress().Level = 2;
  Place(EUnit::Tank_01_Pershing, ETeam::Player, 11);
  Place(EUnit::Tank_01_Pershing, ETeam::Enemy, 4);  // enemies take no room
  EXPECT_TRUE(units().CanAddUnit(1, true));
  // The second argument decides whether a refusal is shown to the player, so a silent check leaves
  // the toasts empty.
  EXPECT_FALSE(units().CanAddUnit(2, false));
  EXPECT_TRUE(services.toasts.empty());
  EXPECT_FALSE(units().CanAddUnit(2, true));
  EXPECT_EQ(services.toasts, std::vector<std::string>{"Generic.NotEnoughSpace"});

  // From level 3 the drawer counts as well: 12 + 20 - 11 = 21 units fit, and 22 do not.
  data.Progress().Level = 3;
  EXPECT_TRUE(units().CanAddUnit(21, false));
  EXPECT_FALSE(units().CanAddUnit(22, false));
}

TEST_F(PlayerDataUnitsTest, KeyedAddAndRemoveRaiseEventsOnlyForRealChanges) {
  std::vector<SUnit> added;
  std::vector<SUnit> removed;
  units().OnUnitAdded.AddListener({&added, [&added](const SUnit& u) { added.push_back(u); }});
  units().OnUnitRemoved.AddListener({&removed, [&removed](const SUnit& u) { removed.push_back(u); }});
  const SUnit tank = SUnit::OnBoard(EUnit::Tank_02_STRV, ETeam::Player, {1, 2});

  EXPECT_TRUE(units().AddUnit(tank));
  // Another kind on the same cell of the same team is refused: the place identifies a unit here,
  // not its kind. The tank already there is kept rather than replaced.
  EXPECT_FALSE(units().AddUnit(SUnit::OnBoard(EUnit::Tank_09_Tricycle, ETeam::Player, {1, 2})));
  EXPECT_EQ(added, std::vector<SUnit>{tank});
  EXPECT_EQ(units().GetUnits(), std::vector<SUnit>{tank});

  EXPECT_TRUE(units().RemoveUnit(tank));
  // The second removal finds nothing, so it returns false and raises no event.
  EXPECT_FALSE(units().RemoveUnit(tank));
  EXPECT_EQ(removed, std::vector<SUnit>{tank});
  EXPECT_TRUE(units().ContainsUnit(EUnit::Tank_02_STRV));  // owned kinds stay
}

TEST_F(PlayerDataUnitsTest, HighestUnitAndUpgradeFollowTheRanks) {
  // With no units stored yet, the answer is the first helicopter rather than None.
  EXPECT_EQ(units().GetHighestUnit(EUnitType::Helicopter), EUnit::Helicopter_01_Hornet);
  units().AddUnit(SUnit::OnBoard(EUnit::Tank_04_VT1, ETeam::Player, {0, 0}));
  units().AddUnit(SUnit::OnBoard(EUnit::Helicopter_04_K_Max, ETeam::Player, {1, 0}));
  units().AddUnit(SUnit::OnBoard(EUnit::Tank_02_STRV, ETeam::Player, {2, 0}));
  // The enemy's rank 8 is the highest on the board, but the queries below look at the player's
  // units alone.
  units().AddUnit(SUnit::OnBoard(EUnit::Tank_08_Mantis, ETeam::Enemy, {2, 4}));
  EXPECT_EQ(units().GetHighestUnit(EUnitType::None), EUnit::Tank_04_VT1);  // a tie keeps the earlier
  // The type filter picks the helicopter here, although the query over all types settled the same
  // tie for the tank.
  EXPECT_EQ(units().GetHighestUnit(EUnitType::Helicopter), EUnit::Helicopter_04_K_Max);

  // A player unit below rank 3 is brought up to it, so Tank_02 becomes Tank_03 on the same cell.
  // Rank 4 is left alone, as is the enemy unit.
  units().UpgradeUnits(3);
  const std::vector<SUnit> after = units().GetUnits();
  EXPECT_EQ(after[0], SUnit::OnBoard(EUnit::Tank_04_VT1, ETeam::Player, {0, 0}));
  EXPECT_EQ(after[2], SUnit::OnBoard(EUnit::Tank_03_Challenger, ETeam::Player, {2, 0}));
  EXPECT_EQ(after[3], SUnit::OnBoard(EUnit::Tank_08_Mantis, ETeam::Enemy, {2, 4}));
}

TEST_F(PlayerDataUnitsTest, BattlesKeepCountsAndSeries) {
  CPlayerDataProgress& progress = data.Progress();
  std::vector<int> levels;
  progress.OnLevelChanged.AddListener({&levels, [&levels](const int& level) { levels.push_back(level); }});
  for (int i = 0; i < 3; ++i) progress.CompleteBattle(EBattleResult::Victory);
  // Play starts at level 1, each victory adds one, and the event carries the new level.
  EXPECT_EQ(levels, (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(services.levelProperty, 4);
  EXPECT_EQ(progress.VictorySeries, 3);

  // A defeat ends both victory series but keeps the total count and the level.
  progress.CompleteBattle(EBattleResult::Defeat);
  EXPECT_EQ(progress.VictoryCount, 3);
  EXPECT_EQ(progress.VictorySeries, 0);
  EXPECT_EQ(progress.VictorySeriesDaily, 0);
  EXPECT_EQ(progress.DefeatSeries, 1);
  // A draw is counted as a defeat, in the total as well as in the series.
  progress.CompleteBattle(EBattleResult::Draw);
  EXPECT_EQ(progress.DefeatCount, 2);
  EXPECT_EQ(progress.DefeatSeries, 2);
  // The round goes up after each of the five battles, whatever their result.
  EXPECT_EQ(progress.ArenaRound, 5);
  EXPECT_EQ(progress.Level, 4);

  progress.CompleteBattle(EBattleResult::Victory);
  EXPECT_EQ(progress.DefeatSeries, 0);
  // The daily series starts again from 0 after the defeat, so this victory makes it 1.
  EXPECT_EQ(progress.VictorySeriesDaily, 1);
}

// A record may hold any 32-bit values; none of them may overflow when play goes on, and a level
// is loaded within 0..MaxLevel (logged when clamped).
TEST_F(PlayerDataUnitsTest, SavedCountersAndLevelStayInBounds) {
  constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
  struct Case {
    std::int32_t saved;
    std::int32_t loaded;
  };
  // MaxLevel itself loads unchanged and without a warning, while one above it is clamped. Negative
  // levels become 0.
  for (const Case c : {Case{0, 0}, Case{7, 7}, Case{CPlayerDataProgress::MaxLevel, CPlayerDataProgress::MaxLevel},
                       Case{CPlayerDataProgress::MaxLevel + 1, CPlayerDataProgress::MaxLevel},
                       Case{Max, CPlayerDataProgress::MaxLevel}, Case{-5, 0},
                       Case{std::numeric_limits<std::int32_t>::min(), 0}}) {
    SCOPED_TRACE(c.saved);
    CPlayerDataProgressSerialized saved;
    saved.Level = c.saved;
    // A new capture for each case, so the warning count belongs to that case alone.
    platform::LogCapture log;
    data.Progress().Deserialize(saved);
    EXPECT_EQ(data.Progress().Level, c.loaded);
    EXPECT_EQ(log.Count(platform::LogLevel::Warning, "saved level"), c.saved == c.loaded ? 0 : 1);
  }

  CPlayerDataProgressSerialized full;
  full.Level = CPlayerDataProgress::MaxLevel;
  // With each counter at the top, one plain increment would overflow a signed integer, which is
  // undefined in C++. The counters have to stop at the maximum instead.
  full.ArenaRound = full.VictoryCount = full.VictorySeries = full.VictorySeriesDaily = Max;
  full.DefeatCount = full.DefeatSeries = full.KilledUnits = full.KilledBosses = Max;
  full.BoughtUnitsTank = full.BoughtUnitsHelicopter = Max;
  CPlayerDataProgress& progress = data.Progress();
  progress.Deserialize(full);
  progress.CompleteBattle(EBattleResult::Victory);
  progress.UpdateStatistics(5, 1);
  progress.BuyUnit(EUnitType::Tank);
  progress.BuyUnit(EUnitType::Helicopter);
  EXPECT_EQ(progress.Level, CPlayerDataProgress::MaxLevel);
  // The level is still reported to the service, at its limit rather than one above it.
  EXPECT_EQ(services.levelProperty, CPlayerDataProgress::MaxLevel);
  // The two defeat counters are missing here because a victory does not raise them; they are
  // checked after the defeat below.
  for (const std::int32_t counter : {progress.ArenaRound, progress.VictoryCount, progress.VictorySeries,
                                     progress.VictorySeriesDaily, progress.KilledUnits, progress.KilledBosses,
                                     progress.BoughtUnitsTank, progress.BoughtUnitsHelicopter}) {
    EXPECT_EQ(counter, Max);
  }
  progress.CompleteBattle(EBattleResult::Defeat);
  EXPECT_EQ(progress.DefeatCount, Max);
  // The victory had reset this series from its maximum to 0, so the defeat makes it 1.
  EXPECT_EQ(progress.DefeatSeries, 1);
  EXPECT_EQ(progress.ArenaRound, Max);
}

// A session's save counts one more session; at the top of the 32-bit range the count wraps,
// defined, as the reward draw's seed sum does.
TEST_F(PlayerDataUnitsTest, SessionCountWrapsAtTheTopOfItsRange) {
  CPlayerDataProfile& profile = data.Profile();
  profile.SessionCount = std::numeric_limits<std::int32_t>::max();
  profile.SavePlayer(1234);
  // Unlike the battle counters, this one does not stop at the maximum: the next value is the
  // lowest 32-bit number, and counting goes on upward from there.
  EXPECT_EQ(profile.SessionCount, std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(profile.SaveTime, 1234);
  profile.SessionCount = -1;
  profile.SavePlayer(1235);
  EXPECT_EQ(profile.SessionCount, 0);
}

// Every change the parts make to what is saved tells the record; reads and changes that change
// nothing do not.
TEST_F(PlayerDataUnitsTest, ChangesToWhatIsSavedMarkTheRecord) {
  const SUnit tank = SUnit::OnBoard(EUnit::Tank_01_Pershing, ETeam::Player, {0, 0});
  // The flag is cleared first, so the result speaks for this change alone. The label travels with
  // it, so a failed comparison names the step.
  const auto marks = [this](const char* what, auto&& change) {
    data.ClearChanged();
    change();
    return std::make_pair(std::string(what), data.IsChanged());
  };
  using Mark = std::pair<std::string, bool>;
  EXPECT_EQ(marks("buy", [&] {
              data.Currency().SpendCurrency(ECurrency::SoftCurrency, Quad(10), ERewardSource::BuyUnit);
            }),
            Mark("buy", true));
  EXPECT_EQ(marks("add", [&] { units().AddUnit(tank); }), Mark("add", true));
  // The steps build on each other: this one changes nothing because the tank from the step before
  // still holds the cell.
  EXPECT_EQ(marks("add again", [&] { units().AddUnit(tank); }), Mark("add again", false));
  EXPECT_EQ(marks("remove", [&] { units().RemoveUnit(tank); }), Mark("remove", true));
  EXPECT_EQ(marks("remove again", [&] { units().RemoveUnit(tank); }), Mark("remove again", false));
  // Serialize is among the reads: producing the record must not itself mark the data as changed.
  EXPECT_EQ(marks("reads", [&] {
              (void)units().GetUnits();
              (void)units().CanAddUnit(1, false);
              (void)data.Serialize();
            }),
            Mark("reads", false));
  EXPECT_EQ(marks("defeat", [&] { data.Progress().CompleteBattle(EBattleResult::Defeat); }), Mark("defeat", true));
  EXPECT_EQ(marks("bought", [&] { data.Progress().BuyUnit(EUnitType::Tank); }), Mark("bought", true));
  EXPECT_EQ(marks("flag", [&] { data.Other().SetBossIsComingSeen(); }), Mark("flag", true));
  // The flag is already set, so setting it again leaves the record unmarked and gives no reason to
  // save.
  EXPECT_EQ(marks("flag again", [&] { data.Other().SetBossIsComingSeen(); }), Mark("flag again", false));
  EXPECT_EQ(marks("tutorial", [&] { data.Progress().SetTutorialState(ETutorialState::Done); }), Mark("tutorial", true));
}

}  // namespace
}  // namespace Cobaltfern
