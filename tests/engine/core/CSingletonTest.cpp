/*
 * Tests the life of a CSingleton instance: built on first use, adopted from the scene, cleared of
 * duplicates, rebuilt after destruction and refused after quit. The test classes differ in their
 * SingletonAttribute, which decides between an empty object, a registered template and an asset
 * bundle, and whether the built object is persistent. CountingSingleton counts the hooks in
 * statics that outlive a test, so SetUp zeroes the ones the tests read. Destroyed objects are
 * checked after Frames(1), since destruction is not complete when the call returns.
 */
#include "engine/core/CSingleton.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "tests/support/WorldFixture.h"

namespace ZuvoEngine {
// Named (not anonymous), so the type names in log texts are the same with every compiler.
namespace singletontest {

using platform::GameObject;
using platform::LogCapture;
using platform::LogLevel;
using platform::World;

// Counts Init and OnInstanceCreated per class.
template <class T>
class CountingSingleton : public CSingleton<T> {
 public:
  // Each T gets its own pair of counters, as a static member of a template exists once per
  // instantiation.
  static inline int initCount = 0;
  static inline int createdCount = 0;

 protected:
  void Init() override {
    // The override replaces the base Init, so it has to call it; the count rises only once that
    // call has returned.
    CSingleton<T>::Init();
    ++initCount;
  }
  void OnInstanceCreated() override { ++createdCount; }
};

// No attribute: a new empty object, not persistent.
class PlainSingleton : public CountingSingleton<PlainSingleton> {};

// Built from a template and persistent.
class TemplatedSingleton : public CountingSingleton<TemplatedSingleton> {
 public:
  static CSingletonAttribute SingletonAttribute() { return {"Singletons/_TestTemplated", true}; }
};

class MissingTemplateSingleton : public CountingSingleton<MissingTemplateSingleton> {
 public:
  // SetUp registers nothing under this path, so the first build fails until the test registers a
  // template itself.
  static CSingletonAttribute SingletonAttribute() { return {"Singletons/_TestMissing", true}; }
};

class BundledSingleton : public CountingSingleton<BundledSingleton> {
 public:
  static CSingletonAttribute SingletonAttribute() { return {"Singletons/_TestBundled", true, 3, "Bundled"}; }
};

// Persistence is read from the scene an object belongs to, as persistent objects live in one of
// their own.
bool IsPersistent(const GameObject& object) { return object.scene() == World::GetScene("DontDestroyOnLoad"); }

class CSingletonTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    PlainSingleton::initCount = TemplatedSingleton::initCount = MissingTemplateSingleton::initCount = 0;
    PlainSingleton::createdCount = TemplatedSingleton::createdCount = 0;
    platform::Resources::RegisterTemplate("Singletons/_TestTemplated", [](GameObject& root) {
      root.AddComponent<TemplatedSingleton>();
      // The child tells a copy of the template from an empty object that merely received the
      // component.
      GameObject::Create("Child", &root.transform());
    });
  }
};

TEST_F(CSingletonTest, WithoutAttributeBuildsOneEmptyObjectAndInitsOnce) {
  EXPECT_TRUE(PlainSingleton::IsNull());
  PlainSingleton* first = PlainSingleton::Instance();
  ASSERT_NE(first, nullptr);
  // The second call must return the same object without another Init, which the counts below
  // confirm.
  EXPECT_EQ(PlainSingleton::Instance(), first);
  EXPECT_EQ(PlainSingleton::initCount, 1);
  EXPECT_EQ(PlainSingleton::createdCount, 1);
  EXPECT_TRUE(PlainSingleton::Instantiated());
  EXPECT_TRUE(PlainSingleton::IsInitialized());
  EXPECT_FALSE(PlainSingleton::IsNull());
  EXPECT_FALSE(IsPersistent(first->gameObject()));
  // The object is named after the bare class, while the log texts carry the full name with
  // namespaces.
  EXPECT_EQ(first->gameObject().name(), "PlainSingleton");
  EXPECT_EQ(World::FindObjectsOfType<PlainSingleton>().size(), 1u);
}

TEST_F(CSingletonTest, BuiltFromTemplateTakesItsComponentAndSurvivesSceneLoads) {
  TemplatedSingleton* instance = TemplatedSingleton::Instance();
  ASSERT_NE(instance, nullptr);
  EXPECT_NE(instance->transform().Find("Child"), nullptr);
  // The template already holds the component, so the singleton takes that one instead of adding a
  // second.
  EXPECT_EQ(instance->gameObject().GetComponentsInChildren<TemplatedSingleton>().size(), 1u);
  EXPECT_TRUE(IsPersistent(instance->gameObject()));
  EXPECT_EQ(TemplatedSingleton::initCount, 1);
}

