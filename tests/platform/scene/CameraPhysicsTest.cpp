/*
 * Checks camera projection, raycasts through screen points, and what RenderSystem records for
 * cameras, meshes and particles. Each test builds its own objects in the world the base fixture
 * sets up, and the pixel expectations rest on a 720 by 1280 screen. The projection tests compare
 * points against values worked out from the pose, or against a second camera set up the same way.
 * The render tests pass a NullRenderer to RenderSystem::Render and then read its Frame for
 * cameras, draws, particle batches and the culled count.
 */
#include <gtest/gtest.h>

#include "platform/device/Screen.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Physics.h"
#include "platform/render/NullRenderer.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/RenderSystem.h"
#include "support/WorldFixture.h"

namespace platform {
namespace {

class CameraPhysics : public testsupport::WorldTest {
 protected:
  // The camera lives on a game object of its own, so destroying that object ends the returned
  // pointer. Tests that compare cameras one after another copy out what they need first.
  Camera* MakeCamera(glm::vec3 position, glm::vec3 euler, bool ortho = false) {
    GameObject* o = GameObject::Create("Camera");
    o->SetTag("MainCamera");
    o->transform().SetPosition(position);
    o->transform().SetEulerAngles(euler);
    auto* cam = o->AddComponent<Camera>();
    cam->orthographic = ortho;
    return cam;
  }
  void SetUp() override {
    WorldTest::SetUp();
    // Puts the screen centre at (360, 640), which the tests below use as literal numbers. It also
    // undoes a size left by an earlier test.
    Screen::Set(720, 1280);
  }
};

TEST_F(CameraPhysics, ProjectsAndUnprojectsTheSamePoint) {
  for (bool ortho : {false, true}) {
    Camera* cam = MakeCamera({0, 10, -10}, {45, 0, 0}, ortho);
    // From (0, 10, -10) a pitch of 45 degrees looks straight at the origin, so both lenses must
    // put it on the screen centre.
    const glm::vec3 target(0, 0, 0);
    const glm::vec3 s = cam->WorldToScreenPoint(target);
    EXPECT_NEAR(s.x, 360.0f, 0.01f) << ortho;
    EXPECT_NEAR(s.y, 640.0f, 0.01f) << ortho;
    // The z of a screen point is the distance along the view axis in world units: the length of
    // (0, -10, 10), about 14.14.
    EXPECT_NEAR(s.z, std::sqrt(200.0f), 1e-3f) << ortho;
    // A point to the camera's right lands right of the centre; one up the screen, above it.
    EXPECT_GT(cam->WorldToScreenPoint({2, 0, 0}).x, 360.0f);
    // The pitched camera's up axis leans towards +z, so a ground point further along z lands
    // higher on the screen.
    EXPECT_GT(cam->WorldToScreenPoint({0, 0, 3}).y, 640.0f);
    // The way back works only because the screen point carries its depth in z; a pixel alone would
    // name a whole ray.
    const glm::vec3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint({1.5f, 0.2f, 2.0f}));
    EXPECT_NEAR(back.x, 1.5f, 1e-3f);
    EXPECT_NEAR(back.y, 0.2f, 1e-3f);
    EXPECT_NEAR(back.z, 2.0f, 1e-3f);
    World::DestroyImmediate(&cam->gameObject());
  }
}

// A point projected again after the camera moved, turned, changed its lens or the screen its
// size lands where a camera set up that way from the start puts it.
TEST_F(CameraPhysics, ProjectionFollowsEveryChangeToTheCamera) {
  const glm::vec3 point(1.0f, 0.5f, 2.0f);
  struct Change {
    const char* what;
    void (*apply)(Camera&);
  };
  const Change changes[] = {
      {"moved", [](Camera& c) { c.transform().SetPosition({1, 8, -12}); }},
      {"turned", [](Camera& c) { c.transform().SetEulerAngles({30, 10, 0}); }},
      {"field of view", [](Camera& c) { c.fieldOfView = 40.0f; }},
      {"near plane", [](Camera& c) { c.nearClipPlane = 2.0f; }},
      {"orthographic", [](Camera& c) { c.orthographic = true; }},
      {"orthographic size", [](Camera& c) {
         c.orthographic = true;
         c.orthographicSize = 9.0f;
       }},
      {"screen size", [](Camera&) { Screen::Set(1280, 720); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    // The screen size is not part of the camera, so destroying the camera does not undo that
    // change. Setting it again keeps the rows independent of their order.
    Screen::Set(720, 1280);
    Camera* cam = MakeCamera({0, 10, -10}, {45, 0, 0});
    // Projecting once before the change matters: a camera that kept its old matrices would show it
    // in `after`.
    const glm::vec3 before = cam->WorldToScreenPoint(point);
    const glm::mat4 projectionBefore = cam->projectionMatrix();
    change.apply(*cam);
    const glm::vec3 after = cam->WorldToScreenPoint(point);
    const glm::mat4 projection = cam->projectionMatrix();
    const glm::mat4 view = cam->worldToCameraMatrix();
    World::DestroyImmediate(&cam->gameObject());

    Camera* fresh = MakeCamera({0, 10, -10}, {45, 0, 0});
    change.apply(*fresh);
    const glm::vec3 want = fresh->WorldToScreenPoint(point);
    // A new near plane moves neither the pixel nor the distance of the point, so for that row only
    // the matrix can show a difference.
    EXPECT_TRUE(before != want || projectionBefore != fresh->projectionMatrix()) << "the change changes nothing";
    EXPECT_NEAR(after.x, want.x, 1e-3f);
    EXPECT_NEAR(after.y, want.y, 1e-3f);
    EXPECT_NEAR(after.z, want.z, 1e-3f);
    EXPECT_EQ(projection, fresh->projectionMatrix());
    EXPECT_EQ(view, fresh->worldToCameraMatrix());
    World::DestroyImmediate(&fresh->gameObject());
  }
}

TEST_F(CameraPhysics, ScreenRaysHitTheNearestColliderOnTheMaskedLayers) {
  Camera* cam = MakeCamera({0, 10, -10}, {45, 0, 0});
  auto box = [](glm::vec3 p, int layer) {
    GameObject* o = GameObject::Create("box");
    o->SetLayer(layer);
    o->transform().SetPosition(p);
    return o->AddComponent<BoxCollider>();
  };
  BoxCollider* far = box({0, 0, 0}, 9);
  // Halfway between the camera and the origin, so the ray through the far box's centre passes
  // through this one's centre too.
  BoxCollider* near = box({0, 5, -5}, 8);
  const Ray ray = cam->ScreenPointToRay(glm::vec2(cam->WorldToScreenPoint({0, 0, 0})));
  auto hit = Physics::Raycast(ray, 100.0f, 1 << 9 | 1 << 8);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, near);
  hit = Physics::Raycast(ray, 100.0f, 1 << 9);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, far);
  EXPECT_NEAR(hit->point.y, 0.5f, 1e-3f);  // the top face of the unit box
  // The ray drops 9.5 units at 45 degrees to reach the far box's top, about 13 units from the
  // camera.
  EXPECT_FALSE(Physics::Raycast(ray, 5.0f, 1 << 9));  // out of reach
  far->gameObject().SetActive(false);
  EXPECT_FALSE(Physics::Raycast(ray, 100.0f, 1 << 9));
  std::vector<RaycastHit> all;
  far->gameObject().SetActive(true);
  // No layer mask is passed, and the default must take in both layer 8 and layer 9.
  Physics::RaycastAll(ray, all, 100.0f);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].collider, near);
  // The ground plane.
  auto t = Plane({0, 1, 0}, {0, 0, 0}).Raycast(ray);
  ASSERT_TRUE(t);
  EXPECT_NEAR(ray.GetPoint(*t).z, 0.0f, 1e-3f);
}

