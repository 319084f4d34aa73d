// The camera's command queue and shake, the pooled queues' order and growth, and the flying
// decorations.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/arena/CDataQueue.h"
#include "game/arena/camera/CCameraController.h"
#include "game/arena/camera/CCameraMovement.h"
#include "game/arena/camera/CCameraShake.h"
#include "game/arena/scenery/ArenaTemplates.h"
#include "game/arena/scenery/CArenaEnvironment.h"
#include "game/arena/scenery/CArenaGenerator.h"
#include "game/arena/scenery/CArenaNavigationMesh.h"
#include "game/core/CRemoteConfigCobaltfern.h"
#include "game/services/ads/CAdsManagerCobaltfern.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "tests/game/arena/ArenaFixture.h"

namespace Cobaltfern {
namespace {

// Sets up a whole camera rig from its template, without the objects Init could be given, so the
// tests drive movement and shake by frames alone.
class CameraTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Instantiate finds the template by its path, so it has to be registered first.
    CCameraController::RegisterTemplate();
    camera = platform::Resources::Instantiate(CCameraController::TemplatePath)->GetComponent<CCameraController>();
    camera->Init(nullptr, nullptr);
    movement = camera->Movement;
    // A failed assertion in SetUp skips the test body, which is why the tests use the pointer
    // without checking it.
    ASSERT_NE(movement, nullptr);
  }
  void TearDown() override {
    // Undoes what the banner test replaces. The cache is cleared too, or the next test could still
    // get the parsed override from it.
    platform::Resources::OverrideJson("Configs/Inspector/ConfigRemote", nullptr);
    platform::Resources::ClearCache();
    WorldTest::TearDown();
  }
  // Reads the marker of that name from the rig itself, so expectations follow the template and no
  // coordinates are repeated here.
  glm::vec3 Point(const char* name) const {
    return camera->transform().Find(std::string("Positions/") + name)->position();
  }

  CCameraController* camera = nullptr;
  CCameraMovement* movement = nullptr;
};

// Two commands queued in the same frame are spread over two frames, and the count drops by one
// each time. The second also sets a speed, which is approached gradually and not taken over at
// once.
TEST_F(CameraTest, CommandsApplyOnePerFrameOldestFirst) {
  movement->AddCommand(SCameraCommand(ECameraPosition::Battle));
  movement->AddCommand(SCameraCommand(ECameraPosition::Boss, 2.0f));
  EXPECT_EQ(movement->QueuedCount(), 2);
  Frames(1);
  EXPECT_EQ(movement->TargetPosition(), Point("Battle"));
  EXPECT_EQ(movement->QueuedCount(), 1);
  Frames(1);
  EXPECT_EQ(movement->TargetPosition(), Point("Boss"));
  EXPECT_EQ(movement->TargetSpeed(), 2.0f);
  // The speed eases towards 2 at a rate of 4 per second: about two thirds of the way in 0.25 s.
  Frames(14);
  // With the frame that applied the command, 15 frames or 0.25 s have passed. The gap to the
  // target shrinks by exp(-4 * 0.25), about 0.37; an expected speed near 2.37 therefore means a
  // start at 3, one above the target.
  EXPECT_NEAR(movement->Speed(), 2.0f + std::exp(-1.0f), 0.05f);
  // The holder glides and gets there.
  Frames(600);
  // Ten seconds are ample for the glide, so only a small remainder is tolerated.
  EXPECT_NEAR(glm::distance(movement->holder->transform().localPosition(), Point("Boss")), 0.0f, 0.01f);
}

// Twelve commands in all, to show that the queue grows and drops nothing. The last one is forced
// and must place the camera in the very frame that applies it.
TEST_F(CameraTest, MoreThanTenCommandsAllApplyInOrderAndForceJumps) {
  for (int i = 0; i < 11; ++i) movement->AddCommand(SCameraCommand(i % 2 == 0 ? ECameraPosition::Battle : ECameraPosition::Boss));
  movement->AddCommand(SCameraCommand(ECameraPosition::Inventory, ECameraMovement::Force));
  Frames(11);
  // Even indices are Battle, so the eleventh command, index 10, leaves Battle as the target while
  // the forced one still waits.
  EXPECT_EQ(movement->TargetPosition(), Point("Battle"));
  Frames(1);
  EXPECT_EQ(movement->QueuedCount(), 0);
  // Compares the holder's actual position and not just the target: after a single frame, only a
  // jump can have brought it there.
  EXPECT_NEAR(glm::distance(movement->holder->transform().localPosition(), Point("Inventory")), 0.0f, 0.05f);
}

