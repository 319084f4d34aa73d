// The AI states, stepped on the fixed test clock.

#include "tests/game/arena/units/UnitFixture.h"

namespace unittest {
namespace {

// Tests make units with MakeUnit, start the battle and then force a state with ChangeState, so
// each state is checked from a known entry. Most of them advance time with Step; where only
// certain units may act, World::Frame and UpdateUnit are called by hand instead.
class UnitAiTest : public UnitTest {
 protected:
  static const UnitSpec& Heli() {
    // A function-local static is built on first use and lives until the program ends, so the
    // returned reference stays valid however long a test keeps it.
    static const UnitSpec spec{.type = EUnitType::Helicopter,
                               .states = {"UnitStates/HelicopterIdle", "UnitStates/HelicopterAttack",
                                          "UnitStates/HelicopterDeath"},
                               .id = EUnit::Helicopter_01_Hornet};
    return spec;
  }
  static const UnitSpec& Boss() {
    static const UnitSpec spec{.type = EUnitType::Boss,
                               .health = 5000,
                               .states = {"UnitStates/BossIdle", "UnitStates/BossAttack", "UnitStates/BossDeath"},
                               .id = EUnit::Boss_01_DesertPhantom};
    return spec;
  }
  // Sets only the blackboard flag, with no damage dealt and no Death state entered, so the side
  // stops counting as living opponents and nothing else is triggered here.
  void KillAll(ETeam team) {
    for (CUnitBase* unit : arena.units) {
      if (unit->Blackboard().Team == team) unit->Blackboard().IsDead = true;
    }
  }
};

TEST_F(UnitAiTest, AttackStatesWithoutALivingOpponentFallBackToIdleAtOnce) {
  // The arena is not emptied between passes: each earlier enemy is already flagged dead and each
  // earlier unit is on the player's side, so no living opponent is left over.
  for (const UnitSpec& spec : {UnitSpec{}, Heli(), Boss()}) {
    CUnitBase* unit = MakeUnit(spec, ETeam::Player, {0, 0, 0});
    CUnitBase* enemy = MakeUnit({}, ETeam::Enemy, {0, 0, 3});
    unit->StartBattle();
    // Must come before the change to Attack, because the fallback is decided while that state is
    // being entered. No frame is stepped before the check below.
    enemy->Blackboard().IsDead = true;
    unit->ChangeState(EUnitState::Attack);
    ASSERT_NE(unit->ActiveState(), nullptr);
    EXPECT_EQ(unit->ActiveState()->Type(), EUnitState::Idle) << EnumName(spec.type);
  }
}

TEST_F(UnitAiTest, IdleWaitsAroundItsTimeThenMovesOn) {
  CUnitBase* unit = MakeUnit({}, ETeam::Player, {0, 0, 0});
  MakeUnit({}, ETeam::Enemy, {0, 0, 3});
  unit->StartBattle();
  auto* idle = dynamic_cast<CUnitStateIdle*>(unit->ActiveState());
  ASSERT_NE(idle, nullptr);
  // Any wait from 0.6 to 1.4 s is accepted, so the frame count below is worked out from the value
  // this unit actually got.
  EXPECT_GE(idle->TargetTime(), 0.6f);
  EXPECT_LE(idle->TargetTime(), 1.4f);
  // The cast rounds down. A wait of 1.01 s gives 60.6, so 60: after 59 frames (0.983 s) the unit
  // must still be idle, and after 3 more (62 frames, 1.033 s) it must have moved on.
  const int framesToWait = static_cast<int>(idle->TargetTime() * 60.0f);
  Step(framesToWait - 1);
  EXPECT_EQ(unit->ActiveState()->Type(), EUnitState::Idle);
  Step(3);
  EXPECT_EQ(unit->ActiveState()->Type(), EUnitState::Attack);  // TankIdle's next state
}

TEST_F(UnitAiTest, RangedStatesFireEveryFireTickOfUnitTime) {
  for (const UnitSpec& spec : {UnitSpec{}, Heli()}) {
    CUnitBase* unit = MakeUnit(spec, ETeam::Player, {0, 0, 0});
    MakeUnit({.health = 100000}, ETeam::Enemy, {0, 0, 3});  // within firing distance: nobody moves
    unit->StartBattle();
    BusLog bus;
    bus.Listen(unit);
    unit->ChangeState(EUnitState::Attack);
    std::vector<int> shots;  // frames of the shots
    // With a shot every 1.5 s, or 90 frames, shots fall near frames 90, 180 and 270. Stopping at
    // 280 takes in the third and stays well short of a fourth at 360.
    for (int frame = 1; frame <= 280; ++frame) {
      // The log only keeps totals, so comparing the count before and after a single step is what
      // ties a shot to its frame.
      const int before = bus.Count(EUnitCommandType::AttackRange);
      Step();
      if (bus.Count(EUnitCommandType::AttackRange) > before) shots.push_back(frame);
    }
    ASSERT_EQ(shots.size(), 3u) << EnumName(spec.type);
    EXPECT_NEAR(shots[0], 90, 1);
    EXPECT_NEAR(shots[1] - shots[0], 90, 1);
    EXPECT_NEAR(shots[2] - shots[1], 90, 1);
    EXPECT_EQ(bus.Count(EUnitCommandType::Sound), 3);
    // Guns are told to track the target every frame.
    EXPECT_GE(bus.Count(EUnitCommandType::RotateTo), 270);
    // The list holds plain pointers, so this destroys nothing. It keeps the tank and its target
    // out of the helicopter's pass, where they would be stepped and could be targeted.
    arena.units.clear();
  }
}

TEST_F(UnitAiTest, TankRepositionsOnlyBeyondFiringDistanceAndThenInHalfTheTargetings) {
  // The distance runs from the tank to the enemy's edge, not to its centre. The move counts are
  // inclusive bounds.
  struct Case {
    float edgeDistance;
    int minMoves, maxMoves;  // of 200 targetings
  };
  // 3.9 lies just inside the firing distance of 4, so no move is allowed at all. At 10 about 100
  // of 200 are expected, and 70 to 130 is over four standard deviations to either side, so chance
  // alone hardly ever fails it.
  for (const Case c : {Case{3.9f, 0, 0}, Case{10.0f, 70, 130}}) {
    CUnitBase* tank = MakeUnit({}, ETeam::Player, {0, 0, 0});
    CUnitBase* enemy = MakeUnit({}, ETeam::Enemy, {0, 0, 0});
    tank->StartBattle();
    // Adding the agent radius puts the enemy's edge, not its centre, at the wanted distance. For
    // 10 the tank should then stop at z = 10 - 4 = 6.
    enemy->SetPosition({0, 0, c.edgeDistance + enemy->Blackboard().AgentRadius});
    int moves = 0;
    for (int i = 0; i < 200; ++i) {
      // Every entry chooses its targeting afresh. No frame runs inside this loop, so the tank
      // stays at the origin and all 200 choices are made from the same distance.
      tank->ChangeState(EUnitState::Attack);
      auto* attack = dynamic_cast<CUnitStateAttackTank*>(tank->ActiveState());
      ASSERT_NE(attack, nullptr);
      if (!attack->IsTargeting()) continue;
      ++moves;
      // Stopping 4 from the enemy's edge on the line toward it.
      EXPECT_NEAR(attack->TargetPosition().z, c.edgeDistance - CUnitStateAttackTank::FireDistance, 1e-4f);
      EXPECT_NEAR(attack->TargetPosition().x, 0.0f, 1e-4f);
    }
    EXPECT_GE(moves, c.minMoves) << c.edgeDistance;
    EXPECT_LE(moves, c.maxMoves) << c.edgeDistance;
    arena.units.clear();
  }
}

TEST_F(UnitAiTest, TankWithoutANavigationPointGivesUpToIdle) {
  CUnitBase* tank = MakeUnit({}, ETeam::Player, {0, 0, 0});
  MakeUnit({}, ETeam::Enemy, {0, 0, 20});
  tank->StartBattle();
  // From here the arena finds no navigation point. The enemy 20 away is beyond firing distance, so
  // about half of the 40 entries want to move, fail and drop to Idle: roughly 20.
  arena.meshAnswers = false;
  int idles = 0;
  for (int i = 0; i < 40; ++i) {
    tank->ChangeState(EUnitState::Attack);
    idles += tank->ActiveState()->Type() == EUnitState::Idle ? 1 : 0;
  }
  EXPECT_GT(idles, 10);  // every targeting that wanted to move
  EXPECT_LT(idles, 30);  // but not the half that keeps its place
}

TEST_F(UnitAiTest, OnlyOddNumberedTanksRunAwayWhenHurt) {
  CUnitBase* even = MakeUnit({.health = 100}, ETeam::Player, {0, 0, 0});  // index 0
  CUnitBase* odd = MakeUnit({.health = 100}, ETeam::Player, {2, 0, 0});   // index 1
  CUnitBase* enemy = MakeUnit({.attack = 65}, ETeam::Enemy, {1, 0, 3});
  // The run-away rule depends on the parity of the index, so the test first makes sure that
  // creation order really gave one even and one odd tank.
  ASSERT_EQ(even->Index() % 2, 0);
  ASSERT_EQ(odd->Index() % 2, 1);
  for (CUnitBase* unit : {even, odd, enemy}) unit->StartBattle();
  // An attack of 65 against 100 health leaves 35. Both tanks take the same hit, so only their
  // index can explain a different reaction.
  even->DealDamage(Hit(enemy));  // 35 % left
  odd->DealDamage(Hit(enemy));
  even->ChangeState(EUnitState::Attack);
  odd->ChangeState(EUnitState::Attack);
  // The flag is cleared after the change of state, so that whatever entering Death did to it, the
  // tanks still see a living opponent.
  enemy->ChangeState(EUnitState::Death);  // keeps still
  enemy->Blackboard().IsDead = false;      // but stays a target
  for (int i = 0; i < 30; ++i) {
    platform::World::Frame();
    // Only the two tanks are updated, for half a second. Step is not used, so the enemy gets no
    // update from this loop and cannot disturb the comparison.
    even->UpdateUnit();
    odd->UpdateUnit();
  }
  EXPECT_FALSE(dynamic_cast<CUnitStateAttackTank*>(even->ActiveState())->IsRunning());
  EXPECT_TRUE(dynamic_cast<CUnitStateAttackTank*>(odd->ActiveState())->IsRunning());
}

TEST_F(UnitAiTest, BossFlipsItsWeaponOnEveryEntryAndFiresTheSecondOneTwiceAsFast) {
  CUnitBase* boss = MakeUnit(Boss(), ETeam::Enemy, {0, 0, 0});
  MakeUnit({.health = 100000}, ETeam::Player, {0, 0, 5});
  boss->StartBattle();
  boss->ChangeState(EUnitState::Attack);
  // This pointer is used again after the next ChangeState: the boss re-enters the same state
  // object, which is how it can remember the last weapon and flip it.
  auto* attack = dynamic_cast<CUnitStateAttackBoss*>(boss->ActiveState());
  ASSERT_NE(attack, nullptr);
  EXPECT_EQ(attack->AttackType(), EAttackType::Main);
  EXPECT_FLOAT_EQ(attack->AttackTick(), 1.5f);
  boss->ChangeState(EUnitState::Attack);
  EXPECT_EQ(attack->AttackType(), EAttackType::Secondary);
  EXPECT_FLOAT_EQ(attack->AttackTick(), 0.75f);
  // The flip also starts the count of shots with this weapon again from zero.
  EXPECT_EQ(attack->AttackCount(), 0);

  BusLog bus;
  bus.Listen(boss);
  // Cleared so that the range checked at the end can only come from the main gun's shot.
  arena.shake = 0.0f;
  Step(46);  // 0.767 s: the first secondary shot
  EXPECT_EQ(bus.Count(EUnitCommandType::AttackRange), 1);
  EXPECT_EQ(bus.Count(EUnitCommandType::Shake), 0);  // only the main gun shakes the camera
  boss->ChangeState(EUnitState::Attack);            // back to Main
  // 91 frames are 1.517 s, just past the main gun's tick of 1.5 s, so exactly one shot and one
  // shake are expected.
  Step(91);
  EXPECT_EQ(bus.Count(EUnitCommandType::Shake), 1);
  EXPECT_GE(arena.shake, 0.25f);
  EXPECT_LE(arena.shake, 0.35f);
}

TEST_F(UnitAiTest, BossSwitchesWeaponsWithGrowingChanceAfterEachShotOfAKind) {
  CUnitBase* boss = MakeUnit(Boss(), ETeam::Enemy, {0, 0, 0});
  // The target has to outlive 900 s of fire. If it fell, the boss would leave Attack and the
  // pointer and counts below would no longer follow one unbroken run.
  MakeUnit({.health = 1000000000}, ETeam::Player, {0, 0, 5});
  boss->StartBattle();
  boss->ChangeState(EUnitState::Attack);
  auto* attack = dynamic_cast<CUnitStateAttackBoss*>(boss->ActiveState());
  ASSERT_NE(attack, nullptr);
  BusLog bus;
  bus.Listen(boss);
  // Indexed by which shot of a kind it was: 1, 2, or 3 for the third and later ones. Index 0 stays
  // unused.
  int shots[4] = {}, switches[4] = {};
  for (int frame = 0; frame < 60 * 900; ++frame) {
    // Weapon and count are read before the update, because a switch made during it changes the
    // weapon and resets the count.
    const EAttackType type = attack->AttackType();
    const int count = attack->AttackCount();
    const int before = bus.Count(EUnitCommandType::AttackRange);
    platform::World::Frame();
    boss->UpdateUnit();  // the target stands still
    if (bus.Count(EUnitCommandType::AttackRange) == before) continue;
    // The count holds the shots before this one. With 1 already fired, this is the second, n = 2;
    // with 5 fired, 6 is capped to 3.
    const int n = std::min(count + 1, 3);
    ++shots[n];
    switches[n] += attack->AttackType() != type ? 1 : 0;
  }
  ASSERT_EQ(boss->ActiveState(), attack);  // the target never fell: the same state all along
  EXPECT_EQ(switches[1], 0);                // never after the first shot of a kind
  // A ratio from a few shots would scatter too widely for the tolerance of 0.1, so the test
  // insists on a large sample first.
  ASSERT_GT(shots[2], 100);
  EXPECT_NEAR(static_cast<double>(switches[2]) / shots[2], 0.5, 0.1);
  ASSERT_GT(shots[3], 40);
  EXPECT_GT(static_cast<double>(switches[3]) / shots[3], 0.5);  // 2/3 after the third, more later
}

TEST_F(UnitAiTest, DeathShowsItsEffectExceptForHelicoptersAndHidesTheUnitAfterTwoSeconds) {
  struct Case {
    UnitSpec spec;
    int effects;
  };
  for (const Case& c : {Case{UnitSpec{}, 1}, Case{Heli(), 0}}) {
    CUnitBase* unit = MakeUnit(c.spec, ETeam::Enemy, {2, 0, 3});
    unit->StartBattle();
    BusLog bus;
    bus.Listen(unit);
    // The effect, the sound, the animation and the switched-off agent are all checked before any
    // step, so they must come from entering the state, not from a later update.
    unit->ChangeState(EUnitState::Death);
    EXPECT_EQ(bus.Count(EUnitCommandType::ParticleSystem), c.effects);
    EXPECT_EQ(bus.Count(EUnitCommandType::Sound), 1);
    EXPECT_EQ(unit->Animator()->Animator()->currentStateHash(), CUnitAnimator::GetStateHash(EUnitAnimation::Death));
    EXPECT_FALSE(unit->Movement()->AgentEnabled());
    // 115 frames are 1.92 s, when the unit must still be visible; with the next 10 it is 2.08 s,
    // when every renderer must be off.
    Step(115);
    EXPECT_TRUE(unit->Material().Renderers()[0]->enabled());
    Step(10);
    for (platform::MeshRenderer* renderer : unit->Material().Renderers()) EXPECT_FALSE(renderer->enabled());
    EXPECT_TRUE(dynamic_cast<CUnitStateDeath*>(unit->ActiveState())->IsReleased());
    arena.units.clear();
  }
}

TEST_F(UnitAiTest, IdleHelicopterKeepsItsAnimationWhileNoOpponentLives) {
  CUnitBase* heli = MakeUnit(Heli(), ETeam::Player, {0, 0, 0});
  CUnitBase* enemy = MakeUnit({}, ETeam::Enemy, {0, 0, 5});
  heli->StartBattle();
  // Listening begins after StartBattle, so whatever animation the battle's start sent is not in
  // the count.
  BusLog bus;
  bus.Listen(heli);
  heli->ChangeState(EUnitState::Idle);
  EXPECT_EQ(bus.Count(EUnitCommandType::Animation), 1);
  KillAll(ETeam::Enemy);
  (void)enemy;
  // The total stays at 1: with the opponents dead, this second entry into Idle sends no animation.
  heli->ChangeState(EUnitState::Idle);
  EXPECT_EQ(bus.Count(EUnitCommandType::Animation), 1);
}

TEST_F(UnitAiTest, MeleeHitsOnceAfterItsTimeAndABossAlsoShakesAndPushes) {
  // Supplies the state asset from memory. Only the class and type are given, so the timings
  // checked below are the class's defaults.
  platform::Resources::OverrideJson("UnitStates/Melee", std::make_shared<nlohmann::json>(nlohmann::json{
                                                            {"class", "CUnitStateAttackMelee"}, {"type", "Attack"}}));
  const UnitSpec brawler{.type = EUnitType::Boss,
                         .attack = 5,
                         .states = {"UnitStates/BossIdle", "UnitStates/Melee"},
                         .id = EUnit::Boss_01_DesertPhantom};
  CUnitBase* boss = MakeUnit(brawler, ETeam::Enemy, {0, 0, 0});
  CUnitBase* tank = MakeUnit({.health = 1000}, ETeam::Player, {0, 0, 2.5f});
  boss->StartBattle();
  tank->StartBattle();
  BusLog bus;
  bus.Listen(boss);
  boss->ChangeState(EUnitState::Attack);
  EXPECT_EQ(bus.Count(EUnitCommandType::Animation), 1);
  // 29 frames are 0.483 s and 31 are 0.517 s, so the blow has to land at about half a second.
  Step(29);
  EXPECT_TRUE(arena.damaged.empty());
  Step(2);
  ASSERT_EQ(arena.damaged.size(), 1u);
  EXPECT_EQ(arena.damaged[0].Target, tank);
  EXPECT_EQ(bus.Count(EUnitCommandType::Shake), 1);
  EXPECT_EQ(bus.Count(EUnitCommandType::AddForce), 1);
  // At 51 frames (0.85 s) the boss is still in Attack without a second hit; at 63 (1.05 s) it must
  // be back in Idle.
  Step(20);
  EXPECT_EQ(arena.damaged.size(), 1u);
  EXPECT_EQ(boss->ActiveState()->Type(), EUnitState::Attack);
  Step(12);
  EXPECT_EQ(boss->ActiveState()->Type(), EUnitState::Idle);
  // Takes the override back, so the asset made up here does not stay for tests that run later in
  // the same process.
  platform::Resources::OverrideJson("UnitStates/Melee", nullptr);
}

TEST_F(UnitAiTest, ChaseWalksUpToTheTargetThenAttacksAndMoveWandersThenIdles) {
  // Both made-up states carry the type Idle, so StartBattle puts the units straight into them, as
  // it does with an ordinary idle state.
  platform::Resources::OverrideJson("UnitStates/Chase", std::make_shared<nlohmann::json>(nlohmann::json{
                                                            {"class", "CUnitStateChase"}, {"type", "Idle"}}));
  platform::Resources::OverrideJson("UnitStates/Wander", std::make_shared<nlohmann::json>(nlohmann::json{
                                                             {"class", "CUnitStateMove"}, {"type", "Idle"}}));
  CUnitBase* chaser = MakeUnit({.states = {"UnitStates/Chase", "UnitStates/TankAttack"}}, ETeam::Player, {0, 0, -6});
  CUnitBase* wanderer = MakeUnit({.states = {"UnitStates/Wander"}}, ETeam::Player, {-3, 0, -6});
  CUnitBase* target = MakeUnit({.health = 100000}, ETeam::Enemy, {0, 0, 6});
  BusLog wander;
  wander.Listen(wanderer);
  for (CUnitBase* unit : {chaser, wanderer, target}) unit->StartBattle();
  EXPECT_EQ(wander.Count(EUnitCommandType::Move), 1);  // toward the arena's random point (3, 0, 3)
  int frames = 0;
  // The limit of 1200 frames, 20 s, turns a chaser that never arrives into a failed check below
  // instead of an endless loop.
  while (chaser->ActiveState()->Type() != EUnitState::Attack && frames < 60 * 20) {
    Step();
    ++frames;
  }
  EXPECT_LT(frames, 60 * 20);
  // It stopped within its stopping distance of the target's edge.
  EXPECT_LT(glm::length(chaser->Blackboard().Position - target->Blackboard().Position), 0.7f + 0.9f + 0.5f);
  Step(60 * 10);
  // The wanderer reached its point and went Idle: a Move state again, so a second Move was sent.
  EXPECT_GE(wander.Count(EUnitCommandType::Move), 2);
  EXPECT_GT(wander.Count(EUnitCommandType::Sound), 2);  // its silent steps every 0.5 s
  platform::Resources::OverrideJson("UnitStates/Chase", nullptr);
  platform::Resources::OverrideJson("UnitStates/Wander", nullptr);
}

TEST_F(UnitAiTest, AimAnimationTable) {
  struct Case {
    float angle;
    EUnitAnimation expected;
  };
  // Negative angles aim east and positive ones west. The values fit sectors of 45 degrees centred
  // on each direction, so 22.4 is still north. Angles past half a turn wrap: 330 counts as -30
  // (NE) and -300 as 60 (NW).
  const Case cases[] = {
      {0, EUnitAnimation::Attack_N},      {22.4f, EUnitAnimation::Attack_N},  {-30, EUnitAnimation::Attack_NE},
      {30, EUnitAnimation::Attack_NW},    {-90, EUnitAnimation::Attack_E},    {90, EUnitAnimation::Attack_W},
      {-120, EUnitAnimation::Attack_SE},  {120, EUnitAnimation::Attack_SW},   {180, EUnitAnimation::Attack_S},
      {-170, EUnitAnimation::Attack_S},   {330, EUnitAnimation::Attack_NE},   {-300, EUnitAnimation::Attack_NW},
  };
  for (const Case& c : cases) EXPECT_EQ(UnitAi::AimAnimation(c.angle), c.expected) << c.angle;
}

TEST_F(UnitAiTest, FacingIsAPlainDifferenceOfYaws) {
  CUnitBase* tank = MakeUnit({}, ETeam::Player, {0, 0, 0});
  tank->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));  // facing +x
  // The yaw to this point is about 87.1 degrees, 2.9 off the tank's 90, which counts as facing.
  // With z at 2 the yaw is 78.7, and 11.3 off is too much.
  EXPECT_TRUE(UnitAi::IsFacing(*tank, {10, 0, 0.5f}));
  EXPECT_FALSE(UnitAi::IsFacing(*tank, {10, 0, 2.0f}));
  // A yaw of 1 degree lies right beside the seam at 0, so a target slightly to the other side gets
  // a yaw near 359.
  tank->SetRotation(glm::angleAxis(glm::radians(1.0f), glm::vec3(0, 1, 0)));
  EXPECT_TRUE(UnitAi::IsFacing(*tank, {0.05f, 0, 10}));
  // 1 degree against 359 degrees: no wrap-around, so not facing.
  EXPECT_FALSE(UnitAi::IsFacing(*tank, {-0.17f, 0, 10}));
}

