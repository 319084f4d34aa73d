/*
 * Checks how projectiles are pooled, fired, flown and given back, without a battle around them.
 * Set-up gives a manager one record for each of three kinds, and the kind's template decides the
 * flight class. Some tests go through the manager's Fire, after which world frames move the
 * projectile and return it to its pool. Others take one with GetProjectile and step it by hand to
 * measure its path. The game speed in CTime is static state that outlives a test, so it is put
 * back to 1 before and after each one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/arena/projectiles/CProjectile.h"
#include "game/arena/projectiles/CProjectileFlights.h"
#include "game/arena/projectiles/CProjectileManager.h"
#include "game/arena/projectiles/ProjectileTemplates.h"
#include "platform/core/Log.h"
#include "game/arena/units/CUnitBase.h"
#include "game/core/CTime.h"
#include "platform/core/Time.h"
#include "support/WorldFixture.h"

namespace Cobaltfern {
namespace {

class Projectiles : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Flights take their step from CTime, so it has to read the world's frame time before anything
    // is fired.
    CTime::SetFrameDeltaSource(&platform::Time::deltaTime);
    CTime::UpdateDeltaTimeModifier(1.0f);
    RegisterProjectileTemplates();
    std::vector<std::shared_ptr<const CConfigProjectile>> records;
    for (const auto& [kind, path] : {std::pair{EProjectile::Basic, "Projectiles/Basic"},
                                     std::pair{EProjectile::Heli, "Projectiles/Heli"},
                                     std::pair{EProjectile::Ballistic, "Projectiles/Ballistic"}}) {
      auto record = std::make_shared<CConfigProjectile>();
      record->id = kind;
      record->template_ = path;
      records.push_back(record);
    }
    table.Init(records);
    manager = platform::GameObject::Create("Projectiles")->AddComponent<CProjectileManager>();
    manager->Init(&table, nullptr);
    Frames(1);
    // Clears the log after the first frame, so hit sounds are counted from zero.
    sounds.Clear();
  }
  void TearDown() override {
    // The game speed test leaves the modifier at 1.3, which would otherwise carry over to whatever
    // runs next in this process.
    CTime::UpdateDeltaTimeModifier(1.0f);
    WorldTest::TearDown();
  }

  // Dereferences the pool without a check, so it may be used only for the three kinds that have a
  // record.
  const CProjectileQueue& Pool(EProjectile kind) const { return *manager->GetPool(kind); }

  // Flies a projectile on its own (outside the manager's list) until it explodes.
  static int FlyUntilExploded(CProjectile& projectile, int maxSteps = 2000) {
    int steps = 0;
    // The step limit keeps a projectile that never explodes from hanging the run. Reaching it
    // returns normally, so a caller still has to check IsExploded.
    while (!projectile.IsExploded() && steps < maxSteps) {
      projectile.UpdateProjectile();
      ++steps;
    }
    return steps;
  }

  // Each explosion in these tests logs this sound once, so the count shows whether one exploded
  // twice.
  int HitSounds() const { return sounds.Count(platform::LogLevel::Info, "Sound HitTank"); }
  platform::LogCapture sounds;

  CResourceManagerProjectile table;
  CProjectileManager* manager = nullptr;
};

TEST_F(Projectiles, PoolsStartWithThreeGrowByTwoAndNumberByKind) {
  EXPECT_EQ(Pool(EProjectile::Heli).AllItemsCount(), 3);
  std::vector<int> indices;
  // The first three takes empty the pool and the fourth adds two: 5 exist, 4 are out and 1 is
  // free. The new ones carry on the kind's numbering, so the fourth is 20003.
  for (int i = 0; i < 4; ++i) indices.push_back(manager->GetProjectile(EProjectile::Heli)->Index());
  EXPECT_EQ(indices, (std::vector<int>{20000, 20001, 20002, 20003}));
  EXPECT_EQ(Pool(EProjectile::Heli).AllItemsCount(), 5);
  EXPECT_EQ(Pool(EProjectile::Heli).AvailableCount(), 1);
  // The flight class comes from the kind's template.
  EXPECT_NE(dynamic_cast<CProjectileHomingMissile*>(manager->GetProjectile(EProjectile::Heli)), nullptr);
  EXPECT_NE(dynamic_cast<CProjectileLinear*>(manager->GetProjectile(EProjectile::Basic)), nullptr);
  EXPECT_NE(dynamic_cast<CProjectileBallistic*>(manager->GetProjectile(EProjectile::Ballistic)), nullptr);
  // None has no record and so no pool. Both calls must answer null instead of failing.
  EXPECT_EQ(manager->GetProjectile(EProjectile::None), nullptr);
  EXPECT_EQ(manager->Fire(EProjectile::None, nullptr, nullptr), nullptr);
}

TEST_F(Projectiles, OneExplodingInItsFirstUpdateIsGivenBackOnceAndNeverUpdatedAgain) {
  // A steering shot without a target explodes in the update that fires it.
  CProjectile* shot = manager->Fire(EProjectile::Basic, nullptr, nullptr);
  ASSERT_NE(shot, nullptr);
  // The caller gets a projectile that has already exploded, so a pointer from Fire is no proof
  // that anything is flying.
  EXPECT_TRUE(shot->IsExploded());
  EXPECT_EQ(HitSounds(), 1);
  Frames(1);
  EXPECT_TRUE(manager->ActiveProjectiles().empty());
  EXPECT_EQ(Pool(EProjectile::Basic).AvailableCount(), 3);
  // More frames would repeat the sound or the return if the projectile were still in the active
  // list.
  Frames(5);
  EXPECT_EQ(HitSounds(), 1);
  EXPECT_EQ(Pool(EProjectile::Basic).AvailableCount(), 3);
  // The queue holds it once: three takes empty it, the fourth grows the pool.
  for (int i = 0; i < 3; ++i) manager->GetProjectile(EProjectile::Basic);
  EXPECT_EQ(Pool(EProjectile::Basic).AllItemsCount(), 3);
  // Had the queue held the projectile twice, this take would get the duplicate and the total would
  // stay at 3 instead of growing to 5.
  manager->GetProjectile(EProjectile::Basic);
  EXPECT_EQ(Pool(EProjectile::Basic).AllItemsCount(), 5);
}

TEST_F(Projectiles, TwoExplodingInOneFrameBothReturnAtTheEndOfThatUpdate) {
  platform::GameObject* target = platform::GameObject::Create("Target");
  CUnitBase* unit = target->AddComponent<CUnitBase>();
  // The bare unit has no battle to fill its blackboard, so the aim point and radius are set by
  // hand. At 2 units away the first update does not reach it, and both shots are still flying
  // below.
  unit->Blackboard().PositionCenter = glm::vec3(0.0f, 0.5f, 2.0f);
  unit->Blackboard().AgentRadius = 0.5f;
  CProjectile* a = manager->Fire(EProjectile::Basic, nullptr, unit);
  CProjectile* b = manager->Fire(EProjectile::Basic, nullptr, unit);
  EXPECT_EQ(manager->ActiveProjectiles().size(), 2u);
  platform::World::Destroy(target);
  Frames(2);  // the target is gone: both explode in the same update
  EXPECT_TRUE(a->IsExploded());
  EXPECT_TRUE(b->IsExploded());
  EXPECT_TRUE(manager->ActiveProjectiles().empty());
  EXPECT_EQ(Pool(EProjectile::Basic).AvailableCount(), 3);
  CProjectile* next = manager->GetProjectile(EProjectile::Basic);
  EXPECT_TRUE(next == a || next == b || Pool(EProjectile::Basic).AllItemsCount() == 3);
  EXPECT_EQ(Pool(EProjectile::Basic).AllItemsCount(), 3);
}

TEST_F(Projectiles, ReleaseGivesBackEveryFlyingProjectile) {
  platform::GameObject* target = platform::GameObject::Create("Target");
  CUnitBase* unit = target->AddComponent<CUnitBase>();
  unit->Blackboard().PositionCenter = glm::vec3(0.0f, 0.5f, 30.0f);
  // At 30 units the shells are still in the air when released. The fourth one grows the pool from
  // 3 to 5, so the fifth was never fired and all 5 must be free afterwards.
  for (int i = 0; i < 4; ++i) manager->Fire(EProjectile::Ballistic, nullptr, unit);
  EXPECT_EQ(Pool(EProjectile::Ballistic).AllItemsCount(), 5);
  manager->Release();
  EXPECT_TRUE(manager->ActiveProjectiles().empty());
  EXPECT_EQ(Pool(EProjectile::Ballistic).AvailableCount(), 5);
  for (CProjectile* p : Pool(EProjectile::Ballistic).Items()) EXPECT_EQ(p->transform().position(), glm::vec3(0.0f));
}

// The arc at 50 degrees, flown at speed 4 with gravity added each frame, lands where it aimed.
TEST_F(Projectiles, BallisticShellsLandAtTheAimedDistance) {
  for (const float distance : {2.0f, 5.0f, 9.0f, 14.0f}) {
    CProjectile* shell = manager->GetProjectile(EProjectile::Ballistic);
    const glm::vec3 origin(1.0f, 0.0f, -2.0f);
    // Already of length 1, so the target lies exactly the given distance away. Start and target
    // are both at height 0, which the range and peak checks below depend on.
    const glm::vec3 heading = glm::normalize(glm::vec3(0.6f, 0.0f, 0.8f));
    shell->Fire(origin, origin + heading * distance);
    float highest = 0.0f;
    while (!shell->IsExploded()) {
      shell->UpdateProjectile();
      highest = std::max(highest, shell->Position().y);
      // Also ends the loop when a shell never lands, since a failed ASSERT leaves the test.
      ASSERT_LT(shell->ActiveTime(), 10.0f);
    }
    const glm::vec3 landed = shell->Position() - origin;
    const float flat = std::sqrt(landed.x * landed.x + landed.z * landed.z);
    // The shell stops on a whole step, not exactly on the target, hence the slack: 0.15 at a
    // distance of 2 and 0.75 at 14.
    EXPECT_NEAR(flat, distance, 0.05f * distance + 0.05f) << distance;
    EXPECT_NEAR(glm::dot(glm::normalize(glm::vec3(landed.x, 0.0f, landed.z)), heading), 1.0f, 1e-3f);
    // A 50-degree arc peaks at tan(50) / 4 of its range.
    EXPECT_NEAR(highest, std::tan(glm::radians(50.0f)) / 4.0f * distance, 0.08f * distance) << distance;
  }
}

TEST_F(Projectiles, ABallisticShellWhoseTargetIsGoneFliesOnAndLands) {
  platform::GameObject* target = platform::GameObject::Create("Target");
  CUnitBase* unit = target->AddComponent<CUnitBase>();
  unit->Blackboard().PositionCenter = glm::vec3(0.0f, 0.5f, 6.0f);
  unit->Blackboard().AgentRadius = 0.5f;
  CProjectile* shell = manager->Fire(EProjectile::Ballistic, nullptr, unit);
  Frames(5);
  platform::World::Destroy(target);
  Frames(1);
  // The shell must drop its pointer to the destroyed unit yet keep flying, unlike the Basic shots
  // above, which explode when their target goes.
  EXPECT_EQ(shell->TargetUnit(), nullptr);
  EXPECT_FALSE(shell->IsExploded());
  Frames(240);
  EXPECT_TRUE(shell->IsExploded());
  EXPECT_TRUE(manager->ActiveProjectiles().empty());
  // Landing with no unit left to hit still counts as one explosion with one sound.
  EXPECT_EQ(HitSounds(), 1);
}

TEST_F(Projectiles, GameSpeedScalesTheDistanceFlownPerFrame) {
  auto flown = [this](float modifier) {
    // Set before the shell is fired and stepped, so its single update runs at the wanted speed.
    // Both shells get the same start and target, which leaves the modifier as the only difference.
    CTime::UpdateDeltaTimeModifier(modifier);
    CProjectile* shell = manager->GetProjectile(EProjectile::Ballistic);
    shell->Fire(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 100.0f));
    shell->UpdateProjectile();
    // Along the ground: gravity does not change that part of the flight.
    return shell->Position().z;
  };
  const float normal = flown(1.0f);
  EXPECT_GT(normal, 0.0f);
  EXPECT_NEAR(flown(1.3f) / normal, 1.3f, 1e-4f);
}

TEST_F(Projectiles, NothingFliesForeverOrUnderground) {
  // Straight down: below the ground in the first step, without moving there.
  CProjectile* down = manager->GetProjectile(EProjectile::Ballistic);
  down->Fire(glm::vec3(0.0f, 0.0f, 0.0f), glm::vec3(0.0f, -5.0f, 0.0f));
  down->UpdateProjectile();
  EXPECT_TRUE(down->IsExploded());
  EXPECT_GE(down->Position().y, 0.0f);
  // A shell aimed 400 units off bursts in the air once it has flown 200 (and one more step).
  CProjectile* far = manager->GetProjectile(EProjectile::Ballistic);
  far->Fire(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 400.0f));
  // The length of one update at 60 frames a second. Direction is not a unit vector here, so its
  // length has to be part of the product.
  const float step = glm::length(far->Direction()) * CProjectile::ProjectileSpeed / 60.0f;
  // The explosion has to come from the distance limit, so the step limit is set far above the
  // default.
  FlyUntilExploded(*far, 100000);
  EXPECT_TRUE(far->IsExploded());
  // A 50-degree arc over 400 units peaks about 119 up, after a path of at least 233, so at 200 the
  // shell is still climbing. Being well above the ground tells this burst from a landing.
  EXPECT_GT(far->Position().y, 1.0f);
  EXPECT_GT(far->TraveledDistance(), 200.0f);
  EXPECT_LE(far->TraveledDistance(), 200.0f + 1.5f * step);
}

}  // namespace
}  // namespace Cobaltfern
