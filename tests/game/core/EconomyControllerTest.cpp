/*
 * Checks the amounts CEconomyController works out from the player record, the unit and level
 * content and the remote values. The fixture loads the shipped content first, then builds one
 * controller on first use and keeps it for the rest of the test. Changes to the player record show
 * in that controller's next answer, but remote values are read once, so a test that changes them
 * builds another controller. The enemy figures build on each other: level budgets pay for a number
 * of units, and that number decides the boss's statistics.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "game/core/CEconomyController.h"
#include "tests/game/core/ConfigTestSupport.h"

namespace Cobaltfern {
namespace {

using testing::ContentTest;
using testing::FakePlayer;
using testing::FakeRemote;

class EconomyTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    // A fatal failure here keeps GoogleTest from running the test body, so no test works with
    // content that did not load.
    ASSERT_TRUE(resources->Init());
  }
  CEconomyController& Economy() {
    // Built on the first call, so remote values set before it take effect and later ones do not.
    // Units and Levels must already be loaded, which SetUp ensures.
    if (!economy) economy = std::make_unique<CEconomyController>(player, resources->Units(), resources->Levels(), remote);
    return *economy;
  }

  FakePlayer player;
  FakeRemote remote;
  // Declared last so that it is destroyed first, before the player record it still reads from.
  std::unique_ptr<CEconomyController> economy;
};

TEST_F(EconomyTest, RemoteValuesReadOnceWithTheirFloors) {
  EXPECT_EQ(Economy().GameDifficulty(), 3);
  EXPECT_FLOAT_EQ(Economy().RoundFacilitation(), 10 * 0.01f);
  remote.values = {{"GameDifficulty", "-4"}, {"RoundDefeatFacilitation", "-20"}};
  // A second controller is needed because the first has already read its remote values. The floors
  // differ: difficulty -4 becomes 1, while an easing of -20 becomes 0.
  CEconomyController low(player, resources->Units(), resources->Levels(), remote);
  EXPECT_EQ(low.GameDifficulty(), 1);
  EXPECT_EQ(low.RoundFacilitation(), 0.0f);
}

TEST_F(EconomyTest, UnitPricesCountEachTypeApart) {
  // Starts as None so that the Rank01 check below proves the call wrote it.
  EUnitRank rank = EUnitRank::None;
  EXPECT_EQ(Economy().ComputeUnitPrice(EUnitType::Tank, rank), SCurrency(ECurrency::SoftCurrency, Quad(10)));
  EXPECT_EQ(rank, EUnitRank::Rank01);
  player.boughtTanks = 7;
  // Seven tanks bought makes the next one 10 x (7 + 1) = 80, while helicopters, with none bought,
  // still cost 10.
  EXPECT_EQ(Economy().ComputeUnitPrice(EUnitType::Tank, rank).Value, Quad(80));
  EXPECT_EQ(Economy().ComputeUnitPrice(EUnitType::Helicopter, rank).Value, Quad(10));
  player.boughtHelicopters = 2;
  EXPECT_EQ(Economy().ComputeUnitPrice(EUnitType::Helicopter, rank).Value, Quad(30));
  EXPECT_THROW(Economy().ComputeUnitPrice(EUnitType::Boss, rank), std::out_of_range);
  try {
    Economy().ComputeUnitPrice(EUnitType::None, rank);
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("'type'"), std::string::npos);
  }
}

TEST_F(EconomyTest, LevelRewards) {
  struct Case {
    std::int32_t level;
    float completeness;
    std::int64_t reward;
  };
  // The full reward is 20 x level, and completeness scales it down to no less than half: level 10
  // gives 200 x 0.75 = 150, but 0.3 and 0.0 both give 100.
  for (const Case& c : {Case{1, 1.0f, 20}, Case{7, 1.0f, 140}, Case{10, 0.3f, 100}, Case{10, 0.0f, 100},
                        Case{10, 0.75f, 150}, Case{3, 0.5f, 30}}) {
    EXPECT_EQ(static_cast<std::int64_t>(Economy().EvaluateLevelReward(c.level, c.completeness)), c.reward)
        << c.level << " " << c.completeness;
  }
  // ComputeLevelReward takes the level from the player record: 20 x 4 = 80.
  player.level = 4;
  EXPECT_EQ(Economy().ComputeLevelReward(1.0f), SCurrency(ECurrency::SoftCurrency, Quad(80)));

  // A level record's own reward wins whatever the completeness.
  auto level = std::make_shared<CConfigLevel>();
  // The enum value serves as the level number, so this record applies to level 12 alone. Its 250
  // differs from the 240 of the formula, and level 11, without a record, still gives 20 x 11 =
  // 220.
  level->id = static_cast<ELevel>(12);
  level->levelReward = 250;
  CResourceManagerLevel levels;
  EXPECT_TRUE(levels.Init({level}).empty());
  CEconomyController fixed(player, resources->Units(), levels, remote);
  EXPECT_EQ(fixed.EvaluateLevelReward(12, 0.1f), Quad(250));
  EXPECT_EQ(fixed.EvaluateLevelReward(12, 1.0f), Quad(250));
  EXPECT_EQ(fixed.EvaluateLevelReward(11, 1.0f), Quad(220));
}

// Difficulty 3; the factor 1 x 0.05 + 2 is the double just below 2.05, so level 1 gives 40.
TEST_F(EconomyTest, EnemyBudgets) {
  struct Case {
    std::int32_t level;
    std::int64_t budget;
  };
  // A budget is the full level reward times the factor, whose whole part grows in steps. Level 4
  // gives 80 x (0.2 + 2) = 176 and level 5 gives 100 x (0.25 + 3) = 325; 14 and 15 sit on either
  // side of the next step, and by level 30 the factor is 1.5 + 11.
  for (const Case& c : {Case{1, 40}, Case{3, 128}, Case{4, 176}, Case{5, 325}, Case{14, 1036}, Case{15, 1425},
                        Case{20, 2800}, Case{30, 7500}}) {
    EXPECT_EQ(static_cast<std::int64_t>(Economy().EvaluateEnemyCurrency(c.level)), c.budget) << c.level;
  }
  remote.values = {{"GameDifficulty", "1"}};
  CEconomyController easy(player, resources->Units(), resources->Levels(), remote);
  EXPECT_EQ(static_cast<std::int64_t>(easy.EvaluateEnemyCurrency(1)), 21);  // d - 1 = 0, raised to 1
}

TEST_F(EconomyTest, EnemyStrengthIsCumulativeAndCached) {
  EXPECT_EQ(Economy().ComputeEnemyUnits(0), 0);
  EXPECT_EQ(Economy().ComputeEnemyUnits(-3), 0);
  // Level 1: half prices 5, 10, 15 out of 40; the next, 20, exceeds the 10 left.
  EXPECT_EQ(Economy().ComputeEnemyUnits(1), 3);
  // Level 2: 10 left + 84, prices 20, 25, 30 from the count 3.
  EXPECT_EQ(Economy().ComputeEnemyUnits(2), 6);
  // The budgets up to level 10 add up to about 3483. Thirty-six units cost 5 x (36 x 37 / 2) =
  // 3330, and a 37th would bring that to 3515.
  EXPECT_EQ(Economy().ComputeEnemyUnits(10), 36);
  // Asked out of order, through the cache, the counts stay the same.
  CEconomyController fresh(player, resources->Units(), resources->Levels(), remote);
  EXPECT_EQ(fresh.ComputeEnemyUnits(10), 36);
  EXPECT_EQ(fresh.ComputeEnemyUnits(2), 6);
  EXPECT_EQ(fresh.ComputeEnemyUnits(1), 3);
  EXPECT_EQ(fresh.ComputeEnemyUnits(11), 40);
}

TEST_F(EconomyTest, BossStatisticsSumTheTankParts) {
  // Reads the expected values from the loaded content, so these checks test how the parts are
  // summed, not the tank numbers themselves.
  const auto tank = [&](int rank, EStatistic type) {
    return resources->Units().GetConfig(EUnitType::Tank, static_cast<EUnitRank>(rank))->GetStatistic(type).Value;
  };
  // Strength 2 or less: nothing to sum.
  player.level = 0;
  EXPECT_EQ(Economy().ComputeBossStatistic(EUnit::Boss_01_DesertPhantom, EStatistic::Attack, ETeam::Enemy).Value, 0);
  EXPECT_EQ(Economy().ComputeBossStatistic(EUnit::Boss_01_DesertPhantom, EStatistic::Health, ETeam::Enemy).Value, 0);
  // Strength 3 at level 1: one rank-2 tank (3 - 2 = 1 left).
  player.level = 1;
  EXPECT_EQ(Economy().ComputeBossStatistic(EUnit::None, EStatistic::Attack, ETeam::None).Value,
            tank(2, EStatistic::Attack));
  // Health alone gets the factor 1.8. The product is made in double and then cut to a whole
  // number, so the expectation has to convert in the same order.
  EXPECT_EQ(Economy().ComputeBossStatistic(EUnit::None, EStatistic::Health, ETeam::None).Value,
            static_cast<std::int64_t>(static_cast<double>(tank(2, EStatistic::Health)) * 1.8));
  EXPECT_EQ(Economy().ComputeBossStatistic(EUnit::None, EStatistic::None, ETeam::None), (SStatistic{EStatistic::None, 0}));
  // Strength 36 at level 10: ranks 6 (32) and 3 (4).
  player.level = 10;
  // A tank of rank r stands for 2^(r - 1) units, so 36 splits into 32 + 4 with nothing left over.
  EXPECT_EQ(Economy().ComputeBossStatistic(EUnit::None, EStatistic::Attack, ETeam::None).Value,
            tank(6, EStatistic::Attack) + tank(3, EStatistic::Attack));
  // The boss record's own statistics are replaced by the computed ones.
  EXPECT_EQ(Economy().ComputeUnitStatistic(EUnit::Boss_01_DesertPhantom, EStatistic::Attack, ETeam::Player).Value,
            tank(6, EStatistic::Attack) + tank(3, EStatistic::Attack));

  // Difficulty 10 gives a strength of 8 at level 1: the rank-4 tank once (8 - 8 = 0).
  remote.values = {{"GameDifficulty", "10"}};
  CEconomyController hard(player, resources->Units(), resources->Levels(), remote);
  player.level = 1;
  // The budget is about 20 x 9.05 = 181 and eight units cost 5 x 36 = 180. The next check relies
  // on exactly 8.
  ASSERT_EQ(hard.ComputeEnemyUnits(1), 8);
  EXPECT_EQ(hard.ComputeBossStatistic(EUnit::None, EStatistic::Attack, ETeam::None).Value, tank(4, EStatistic::Attack));
}

// Default easing 10 x 0.01 in single precision, just below 0.1: 100 becomes 89, 80, 70, then
// no lower than 50.
TEST_F(EconomyTest, EnemyStatisticsEaseAfterLostBattles) {
  // The table below is written for a health of 100, so a change to the shipped value stops the
  // test here.
  ASSERT_EQ(resources->Units().GetConfig(EUnit::Tank_01_Pershing)->GetStatistic(EStatistic::Health).Value, 100);
  struct Case {
    std::int32_t defeats;
    std::int64_t health;
  };
  // Five and nine lost battles give the same 50, because easing stops at half the configured
  // value.
  for (const Case& c : {Case{0, 100}, Case{1, 89}, Case{2, 80}, Case{3, 70}, Case{5, 50}, Case{9, 50}}) {
    player.defeatSeries = c.defeats;
    EXPECT_EQ(Economy().ComputeUnitStatistic(EUnit::Tank_01_Pershing, EStatistic::Health, ETeam::Enemy).Value, c.health)
        << c.defeats;
    // The player's own units keep their full statistic however long the series of defeats.
    EXPECT_EQ(Economy().ComputeUnitStatistic(EUnit::Tank_01_Pershing, EStatistic::Health, ETeam::Player).Value, 100);
  }
  platform::LogCapture log;
  // A unit without a config gives an empty statistic and one logged error instead of an exception.
  EXPECT_EQ(Economy().ComputeUnitStatistic(static_cast<EUnit>(77), EStatistic::Health, ETeam::Enemy), SStatistic{});
  EXPECT_EQ(log.Count(platform::LogLevel::Error, "Config with 77 is not present"), 1);
}

TEST_F(EconomyTest, RanksAreRankOneAtEveryLevel) {
  // Starts at 0 so that the 1.0 expected below must come from the call.
  float multiplier = 0.0f;
  for (std::int32_t level : {1, 10, 100}) {
    EXPECT_EQ(Economy().EvaluateUnitRank(level, multiplier), EUnitRank::Rank01);
    EXPECT_EQ(multiplier, 1.0f);
    EXPECT_EQ(Economy().ComputeUnitOfferRank(level), EUnitRank::Rank01);
  }
}

}  // namespace
}  // namespace Cobaltfern
