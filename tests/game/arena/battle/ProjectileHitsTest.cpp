// Projectiles between real units of the arena: where they aim, what a hit does, and a hit that
// kills inside the projectile manager's update.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/arena/ai/CUnitStateBase.h"
#include "game/arena/effects/CParticleSystem.h"
#include "game/arena/effects/CParticleSystemManager.h"
#include "game/arena/projectiles/CProjectile.h"
#include "game/arena/projectiles/CProjectileFlights.h"
#include "game/arena/projectiles/CProjectileManager.h"
#include "platform/core/Log.h"
#include "tests/game/arena/battle/BattleFixture.h"

namespace Cobaltfern::testing {
namespace {

// The aim of a shell, read from outside.
class BallisticAim : public CProjectileBallistic {
 public:
  using CProjectileBallistic::ComputeTarget;
};
class LinearAim : public CProjectileLinear {
 public:
  using CProjectileLinear::ComputeTarget;
};

class ProjectileHits : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    projectiles = platform::World::FindObjectOfType<CProjectileManager>();
    effects = platform::World::FindObjectOfType<CParticleSystemManager>();
    ASSERT_NE(projectiles, nullptr);
    ASSERT_NE(effects, nullptr);
    Buy(EUnit::Tank_01_Pershing);
    Buy(EUnit::Helicopter_01_Hornet);
    // Every unit in its state, standing still: nothing fires on its own for a while.
    for (CUnitBase* unit : units->GetUnits()) unit->StartBattle();
    Frames(1);
    tank = Team(ETeam::Player)[0];
    helicopter = Team(ETeam::Player)[1];
    enemy = Team(ETeam::Enemy)[0];  // level 1: one helicopter
    ASSERT_TRUE(tank->Config()->Type() == EUnitType::Tank);
    ASSERT_TRUE(helicopter->IsHelicopter());
    ASSERT_TRUE(enemy->IsHelicopter());
    sounds.Clear();
  }

  int Effects(EParticleSystem kind) const {
    const auto& items = effects->ActiveItems();
    return static_cast<int>(std::count_if(items.begin(), items.end(), [kind](const CParticleSystem* e) {
      return e->Config()->Id() == kind;
    }));
  }

  CProjectileManager* projectiles = nullptr;
  CParticleSystemManager* effects = nullptr;
  CUnitBase* tank = nullptr;
  CUnitBase* helicopter = nullptr;
  CUnitBase* enemy = nullptr;
  platform::LogCapture sounds;
};

TEST_F(ProjectileHits, ShellsAimAUnitPastAHelicopterAndShotsLeadTheTarget) {
  auto* shell = platform::GameObject::Create("Shell")->AddComponent<BallisticAim>();
  auto* shot = platform::GameObject::Create("Shot")->AddComponent<LinearAim>();
  const glm::vec3 origin(0.0f, 0.5f, -6.0f);
  enemy->Blackboard().Velocity = glm::vec3(2.0f, 0.0f, 0.0f);
  const glm::vec3 centre = enemy->Blackboard().PositionCenter;
  const glm::vec3 lead = centre + glm::vec3(1.0f, 0.0f, 0.0f);
  EXPECT_NEAR(glm::distance(shot->ComputeTarget(origin, enemy), lead), 0.0f, 1e-4f);
  const glm::vec3 past = lead + glm::normalize(centre - origin);
  EXPECT_NEAR(glm::distance(shell->ComputeTarget(origin, enemy), past), 0.0f, 1e-4f);
  // At a tank the shell aims at the led centre itself.
  tank->Blackboard().Velocity = glm::vec3(0.0f);
  EXPECT_NEAR(glm::distance(shell->ComputeTarget(origin, tank), tank->Blackboard().PositionCenter), 0.0f, 1e-4f);
}

TEST_F(ProjectileHits, AHitDealsTheShootersAttackOnceWithItsEffects) {
  const std::int64_t before = enemy->Health().Health();
  CProjectile* shot = projectiles->Fire(EProjectile::Basic, tank, enemy);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(Effects(EParticleSystem::Shot), 1);  // at the muzzle, through the shooter's command
  for (int i = 0; i < 600 && !shot->IsExploded(); ++i) Frames(1);
  ASSERT_TRUE(shot->IsExploded());
  EXPECT_EQ(enemy->Health().Health(), before - std::max<std::int64_t>(1, tank->Attack().GetAttack()));
  EXPECT_EQ(Effects(EParticleSystem::Hit), 1);  // a tank's full-rate gun
  EXPECT_EQ(Effects(EParticleSystem::HitSmall), 0);
  Frames(30);
  EXPECT_EQ(sounds.Count(platform::LogLevel::Info, "Sound HitTank"), 1);
  EXPECT_TRUE(std::find(projectiles->ActiveProjectiles().begin(), projectiles->ActiveProjectiles().end(), shot) ==
              projectiles->ActiveProjectiles().end());

  // A helicopter's missile shows the small hit.
  CProjectile* missile = projectiles->Fire(EProjectile::Heli, helicopter, enemy);
  for (int i = 0; i < 600 && !missile->IsExploded(); ++i) Frames(1);
  ASSERT_TRUE(missile->IsExploded());
  EXPECT_GE(Effects(EParticleSystem::HitSmall), 1);
}

// The killing hit runs the Death command inside the projectile manager's update; the dead unit
// takes no second hit and the projectile goes back once.
TEST_F(ProjectileHits, AKillingHitInsideTheProjectileUpdateEndsCleanly) {
  int deaths = 0;
  units->OnUnitDeath.AddListener({this, [&](CUnitBase*) { ++deaths; }});
  enemy->Health().DealDamage(enemy->Health().Health() - 1, EDamageType::Normal);
  CProjectile* first = projectiles->Fire(EProjectile::Basic, tank, enemy);
  CProjectile* second = projectiles->Fire(EProjectile::Basic, tank, enemy);
  for (int i = 0; i < 600 && !(first->IsExploded() && second->IsExploded()); ++i) Frames(1);
  Frames(2);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(enemy->ActiveState()->Type(), EUnitState::Death);
  EXPECT_EQ(enemy->Health().Health(), 0);
  EXPECT_TRUE(projectiles->ActiveProjectiles().empty());
  EXPECT_EQ(projectiles->GetPool(EProjectile::Basic)->AvailableCount(),
            projectiles->GetPool(EProjectile::Basic)->AllItemsCount());
}

}  // namespace
}  // namespace Cobaltfern::testing
