/*
 * Tests the culling group registry, the lightmap baking helpers and the static batchers, each with
 * a fixture of its own. The culling tests register owners, run a camera matrix over the group and
 * then compare slots, sphere positions and the reports the owners received. Registry slots stay
 * packed, so removing one owner can change the slot of another. The lightmap tests switch objects
 * between states and read back activity, position and log lines. The batcher tests fill lists of
 * objects sharing one mesh and material, run Init and count the batches.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/presentation/render/CCullingGroupApi.h"
#include "engine/presentation/render/CLightmapTools.h"
#include "engine/presentation/render/CStaticBatchers.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Mesh.h"
#include "platform/scene/MeshRenderer.h"
#include "support/WorldFixture.h"

namespace ZuvoEngine {
namespace {

using platform::GameObject;
using platform::LogCapture;
using platform::LogLevel;

// A culling owner that stores each visibility report in order, so a test can check the number of
// reports as well as their values. Its position is public, which lets a test move it after
// registration, and follow decides whether it asks to be tracked.
class Owner : public IIHaveCullingGroup {
 public:
  explicit Owner(glm::vec3 at, bool follow = false) : at(at), follow(follow) {}
  glm::vec3 Position() const override { return at; }
  float Radius() const override { return 1.0f; }
  bool UpdatePosition() const override { return follow; }
  void OnStateChange(bool visible) override { changes.push_back(visible); }
  glm::vec3 at;
  bool follow;
  std::vector<bool> changes;
};

class CullingGroupApiTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    api = GameObject::Create("Culling")->AddComponent<CCullingGroupApi>();
    api->Init(nullptr);
  }
  // Looks down -z from (0, 0, 10): the origin is in view, (0, 0, 20) is behind.
  void Evaluate() {
    // The projection stands left of the view, so the product takes world space to clip space. The
    // origin lies 10 units ahead, between the planes at 0.3 and 100, while a sphere of radius 1 at
    // z = 20 is wholly behind the eye.
    const glm::mat4 view = glm::lookAt(glm::vec3(0, 0, 10), glm::vec3(0), glm::vec3(0, 1, 0));
    api->Group()->Evaluate(glm::perspective(glm::radians(60.0f), 1.0f, 0.3f, 100.0f) * view);
  }
  CCullingGroupApi* api = nullptr;
};

TEST_F(CullingGroupApiTest, RemovingASlotMovesTheLastSphereIntoItAndFreesTheLastSlot) {
  // Two owners are out of view and one is in view, so a visibility read from the wrong slot would
  // show up.
  Owner a({0, 0, 20}), b({0, 0, 20}), c({0, 0, 0});
  api->RegisterCullingGroup(&a);
  api->RegisterCullingGroup(&b);
  api->RegisterCullingGroup(&c);
  EXPECT_EQ(api->SlotOf(&a), 0);
  EXPECT_EQ(api->SlotOf(&b), 1);
  EXPECT_EQ(api->SlotOf(&c), 2);
  Evaluate();
  EXPECT_EQ(c.changes, std::vector<bool>{true});
  EXPECT_TRUE(api->IsVisible(&c));

  // Before this the slots are a 0, b 1, c 2. Taking a out moves c from 2 to 0, leaves b at 1 and
  // frees slot 2.
  api->UnregisterCullingGroup(&a);
  EXPECT_EQ(api->SlotOf(&c), 0);
  EXPECT_EQ(api->Sphere(0).position, glm::vec3(0, 0, 0));
  EXPECT_EQ(api->Group()->BoundingSphereCount(), 2);
  // c's visibility is read from slot 0 now, and moving it reported nothing new.
  EXPECT_TRUE(api->IsVisible(&c));
  // Slot 0 belonged to an unseen owner until now. If the old state had stayed in the slot, this
  // pass would report c as newly visible and add a second entry.
  Evaluate();
  EXPECT_EQ(c.changes, std::vector<bool>{true});
  EXPECT_FALSE(api->IsVisible(&a));

  Owner d({0, 0, 0});
  api->RegisterCullingGroup(&d);
  // The slot freed by the move is the next one handed out, so the used slots remain 0 to 2 without
  // a gap.
  EXPECT_EQ(api->SlotOf(&d), 2);
  // Removing the owner of the top slot moves nothing.
  api->UnregisterCullingGroup(&d);
  EXPECT_EQ(api->SlotOf(&c), 0);
  EXPECT_EQ(api->SlotOf(&b), 1);
  api->RegisterCullingGroup(&d);
  EXPECT_EQ(api->SlotOf(&d), 2);
  // An owner never registered is ignored.
  Owner stranger({0, 0, 0});
  api->UnregisterCullingGroup(&stranger);
  // The three left are b, c and d.
  EXPECT_EQ(api->Count(), 3);
}

TEST_F(CullingGroupApiTest, FullCapacityRefusesARegistrationButStillAllowsRemoval) {
  std::vector<std::unique_ptr<Owner>> owners;
  for (int i = 0; i < CCullingGroupApi::MAX_SPHERES_COUNT; ++i) {
    // Each owner is allocated on its own, so its address stays the same when the vector grows; the
    // raw pointer given to the registry depends on that.
    owners.push_back(std::make_unique<Owner>(glm::vec3(0.0f)));
    api->RegisterCullingGroup(owners.back().get());
  }
  // Capture starts after the registry is full, so the single error counted below belongs to the
  // refused owner.
  LogCapture log;
  Owner extra({0, 0, 0});
  api->RegisterCullingGroup(&extra);
  EXPECT_EQ(log.Count(LogLevel::Error, "No free culling groups indexes left"), 1);
  EXPECT_EQ(api->SlotOf(&extra), -1);
  // The literal pins the capacity: a change to MAX_SPHERES_COUNT also needs new numbers here and
  // below.
  EXPECT_EQ(api->Count(), 500);

  // The last owner moves from slot 499 to 10, which leaves 499 free for the owner refused before.
  api->UnregisterCullingGroup(owners[10].get());
  EXPECT_EQ(api->Count(), 499);
  EXPECT_EQ(api->SlotOf(owners[499].get()), 10);
  api->RegisterCullingGroup(&extra);
  EXPECT_EQ(api->SlotOf(&extra), 499);
}

TEST_F(CullingGroupApiTest, OwnersThatMoveAreFollowedAfterTheUpdates) {
  Owner mover({0, 0, 20}, true);
  Owner still({0, 0, 20}, false);
  api->RegisterCullingGroup(&mover);
  api->RegisterCullingGroup(&still);
  // Both owners move, but only the one whose UpdatePosition returns true is read again; the other
  // sphere keeps the position it had at registration.
  mover.at = {1, 2, 3};
  still.at = {1, 2, 3};
  Frames(1);
  EXPECT_EQ(api->Sphere(0).position, glm::vec3(1, 2, 3));
  EXPECT_EQ(api->Sphere(1).position, glm::vec3(0, 0, 20));
}

class LightmapToolsTest : public testsupport::WorldTest {};

TEST_F(LightmapToolsTest, SettingsRememberTheFirstStateAndRevertRestoresIt) {
  GameObject* object = GameObject::Create("Prop");
  object->transform().SetPosition({1.0f, 3.0f, 2.0f});
  object->SetActive(false);
  auto* settings = object->AddComponent<CLightMapSettings>();
  // With the automatic height the y value is 200 times the state: 2 gives 400 and 3 gives 600. The
  // x and z values stay as they were.
  settings->SetState(2);
  EXPECT_TRUE(object->activeSelf());
  EXPECT_EQ(object->transform().position(), glm::vec3(1.0f, 400.0f, 2.0f));
  settings->SetState(3);
  EXPECT_EQ(object->transform().position().y, 600.0f);
  // With the automatic height off, yValue is used as it is and the state number no longer affects
  // the height.
  settings->automaticSetYValue = false;
  settings->yValue = 7.0f;
  settings->SetState(4);
  EXPECT_EQ(object->transform().position().y, 7.0f);
  LogCapture log;
  // Three states were set in a row, yet Revert goes back to y = 3 and inactive. The memory must
  // therefore be taken at the first SetState and not overwritten by later ones.
  settings->Revert();
  EXPECT_FALSE(object->activeSelf());
  EXPECT_EQ(object->transform().position(), glm::vec3(1.0f, 3.0f, 2.0f));
  EXPECT_EQ(log.Count(LogLevel::Info, "CLightMapSettings reverted"), 1);
  // Nothing remembered: nothing to revert.
  log.Clear();
  settings->Revert();
  EXPECT_EQ(log.Count(LogLevel::Info, "CLightMapSettings reverted"), 0);
}

TEST_F(LightmapToolsTest, DisableSwitchesObjectsForTheBake) {
  struct Case {
    ELightmappState state;
    bool startActive;
    bool baking;
    bool activeAfter;
    bool logsOpposite;
  };
  // While baking, the object takes the named state; otherwise it takes the opposite one. The
  // opposite is logged only if the object has to change: the last row is already active when
  // Disable asks for active outside a bake, so it logs nothing.
  const Case cases[] = {
      {ELightmappState::Enable, false, true, true, false},  {ELightmappState::Enable, true, false, false, true},
      {ELightmappState::Disable, true, true, false, false}, {ELightmappState::Disable, false, false, true, true},
      {ELightmappState::Disable, true, false, true, false},
  };
  for (const Case& c : cases) {
    GameObject* object = GameObject::Create("Prop");
    object->SetActive(c.startActive);
    auto* disable = object->AddComponent<CLightmappDisable>();
    disable->StateForLightmapping = c.state;
    LogCapture log;
    disable->SetState(c.baking);
    EXPECT_EQ(object->activeSelf(), c.activeAfter);
    EXPECT_EQ(log.Contains("CLightmappDisable object set to oposite state"), c.logsOpposite);
  }
  // StateForLightmapping is left at its default here, so the object must stay as it is and be
  // named in the log.
  GameObject* unset = GameObject::Create("Unset");
  LogCapture log;
  unset->AddComponent<CLightmappDisable>()->SetState(true);
  EXPECT_TRUE(unset->activeSelf());
  EXPECT_EQ(log.Count(LogLevel::Info, "U objektu(Unset) neni nastaven spravne parametr na komponente CLightmappDisable"), 1);
}

class StaticBatchersTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    mesh = platform::Meshes::Create(platform::MeshBuilder().Cube(1.0f).Build());
    material = std::make_shared<platform::Material>("Standard", "M");
  }
  // The base teardown runs before the mesh is destroyed, the reverse of SetUp, because the
  // renderers made by Piece refer to that mesh by id.
  void TearDown() override {
    WorldTest::TearDown();
    platform::Meshes::Destroy(mesh);
  }
  GameObject* Piece(const char* name) {
    GameObject* object = GameObject::Create(name);
    object->AddComponent<platform::MeshRenderer>(mesh, material);
    return object;
  }
  platform::MeshId mesh = 0;
  std::shared_ptr<platform::Material> material;
};

TEST_F(StaticBatchersTest, BatchersCombineWhatTheyAreGivenAndSkipTaggedObjects) {
  GameObject* a = Piece("A");
  GameObject* b = Piece("B");
  GameObject* skipped = Piece("Skipped");
  skipped->SetTag(CStaticBatcherBase::TAG);
  auto* batcher = GameObject::Create("Batcher")->AddComponent<CStaticBatcher>();
  batcher->AddObjects({a, b, skipped});
  auto* automatic = GameObject::Create("Automatic")->AddComponent<CStaticBatcherAutomatic>();
  GameObject* c = Piece("C");
  GameObject* d = Piece("D");
  // Each entry is a group of its own, so c and d end up in two batches although they share mesh
  // and material.
  automatic->batcherData.push_back({{c}});
  automatic->batcherData.push_back({{d}});
  auto* inactive = GameObject::Create("Inactive")->AddComponent<CStaticBatcher>();
  inactive->AddObjects({Piece("E")});
  // Switched off before InitAll, so this batcher has to be passed over even though its list holds
  // a valid piece.
  inactive->gameObject().SetActive(false);

  CStaticBatcherBase::InitAll();
  ASSERT_EQ(batcher->Batches().size(), 1u);
  EXPECT_TRUE(a->GetComponent<platform::MeshRenderer>()->staticBatched);
  EXPECT_FALSE(skipped->GetComponent<platform::MeshRenderer>()->staticBatched);
  EXPECT_EQ(automatic->BatcherDataCount(), 2);
  EXPECT_EQ(automatic->Batches().size(), 2u);  // one batch per group
  EXPECT_TRUE(inactive->Batches().empty());
}

TEST_F(StaticBatchersTest, EmptyListsAndEntriesAreLogged) {
  LogCapture log;
  GameObject::Create("Batcher")->AddComponent<CStaticBatcher>()->Init();
  EXPECT_EQ(log.Count(LogLevel::Error, "Nejsou data pro static batching. (Nutne nacist scenu a stisknout button REFRESH ALL)"), 1);
  GameObject::Create("Automatic")->AddComponent<CStaticBatcherAutomatic>()->Init();
  EXPECT_EQ(log.Count(LogLevel::Error, "Autamoatic static batcher je prázdný!"), 1);

  auto* scene = GameObject::Create("Scene")->AddComponent<CStaticBatcherScene>();
  auto* good = GameObject::Create("Good")->AddComponent<CStaticBatcher>();
  good->AddObjects({Piece("A")});
  // The null entry comes after a valid one. Validate reports it once, Init reports it again for a
  // total of two, and Init must still batch the valid entry.
  scene->staticBatchers = {good, nullptr};
  log.Clear();
  scene->Validate();
  EXPECT_EQ(log.Count(LogLevel::Error, "Na Scene je null batcher"), 1);
  scene->Init();
  EXPECT_EQ(log.Count(LogLevel::Error, "Na Scene je null batcher"), 2);
  EXPECT_EQ(good->Batches().size(), 1u);
}

TEST_F(StaticBatchersTest, ClearNullsDropsDestroyedEntries) {
  auto* batcher = GameObject::Create("Batcher")->AddComponent<CStaticBatcher>();
  GameObject* a = Piece("A");
  GameObject* b = Piece("B");
  batcher->AddObjects({a, b, nullptr});
  // The result tells whether anything was removed: true for the null just added, then false on a
  // second call with a clean list.
  EXPECT_TRUE(batcher->ClearNulls());
  EXPECT_EQ(batcher->objects.size(), 2u);
  EXPECT_FALSE(batcher->ClearNulls());
  // The destroyed object's entry stays in the list until ClearNulls runs, and then counts as null.
  platform::World::DestroyImmediate(b);
  EXPECT_TRUE(batcher->ClearNulls());
  ASSERT_EQ(batcher->objects.size(), 1u);
  EXPECT_EQ(batcher->objects[0].Get(), a);
}

}  // namespace
}  // namespace ZuvoEngine