TEST_F(CameraTest, UnknownPositionsAreLoggedAndLeaveTheTarget) {
  const glm::vec3 before = movement->TargetPosition();
  platform::LogCapture log;
  // World has no marker the camera knows. The command is used up with one error and the old target
  // stays.
  movement->AddCommand(SCameraCommand(ECameraPosition::World));
  Frames(1);
  EXPECT_EQ(log.Count(platform::LogLevel::Error, "Unknown Camera Position"), 1);
  EXPECT_EQ(movement->TargetPosition(), before);
}

TEST_F(CameraTest, TheBannerAtTheBottomMovesOnlyTheBoardFramings) {
  // The game root's ads manager with its banner switched on remotely: loading counts as shown
  // (the desktop's ad network never fills it).
  platform::Resources::OverrideJson(
      "Configs/Inspector/ConfigRemote",
      std::make_shared<const nlohmann::json>(nlohmann::json::parse(
          R"({"isEnabled": true, "overrides": [{"key": "BannerAd", "firebaseKey": "BannerAd", "value": "1"}]})")));
  // Makes the next read of the remote configuration see the override and not a copy parsed
  // earlier.
  platform::Resources::ClearCache();
  CRemoteConfigCobaltfern remote;
  auto* ads = platform::GameObject::Create("AdsManager")->AddComponent<CAdsManagerCobaltfern>();
  ads->SetRemoteConfig(&remote);
  ads->Initialize();
  movement->SetAdsManager(ads);
  // Three units back along z, the shift expected for Arena and Inventory while the banner is up;
  // Battle and Boss must stay where they are.
  const glm::vec3 back(0, 0, -3);
  // Before the banner is asked for, nothing moves.
  EXPECT_EQ(movement->ComputeOffset(SCameraCommand(ECameraPosition::Arena)), glm::vec3(0));

  // Having the ads manager is not enough: the offset appears only after the banner has been
  // started.
  ads->Banner()->Init();
  ASSERT_TRUE(ads->Banner()->IsActive());
  EXPECT_EQ(movement->ComputeOffset(SCameraCommand(ECameraPosition::Arena)), back);
  EXPECT_EQ(movement->ComputeOffset(SCameraCommand(ECameraPosition::Inventory)), back);
  EXPECT_EQ(movement->ComputeOffset(SCameraCommand(ECameraPosition::Battle)), glm::vec3(0));
  EXPECT_EQ(movement->ComputeOffset(SCameraCommand(ECameraPosition::Boss)), glm::vec3(0));
  // A command applied while it shows frames the board 3 units back.
  movement->AddCommand(SCameraCommand(ECameraPosition::Arena));
  Frames(1);
  // The offset is added when the command is applied, so the target is the marker plus the shift.
  EXPECT_EQ(movement->TargetPosition(), Point("Arena") + back);

  // Without the ads manager (gone with the game root) the framing is plain again.
  platform::World::Destroy(&ads->gameObject());
  // A frame passes so that the destruction has taken effect before the movement is asked again.
  Frames(1);
  EXPECT_EQ(movement->ComputeOffset(SCameraCommand(ECameraPosition::Arena)), glm::vec3(0));
}

// Two pushes of 0.7 would make 1.4 but are capped at 1. That full noise is still above zero after
// 119 frames and gone after 121, which brackets two seconds at 60 frames a second.
TEST_F(CameraTest, AFullShakeDecaysInTwoSeconds) {
  camera->Shake->AddNoise(0.7f);
  camera->Shake->AddNoise(0.7f);
  EXPECT_EQ(camera->Shake->TargetNoise(), 1.0f);
  Frames(119);
  EXPECT_GT(camera->Shake->TargetNoise(), 0.0f);
  Frames(2);
  EXPECT_LE(camera->Shake->TargetNoise(), 0.0f);
}

