// A unit's material effects (through its renderers' property blocks) and its navigation movement.

#include "tests/game/arena/units/UnitFixture.h"

#include "platform/render/NullRenderer.h"
#include "platform/scene/Camera.h"
#include "platform/scene/RenderSystem.h"

namespace unittest {
namespace {

class UnitMaterialTest : public UnitTest {
 protected:
  // Reads the value a renderer would draw with. The fallback of -1 marks a value that was not
  // written. This name hides the fixture's Hit, which is why the tests below call UnitTest::Hit in
  // full to make a damage.
  static float Hit(CUnitBase* unit) {
    return unit->Material().Renderers()[0]->propertyBlock().GetFloat(CUnitMaterial::HashHitParameter(), -1.0f);
  }
  static float Dissolve(CUnitBase* unit) {
    return unit->Material().Renderers()[0]->propertyBlock().GetFloat(CUnitMaterial::HashDissolveParameter(), -1.0f);
  }
};

TEST_F(UnitMaterialTest, EveryHitFlashesAndASecondHitRestartsTheFlash) {
  CUnitBase* attacker = MakeUnit({}, ETeam::Player, {0, 0, 0});
  CUnitBase* unit = MakeUnit({.health = 1000}, ETeam::Enemy, {0, 0, 3});
  attacker->StartBattle();
  unit->StartBattle();
  // Zero and not -1: the block holds a flash value even before the first hit.
  EXPECT_EQ(Hit(unit), 0.0f);

  unit->DealDamage(UnitTest::Hit(attacker));
  EXPECT_TRUE(unit->Material().IsAnimating(CUnitMaterial::HashHitParameter()));
  Step(4);  // 4/60 s of a 0.1 s flash: (0.667)^3 give or take a frame
  const float mid = Hit(unit);
  // The limits allow for a frame more or less: 3 of the 6 frames give 0.5^3 = 0.125, and 5 of them
  // give about 0.579.
  EXPECT_GT(mid, 0.1f);
  EXPECT_LT(mid, 0.6f);

  unit->DealDamage(UnitTest::Hit(attacker));  // restarts from 0
  Step(1);
  // Two steps into a new flash the value is at most (2/6)^3, about 0.037, well under the lowest
  // value that mid may have.
  EXPECT_LT(Hit(unit), mid);
  // Ten frames are more than the six a flash lasts. Once it ends the value has to be back at 0, or
  // the unit would stay lit.
  Step(10);
  EXPECT_FALSE(unit->Material().IsAnimating(CUnitMaterial::HashHitParameter()));
  EXPECT_EQ(Hit(unit), 0.0f);
  // Every renderer of the unit shares the one block.
  for (platform::MeshRenderer* renderer : unit->Material().Renderers()) {
    EXPECT_EQ(renderer->propertyBlock().GetFloat(CUnitMaterial::HashHitParameter(), -1.0f), 0.0f);
  }
}

// A hit takes the first step at once, and the unit's update may follow in the same frame. Were
// each call to take a step, the flash would run faster for units that are updated more often.
TEST_F(UnitMaterialTest, TheFlashTakesOneStepPerFrameHoweverOftenTheUnitIsUpdated) {
  CUnitBase* attacker = MakeUnit({}, ETeam::Player, {0, 0, 0});
  CUnitBase* unit = MakeUnit({.health = 1000}, ETeam::Enemy, {0, 0, 3});
  attacker->StartBattle();
  unit->StartBattle();
  Step(1);
  unit->DealDamage(UnitTest::Hit(attacker));
  const float first = Hit(unit);  // the first step is taken with the hit
  EXPECT_GT(first, 0.0f);
  unit->UpdateUnit();  // a hit landing before the unit's update in the same frame
  EXPECT_EQ(Hit(unit), first);
  Step(1);
  const float second = Hit(unit);
  EXPECT_GT(second, first);
  // A second update without a new frame must leave the value as it is, also in the middle of a
  // flash.
  unit->UpdateUnit();
  EXPECT_EQ(Hit(unit), second);
}

TEST_F(UnitMaterialTest, DeathDissolvesAfterItsDelayAndHidesTheShadowAtOnce) {
  struct Case {
    UnitSpec spec;
    int delayFrames;  // 0.5 s, or 0.1 s for helicopters
  };
  const UnitSpec heli{.type = EUnitType::Helicopter,
                      .states = {"UnitStates/HelicopterIdle", "UnitStates/HelicopterDeath"},
                      .id = EUnit::Helicopter_01_Hornet};
  // At 60 frames a second the delay of 0.5 s is 30 frames and that of 0.1 s is 6.
  for (const Case& c : {Case{UnitSpec{}, 30}, Case{heli, 6}}) {
    CUnitBase* attacker = MakeUnit({.attack = 1000}, ETeam::Player, {0, 0, 0});
    CUnitBase* unit = MakeUnit(c.spec, ETeam::Enemy, {0, 0, 3});
    attacker->StartBattle();
    unit->StartBattle();
    unit->DealDamage(UnitTest::Hit(attacker));
    platform::MeshRenderer* model = unit->Material().Renderers()[0];
    platform::MeshRenderer* shadow = unit->Material().Renderers()[1];
    ASSERT_TRUE(shadow->shadowsOnly);
    // The keyword is on from the moment of death, while the dissolve value stays 0 until the delay
    // has passed.
    EXPECT_TRUE(model->material->IsKeywordEnabled(CUnitMaterial::KeywordDissolve));
    EXPECT_FALSE(shadow->enabled());
    EXPECT_TRUE(model->enabled());
    // Stops two frames short of the delay, after 28 or 4 frames. The next four reach two frames
    // past it, so the start is pinned down without depending on the exact frame.
    Step(c.delayFrames - 2);
    EXPECT_EQ(Dissolve(unit), 0.0f) << c.delayFrames;
    Step(4);
    EXPECT_GT(Dissolve(unit), 0.0f) << c.delayFrames;
    EXPECT_LT(Dissolve(unit), 0.01f) << c.delayFrames;  // cubic: slow at first
    Step(125);
    EXPECT_GE(Dissolve(unit), 1.0f) << c.delayFrames;
    EXPECT_FALSE(unit->Material().IsAnimating(CUnitMaterial::HashDissolveParameter()));

    // Everything the death changed has to be undone here: the value, the keyword and the hidden
    // shadow.
    unit->Release();
    EXPECT_EQ(Dissolve(unit), 0.0f);
    EXPECT_FALSE(model->material->IsKeywordEnabled(CUnitMaterial::KeywordDissolve));
    EXPECT_TRUE(shadow->enabled());
    EXPECT_TRUE(model->enabled());
    // The fallback is all ones, so reading zeros shows that the mask was written.
    EXPECT_EQ(model->propertyBlock().GetVector(CUnitMaterial::HashColorMask(), glm::vec4(1.0f)), glm::vec4(0.0f));
    // Takes the finished pair out of the stepping, so the second case drives just its own two
    // units.
    arena.units.clear();
  }
}

TEST_F(UnitMaterialTest, TheNullRendererRecordsTheBlockAndTheDissolveKeyword) {
  CUnitBase* attacker = MakeUnit({.attack = 1000}, ETeam::Player, {0, 0, 0});
  CUnitBase* unit = MakeUnit({}, ETeam::Enemy, {0, 0, 3});
  // The fixture makes no camera, so the test adds one for the render pass.
  platform::GameObject::Create("Camera")->AddComponent<platform::Camera>();
  attacker->StartBattle();
  unit->StartBattle();
  unit->DealDamage(UnitTest::Hit(attacker));
  // 40 frames are past the 30 of the delay, so the dissolve has begun, and long past the 6 of the
  // hit flash, which is back at 0.
  Step(40);
  platform::NullRenderer renderer;
  platform::RenderSystem::Render(renderer);
  const platform::MeshRenderer* model = unit->Material().Renderers()[0];
  int seen = 0;
  for (const platform::DrawCall& draw : renderer.Frame().draws) {
    // Draws are matched by the address of the property block, which tells this model apart from
    // the attacker's.
    if (draw.properties != &model->propertyBlock()) continue;
    ++seen;
    EXPECT_TRUE(draw.material->IsKeywordEnabled("_DISSOLVE"));
    EXPECT_GT(draw.properties->GetFloat(CUnitMaterial::HashDissolveParameter()), 0.0f);
    EXPECT_EQ(draw.properties->GetFloat(CUnitMaterial::HashHitParameter(), -1.0f), 0.0f);
  }
  // Without this count the checks in the loop would also pass if the model were not drawn at all.
  EXPECT_EQ(seen, 1);
  // The shadow-only renderer is off and never drawn.
  for (const platform::DrawCall& draw : renderer.Frame().draws) {
    EXPECT_NE(draw.properties, &unit->Material().Renderers()[1]->propertyBlock());
  }
}

class UnitMovementTest : public UnitTest {};

TEST_F(UnitMovementTest, KnockBackIsCappedAndNeedsAnAgentThatIsOn) {
  CUnitBase* tank = MakeUnit({}, ETeam::Player, {0, 0, 0});
  CUnitBase* off = MakeUnit({}, ETeam::Player, {5, 0, 0});
  tank->StartBattle();
  tank->Movement()->AddForce({30, 0, 0});
  // The push of 30 is cut to the cap of 20.
  EXPECT_EQ(tank->Movement()->Agent()->velocity(), glm::vec3(20, 0, 0));
  tank->Movement()->AddForce({3, 0, 4});  // 20 + (3, 4) is over the cap again
  // The pushes add up before the cap: (23, 0, 4) is about 23.3 long and is shortened to 20 again.
  EXPECT_NEAR(glm::length(tank->Movement()->Agent()->velocity()), 20.0f, 1e-3f);
  off->Movement()->AddForce({30, 0, 0});  // never started: agent off
  EXPECT_EQ(off->Movement()->Agent()->velocity(), glm::vec3(0.0f));
  Step(1);
  // At the cap a frame covers at most 20/60, about 0.33. The low limit leaves room for the agent
  // to slow down at once.
  EXPECT_GT(tank->transform().position().x, 0.05f);
  EXPECT_GT(tank->Blackboard().Velocity.x, 0.0f);
}

TEST_F(UnitMovementTest, MoveCommandWalksTheUnitIntoRange) {
  CUnitBase* tank = MakeUnit({}, ETeam::Player, {0, 0, 0});
  tank->StartBattle();
  EXPECT_FALSE(tank->Movement()->IsInRange());  // no path yet: unreachable
  CUnitCommandMove move(tank);
  move.Set({0, 0, 6});
  tank->CommandHandler().Add(&move);
  Step(2);
  EXPECT_FALSE(tank->Movement()->IsInRange());
  // At a speed of 2 the tank covers less than 0.07 in two frames, so nearly the whole way is still
  // ahead.
  EXPECT_NEAR(tank->Movement()->RemainingDistance(), 6.0f, 0.6f);
  int frames = 0;
  // The way takes about 3 s, and the limit of 600 frames is 10 s, so a tank that gets stuck ends
  // the loop and fails the check after it.
  while (!tank->Movement()->IsInRange() && frames < 600) {
    Step(1);
    ++frames;
  }
  EXPECT_LT(frames, 600);
  // The tank halts its stopping distance of 0.9 before the goal, near z = 5.1, and not on the
  // point itself.
  EXPECT_GT(tank->Blackboard().Position.z, 4.5f);
  // The agent turned the body toward its way (+z).
  EXPECT_NEAR(UnitAi::Yaw(tank->Movement()->GetRotation()), 0.0f, 5.0f);
}

TEST_F(UnitMovementTest, AnUnreachableDestinationCountsAsArrivedAtOnce) {
  CUnitBase* tank = MakeUnit({}, ETeam::Player, {0, 0, 0});
  tank->StartBattle();
  // The ground ends at x = 20, so the path can lead just to its edge.
  tank->Movement()->SetTarget({21.5f, 0, 0});  // past the ground's edge
  Step(2);
  EXPECT_TRUE(tank->Movement()->Agent()->isPathPartial());
  // A partial path reads as no distance left, which makes the unit count as in range. Otherwise it
  // would keep waiting for a goal it can't reach.
  EXPECT_EQ(tank->Movement()->RemainingDistance(), 0.0f);
  EXPECT_TRUE(tank->Movement()->IsInRange());
}

TEST_F(UnitMovementTest, BodyTurnStopsWithinTwoDegrees) {
  CUnitBase* tank = MakeUnit({}, ETeam::Player, {0, 0, 0});
  tank->StartBattle();
  CUnitCommandRotateTo turn(tank);
  turn.Set(ERotationType::Body, {-10, 0, 0}, 3.0f);
  tank->CommandHandler().Add(&turn);
  EXPECT_TRUE(tank->Movement()->IsRotating());
  // Four seconds are enough for the turn to end by itself. The target on -x means a yaw of 270
  // degrees, and the turn may stop up to 2 degrees short of it.
  Step(240);
  EXPECT_FALSE(tank->Movement()->IsRotating());
  EXPECT_NEAR(UnitAi::Yaw(tank->Movement()->GetRotation()), 270.0f, 2.0f);
}

TEST_F(UnitMovementTest, HelicoptersLiftOffSlowlyAndSettleAtTheirHoverHeight) {
  const UnitSpec spec{.type = EUnitType::Helicopter,
                      .states = {"UnitStates/HelicopterIdle", "UnitStates/HelicopterAttack"},
                      .id = EUnit::Helicopter_01_Hornet};
  CUnitBase* heli = MakeUnit(spec, ETeam::Player, {0, 0, 0});
  Step(10);
  EXPECT_EQ(heli->transform().position().y, 0.0f);  // no state before the battle: on the ground
  heli->StartBattle();
  Step(1);
  // The factor is random for each helicopter, so the test reads it from the unit and works out the
  // expected height from it.
  const float factor = heli->Movement()->RandomMultiplier();
  EXPECT_GE(factor, 0.6f);
  EXPECT_LE(factor, 1.3f);
  // The climb starts at 0.1 a second times the factor, so one frame lifts the unit between 0.001
  // and about 0.0022.
  EXPECT_NEAR(heli->transform().position().y, 0.1f * factor / 60.0f, 1e-5f);
  Step(60 * 30);
  EXPECT_NEAR(heli->transform().position().y, 2.0f, 0.01f);
  // The height comes up to 2 from below and must not shoot past it.
  EXPECT_LE(heli->transform().position().y, 2.0f);
  // The centre is a helicopter's 0.25 above its position, so hovering at 2 puts it at 2.25.
  EXPECT_NEAR(heli->Blackboard().PositionCenter.y, 2.25f, 0.01f);
  EXPECT_FALSE(heli->Movement()->AgentEnabled());
  // Its rotor spun up.
  std::vector<CUnitEngine*> rotors;
  heli->gameObject().GetComponentsInChildren(rotors, true);
  ASSERT_EQ(rotors.size(), 1u);
  EXPECT_FLOAT_EQ(rotors[0]->Speed(), CUnitEngine::MaxSpeed);
  heli->Release();
  // Release stops the rotor at once, without letting it run down.
  EXPECT_EQ(rotors[0]->Speed(), 0.0f);
}

}  // namespace
}  // namespace unittest
