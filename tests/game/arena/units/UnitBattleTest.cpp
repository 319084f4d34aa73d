// The battle unit: its damage rule, its command bus and executor, its parts.

#include "tests/game/arena/units/UnitFixture.h"

#include "game/arena/projectiles/CProjectile.h"
#include "platform/core/Log.h"

namespace unittest {
namespace {

class UnitBattleTest : public UnitTest {};

// The rule under test is attack times multiplier, cut down to a whole number and then raised to at
// least 1. So 10 x 1.55 = 15.5 becomes 15, 10 x 0.05 = 0.5 is cut to 0 and raised to 1, and an
// attack or multiplier of zero still costs the target 1.
TEST_F(UnitBattleTest, DamageIsTheMultipliedAttackTruncatedAndAtLeastOne) {
  struct Case {
    std::int64_t attack;
    double multiplier;
    std::int64_t expected;
  };
  const Case cases[] = {
      {10, 1.0, 10}, {10, 1.55, 15}, {0, 1.0, 1}, {10, 0.05, 1}, {7, 0.0, 1}, {33, 2.0, 66},
  };
  for (const Case& c : cases) {
    CUnitBase* attacker = MakeUnit({.attack = c.attack}, ETeam::Player, {0, 0, 0});
    // With 1000 health the target outlives even the largest hit of the table, 66, so the health
    // check below is a plain subtraction and the stop at zero can't hide a wrong value.
    CUnitBase* target = MakeUnit({.health = 1000}, ETeam::Enemy, {0, 0, 5});
    attacker->StartBattle();
    target->StartBattle();
    // The arena is shared by all the cases and keeps its reports, so the list is emptied for the
    // size check to see just this case's hit.
    arena.damaged.clear();
    target->DealDamage(Hit(attacker, c.multiplier));
    ASSERT_EQ(arena.damaged.size(), 1u) << c.attack << " x " << c.multiplier;
    EXPECT_EQ(arena.damaged[0].Value, c.expected) << c.attack << " x " << c.multiplier;
    EXPECT_EQ(arena.damaged[0].Target, target);
    EXPECT_EQ(arena.damaged[0].Type, EDamageType::Normal);
    EXPECT_EQ(target->Health().Health(), 1000 - c.expected);
  }
}

// The same hit is dealt in three phases of the target's life: before it has a state, while it
// fights, and once it is in Death. Just the middle phase may reach the health, the bus and the
// arena.
TEST_F(UnitBattleTest, HitsAreIgnoredBeforeTheBattleAndOnceDead) {
  CUnitBase* attacker = MakeUnit({.attack = 60}, ETeam::Player, {0, 0, 0});
  CUnitBase* target = MakeUnit({.health = 100}, ETeam::Enemy, {0, 0, 5});
  BusLog bus;
  // The log hands its own address to the unit's bus, so it has to stay in place for as long as the
  // unit can still report commands.
  bus.Listen(target);

  target->DealDamage(Hit(attacker));  // no state yet
  EXPECT_TRUE(arena.damaged.empty());
  EXPECT_TRUE(bus.entries.empty());
  EXPECT_EQ(target->Health().Health(), 100);

  attacker->StartBattle();
  target->StartBattle();
  target->DealDamage(Hit(attacker));
  target->DealDamage(Hit(attacker));  // 120 on 100: the full hit is reported, health stops at 0
  ASSERT_EQ(arena.damaged.size(), 2u);
  EXPECT_EQ(arena.damaged[1].Value, 60);
  EXPECT_EQ(target->Health().Health(), 0);
  EXPECT_EQ(target->ActiveState()->Type(), EUnitState::Death);

  target->DealDamage(Hit(attacker));  // the Death state refuses it
  EXPECT_EQ(arena.damaged.size(), 2u);
  // Count goes by the Active reports, so a command that ran to its end counts once and not twice.
  // Two accepted hits give two TakeDamage commands, and the second of them gives the one Death.
  EXPECT_EQ(bus.Count(EUnitCommandType::Death), 1);
  EXPECT_EQ(bus.Count(EUnitCommandType::TakeDamage), 2);
  ASSERT_EQ(arena.deaths.size(), 1u);
  EXPECT_EQ(arena.deaths[0], target);

  // The killing hit itself puts the unit in the Death state, but the arena's search goes by the
  // IsDead flag. A frame is stepped so that the unit's update has run before the flag and the
  // search are checked.
  Step();
  EXPECT_TRUE(target->Blackboard().IsDead);
  EXPECT_EQ(arena.FindNearestUnit({0, 0, 0}, ETeam::Enemy), nullptr);
}

TEST_F(UnitBattleTest, EachCommandIsReportedActiveThenSuccessAndLeavesNothingBehind) {
  CUnitBase* attacker = MakeUnit({}, ETeam::Player, {0, 0, 0});
  CUnitBase* target = MakeUnit({}, ETeam::Enemy, {0, 0, 5});
  attacker->StartBattle();
  target->StartBattle();
  BusLog bus;
  bus.Listen(target);
  target->DealDamage(Hit(attacker));
  // The whole list is compared, so an extra command, a missing end report or a swapped order fails
  // here as well.
  EXPECT_EQ(bus.entries, (std::vector<std::string>{"TakeDamage Active", "TakeDamage Success"}));
  EXPECT_EQ(target->CommandHandler().ActiveCount(), 0);

  // Commands the unit has nothing to do for still complete.
  class CUnitCommandAbility final : public CUnitCommand {
   public:
    using CUnitCommand::CUnitCommand;
    EUnitCommandType Type() const override { return EUnitCommandType::Ability; }
    const char* ClassName() const override { return "CUnitCommandAbility"; }
  };
  // The command lives on the stack and the handler gets its address. That works because Add
  // carries the command to its end before it returns, as the Success status right after it shows;
  // a command that stayed active would leave a dangling pointer behind.
  CUnitCommandAbility ability(target);
  target->CommandHandler().Add(&ability);
  EXPECT_EQ(ability.Status, EUnitCommandState::Success);

  bus.Clear();
  CUnitCommandIdle idle(target);
  target->CommandHandler().Add(&idle);
  EXPECT_EQ(idle.Status, EUnitCommandState::Success);
  EXPECT_EQ(idle.ToString(), "CUnitCommandIdle Success");
  EXPECT_EQ(target->CommandHandler().ActiveCount(), 0);
}

TEST_F(UnitBattleTest, AKillingHitInsideAnotherUnitsCommandRunsTheWholeDeathInPlace) {
  // A melee hit is the attacker's command; inside it the target's health adds TakeDamage and
  // Death to the target's bus, and the Death state's entry adds its own commands there too.
  CUnitBase* attacker = MakeUnit({.attack = 500}, ETeam::Player, {0, 0, 0});
  // 500 attack against 100 health makes the first blow the killing one.
  CUnitBase* target = MakeUnit({.health = 100}, ETeam::Enemy, {0, 0, 2});
  attacker->StartBattle();
  target->StartBattle();
  // The two buses are logged apart, since the nested commands belong to the target's bus and must
  // not be mixed with the attacker's melee command.
  BusLog attackerBus, targetBus;
  attackerBus.Listen(attacker);
  targetBus.Listen(target);

  CUnitCommandAttackMelee melee(attacker);
  melee.Set(target);
  // No frame is stepped in this test. Everything checked below has happened by the time this call
  // returns, nested inside the attacker's command.
  attacker->CommandHandler().Add(&melee);

  EXPECT_EQ(melee.Status, EUnitCommandState::Success);
  // The order tells the nesting: the hit is executed first, the death follows from it, and the
  // last three come from entering the Death state.
  EXPECT_EQ(targetBus.active,
            (std::vector<EUnitCommandType>{EUnitCommandType::TakeDamage, EUnitCommandType::Death,
                                           EUnitCommandType::Animation, EUnitCommandType::Sound,
                                           EUnitCommandType::ParticleSystem}));
  EXPECT_EQ(target->ActiveState()->Type(), EUnitState::Death);
  EXPECT_EQ(arena.deaths, (std::vector<CUnitBase*>{target}));
  // Both handlers have to be empty again, because a nested command left active on either bus would
  // carry over into the following frames.
  EXPECT_EQ(attacker->CommandHandler().ActiveCount(), 0);
  EXPECT_EQ(target->CommandHandler().ActiveCount(), 0);
  EXPECT_FALSE(target->Movement()->AgentEnabled());
  EXPECT_FALSE(target->Sound().IsPlaying());

  // A second hit in the same frame, before the dead unit's update, changes nothing.
  attacker->CommandHandler().Add(&melee);
  // The melee command is added again as it is, still aimed at the same target. The arena keeps one
  // damage report and the target's bus one Death, so the Death state turns the blow away even
  // though no update has run yet.
  EXPECT_EQ(arena.damaged.size(), 1u);
  EXPECT_EQ(targetBus.Count(EUnitCommandType::Death), 1);
}

TEST_F(UnitBattleTest, AKillingShotLandsInsideTheProjectileUpdateAndTheShotIsGivenBackOnce) {
  // The arena's ProjectileManager() returns null until this call, so it comes before anything is
  // fired.
  CProjectileManager* projectiles = UseProjectiles();

  CUnitBase* shooter = MakeUnit({.attack = 500}, ETeam::Player, {0, 0, 0});
  CUnitBase* target = MakeUnit({.health = 100}, ETeam::Enemy, {0, 0, 6});
  shooter->StartBattle();
  target->StartBattle();
  Step();
  BusLog targetBus;
  targetBus.Listen(target);
  CUnitCommandAttackRange shot(shooter);
  shot.Set(EProjectile::Basic, target);
  shooter->CommandHandler().Add(&shot);
  // The projectile is in flight as soon as the command has been added, without a frame in between.
  ASSERT_EQ(projectiles->ActiveProjectiles().size(), 1u);
  // Read after the shot has left the pool, so giving it back once makes the count exactly one
  // higher.
  const int available = projectiles->GetPool(EProjectile::Basic)->AvailableCount();

  // The loop stops in the frame of the kill. Its limit of 300 frames is 5 s on the test clock,
  // after which the assertion below fails instead of the test hanging.
  for (int i = 0; i < 300 && arena.deaths.empty(); ++i) Step();
  ASSERT_EQ(arena.deaths, (std::vector<CUnitBase*>{target}));
  EXPECT_EQ(target->ActiveState()->Type(), EUnitState::Death);
  EXPECT_EQ(targetBus.Count(EUnitCommandType::Death), 1);
  EXPECT_EQ(target->CommandHandler().ActiveCount(), 0);
  EXPECT_EQ(shooter->CommandHandler().ActiveCount(), 0);
  EXPECT_TRUE(projectiles->ActiveProjectiles().empty());
  EXPECT_EQ(projectiles->GetPool(EProjectile::Basic)->AvailableCount(), available + 1);
  // One more second passes to show that a finished shot is neither given back a second time nor
  // lands a second hit.
  Step(60);
  EXPECT_EQ(projectiles->GetPool(EProjectile::Basic)->AvailableCount(), available + 1);
  EXPECT_EQ(arena.damaged.size(), 1u);
  // The manager belongs to an object of the world, while the arena is a fixture member that
  // outlives this test body, so the pointer is dropped before the world is torn down.
  arena.projectiles = nullptr;
}

TEST_F(UnitBattleTest, RotateToCommands) {
  CUnitBase* tank = MakeUnit({}, ETeam::Player, {0, 0, 0});
  CUnitBase* hull = MakeUnit({}, ETeam::Player, {5, 0, 0}, /*withGun=*/false);
  tank->StartBattle();
  hull->StartBattle();
  // Kept to prove at the end that 120 frames of gun turning have left the body exactly as it was.
  const glm::quat bodyBefore = tank->Movement()->GetRotation();

  CUnitCommandRotateTo none(tank);
  none.Set(ERotationType::None, {10, 0, 0}, 3.0f);
  tank->CommandHandler().Add(&none);
  // A turn of kind None is complete at once and sets neither the body nor the gun in motion.
  EXPECT_EQ(none.Status, EUnitCommandState::Success);
  EXPECT_FALSE(tank->Movement()->IsRotating());
  EXPECT_FALSE(tank->ShootManager().Guns()[0]->IsRotating());

  CUnitCommandRotateTo gun(tank);
  // Seen from the tank at the origin the point lies straight along +x, which is the yaw of 90
  // degrees expected below.
  gun.Set(ERotationType::Gun, {10, 0, 0}, 3.0f);
  tank->CommandHandler().Add(&gun);
  EXPECT_TRUE(tank->ShootManager().Guns()[0]->IsRotating());
  EXPECT_FALSE(tank->Movement()->IsRotating());

  // Without guns a gun turn turns the body.
  CUnitCommandRotateTo hullGun(hull);
  hullGun.Set(ERotationType::Gun, {5, 0, 10}, 3.0f);
  ASSERT_TRUE(hull->ShootManager().Guns().empty());
  hull->CommandHandler().Add(&hullGun);
  EXPECT_TRUE(hull->Movement()->IsRotating());

  // 120 frames are 2 s, enough for the gun to arrive and to stop by itself.
  Step(120);
  EXPECT_EQ(tank->Movement()->GetRotation(), bodyBefore);
  EXPECT_NEAR(UnitAi::Yaw(tank->ShootManager().Guns()[0]->transform().rotation()), 90.0f, 1.0f);
  EXPECT_FALSE(tank->ShootManager().Guns()[0]->IsRotating());
  // With the body unturned and the gun at 90 degrees, the aiming clip is Attack_E.
  EXPECT_EQ(UnitAi::AimAnimation(*tank), EUnitAnimation::Attack_E);
}

TEST_F(UnitBattleTest, AddForceSparesBossesAndTheDead) {
  CUnitBase* pusher = MakeUnit({}, ETeam::Enemy, {0, 0, 0});
  CUnitBase* boss = MakeUnit({.type = EUnitType::Boss, .id = EUnit::Boss_01_DesertPhantom}, ETeam::Player, {2, 0, 0});
  CUnitBase* dead = MakeUnit({}, ETeam::Player, {4, 0, 0});
  dead->StartBattle();
  // The flag is set by hand on a unit that has started its battle, so its agent is on and it has
  // not gone through a death. That leaves the flag as what holds the push back.
  dead->Blackboard().IsDead = true;
  for (CUnitBase* target : {boss, dead}) {
    CUnitCommandAddForce push(pusher);
    push.Set({30, 0, 0}, target);
    pusher->CommandHandler().Add(&push);
    // The command counts as done although it moved nothing, so whoever added it isn't left
    // waiting.
    EXPECT_EQ(push.Status, EUnitCommandState::Success);
    EXPECT_EQ(target->Blackboard().Velocity, glm::vec3(0.0f));
  }
}

TEST_F(UnitBattleTest, AUnitWithoutItsIdleStateIsLoggedAndLeftOutOfTheFight) {
  // Opened before the unit is made, so that a message from its set-up or its battle start is
  // caught.
  platform::LogCapture log;
  CUnitBase* unit = MakeUnit({.states = {"UnitStates/TankAttack", "UnitStates/TankDeath"}}, ETeam::Enemy, {0, 0, 0});
  CUnitBase* attacker = MakeUnit({}, ETeam::Player, {0, 0, 4});
  unit->StartBattle();
  EXPECT_TRUE(log.Contains("Unknown state Tank_01_Pershing:Idle"));
  // Without Idle there is no first state to enter. A null active state also makes the hit below go
  // unheard, as it does for a unit whose battle has not begun.
  EXPECT_EQ(unit->ActiveState(), nullptr);
  unit->DealDamage(Hit(attacker));
  EXPECT_TRUE(arena.damaged.empty());
  Step();
  // It can neither act nor be hit: its side no longer counts it, so a battle can still end.
  EXPECT_TRUE(unit->Blackboard().IsDead);
  EXPECT_EQ(arena.FindNearestUnit({0, 0, 0}, ETeam::Enemy), nullptr);
  unit->Release();
  // Release clears the flag again, even for a unit that took part in no fight.
  EXPECT_FALSE(unit->Blackboard().IsDead);
}

TEST_F(UnitBattleTest, AttackScalesWithTheFireTickOfTheAttackState) {
  // The override has to be in place before a unit names this path among its states.
  platform::Resources::OverrideJson("UnitStates/SlowAttack",
                                    std::make_shared<nlohmann::json>(nlohmann::json{
                                        {"class", "CUnitStateAttackTank"}, {"type", "Attack"}, {"fireTick", 3}}));
  CUnitBase* slow =
      MakeUnit({.attack = 11, .states = {"UnitStates/TankIdle", "UnitStates/SlowAttack"}}, ETeam::Player, {0, 0, 0});
  CUnitBase* plain = MakeUnit({.attack = 11, .states = {"UnitStates/TankIdle"}}, ETeam::Player, {2, 0, 0});
  slow->StartBattle();
  plain->StartBattle();
  // With a fireTick of 3 the parameter reads 2.0, so the record's 11 becomes 22. The plain unit
  // has no attack state and keeps its 11.
  EXPECT_EQ(slow->Attack().GetAttack(), 22);
  EXPECT_FLOAT_EQ(slow->Attack().Parameter(), 2.0f);
  EXPECT_EQ(plain->Attack().GetAttack(), 11);
  // The override was set by a static call and not on the fixture, so it is taken back by hand to
  // keep it from later tests.
  platform::Resources::OverrideJson("UnitStates/SlowAttack", nullptr);
}

TEST_F(UnitBattleTest, ShootPointsTakeTurnsAndFallBackToTheCentre) {
  CUnitBase* tank = MakeUnit({}, ETeam::Player, {0, 0, 0});
  CUnitBase* boss = MakeUnit({.type = EUnitType::Boss, .id = EUnit::Boss_01_DesertPhantom}, ETeam::Enemy, {8, 0, 8});
  Step();
  // The tank has one muzzle of kind None: every kind leaves from it.
  const glm::vec3 muzzle = tank->ShootManager().GetShootPoint(EProjectile::Basic);
  EXPECT_EQ(tank->ShootManager().GetShootPoint(EProjectile::Ballistic), muzzle);
  // The boss has one of kind None and one Ballistic.
  EXPECT_NE(boss->ShootManager().GetShootPoint(EProjectile::Ballistic),
            boss->ShootManager().GetShootPoint(EProjectile::Basic));

  // Two muzzles of one kind: A, B, A.
  platform::GameObject* a = platform::GameObject::Create("A", &tank->transform());
  platform::GameObject* b = platform::GameObject::Create("B", &tank->transform());
  // The points stand at x = -1 and x = 1, so the two answers can be told apart.
  a->transform().SetLocalPosition({-1, 1, 0});
  b->transform().SetLocalPosition({1, 1, 0});
  auto* pa = a->AddComponent<CUnitShootPoint>();
  auto* pb = b->AddComponent<CUnitShootPoint>();
  pa->projectile = pb->projectile = EProjectile::Heli;
  // A second manager is built beside the tank's own, with no guns and just these two points, so
  // its turn starts at the first of them.
  CUnitShootManager pair(tank, {}, {pa, pb});
  // Each call moves the turn on by one. The three expectations therefore depend on their order,
  // and an extra call between them would swap the answers.
  EXPECT_EQ(pair.GetShootPoint(EProjectile::Heli), pa->Position());
  EXPECT_EQ(pair.GetShootPoint(EProjectile::Heli), pb->Position());
  EXPECT_EQ(pair.GetShootPoint(EProjectile::Heli), pa->Position());
  // No muzzle of that kind and none of kind None: the unit's centre.
  EXPECT_EQ(pair.GetShootPoint(EProjectile::Basic), tank->Blackboard().PositionCenter);
}

TEST_F(UnitBattleTest, CentreHeightsAgentSizesAndSpeeds) {
  CUnitBase* tank = MakeUnit({}, ETeam::Player, {0, 0, 0});
  CUnitBase* heli = MakeUnit({.type = EUnitType::Helicopter,
                              .states = {"UnitStates/HelicopterIdle", "UnitStates/HelicopterAttack"},
                              .id = EUnit::Helicopter_01_Hornet},
                             ETeam::Player, {2, 0, 0});
  CUnitBase* boss = MakeUnit({.type = EUnitType::Boss, .id = EUnit::Boss_01_DesertPhantom}, ETeam::Enemy, {4, 0, 0});
  EXPECT_FLOAT_EQ(tank->Blackboard().PositionCenter.y, 0.5f);
  EXPECT_FLOAT_EQ(heli->Blackboard().PositionCenter.y, 0.25f);
  EXPECT_FLOAT_EQ(tank->Blackboard().AgentRadius, 0.7f);
  // The stopping distance is 0.2 more than the radius: 0.7 gives 0.9 for the tank, and 1.7 gives
  // 1.9 for the boss.
  EXPECT_FLOAT_EQ(tank->Movement()->Agent()->stoppingDistance, 0.9f);
  EXPECT_FLOAT_EQ(boss->Blackboard().AgentRadius, 1.7f);
  EXPECT_FLOAT_EQ(boss->Movement()->Agent()->stoppingDistance, 1.9f);
  EXPECT_FLOAT_EQ(tank->Movement()->Agent()->speed, 2.0f);
  EXPECT_FLOAT_EQ(tank->Movement()->Agent()->angularSpeed, 240.0f);
  EXPECT_FLOAT_EQ(boss->Movement()->Agent()->speed, 4.0f);
  // The animator holds the same speed as the tank's agent.
  EXPECT_FLOAT_EQ(tank->Animator()->MovementSpeed(), 2.0f);

  // The battle start switches the agent on for all but helicopters.
  for (CUnitBase* unit : {tank, heli, boss}) unit->StartBattle();
  EXPECT_TRUE(tank->Movement()->AgentEnabled());
  EXPECT_TRUE(boss->Movement()->AgentEnabled());
  EXPECT_FALSE(heli->Movement()->AgentEnabled());
  EXPECT_EQ(tank->Animator()->Animator()->currentStateHash(), CUnitAnimator::GetStateHash(EUnitAnimation::Idle));
}

TEST_F(UnitBattleTest, ReleaseBringsTheUnitBackToItsRestingState) {
  CUnitBase* attacker = MakeUnit({.attack = 500}, ETeam::Player, {0, 0, 0});
  CUnitBase* unit = MakeUnit({.health = 100}, ETeam::Enemy, {3, 0, 3});
  attacker->StartBattle();
  unit->StartBattle();
  unit->DealDamage(Hit(attacker));
  // Ten frames are about 0.17 s, less than the 0.5 s a tank waits before it dissolves. Release
  // thus comes while that effect is still pending and has to cancel it.
  Step(10);
  ASSERT_TRUE(unit->Blackboard().IsDead);
  unit->Release();
  EXPECT_EQ(unit->ActiveState(), nullptr);
  EXPECT_FALSE(unit->Blackboard().IsDead);
  EXPECT_FALSE(unit->Blackboard().IsActive);
  EXPECT_EQ(unit->Blackboard().Team, ETeam::None);
  EXPECT_EQ(unit->transform().position(), glm::vec3(0.0f));
  EXPECT_EQ(unit->Health().Health(), 100);
  EXPECT_FALSE(unit->Movement()->AgentEnabled());
  EXPECT_FALSE(unit->Material().IsAnimating(CUnitMaterial::HashDissolveParameter()));
  // The fallback of -1 tells a value that was written as 0 from one that is not there.
  EXPECT_EQ(unit->Material().Uniform().GetFloat(CUnitMaterial::HashDissolveParameter(), -1.0f), 0.0f);
  EXPECT_EQ(unit->CommandHandler().ActiveCount(), 0);
}

}  // namespace
}  // namespace unittest