// ---- pooled queues

struct FakeItem : IQueueComponent {
  // The hooks only count, so the test can tell how often the queue notified each item.
  void OnEnqueue() override { ++enqueued; }
  void OnDequeue() override { ++dequeued; }
  int enqueued = 0;
  int dequeued = 0;
};

// Add brings a new item under the queue's care, while Enqueue puts back one that was taken out.
// Only Add may raise the total, which stays at 3 through every later step.
TEST(DataQueueTest, FirstInFirstOutAndEveryItemCounted) {
  CDataQueue<FakeItem> queue(2);
  // Taking from an empty queue yields null and must leave it usable.
  EXPECT_EQ(queue.Dequeue(), nullptr);
  FakeItem a, b, c;
  queue.Add(&a);
  queue.Add(&b);
  queue.Add(&c);  // beyond the initial capacity
  EXPECT_EQ(a.enqueued, 1);
  EXPECT_EQ(queue.Dequeue(), &a);
  EXPECT_EQ(queue.Dequeue(), &b);
  EXPECT_EQ(queue.AllItemsCount(), 3);
  // The two are put back in reverse behind the waiting third item, so the order out is c, b, a.
  queue.Enqueue(&b);
  queue.Enqueue(&a);
  EXPECT_EQ(queue.Dequeue(), &c);
  EXPECT_EQ(queue.Dequeue(), &b);
  EXPECT_EQ(queue.Dequeue(), &a);
  EXPECT_TRUE(queue.IsEmpty());
  EXPECT_EQ(queue.Dequeue(), nullptr);
  // The first item went in by Add and again by Enqueue, and came out twice; each passage calls its
  // hook once.
  EXPECT_EQ(a.dequeued, 2);
  EXPECT_EQ(a.enqueued, 2);
  EXPECT_EQ(queue.AllItemsCount(), 3);
}

class UnitPoolTest : public testing::ArenaTest {};

TEST_F(UnitPoolTest, PoolsStartWithOneUnitAndGrowByTwo) {
  const CUnitQueue* pool = unitManager->GetPool(EUnit::Tank_01_Pershing);
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->AllItemsCount(), 1);
  std::vector<int> counts;
  for (int i = 0; i < 4; ++i) {
    unitManager->GetInventoryUnit(EUnit::Tank_01_Pershing);
    counts.push_back(pool->AllItemsCount());
  }
  // The first request takes the only unit. The second finds the pool empty, adds two and takes
  // one; the third takes the one left over, and the fourth grows the pool again, giving 1, 3, 3,
  // 5.
  EXPECT_EQ(counts, (std::vector<int>{1, 3, 3, 5}));
  // With the pool drained, a returned unit is the next one out.
  unitManager->GetInventoryUnit(EUnit::Tank_01_Pershing);
  EXPECT_EQ(pool->AllItemsCount(), 5);
  CUnitBase* first = unitManager->GetUnits().front();
  unitManager->Return(first);
  // The returned unit is the only one waiting, so it must be handed out again instead of two new
  // ones being made.
  EXPECT_EQ(unitManager->GetInventoryUnit(EUnit::Tank_01_Pershing), first);
  EXPECT_EQ(unitManager->GetInventoryUnit(EUnit::Helicopter_01_Hornet)->Index(),
            unitManager->GetPool(EUnit::Helicopter_01_Hornet)->Items().front()->Index());
  // There is no pool for None, and the answer is null.
  EXPECT_EQ(unitManager->GetInventoryUnit(EUnit::None), nullptr);
}