TEST_F(UnitAiTest, StateAssetsReadTheirClassKeyAndFields) {
  const auto idle = LoadUnitState("UnitStates/TankIdle");
  ASSERT_NE(idle, nullptr);
  EXPECT_EQ(idle->Type(), EUnitState::Idle);
  const auto heli = LoadUnitState("UnitStates/HelicopterAttack");
  ASSERT_NE(dynamic_cast<const CUnitStateAttackHelicopter*>(heli.get()), nullptr);
  EXPECT_EQ(dynamic_cast<const CUnitStateAttackHelicopter*>(heli.get())->projectile, EProjectile::Heli);
  // The capture starts before the three bad loads, an unknown class, a field of the wrong type and
  // an absent asset. Each returns null and logs one error, which makes the 3 counted below.
  platform::LogCapture log;
  EXPECT_EQ(MakeUnitState(nlohmann::json{{"class", "CUnitStateDance"}}, "test"), nullptr);
  EXPECT_EQ(MakeUnitState(nlohmann::json{{"class", "CUnitStateIdle"}, {"waitingTime", "slow"}}, "test"), nullptr);
  EXPECT_EQ(LoadUnitState("UnitStates/Missing"), nullptr);
  EXPECT_EQ(log.Count(platform::LogLevel::Error, "Unit state"), 3);
  const auto defaults = MakeUnitState(nlohmann::json{{"class", "CUnitStateIdle"}, {"type", "Idle"}}, "test");
  ASSERT_NE(defaults, nullptr);
  // Fields left out of the JSON keep the class's own defaults, and by default Idle leads back to
  // Idle.
  EXPECT_FLOAT_EQ(dynamic_cast<CUnitStateIdle*>(defaults.get())->waitingTime, 1.0f);
  EXPECT_EQ(dynamic_cast<CUnitStateIdle*>(defaults.get())->nextStates, std::vector<EUnitState>{EUnitState::Idle});
}

