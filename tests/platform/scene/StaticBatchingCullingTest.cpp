#include <gtest/gtest.h>

#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/GlShadows.h"
#include "platform/render/Mesh.h"
#include "platform/render/NullRenderer.h"
#include "platform/scene/Camera.h"
#include "platform/scene/CullingGroup.h"
#include "platform/scene/RenderSystem.h"
#include "platform/scene/StaticBatching.h"
#include "support/WorldFixture.h"

namespace platform {
namespace {

class StaticBatchingTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    cube = Meshes::Create(MeshBuilder().Cube(1.0f).Build());
    stone = std::make_shared<Material>("Standard", "Stone");
    grass = std::make_shared<Material>("Standard", "Grass");
  }
  void TearDown() override {
    WorldTest::TearDown();
    Meshes::Destroy(cube);
  }
  MeshRenderer* Piece(const char* name, glm::vec3 at, std::shared_ptr<Material> material, GameObject* parent = nullptr) {
    GameObject* object = GameObject::Create(name, parent != nullptr ? &parent->transform() : nullptr);
    object->transform().SetPosition(at);
    return object->AddComponent<MeshRenderer>(cube, std::move(material));
  }
  int DrawsOf(const NullRenderer& renderer, MeshId mesh) const {
    int n = 0;
    for (const DrawCall& d : renderer.Frame().draws) n += d.mesh == mesh ? 1 : 0;
    return n;
  }
  MeshId cube = 0;
  std::shared_ptr<Material> stone;
  std::shared_ptr<Material> grass;
};

TEST_F(StaticBatchingTest, RenderersOfOneMaterialBecomeOneMeshInTheRootsSpace) {
  GameObject* root = GameObject::Create("Root");
  root->transform().SetPosition({10.0f, 0.0f, 0.0f});
  MeshRenderer* a = Piece("A", {10.0f, 0.0f, 2.0f}, stone);
  MeshRenderer* b = Piece("B", {12.0f, 0.0f, 2.0f}, stone);
  MeshRenderer* c = Piece("C", {0.0f, 0.0f, 0.0f}, grass);
  MeshRenderer* shadow = Piece("Shadow", {0.0f, 0.0f, 0.0f}, stone);
  shadow->shadowsOnly = true;
  MeshRenderer* flashing = Piece("Flashing", {0.0f, 0.0f, 0.0f}, stone);
  flashing->propertyBlock().SetFloat(ShaderProperty::ToId("_HitParameter"), 1.0f);
  // A listed object's children are not its renderers: only the object's own are combined.
  MeshRenderer* child = Piece("Child", {0.0f, 0.0f, 0.0f}, stone, &a->gameObject());

  const std::vector<GameObject*> batches = StaticBatching::Combine(
      {&a->gameObject(), &b->gameObject(), &c->gameObject(), &shadow->gameObject(), &flashing->gameObject(),
       &a->gameObject(), nullptr},
      *root);
  // Stone, grass and the shadow-only stone; the renderer with its own overrides stays apart.
  ASSERT_EQ(batches.size(), 3u);
  auto* stoneBatch = batches[0]->GetComponent<MeshRenderer>();
  ASSERT_NE(stoneBatch, nullptr);
  EXPECT_EQ(stoneBatch->material, stone);
  EXPECT_EQ(batches[0]->transform().parent(), &root->transform());
  const MeshData* data = Meshes::Get(stoneBatch->mesh);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->vertices.size(), 2 * Meshes::Get(cube)->vertices.size());  // a once, though listed twice
  EXPECT_EQ(data->indices.size(), 2 * Meshes::Get(cube)->indices.size());
  // Baked relative to the root: a's cube centres on (0, 0, 2), b's on (2, 0, 2).
  EXPECT_NEAR(data->bounds.min.x, -0.5f, 1e-4f);
  EXPECT_NEAR(data->bounds.max.x, 2.5f, 1e-4f);
  EXPECT_NEAR(data->bounds.Center().z, 2.0f, 1e-4f);
  EXPECT_TRUE(batches[2]->GetComponent<MeshRenderer>()->shadowsOnly);
  EXPECT_TRUE(a->staticBatched && b->staticBatched && c->staticBatched && shadow->staticBatched);
  EXPECT_FALSE(flashing->staticBatched);
  EXPECT_FALSE(child->staticBatched);

  // A frame draws the batches in place of the originals, and the shadow pass takes the casters
  // once: the batches (the shadow-only one included) and the renderers left alone.
  NullRenderer renderer;
  GameObject* camera = GameObject::Create("Camera");
  camera->transform().SetPosition({5.0f, 0.0f, -30.0f});  // looking along +z at everything
  camera->AddComponent<Camera>();
  RenderSystem::Render(renderer);
  EXPECT_EQ(DrawsOf(renderer, cube), 2);  // the flashing one and the child
  EXPECT_EQ(DrawsOf(renderer, stoneBatch->mesh), 1);
  EXPECT_EQ(DrawsOf(renderer, batches[2]->GetComponent<MeshRenderer>()->mesh), 0);  // shadow only
  EXPECT_EQ(renderer.Frame().shadowCasters.size(), 5u);

  // Dissolving a batch gives the renderers back their own drawing and frees the mesh.
  const MeshId combined = stoneBatch->mesh;
  StaticBatching::Dissolve(*batches[0]);
  Frames(1);
  EXPECT_FALSE(a->staticBatched);
  EXPECT_EQ(Meshes::Get(combined), nullptr);
}