// A merge is refused for different kinds and for the top kind that has no successor. A refusal
// must leave both units in play; a success replaces two units with one of the next kind.
TEST_F(UnitPoolTest, MergingNeedsEqualKindsAndAResult) {
  CUnitBase* tank = Place(EUnit::Tank_01_Pershing, {0, 0});
  CUnitBase* heli = Place(EUnit::Helicopter_01_Hornet, {1, 0});
  EXPECT_EQ(unitManager->Merge(tank, heli), nullptr);
  EXPECT_EQ(unitManager->GetUnits().size(), 2u);
  CUnitBase* top1 = unitManager->GetInventoryUnit(EUnit::Tank_10_Leonardo);
  CUnitBase* top2 = unitManager->GetInventoryUnit(EUnit::Tank_10_Leonardo);
  EXPECT_EQ(unitManager->Merge(top1, top2), nullptr);
  // The two from the start and the two top units: none was lost in the refused merges.
  EXPECT_EQ(unitManager->GetUnits().size(), 4u);
  CUnitBase* other = unitManager->GetInventoryUnit(EUnit::Tank_01_Pershing);
  CUnitBase* merged = unitManager->Merge(tank, other);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->Config()->Id(), EUnit::Tank_02_STRV);
  EXPECT_EQ(merged->Blackboard().Team, ETeam::Player);
  // A fifth unit was fetched for the merge; two go and one comes, which makes four again.
  EXPECT_EQ(unitManager->GetUnits().size(), 4u);
}

// ---- scenery

class SceneryTest : public testing::ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    // The arena and decoration configurations are read from these resources, so a failure here has
    // to stop the test before it begins.
    ASSERT_TRUE(resources->Init());
    // Has to come before any board is built, as the parts are created from these templates.
    RegisterArenaTemplates();
    platform::GameObject* object = platform::GameObject::Create("Generator");
    generator = object->AddComponent<CArenaGenerator>();
    environment = object->AddComponent<CArenaEnvironment>();
  }
  CArenaGenerator* generator = nullptr;
  CArenaEnvironment* environment = nullptr;
};

TEST_F(SceneryTest, TheBoardIsTheArenaOfTheHighestLevelReached) {
  generator->Init(nullptr, &resources->Arenas());
  // Level 10 is the last one on Normandy and 11 the first on Desert; 500 lies far past the named
  // boards. Asking for an arena does not build it, as the active one is still Normandy afterwards.
  EXPECT_EQ(generator->GetPlayerArena(0), EArena::Normandy);
  EXPECT_EQ(generator->GetPlayerArena(10), EArena::Normandy);
  EXPECT_EQ(generator->GetPlayerArena(11), EArena::Desert);
  EXPECT_EQ(generator->GetPlayerArena(500), EArena::InfiniteLoop);
  EXPECT_EQ(generator->ActiveArena(), EArena::Normandy);
  const std::vector<CArenaPart*>& parts = generator->Parts();
  ASSERT_EQ(parts.size(), 54u);
  for (int y = 0; y < CArenaGenerator::Height; ++y) {
    for (int x = 0; x < CArenaGenerator::Width; ++x) {
      // Parts are stored row by row, six to a row and nine rows, which gives the 54 above.
      const CArenaPart* part = parts[static_cast<std::size_t>(x + y * 6)];
      ASSERT_NE(part, nullptr);
      EXPECT_EQ(part->type, CArenaGenerator::GetPartType(x, y));
      // Tiles are 2 units apart and centred on the origin: x runs from -5 to 5 and z from -8 to 8.
      EXPECT_EQ(part->transform().position(), glm::vec3(x * 2 - 5, 0, y * 2 - 8));
    }
  }
  // Left, bottom, width and height of the ground inside the border tiles. The outer centres lie at
  // 5 and 8 and a tile reaches 1 unit inwards, which leaves 4 and 7 on each side.
  EXPECT_EQ(generator->GetArenaRect(), glm::vec4(-4, -7, 8, 14));
  // The angle depends on the edge a tile lies on. The bottom and top rows decide for their corners
  // too, so these corners get 270 and 90 and not the angle of a side column.
  EXPECT_EQ(CArenaGenerator::GetPartAngle(0, 0), 270.0f);
  EXPECT_EQ(CArenaGenerator::GetPartAngle(5, 8), 90.0f);
  EXPECT_EQ(CArenaGenerator::GetPartAngle(3, 0), 270.0f);
  EXPECT_EQ(CArenaGenerator::GetPartAngle(5, 4), 180.0f);
  EXPECT_EQ(CArenaGenerator::GetPartAngle(2, 8), 90.0f);
  // The same level keeps the same board.
  generator->RefreshArena();
  EXPECT_EQ(generator->Parts().front(), parts.front());
}

