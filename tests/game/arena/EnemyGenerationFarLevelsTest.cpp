// Enemy generation for levels far beyond any played today, with the real economy behind it: the
// line-up stays within the cap and the generation holds no memory that grows with the level
// (it used to keep one entry for every level up to the one asked, and reserve room for them).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <memory>

#include "game/arena/CArenaLevelController.h"
#include "game/core/CEconomyController.h"
#include "game/core/CPlayerDataManager.h"
#include "game/core/CSaveHandlerCobaltfern.h"
#include "platform/core/Random.h"
#include "tests/game/core/ConfigTestSupport.h"
#include "tests/game/core/PlayerDataFakes.h"

namespace Cobaltfern {
namespace {

// The resident memory of the process, from /proc (0 where it cannot be read).
std::int64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::int64_t size = 0;
  std::int64_t resident = 0;
  if (!(statm >> size >> resident)) return 0;
  return resident * static_cast<std::int64_t>(::sysconf(_SC_PAGESIZE));
}

class EnemyGenerationFarLevelsTest : public testing::ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    ASSERT_TRUE(resources->Init());
    economy = std::make_unique<CEconomyController>(player, resources->Units(), resources->Levels(), remote);
    controller = platform::GameObject::Create("Level")->AddComponent<CArenaLevelController>();
    controller->Init(nullptr, nullptr, &manager, economy.get(), resources);
  }
  std::vector<const CConfigUnit*> Enemies() {
    std::vector<const CConfigUnit*> enemies;
    for (const SUnit& unit : manager.Units().GetUnits()) {
      if (unit.Team() == ETeam::Enemy) enemies.push_back(resources->Units().GetConfig(unit.Unit()));
    }
    return enemies;
  }

  testing::FakePlayer player;
  testing::FakeRemote remote;
  testing::RecordingServices services;
  CSaveHandlerCobaltfern handler;
  CPlayerDataManager manager{handler};
  std::unique_ptr<CEconomyController> economy;
  CArenaLevelController* controller = nullptr;
};

TEST_F(EnemyGenerationFarLevelsTest, TheLargestLevelsBuyAFullLineUpWithoutGrowingMemory) {
  // 1,000,000 is a boss level (a multiple of 10 without a record: one random boss); the levels
  // around it and the largest level buy their line-up from the economy's budget.
  struct SCase {
    std::int32_t level;
    std::size_t count;
  };
  for (const SCase c : {SCase{999999, 12}, SCase{1000000, 1}, SCase{1000001, 12}, SCase{INT32_MAX - 1, 12},
                        SCase{INT32_MAX, 12}}) {
    SCOPED_TRACE(c.level);
    controller->ClearEnemies();
    manager.Progress().Level = c.level;
    player.level = c.level;
    platform::Random::InitState(5);
    const std::int64_t before = ResidentBytes();
    controller->GenerateEnemies();
    const std::int64_t budget = economy->ComputeEnemyUnits(c.level);
    player.level = c.level;
    const SStatistic bossHealth = economy->ComputeUnitStatistic(EUnit::Boss_01_DesertPhantom, EStatistic::Health, ETeam::Enemy);
    const std::int64_t grown = ResidentBytes() - before;

    const std::vector<const CConfigUnit*> enemies = Enemies();
    ASSERT_EQ(enemies.size(), c.count);
    for (const CConfigUnit* enemy : enemies) {
      ASSERT_NE(enemy, nullptr);
      // A budget this large buys only the highest rank (or the boss).
      if (c.count > 1) {
        EXPECT_EQ(enemy->Rank(), EUnitRank::Rank10);
      } else {
        EXPECT_EQ(enemy->Type(), EUnitType::Boss);
      }
    }
    EXPECT_GT(budget, std::int64_t{1} << 28);
    EXPECT_GT(bossHealth.Value, 0);
    // The old per-level cache held tens of megabytes at level 1,000,000 and could not be made
    // at all for the largest level. A few megabytes allow for the allocator's own workings.
    EXPECT_LT(grown, 8 << 20) << grown << " bytes";
  }
}

}  // namespace
}  // namespace Cobaltfern
