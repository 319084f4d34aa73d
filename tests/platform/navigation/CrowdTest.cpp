/*
 * Runs navigation agents on a real Detour crowd and compares what the agent component reports with
 * what the crowd holds. The fixture builds a ground mesh, puts a crowd over it and makes that
 * crowd the active one, so an agent added later finds it without being handed it. The tests then
 * give agents settings or destinations, let frames pass, and read back the agent, its transform or
 * Detour's own agent record. Effects that must be immediate are checked before another frame runs.
 */
#include <gtest/gtest.h>

#include <memory>

#include <DetourCrowd.h>

#include <glm/geometric.hpp>

#include "platform/core/Object.h"
#include "platform/navigation/Crowd.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavMesh.h"
#include "tests/support/WorldFixture.h"

namespace {

using platform::Crowd;
using platform::GameObject;
using platform::NavAgent;
using platform::navigation::NavMesh;
using platform::navigation::NavMeshSource;

// A flat 20 x 20 ground around the origin, with a crowd over it made active.
class CrowdTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    NavMeshSource source;
    const float h = 10.0f;
    // Both triangles are wound so that their normals point up, along +y.
    source.Append({{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}}, {0, 2, 1, 0, 3, 2});
    ASSERT_TRUE(mesh.Build(source));
    crowd = std::make_unique<Crowd>(mesh.DetourNavMesh());
    ASSERT_TRUE(crowd->IsValid());
    Crowd::SetActive(crowd.get());
  }
  // The base teardown runs while the crowd still exists; the crowd then goes before the mesh it
  // was built on.
  void TearDown() override {
    WorldTest::TearDown();
    crowd.reset();
  }

  // The position is set before the component is added, because the agent joins the crowd within
  // AddComponent: the first test finds it there with no frame run.
  NavAgent* MakeAgent(const glm::vec3& position) {
    GameObject* object = GameObject::Create("Agent");
    object->transform().SetPosition(position);
    return object->AddComponent<NavAgent>();
  }

  NavMesh mesh;
  std::unique_ptr<Crowd> crowd;
};

TEST_F(CrowdTest, EnabledAgentJoinsAndDisabledLeaves) {
  NavAgent* agent = MakeAgent({0, 0, 0});
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_EQ(crowd->AgentCount(), 1);
  agent->SetEnabled(false);
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_EQ(crowd->AgentCount(), 0);
  EXPECT_FALSE(agent->SetDestination({1, 0, 1}));  // off the crowd: refused, not crashed
  EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));
  agent->SetEnabled(true);
  EXPECT_EQ(crowd->AgentCount(), 1);
}

TEST_F(CrowdTest, AgentWalksToItsDestinationAndComesToRestWithinStoppingDistance) {
  NavAgent* agent = MakeAgent({-5, 0, 0});
  agent->speed = 4.0f;
  agent->stoppingDistance = 0.9f;
  ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
  Frames(2);
  EXPECT_FALSE(agent->pathPending());
  EXPECT_TRUE(agent->hasPath());
  EXPECT_FALSE(agent->isPathPartial());
  const float start = agent->remainingDistance();
  // From x = -5 to 5 is 10 units; the slack covers the two frames already walked.
  EXPECT_NEAR(start, 10.0f, 0.6f);
  Frames(60);
  EXPECT_LT(agent->remainingDistance(), start - 2.0f);
  EXPECT_GT(glm::length(agent->velocity()), 0.5f);
  Frames(300);
  EXPECT_LE(agent->remainingDistance(), 0.9f + 0.1f);
  EXPECT_LT(glm::length(agent->velocity()), 0.2f);
  // The way runs straight along x, so the distance left gives the position: with 0.9 left, x is
  // about 4.1.
  EXPECT_NEAR(agent->transform().position().x, 5.0f - agent->remainingDistance(), 0.2f);
  // It turned to face its way (+x).
  const glm::vec3 forward = agent->transform().forward();
  EXPECT_GT(forward.x, 0.9f);
}

// Settings changed at any time reach the crowd on its next step, also after the agent was held
// at its stopping distance and after it left and joined again.
TEST_F(CrowdTest, ChangedSettingsReachTheCrowd) {
  NavAgent* agent = MakeAgent({-3, 0, 0});
  agent->stoppingDistance = 1.0f;
  // Returns a fresh copy of the parameters on each call. Detour gives a new agent the first free
  // slot, so a lone agent has index 0 again after it leaves and rejoins.
  const auto params = [&] { return crowd->Detour()->getAgent(0)->params; };
  Frames(1);
  EXPECT_FLOAT_EQ(params().maxSpeed, 3.5f);
  agent->speed = 2.0f;
  agent->radius = 0.3f;
  agent->obstacleAvoidanceType = platform::ObstacleAvoidanceType::NoObstacleAvoidance;
  Frames(1);
  EXPECT_FLOAT_EQ(params().maxSpeed, 2.0f);
  EXPECT_FLOAT_EQ(params().radius, 0.3f);
  EXPECT_EQ(params().updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE, 0);

  ASSERT_TRUE(agent->SetDestination({-2.5f, 0, 0}));  // within the stopping distance: held
  Frames(3);
  // Being held shows as a crowd maxSpeed of 0. The agent's own speed of 2 is untouched and returns
  // with the next destination, without being set again.
  EXPECT_FLOAT_EQ(params().maxSpeed, 0.0f);
  ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
  Frames(1);
  EXPECT_FLOAT_EQ(params().maxSpeed, 2.0f);

  agent->SetEnabled(false);
  agent->SetEnabled(true);  // joins with the crowd's defaults, then gets its own again
  // No frame has run since the agent rejoined, so joining itself must hand over its settings.
  EXPECT_FLOAT_EQ(params().radius, 0.3f);
  EXPECT_FLOAT_EQ(params().maxSpeed, 2.0f);
}