TEST_F(UnitAiTest, ATimeBetweenShotsNoBattleCanUseKeepsTheDefaultAndSaysSo) {
  struct Case {
    // Kept as JSON rather than a float so that a case can also hold text or a number too large for
    // a float.
    nlohmann::json fireTick;
    float expected;
    bool logged;
  };
  // 0 would fire every frame; 1e300 is no float and a unit that never fires holds a battle open.
  const std::vector<Case> cases = {{2.0, 2.0f, false}, {60.0, 60.0f, false}, {0.0, 1.5f, true},
                                   {-1.0, 1.5f, true}, {1e300, 1.5f, true},  {61.0, 1.5f, true},
                                   {"fast", 1.5f, true}};
  for (const Case& c : cases) {
    // A new capture for each case keeps an earlier case's error out of this count.
    platform::LogCapture log;
    const auto state = MakeUnitState(nlohmann::json{{"class", "CUnitStateAttackTank"}, {"fireTick", c.fireTick}}, "test");
    // A bad fireTick does not cost the whole state, unlike the wrongly typed waitingTime in the
    // test above, which gives null. The unit stays usable with 1.5 s.
    ASSERT_NE(state, nullptr) << c.fireTick;
    EXPECT_FLOAT_EQ(dynamic_cast<const CUnitStateAttackTank*>(state.get())->fireTick, c.expected) << c.fireTick;
    EXPECT_EQ(log.Count(platform::LogLevel::Error, "Unit state"), c.logged ? 1 : 0) << c.fireTick;
  }
}

}  // namespace
}  // namespace unittest

