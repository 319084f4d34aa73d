// The enemy strength of a level is worked out for that level alone. These tests hold it to the
// level-by-level purchases it replaces, hold the summed budget to the per-level formula far out
// (around every point where the per-level rounding changes its pattern), and check that the
// largest levels give finite, growing numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/core/CEconomyController.h"
#include "platform/core/Log.h"
#include "tests/game/core/ConfigTestSupport.h"

namespace Cobaltfern {
namespace {

using testing::ContentTest;
using testing::FakePlayer;
using testing::FakeRemote;

class EnemyStrengthTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    ASSERT_TRUE(resources->Init());
  }
  std::unique_ptr<CEconomyController> Make(int difficulty, const CResourceManagerLevel* levels = nullptr) {
    remote.values = {{"GameDifficulty", std::to_string(difficulty)}};
    return std::make_unique<CEconomyController>(player, resources->Units(),
                                                levels != nullptr ? *levels : resources->Levels(), remote);
  }

  FakePlayer player;
  FakeRemote remote;
};

// The purchases as the levels come: each level adds its budget to what was left and buys at half
// the player's price for the count so far, while it can pay.
std::vector<std::int64_t> PurchasesLevelByLevel(const CEconomyController& economy, std::int32_t last) {
  std::vector<std::int64_t> bought(static_cast<std::size_t>(last) + 1, 0);
  Quad budget;
  std::int64_t count = 0;
  for (std::int32_t level = 1; level <= last; ++level) {
    budget = budget + economy.EvaluateEnemyCurrency(level);
    while (budget > Quad::Zero) {
      Quad price;
      economy.EvaluateUnitPrice(count, level, price);
      const Quad half = Quad::Floor(price * Quad(0.5));
      if (half > budget) break;
      budget = budget - half;
      ++count;
    }
    bought[static_cast<std::size_t>(level)] = count;
  }
  return bought;
}

TEST_F(EnemyStrengthTest, EveryLevelMatchesThePurchasesMadeLevelByLevel) {
  // Level records that fix their reward (one small, one large) change their level's budget.
  std::vector<std::shared_ptr<const CConfigLevel>> records;
  for (const auto& [level, reward] : {std::pair{7, 1}, std::pair{1200, 5000000}}) {
    auto record = std::make_shared<CConfigLevel>();
    record->id = static_cast<ELevel>(level);
    record->levelReward = reward;
    records.push_back(record);
  }
  CResourceManagerLevel fixedRewards;
  ASSERT_TRUE(fixedRewards.Init(records).empty());

  constexpr std::int32_t Last = 2500;
  for (const int difficulty : {1, 3, 10}) {
    const CResourceManagerLevel* shipped = &resources->Levels();
    for (const CResourceManagerLevel* levels : {shipped, static_cast<const CResourceManagerLevel*>(&fixedRewards)}) {
      SCOPED_TRACE(::testing::Message() << "difficulty " << difficulty << (levels == &fixedRewards ? ", fixed rewards" : ""));
      const auto economy = Make(difficulty, levels);
      const std::vector<std::int64_t> expected = PurchasesLevelByLevel(*economy, Last);
      // Every level at first; further out a sample (a wrong count would carry on to the next
      // ones), and the levels around the large fixed reward.
      for (std::int32_t level = 1; level <= Last; ++level) {
        if (level > 300 && level % 11 != 0 && std::abs(level - 1200) > 2) continue;
        ASSERT_EQ(economy->ComputeEnemyUnits(level), expected[static_cast<std::size_t>(level)]) << "level " << level;
      }
    }
  }
}

