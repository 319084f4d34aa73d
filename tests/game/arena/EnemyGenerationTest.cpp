// Enemy line-ups on arena entry: level records first, bosses on their levels, then a line-up
// bought from the economy's budget with the shared random generator, within the caps.
#include <gtest/gtest.h>

#include <cmath>

#include "game/arena/CArenaLevelController.h"
#include "game/core/CPlayerDataManager.h"
#include "game/core/CSaveHandlerCobaltfern.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "tests/game/core/ConfigTestSupport.h"
#include "tests/game/core/PlayerDataFakes.h"

namespace Cobaltfern {
namespace {

// Runs GenerateEnemies against a player record and reads the line-up back from the unit records it
// leaves there. A test first changes content if it needs to, then calls Start, which builds the
// tables from that content, and then Generate with a level, a budget and a seed. Enemy records
// stay in the manager between calls, so a test that wants a second line-up has to call
// ClearEnemies in between.
class EnemyGenerationTest : public testing::ContentTest {
 protected:
  void SetUp() override { ContentTest::SetUp(); }

  // Builds the tables (after any content change) and the controller.
  void Start() {
    ASSERT_TRUE(resources->Init());
    controller = platform::GameObject::Create("Level")->AddComponent<CArenaLevelController>();
    // The economy argument is null here, so a line-up that has to be bought gets its budget from
    // the enemyBudget hook that Generate sets.
    controller->Init(nullptr, nullptr, &manager, nullptr, resources);
  }
  // Leaving out the budget suits levels with a record of their own, such as 1 and 3, where nothing
  // is bought.
  std::vector<EUnit> Generate(std::int32_t level, std::optional<std::int64_t> budget = std::nullopt, int seed = 7) {
    manager.Progress().Level = level;
    // The hook ignores the level it is asked for and stays installed, so a later call without a
    // budget still sees the previous one.
    if (budget) controller->enemyBudget = [b = *budget](std::int32_t) { return b; };
    // Seeding right before the generation keeps random draws made earlier, in set-up or in a
    // previous call, from changing the line-up.
    platform::Random::InitState(seed);
    controller->GenerateEnemies();
    return Enemies();
  }
  // Keeps the order of the records; the budget test below reads it as the order of purchase.
  std::vector<EUnit> Enemies() {
    std::vector<EUnit> kinds;
    for (const SUnit& unit : manager.Units().GetUnits()) {
      if (unit.Team() == ETeam::Enemy) kinds.push_back(unit.Unit());
    }
    return kinds;
  }
  std::vector<SUnit> EnemyRecords() {
    std::vector<SUnit> records;
    for (const SUnit& unit : manager.Units().GetUnits()) {
      if (unit.Team() == ETeam::Enemy) records.push_back(unit);
    }
    return records;
  }
  // The tests use the number directly, so Rank01 has to cast to 1 and Rank10 to 10.
  int Rank(EUnit kind) const { return static_cast<int>(resources->Units().GetConfig(kind)->Rank()); }
  void ClearEnemies() { controller->ClearEnemies(); }

