// A battle's pools are grown when the fight starts: a full board then fights without making a
// projectile or an effect in any frame.
#include <gtest/gtest.h>

#include <map>

#include "game/arena/effects/CParticleSystemManager.h"
#include "game/arena/projectiles/CProjectileManager.h"
#include "tests/game/arena/battle/BattleFixture.h"

namespace Cobaltfern::testing {
namespace {

class BattlePools : public BattleTest {
 protected:
  // Player rows 0 to 2 and enemy rows 3 to 6, every cell taken, tanks and helicopters of both
  // sides (the bench's board).
  void FillBoard() {
    CPlayerDataUnits& records = data->Units();
    for (const SUnit& record : records.GetUnits()) records.RemoveUnit(record);
    const EUnit player[] = {EUnit::Tank_04_VT1, EUnit::Tank_03_Challenger, EUnit::Helicopter_03_Alouette};
    const EUnit enemy[] = {EUnit::Tank_03_Challenger, EUnit::Tank_02_STRV, EUnit::Helicopter_02_Fiat,
                           EUnit::Tank_03_Challenger};
    for (int y = 0; y < 7; ++y) {
      for (int x = 0; x < 4; ++x) {
        const bool mine = y <= 2;
        records.AddUnit(SUnit::OnBoard(mine ? player[(x + y) % 3] : enemy[(x + y) % 4],
                                       mine ? ETeam::Player : ETeam::Enemy, {x, y}));
      }
    }
    level->Enable();
    Frames(3);
  }

  std::map<int, int> PoolSizes() const {
    std::map<int, int> sizes;
    for (int kind = 1; kind <= 3; ++kind) {
      if (const CProjectileQueue* queue = projectiles->GetPool(static_cast<EProjectile>(kind))) {
        sizes[kind] = queue->AllItemsCount();
      }
    }
    for (int kind = 1; kind <= 9; ++kind) {
      if (const CParticleSystemQueue* queue = effects->GetPool(static_cast<EParticleSystem>(kind))) {
        sizes[100 + kind] = queue->AllItemsCount();
      }
    }
    return sizes;
  }

  CProjectileManager* projectiles = nullptr;
  CParticleSystemManager* effects = nullptr;
};

TEST_F(BattlePools, AFullBoardFightsWithThePoolsGrownAtItsStart) {
  projectiles = platform::World::FindObjectOfType<CProjectileManager>();
  effects = platform::World::FindObjectOfType<CParticleSystemManager>();
  ASSERT_NE(projectiles, nullptr);
  ASSERT_NE(effects, nullptr);
  FillBoard();
  ASSERT_EQ(units->GetAliveUnits(ETeam::Player) + units->GetAliveUnits(ETeam::Enemy), 28);
  ASSERT_TRUE(level->TryStartBattle());
  const std::map<int, int> atStart = PoolSizes();
  // Grown to what 28 units can have out at once: two projectiles per shooter of its kind, a
  // muzzle flash and a hit per shooter, a death per unit.
  EXPECT_GE(atStart.at(static_cast<int>(EProjectile::Basic)) + atStart.at(static_cast<int>(EProjectile::Heli)), 56);
  EXPECT_GE(atStart.at(100 + static_cast<int>(EParticleSystem::Shot)), 28);
  EXPECT_GE(atStart.at(100 + static_cast<int>(EParticleSystem::Death)), 28);
  RunUntilEnded();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(PoolSizes(), atStart);
}

}  // namespace
}  // namespace Cobaltfern::testing