TEST_F(SceneryTest, TheNavigationMeshCoversTheGroundInsideTheWalls) {
  auto* navigation = platform::GameObject::Create("Navigation")->AddComponent<CArenaNavigationMesh>();
  // The mesh is built from the generator's objects, so the build runs as the callback of Init,
  // once the board exists.
  generator->Init(nullptr, &resources->Arenas(), [&] { navigation->Build(generator->transform()); });
  ASSERT_TRUE(navigation->Mesh().IsBuilt());
  glm::vec3 point;
  EXPECT_TRUE(navigation->SamplePosition({1.0f, 0.0f, 2.0f}, point));
  EXPECT_NEAR(point.x, 1.0f, 0.2f);
  EXPECT_NEAR(point.z, 2.0f, 0.2f);
  EXPECT_FALSE(navigation->SamplePosition({40.0f, 0.0f, 40.0f}, point));
  // A miss resets the output to zero; the point found just before must not survive in it.
  EXPECT_EQ(point, glm::vec3(0.0f));
  // A fixed seed makes the twenty draws the same in every run.
  platform::Random::InitState(11);
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(navigation->GetRandomPosition(point));
    // The bounds are those of the inner rectangle, so no random position may fall on the border
    // tiles.
    EXPECT_GE(point.x, -4.0f);
    EXPECT_LE(point.x, 4.0f);
    EXPECT_GE(point.z, -7.0f);
    EXPECT_LE(point.z, 7.0f);
  }
}

// InfiniteLoop is a choice and not a board of its own: after each refresh the active arena must be
// one of the two real ones.
TEST_F(SceneryTest, InfiniteLoopBuildsNormandyOrDesert) {
  generator->Init(nullptr, &resources->Arenas());
  for (int i = 0; i < 6; ++i) {
    generator->RefreshArena(EArena::InfiniteLoop);
    EXPECT_TRUE(generator->ActiveArena() == EArena::Normandy || generator->ActiveArena() == EArena::Desert);
  }
}

// Runs a minute of ordinary frames to check the number and spacing of decorations, then repeats
// the flight with steps so long that a decoration could leap over its target.
TEST_F(SceneryTest, DecorationsFlyAtMostThreeAtOnceAndArriveEvenInLongFrames) {
  environment->Init(nullptr, &resources->DynamicObjects());
  std::size_t most = 0;
  std::vector<int> spawnFrames;
  for (int i = 0; i < 60 * 60; ++i) {
    const std::size_t before = environment->ActiveObjects().size();
    Frames(1);
    if (environment->ActiveObjects().size() > before) spawnFrames.push_back(i);
    most = std::max(most, environment->ActiveObjects().size());
  }
  EXPECT_LE(most, 3u);
  ASSERT_GE(spawnFrames.size(), 5u);
  // At 60 frames a second, 300 frames keep at least five seconds between two launches. The check
  // above makes sure there are enough launches to compare.
  for (std::size_t i = 1; i < spawnFrames.size(); ++i) EXPECT_GE(spawnFrames[i] - spawnFrames[i - 1], 300);
  // One-second frames carry a decoration 10 to 15 units a step; it still arrives and comes back.
  environment->Release();
  platform::Time::UseFixedStep(1.0f);
  Frames(1);
  ASSERT_EQ(environment->ActiveObjects().size(), 1u);
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    for (const CDynamicObject* object : environment->ActiveObjects()) {
      const glm::vec3 p = object->Position();
      // Measured on the ground plane, height left out. Targets lie within the path radius, so a
      // step that is not cut short at the target would show up as a greater distance; the 0.01
      // only allows for rounding.
      EXPECT_LE(glm::length(glm::vec2(p.x, p.z)), CArenaEnvironment::PathRadius + 0.01f) << "flew past its target";
    }
  }
  // After thirty more seconds of launches the number stays low only if decorations that have
  // arrived are taken back.
  EXPECT_LE(environment->ActiveObjects().size(), 2u);
}

}  // namespace
}  // namespace Cobaltfern
