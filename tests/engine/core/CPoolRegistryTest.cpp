/*
 * Follows pooled objects on their way back to a pool. An id component on the object names its pool
 * and controller; returning it makes the controller look up that pool, which deactivates the
 * object, tells its poolable components and can move it under the holder. Misuse, such as a null
 * object or an id without a pool, is logged. The last test lets a timed component make the return
 * by itself.
 */
#include "engine/core/CPoolRegistry.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "support/WorldFixture.h"

namespace ZuvoEngine {
namespace {

using platform::GameObject;

class TestController : public CPoolControllerBase {
 public:
  // emplace keeps an existing entry, so a second call with the same id gives back the first pool
  // and ignores the new holder.
  CResourcesPool& AddPool(int id, platform::Transform* holder) {
    return poolDatabase.emplace(id, CResourcesPool(holder)).first->second;
  }
};

class TestPoolId : public CPoolIdBase {
 public:
  // Matches the id 1 under which the tests add their pools.
  int id = 1;
  TestController* controller = nullptr;
  int GetId() const override { return id; }
  CPoolControllerBase* GetPoolController() const override { return controller; }
};

// Counts the pool hooks, so a repeated notification shows as a number above 1.
struct Counter : platform::Component, IPoolable {
  int inits = 0, returns = 0, gets = 0;
  void OnPoolInit() override { ++inits; }
  void OnReturnToPool() override { ++returns; }
  void OnGetFromPool() override { ++gets; }
};

class PoolRegistryTest : public testsupport::WorldTest {
 protected:
  TestController controller;
  GameObject* holder = nullptr;
  GameObject* object = nullptr;
  TestPoolId* poolId = nullptr;
  Counter* child = nullptr;

  // The effect carries the id while the counter sits on a child, which shows that poolables are
  // collected from below the object as well.
  void SetUp() override {
    WorldTest::SetUp();
    holder = GameObject::Create("holder");
    object = GameObject::Create("effect");
    poolId = object->AddComponent<TestPoolId>();
    poolId->controller = &controller;
    GameObject* inner = GameObject::Create("inner", &object->transform());
    child = inner->AddComponent<Counter>();
    inner->SetActive(false);  // inactive poolables are found too
    Frames(1);                // start: the id collects its poolables
  }
};

TEST_F(PoolRegistryTest, ReturnDeactivatesMovesAndIgnoresADoubleReturn) {
  ASSERT_TRUE(poolId->IsInited());
  EXPECT_EQ(child->inits, 1);
  CResourcesPool& pool = controller.AddPool(1, &holder->transform());
  poolId->SetIsActive(true);

  poolId->ReturnToPool(true);
  poolId->ReturnToPool(true);
  // The third return of the same object, this time straight through the controller. The pool must
  // still hold it once and the child must have been told once.
  controller.Return(poolId, false);
  EXPECT_EQ(pool.FreeCount(), 1);
  EXPECT_TRUE(pool.IsFree(*poolId));
  EXPECT_EQ(child->returns, 1);
  EXPECT_FALSE(object->activeSelf());
  EXPECT_FALSE(poolId->IsActive());
  // The first return passed true, which is what moves the object under the holder.
  EXPECT_EQ(object->transform().parent(), &holder->transform());

  poolId->OnGetFromPool();
  EXPECT_EQ(child->gets, 1);
}

TEST_F(PoolRegistryTest, UnpooledAndMissingObjectsAreLogged) {
  platform::LogCapture capture;
  controller.Return(nullptr, true);
  EXPECT_TRUE(capture.Contains("Objekt který ničím nemá komponentu poolu"));
  // No pool has been added for id 1 yet, so the return is logged and the object stays active in
  // the scene.
  poolId->ReturnToPool(true);
  EXPECT_TRUE(capture.Contains("Objekt není napoolovaný"));
  EXPECT_TRUE(object->activeSelf());

  // A null given directly to the pool is a warning with its own text, apart from the controller's
  // message above.
  controller.AddPool(1, &holder->transform()).Return(nullptr, true);
  EXPECT_EQ(capture.Count(platform::LogLevel::Warning, "You are trying return null object to holder"), 1);
}

TEST_F(PoolRegistryTest, ReturnToPoolAfterTimeGivesItsObjectBackAfterTheDelay) {
  CResourcesPool& pool = controller.AddPool(1, &holder->transform());
  GameObject* shot = GameObject::Create("shot");
  auto* id = shot->AddComponent<TestPoolId>();
  id->controller = &controller;
  auto* after = shot->AddComponent<CReturnToPoolAfterTime>();
  after->SetDeatroyDelay(0.5f);
  after->SetReturnToParent(true);
  // After 20 frames the half second must not be over, after 40 it must. Both counts depend on the
  // frame length of the fixture.
  Frames(20);
  EXPECT_TRUE(shot->activeSelf());
  Frames(20);
  EXPECT_FALSE(shot->activeSelf());
  EXPECT_TRUE(pool.IsFree(*id));
  EXPECT_EQ(shot->transform().parent(), &holder->transform());
}

}  // namespace
}  // namespace ZuvoEngine