TEST_F(CrowdTest, DestinationOffTheMeshGivesAPartialPath) {
  NavAgent* agent = MakeAgent({0, 0, 0});
  ASSERT_TRUE(agent->SetDestination({11.5f, 0, 0}));  // beyond the edge, within the search box
  Frames(2);
  EXPECT_TRUE(agent->isPathPartial());
}

TEST_F(CrowdTest, PushSetsTheVelocityAndResetPathForgetsTheDestination) {
  NavAgent* agent = MakeAgent({0, 0, 0});
  ASSERT_TRUE(agent->SetDestination({5, 0, 5}));
  Frames(2);
  agent->ResetPath();
  EXPECT_FALSE(agent->hasPath());
  agent->SetVelocity({3, 0, 0});
  EXPECT_EQ(agent->velocity(), glm::vec3(3, 0, 0));
  Frames(1);
  EXPECT_GT(agent->transform().position().x, 0.01f);
}

TEST_F(CrowdTest, AgentsAvoidEachOther) {
  NavAgent* a = MakeAgent({-4, 0, 0});
  NavAgent* b = MakeAgent({4, 0, 0});
  for (NavAgent* agent : {a, b}) {
    agent->radius = 0.7f;
    agent->obstacleAvoidanceType = platform::ObstacleAvoidanceType::LowQualityObstacleAvoidance;
  }
  ASSERT_TRUE(a->SetDestination({4, 0, 0}));
  ASSERT_TRUE(b->SetDestination({-4, 0, 0}));
  // Starts above any distance possible on this ground, whose diagonal is about 28.3. The minimum
  // is taken every frame because the closest pass falls somewhere on the way.
  float closest = 100.0f;
  for (int i = 0; i < 240; ++i) {
    Frames(1);
    closest = std::min(closest, glm::length(a->transform().position() - b->transform().position()));
  }
  // Two radii of 0.7 make 1.4 between centres at contact; the check leaves 0.4 for the avoidance
  // being approximate.
  EXPECT_GT(closest, 1.0f);
  EXPECT_GT(a->transform().position().x, 2.0f);
  EXPECT_LT(b->transform().position().x, -2.0f);
}

TEST_F(CrowdTest, WarpPlacesTheAgentAndForgetsItsPath) {
  NavAgent* agent = MakeAgent({0, 0, 0});
  ASSERT_TRUE(agent->SetDestination({5, 0, 5}));
  Frames(2);
  EXPECT_TRUE(agent->Warp({-3, 0, 2}));
  EXPECT_FALSE(agent->hasPath());
  // Checked with no frame in between: Warp moves the transform itself, not the next crowd step.
  EXPECT_NEAR(agent->transform().position().x, -3.0f, 1e-4f);
  EXPECT_FALSE(agent->Warp({50, 0, 50}));  // off the mesh
}

// The object follows the crowd's agent in world space, under a parent that moves between steps
// and while the agent stands still.
TEST_F(CrowdTest, AnAgentUnderAParentIsPlacedAtItsCrowdPosition) {
  GameObject* parent = GameObject::Create("Parent");
  parent->transform().SetPosition({1, 0, 2});
  parent->transform().SetEulerAngles({0, 30, 0});
  GameObject* object = GameObject::Create("Agent", &parent->transform());
  object->transform().SetPosition({-4, 0, 0});
  NavAgent* agent = object->AddComponent<NavAgent>();
  ASSERT_TRUE(agent->isOnNavMesh());
  const auto crowdPosition = [&] {
    const float* p = crowd->Detour()->getAgent(0)->npos;
    return glm::vec3(p[0], p[1], p[2]);
  };
  ASSERT_TRUE(agent->SetDestination({4, 0, 0}));
  for (int step = 0; step < 40; ++step) {
    // The parent jumps while the agent walks; from step 30 the path is gone, so the last steps
    // cover an agent that is slowing down.
    if (step == 20) parent->transform().SetPosition({-2, 0, 3});
    if (step == 30) agent->ResetPath();
    Frames(1);
    ASSERT_LT(glm::distance(object->transform().position(), crowdPosition()), 1e-4f) << "step " << step;
  }
  // Standing still, the parent moves again: the object is put back on its crowd position.
  parent->transform().SetEulerAngles({0, 90, 0});
  Frames(40);
  EXPECT_LT(glm::length(agent->velocity()), 1e-3f);
  EXPECT_LT(glm::distance(object->transform().position(), crowdPosition()), 1e-4f);
}

}  // namespace
