/*
 * Checks a primitive factory and a component that drives a group of particle systems, both on live
 * objects in the fixture world. The factory has to build each kind under the given parent with a
 * filled mesh and no collider. The group gathers its systems in Init, so the tests call that
 * before Play and Stop.
 */
#include "engine/presentation/render/CGizmos.h"
#include "engine/presentation/particles/CParticleSystem.h"

#include <gtest/gtest.h>

#include "platform/physics/Physics.h"
#include "platform/render/Mesh.h"
#include "platform/scene/MeshRenderer.h"
#include "tests/support/WorldFixture.h"

namespace ZuvoEngine {
namespace {

class CGizmosTest : public testsupport::WorldTest {};

TEST_F(CGizmosTest, PrimitivesComeUnderTheParentWithAMeshAndNoCollider) {
  auto* parent = platform::GameObject::Create("Parent");
  for (EPrimitiveType type : {EPrimitiveType::Sphere, EPrimitiveType::Capsule, EPrimitiveType::Cylinder,
                              EPrimitiveType::Cube, EPrimitiveType::Plane, EPrimitiveType::Quad}) {
    platform::Transform* t = CGizmos::Instance()->GetPrimitive(type, &parent->transform());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->parent(), &parent->transform());
    auto* renderer = t->gameObject().GetComponent<platform::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    const platform::MeshData* mesh = platform::Meshes::Get(renderer->mesh);
    ASSERT_NE(mesh, nullptr);
    EXPECT_FALSE(mesh->vertices.empty());
    EXPECT_EQ(t->gameObject().GetComponent<platform::Collider>(), nullptr);
  }
  // The cast gives a value outside the six kinds looped over above, and the answer has to be null.
  EXPECT_EQ(CGizmos::Instance()->GetPrimitive(static_cast<EPrimitiveType>(9), nullptr), nullptr);
}

TEST_F(CGizmosTest, ParticleGroupPlaysAndStopsEverySystemBelowIt) {
  auto* root = platform::GameObject::Create("Group");
  auto* own = root->AddComponent<platform::ParticleSystem>();
  auto* child = platform::GameObject::Create("Child", &root->transform())->AddComponent<platform::ParticleSystem>();
  auto* group = root->AddComponent<CParticleSystem>();
  group->Init();
  // One system sits on the group's own object and one on its child, so Init must look at both
  // levels.
  ASSERT_EQ(group->particleSystems.size(), 2u);
  group->Play();
  EXPECT_TRUE(own->isPlaying());
  EXPECT_TRUE(child->isPlaying());
  group->Stop();
  EXPECT_FALSE(own->isPlaying());
  EXPECT_FALSE(child->isPlaying());
  // A system destroyed after Init is skipped.
  platform::World::DestroyImmediate(&child->gameObject());
  group->Play();
  // Stop had switched it off above, so only this second Play can have started it again.
  EXPECT_TRUE(own->isPlaying());
}

}  // namespace
}  // namespace ZuvoEngine