TEST_F(StaticBatchingTest, NothingToCombineMakesNoBatch) {
  GameObject* root = GameObject::Create("Root");
  MeshRenderer* hidden = Piece("Hidden", {}, stone);
  hidden->gameObject().SetActive(false);
  MeshRenderer* empty = Piece("Empty", {}, stone);
  empty->mesh = 0;
  EXPECT_TRUE(StaticBatching::Combine({&hidden->gameObject(), &empty->gameObject()}, *root).empty());
  EXPECT_EQ(root->transform().childCount(), 0);
}

TEST_F(StaticBatchingTest, OnlyCastersOnShownLayersAndNearTheViewAreRecorded) {
  MeshRenderer* seen = Piece("Seen", {0.0f, 0.0f, 0.0f}, stone);
  MeshRenderer* beside = Piece("JustOutside", {7.0f, 0.0f, 0.0f}, stone);  // may cast into the view
  Piece("FarAway", {0.0f, 0.0f, 500.0f}, stone);  // behind the camera
  MeshRenderer* hidden = Piece("OtherLayer", {0.0f, 0.0f, 0.0f}, stone);
  hidden->gameObject().SetLayer(5);
  MeshRenderer* quiet = Piece("NoShadow", {0.0f, 0.0f, 0.0f}, stone);
  quiet->castShadows = false;
  const glm::mat4 view = glm::perspective(glm::radians(60.0f), 1.0f, 0.3f, 100.0f) *
                         glm::lookAt(glm::vec3(0, 0, 10), glm::vec3(0), glm::vec3(0, 1, 0));
  NullRenderer renderer;
  renderer.BeginFrame(100, 100);
  RenderSystem::RecordShadowCasters(renderer, ~(1u << 5), std::span<const glm::mat4>(&view, 1));
  renderer.EndFrame();
  const auto& casters = renderer.Frame().shadowCasters;
  ASSERT_EQ(casters.size(), 2u);
  EXPECT_EQ(casters[0].model, seen->transform().localToWorldMatrix());
  EXPECT_EQ(casters[1].model, beside->transform().localToWorldMatrix());
}

TEST(CullingGroupTest, SpheresReportChangesOfVisibility) {
  const glm::mat4 view = glm::lookAt(glm::vec3(0, 0, 10), glm::vec3(0), glm::vec3(0, 1, 0));
  const glm::mat4 viewProjection = glm::perspective(glm::radians(60.0f), 1.0f, 0.3f, 100.0f) * view;
  std::vector<BoundingSphere> spheres{{{0, 0, 0}, 1.0f}, {{0, 0, 20}, 1.0f}, {{30, 0, 0}, 1.0f}, {{0, 0, 0}, 1.0f}};
  CullingGroup group;
  group.SetBoundingSpheres(spheres);
  group.SetBoundingSphereCount(3);
  std::vector<CullingGroupEvent> events;
  group.onStateChanged = [&](const CullingGroupEvent& e) { events.push_back(e); };
  group.Evaluate(viewProjection);
  // In front: visible; behind the camera and far to the side: hidden (no report, they start so);
  // the fourth is beyond the live count.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].index, 0);
  EXPECT_TRUE(events[0].isVisible);
  EXPECT_FALSE(group.IsVisible(3));
  // A sphere that reaches into the view from outside counts as visible.
  spheres[2].radius = 30.0f;
  spheres[0].position = {0, 0, 50};
  events.clear();
  group.Evaluate(viewProjection);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].index, 0);
  EXPECT_FALSE(events[0].isVisible);
  EXPECT_TRUE(events[0].wasVisible);
  EXPECT_EQ(events[1].index, 2);
  EXPECT_TRUE(events[1].isVisible);
  // Without a camera nothing is visible.
  events.clear();
  group.Evaluate();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_FALSE(group.IsVisible(2));
}

TEST(ShadowMapTest, TheLightsBoxHoldsEveryCaster) {
  const glm::vec3 min{-30, -0.1f, -30};
  const glm::vec3 max{30, 15, 30};
  for (const glm::vec3 direction : {glm::vec3(0.3f, -1.0f, -0.5f), glm::vec3(0, -1, 0), glm::vec3(1, -0.2f, 0)}) {
    const glm::mat4 m = GlShadowMap::FitLight(direction, min, max);
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 corner{(i & 1) != 0 ? max.x : min.x, (i & 2) != 0 ? max.y : min.y, (i & 4) != 0 ? max.z : min.z};
      const glm::vec4 p = m * glm::vec4(corner, 1.0f);
      for (int k = 0; k < 3; ++k) {
        EXPECT_LE(std::abs(p[k] / p.w), 1.0f) << "direction " << direction.x << "," << direction.y << " corner " << i;
      }
    }
  }
  // A flat box (one plane) still gets a depth range.
  const glm::mat4 flat = GlShadowMap::FitLight({0, -1, 0}, {-1, 0, -1}, {1, 0, 1});
  EXPECT_TRUE(std::isfinite(flat[2][2]));
}

}  // namespace
}  // namespace platform