TEST_F(CSingletonTest, AdoptsTheFirstSceneComponentDestroysTheOthersAndIsNotMadePersistent) {
  GameObject* a = GameObject::Create("A");
  TemplatedSingleton* first = a->AddComponent<TemplatedSingleton>();
  GameObject* b = GameObject::Create("B");
  b->AddComponent<TemplatedSingleton>();
  // A Ref turns false once its object is destroyed; the raw pointer b could not be tested after
  // that.
  platform::Ref<GameObject> bRef(b);

  LogCapture log;
  // Nothing is built from the template here: Instance finds both components in the scene, keeps
  // the first and gives one warning for the rest.
  EXPECT_EQ(TemplatedSingleton::Instance(), first);
  EXPECT_EQ(log.Count(LogLevel::Warning,
                      "There is more than one instance of Singleton of type "
                      "\"ZuvoEngine::singletontest::TemplatedSingleton\". Keeping the first one. "
                      "Destroying the others."),
            1);
  Frames(1);
  EXPECT_FALSE(bRef);
  EXPECT_EQ(TemplatedSingleton::Instance(), first);
  EXPECT_EQ(TemplatedSingleton::initCount, 1);
  EXPECT_EQ(TemplatedSingleton::createdCount, 1);
  // The attribute asks for persistence, but an adopted object stays in its scene.
  EXPECT_FALSE(IsPersistent(first->gameObject()));
}

TEST_F(CSingletonTest, SecondComponentOnTheAdoptedObjectGoesAloneAndTheObjectStays) {
  GameObject* a = GameObject::Create("A");
  PlainSingleton* first = a->AddComponent<PlainSingleton>();
  // This duplicate shares its object with the instance. Destroying the whole object would take the
  // instance along, so just the extra component may go.
  a->AddComponent<PlainSingleton>();
  EXPECT_EQ(PlainSingleton::Instance(), first);
  Frames(1);
  ASSERT_EQ(PlainSingleton::Instance(), first);
  std::vector<PlainSingleton*> left;
  a->GetComponents(left);
  EXPECT_EQ(left.size(), 1u);
}

TEST_F(CSingletonTest, LateDuplicateDestroysItsOwnObjectAndLeavesTheInstance) {
  PlainSingleton* first = PlainSingleton::Instance();
  LogCapture log;
  GameObject* late = GameObject::Create("Late");
  // With an instance in place, the new component reports itself while it is being added, before
  // any frame runs. Its object is still there for the Ref below and disappears in the next frame.
  late->AddComponent<PlainSingleton>();
  platform::Ref<GameObject> lateRef(late);
  EXPECT_EQ(log.Count(LogLevel::Error,
                      "Nalezen duplicitní singleton ZuvoEngine::singletontest::PlainSingleton - mažu se!"),
            1);
  Frames(1);
  EXPECT_FALSE(lateRef);
  EXPECT_TRUE(PlainSingleton::Instantiated());
  EXPECT_EQ(PlainSingleton::Instance(), first);
  EXPECT_EQ(PlainSingleton::initCount, 1);
}

TEST_F(CSingletonTest, DestroyedInstanceIsBuiltAgainOnNextUse) {
  PlainSingleton* first = PlainSingleton::Instance();
  World::Destroy(&first->gameObject());
  // Once the object is really gone the class counts as not instantiated, so the next Instance
  // builds a new object and Init runs a second time.
  Frames(1);
  EXPECT_TRUE(PlainSingleton::IsNull());
  EXPECT_FALSE(PlainSingleton::Instantiated());
  ASSERT_NE(PlainSingleton::Instance(), nullptr);
  EXPECT_EQ(PlainSingleton::initCount, 2);
}

TEST_F(CSingletonTest, AfterQuitInstanceIsNullAndCreatesNothingUntilWorldReset) {
  ASSERT_NE(PlainSingleton::Instance(), nullptr);
  World::SendQuit();
  EXPECT_TRUE(PlainSingleton::Destroyed());
  // The object still exists after quit, but Instance hides it and CreateInstance refuses too, so
  // code that runs during shutdown can't bring up a new singleton.
  EXPECT_EQ(PlainSingleton::Instance(), nullptr);
  EXPECT_EQ(PlainSingleton::CreateInstance(), nullptr);
  EXPECT_EQ(World::FindObjectsOfType<PlainSingleton>().size(), 1u);  // the old one, not a new one
  EXPECT_EQ(PlainSingleton::initCount, 1);

  World::Reset();
  EXPECT_FALSE(PlainSingleton::Destroyed());
  EXPECT_NE(PlainSingleton::Instance(), nullptr);
}

TEST_F(CSingletonTest, MissingTemplateLogsThePathAndIsTriedAgain) {
  LogCapture log;
  EXPECT_EQ(MissingTemplateSingleton::Instance(), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error, "\"Singletons/_TestMissing\""), 1);
  // A failed build leaves no trace in the class state. That is why the later call looks for the
  // template again instead of returning a remembered null.
  EXPECT_FALSE(MissingTemplateSingleton::Instantiated());
  EXPECT_EQ(MissingTemplateSingleton::initCount, 0);

  // The template has no component of the type: one is added.
  platform::Resources::RegisterTemplate("Singletons/_TestMissing", [](GameObject&) {});
  MissingTemplateSingleton* instance = MissingTemplateSingleton::Instance();
  ASSERT_NE(instance, nullptr);
  // The name is the last part of the path: "Singletons/_TestMissing" gives "_TestMissing".
  EXPECT_EQ(instance->gameObject().name(), "_TestMissing");
  EXPECT_EQ(MissingTemplateSingleton::initCount, 1);
}

TEST_F(CSingletonTest, TemplateInAnAssetBundleIsRefusedWithoutABundleManager) {
  LogCapture log;
  EXPECT_EQ(BundledSingleton::Instance(), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error, "without a bundle manager"), 1);
  // The refusal comes without leaving a half-built object in the world.
  EXPECT_TRUE(World::FindObjectsOfType<BundledSingleton>().empty());
}

}  // namespace singletontest
}  // namespace ZuvoEngine