TEST_F(CameraPhysics, RenderSystemDrawsRenderersThroughTheCullingMask) {
  Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
  // Bit 0 admits the layer a new object starts on, so `a` is drawn, while `b` on layer 5 adds one
  // to the culled count.
  cam->cullingMask = 1u << 0;
  auto material = std::make_shared<Material>("Unlit");
  GameObject* a = GameObject::Create("a");
  a->AddComponent<MeshRenderer>(MeshId{1}, material);
  GameObject* b = GameObject::Create("b");
  b->SetLayer(5);
  b->AddComponent<MeshRenderer>(MeshId{1}, material);
  NullRenderer renderer;
  RenderSystem::Render(renderer);
  EXPECT_EQ(renderer.Frame().cameras.size(), 1u);
  EXPECT_EQ(renderer.Frame().draws.size(), 1u);
  EXPECT_EQ(renderer.Frame().culled, 1);
}

TEST_F(CameraPhysics, RenderSystemDrawsPlayingParticleSystemsThroughTheCullingMask) {
  Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
  cam->cullingMask = 1u << 0;
  ParticleSystem* shown = GameObject::Create("shown")->AddComponent<ParticleSystem>();
  GameObject* hiddenObject = GameObject::Create("hidden");
  hiddenObject->SetLayer(5);
  ParticleSystem* hidden = hiddenObject->AddComponent<ParticleSystem>();
  for (ParticleSystem* p : {shown, hidden}) {
    // No frame runs between Play and Render, so the burst of five must already count when the
    // batch is recorded.
    p->emission.burst = 5;
    p->Play();
  }
  NullRenderer renderer;
  RenderSystem::Render(renderer);
  ASSERT_EQ(renderer.Frame().particleBatches.size(), 1u);
  EXPECT_EQ(renderer.Frame().particleBatches[0].count, 5u);
  EXPECT_EQ(renderer.Frame().culled, 1);
}

TEST_F(CameraPhysics, CamerasRenderInAscendingDepthAndEqualDepthsKeepTheirOrder) {
  // Each camera is told apart by the red of its background.
  const float depths[] = {2.0f, 0.0f, 1.0f, 0.0f, -1.0f, 1.0f};
  for (int i = 0; i < 6; ++i) {
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    cam->depth = depths[i];
    cam->backgroundColor = Color{static_cast<float>(i) / 10.0f, 0.0f, 0.0f, 1.0f};
  }
  NullRenderer renderer;
  for (int frame = 0; frame < 2; ++frame) {  // the second frame reuses the sorted list
    RenderSystem::Render(renderer);
    std::vector<int> order;
    // Adding 0.5 rounds to the nearest index, so a red of 0.3 that scales to just under 3 still
    // reads as camera 3.
    for (const CameraState& state : renderer.Frame().cameras) order.push_back(static_cast<int>(state.background.r * 10.0f + 0.5f));
    EXPECT_EQ(order, (std::vector<int>{4, 1, 3, 2, 5, 0}));
  }
}

}  // namespace
}  // namespace platform