  testing::RecordingServices services;
  CSaveHandlerCobaltfern handler;
  CPlayerDataManager manager{handler};
  CArenaLevelController* controller = nullptr;
};

std::vector<EUnit> Sorted(std::vector<EUnit> kinds) {
  std::sort(kinds.begin(), kinds.end());
  return kinds;
}

TEST_F(EnemyGenerationTest, ALevelRecordGivesExactlyItsUnitsEvenOnABossLevel) {
  // Gives level 10, normally a boss level, a record of its own. This has to come before Start,
  // which builds the tables.
  Change("Content/Levels", [](nlohmann::json& json) {
    json["ConfigAssetsByType"].push_back({{"id", "Level_10"}, {"units", {"Tank_03_Challenger", "Tank_01_Pershing"}}});
  });
  Start();
  EXPECT_EQ(Sorted(Generate(3, 1000)),
            Sorted({EUnit::Tank_01_Pershing, EUnit::Tank_01_Pershing, EUnit::Helicopter_01_Hornet}));
  ClearEnemies();
  EXPECT_EQ(Sorted(Generate(10, 1000)), Sorted({EUnit::Tank_03_Challenger, EUnit::Tank_01_Pershing}));
}

TEST_F(EnemyGenerationTest, BossLevelsGetOneBoss) {
  Start();
  // Level 10 has its boss record; level 20 has none and takes a random one.
  EXPECT_EQ(Generate(10, 1000), (std::vector<EUnit>{EUnit::Boss_01_DesertPhantom}));
  ClearEnemies();
  EXPECT_EQ(Generate(20, 1000), (std::vector<EUnit>{EUnit::Boss_01_DesertPhantom}));
  // A level that is no multiple of 10 and has no record buys its line-up.
  ClearEnemies();
  // A rank 1 enemy costs 1, so a budget of 1 is used up by the first purchase.
  EXPECT_EQ(Generate(15, 1).size(), 1u);
}

TEST_F(EnemyGenerationTest, WithoutBossRecordsABossLevelBuysItsLineUp) {
  // With an empty boss table, level 20 has nothing to draw from and falls through to buying.
  Change("Content/Bosses", [](nlohmann::json& json) { json["ConfigAssetsByType"] = nlohmann::json::array(); });
  Start();
  const std::vector<EUnit> enemies = Generate(20, 1);
  ASSERT_EQ(enemies.size(), 1u);
  EXPECT_EQ(Rank(enemies[0]), 1);
}

TEST_F(EnemyGenerationTest, BudgetsBelowOneStillGiveOneRankOneEnemy) {
  Start();
  for (const std::int64_t budget : {std::int64_t{0}, std::int64_t{-5}, std::int64_t{1}}) {
    SCOPED_TRACE(budget);
    ClearEnemies();
    // A new capture for each budget, so the count below covers this one generation only.
    platform::LogCapture log;
    const std::vector<EUnit> enemies = Generate(15, budget);
    ASSERT_EQ(enemies.size(), 1u);
    EXPECT_EQ(Rank(enemies[0]), 1);
    // 0 and -5 warn exactly once each; 1 is the smallest budget accepted without a warning.
    EXPECT_EQ(log.Count(platform::LogLevel::Warning, "enemy budget"), budget < 1 ? 1 : 0);
  }
}

TEST_F(EnemyGenerationTest, BudgetLineUpsStayWithinTheCapsAndTheBudget) {
  Start();
  struct SCase {
    std::int32_t level;
    std::int64_t budget;
    std::size_t cap;
  };
  // The cap is 9 up to level 24 and 12 from level 25 on. No level here is a multiple of 10, so
  // none of them turns into a boss level.
  for (const SCase c : {SCase{15, 1000, 9}, SCase{24, 1000000, 9}, SCase{25, 1000000, 12}, SCase{31, 1000, 12}}) {
    SCOPED_TRACE(c.level);
    ClearEnemies();
    const std::vector<EUnit> enemies = Generate(c.level, c.budget);
    ASSERT_FALSE(enemies.empty());
    EXPECT_LE(enemies.size(), c.cap);
    // Every enemy but the last was paid for out of what was left.
    std::int64_t left = c.budget;
    for (std::size_t i = 0; i < enemies.size(); ++i) {
      const EUnitType type = resources->Units().GetConfig(enemies[i])->Type();
      EXPECT_TRUE(type == EUnitType::Tank || type == EUnitType::Helicopter);
      // Checked before the price is taken off, so only the last enemy may overspend: with 1 left,
      // a rank 2 enemy at 2 passes and leaves -1, and a further enemy would fail here.
      EXPECT_GT(left, 0);
      // The price doubles with each rank: 1 for rank 1, 2 for rank 2, 512 for rank 10. Even twelve
      // rank 10 enemies cost only 6144, so a budget of 1000000 is limited by the cap alone.
      left -= std::int64_t{1} << (Rank(enemies[i]) - 1);
    }
    // A budget far beyond what the cap can spend fills the cap.
    if (c.budget >= 1000000) {
      EXPECT_EQ(enemies.size(), c.cap);
    }
  }
}

TEST_F(EnemyGenerationTest, TheSameSeedGivesTheSameLineUp) {
  Start();
  const std::vector<EUnit> first = Generate(15, 1000, 42);
  // Without this the first line-up would be kept and the comparison would hold whatever the seed
  // did.
  ClearEnemies();
  EXPECT_EQ(Generate(15, 1000, 42), first);
}

TEST_F(EnemyGenerationTest, AWaitingLineUpIsKept) {
  Start();
  const std::vector<EUnit> first = Generate(3);
  EXPECT_EQ(Generate(3), first);
  // Neither a new level nor a budget replaces enemies that are already waiting; only clearing them
  // makes room for a new line-up.
  EXPECT_EQ(Generate(15, 1000), first);
}

TEST_F(EnemyGenerationTest, EnemiesNeverLandOnPlayerCellsWhateverTheRecordLists) {
  Change("Content/Levels", [](nlohmann::json& json) {
    // Lists 14 units in the first level record, two more than the 12 that end up with a record.
    json["ConfigAssetsByType"][0]["units"] = std::vector<std::string>(14, "Tank_01_Pershing");
  });
  Start();
  Generate(1);
  const std::vector<SUnit> records = EnemyRecords();
  EXPECT_EQ(records.size(), 12u);
  // Enemy rows start at y 4; a smaller y would put the enemy on the player's side.
  for (const SUnit& record : records) EXPECT_GE(record.Position.y, 4) << record.ToString();
}

TEST_F(EnemyGenerationTest, BudgetPartsAndRanks) {
  Start();
  struct SRank {
    std::int64_t part;
    EUnitRank rank;
  };
  // A part buys the highest rank whose price fits: 3 covers rank 2 at 2 but not rank 3 at 4, and
  // 511 stops at rank 9 at 256. Anything from 512 up stays at rank 10.
  for (const SRank r : {SRank{1, EUnitRank::Rank01}, SRank{2, EUnitRank::Rank02}, SRank{3, EUnitRank::Rank02},
                        SRank{511, EUnitRank::Rank09}, SRank{512, EUnitRank::Rank10}, SRank{100000, EUnitRank::Rank10}}) {
    const EUnit kind = controller->GenerateEnemy(EUnitType::Tank, r.part);
    EXPECT_EQ(resources->Units().GetConfig(kind)->Rank(), r.rank) << r.part;
  }
  // Parts are at least 1 and never above 0.9 of the budget.
  platform::Random::InitState(3);
  for (int i = 0; i < 50; ++i) {
    const std::int64_t part = controller->GenerateBudget(10);
    // 9 is 0.9 of 10, the largest part. Each draw must be one of these four values, but the loop
    // does not require all four to turn up.
    EXPECT_TRUE(part == 9 || part == 5 || part == 3 || part == 2) << part;
  }
  // 0.9 of 1 is less than 1, so the lower limit of 1 decides.
  EXPECT_EQ(controller->GenerateBudget(1), 1);
}

}  // namespace
}  // namespace Cobaltfern