namespace unittest {
namespace {

// Whole skirmishes on the flat test ground: every one must end with one side destroyed.
class UnitSkirmishTest : public UnitTest {};

TEST_F(UnitSkirmishTest, MixedSidesFightToTheEnd) {
  const UnitSpec heli{.type = EUnitType::Helicopter,
                      .health = 80,
                      .attack = 9,
                      .states = {"UnitStates/HelicopterIdle", "UnitStates/HelicopterAttack", "UnitStates/HelicopterDeath"},
                      .id = EUnit::Helicopter_01_Hornet};
  UseProjectiles();
  for (int seed : {1, 2, 3, 4, 5}) {
    // Seeding at the start of each pass makes a fight repeatable, so the seed printed on failure
    // is enough to run it again.
    platform::Random::InitState(seed);
    for (int i = 0; i < 4; ++i) {
      // Columns stand at x = -4.5, -1.5, 1.5 and 4.5, with the sides 12 apart. Each side has three
      // tanks and one helicopter, the helicopters at opposite ends.
      MakeUnit(i == 3 ? heli : UnitSpec{}, ETeam::Player, {-4.5f + 3.0f * static_cast<float>(i), 0, -6});
      MakeUnit(i == 0 ? heli : UnitSpec{}, ETeam::Enemy, {-4.5f + 3.0f * static_cast<float>(i), 0, 6});
    }
    // Battles start only once both sides are complete, so no unit begins without opponents.
    for (CUnitBase* unit : arena.units) unit->StartBattle();
    auto alive = [&](ETeam team) {
      int n = 0;
      for (CUnitBase* unit : arena.units) n += unit->Blackboard().Team == team && !unit->Blackboard().IsDead ? 1 : 0;
      return n;
    };
    int frames = 0;
    while (alive(ETeam::Player) > 0 && alive(ETeam::Enemy) > 0 && frames < 60 * 180) {
      Step();
      ++frames;
    }
    // Both sides falling in the same frame also passes; only a fight still undecided after 10800
    // frames fails.
    EXPECT_TRUE(alive(ETeam::Player) == 0 || alive(ETeam::Enemy) == 0)
        << "seed " << seed << ": " << alive(ETeam::Player) << " against " << alive(ETeam::Enemy) << " after 180 s";
    // Done before the list is cleared, because clearing drops only the pointers and the survivors'
    // objects would stay active on the ground used by the next seed.
    for (CUnitBase* unit : arena.units) unit->gameObject().SetActive(false);
    arena.units.clear();
  }
}

}  // namespace
}  // namespace unittest