TEST_F(EnemyStrengthTest, SummedBudgetsMatchTheFormulaFarOut) {
  for (const int difficulty : {1, 3, 1000}) {
    SCOPED_TRACE(difficulty);
    const auto economy = Make(difficulty);
    const auto direct = [&](std::int32_t first, std::int32_t last) {
      Quad sum;
      for (std::int32_t level = first; level <= last; ++level) sum = sum + economy->EvaluateEnemyCurrency(level);
      return sum;
    };
    // One long stretch from the start, then windows around the points where the rounding of
    // the level's factor changes its pattern (l / 20 at 2^k and 1.2 x 2^k, l / 20 + d at 2^k),
    // up to 2^24, where the summed budget is exact.
    EXPECT_EQ(economy->EvaluateEnemyCurrency(1, 60000), direct(1, 60000));
    const std::int64_t d = difficulty + 8;
    for (int k = 8; k <= 20; ++k) {
      const std::int64_t power = std::int64_t{1} << k;
      for (const std::int64_t point : {20 * power, 24 * power, 20 * (power - d)}) {
        if (point - 300 < 1 || point + 300 > (std::int64_t{1} << 24)) continue;
        const auto first = static_cast<std::int32_t>(point - 300);
        const auto last = static_cast<std::int32_t>(point + 300);
        ASSERT_EQ(economy->EvaluateEnemyCurrency(first, last), direct(first, last)) << "around " << point;
      }
    }
    EXPECT_EQ(economy->EvaluateEnemyCurrency(5, 4), Quad::Zero);
    EXPECT_EQ(economy->EvaluateEnemyCurrency(-10, 3), direct(1, 3));
  }
}

TEST_F(EnemyStrengthTest, TheLargestLevelsGiveFiniteGrowingNumbers) {
  const auto economy = Make(3);
  const std::int64_t atMillion = economy->ComputeEnemyUnits(1000000);
  const std::int64_t atExactEnd = economy->ComputeEnemyUnits(1 << 24);
  const std::int64_t atLargest = economy->ComputeEnemyUnits(INT32_MAX);
  EXPECT_LT(economy->ComputeEnemyUnits(999999), atMillion);
  EXPECT_LT(atMillion, atExactEnd);
  EXPECT_LT(atExactEnd, economy->ComputeEnemyUnits((1 << 24) + 1));
  EXPECT_LT(economy->ComputeEnemyUnits(INT32_MAX - 1), atLargest);
  // The budget up to L is about L^3 / 3, and n purchases cost about 5 n^2 / 2.
  for (const auto& [level, units] : {std::pair{1000000.0, atMillion}, std::pair{2147483647.0, atLargest}}) {
    const double estimate = std::sqrt(2.0 / 5.0 * level * level * level / 3.0);
    EXPECT_NEAR(static_cast<double>(units) / estimate, 1.0, 0.01) << level;
  }

  // The boss sums the tank statistics of those units' binary parts: finite, positive, and never
  // above what a battle can count.
  for (const std::int32_t level : {1000000, INT32_MAX}) {
    player.level = level;
    for (const EStatistic type : {EStatistic::Attack, EStatistic::Health}) {
      const std::int64_t value = economy->ComputeBossStatistic(EUnit::Boss_01_DesertPhantom, type, ETeam::Enemy).Value;
      EXPECT_GT(value, 0) << level;
      EXPECT_LE(value, CConfigUnit::MaxStatisticValue * 2) << level;
    }
  }
  // At level 1,000,000 the sum is the rank-10 tank's value once per 512 units, plus the rest.
  player.level = 1000000;
  const CConfigUnit* top = resources->Units().GetConfig(EUnitType::Tank, EUnitRank::Rank10);
  const std::int64_t attack = economy->ComputeBossStatistic(EUnit::None, EStatistic::Attack, ETeam::None).Value;
  EXPECT_GE(attack, atMillion / 512 * top->GetStatistic(EStatistic::Attack).Value);
  EXPECT_LT(attack, (atMillion / 512 + 10) * top->GetStatistic(EStatistic::Attack).Value);
  // At the largest level the health sum stops at the limit (x 1.8 for the boss's health).
  player.level = INT32_MAX;
  EXPECT_EQ(economy->ComputeBossStatistic(EUnit::None, EStatistic::Health, ETeam::None).Value,
            static_cast<std::int64_t>(static_cast<double>(CConfigUnit::MaxStatisticValue) * 1.8));
}

TEST_F(EnemyStrengthTest, ARemoteDifficultyBeyondTheLimitIsBounded) {
  platform::LogCapture log;
  const auto economy = Make(INT32_MAX);
  EXPECT_EQ(economy->GameDifficulty(), CEconomyController::MaxGameDifficulty);
  EXPECT_EQ(log.Count(platform::LogLevel::Warning, "GameDifficulty"), 1);
  EXPECT_GT(economy->ComputeEnemyUnits(INT32_MAX), 0);
}

}  // namespace
}  // namespace Cobaltfern
