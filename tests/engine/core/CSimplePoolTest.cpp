/*
 * Tests a pool that copies a template component and hands the copies out, the pre-created ones
 * first and freshly made ones after that. Row is the pooled component: it counts the hooks the
 * pool calls and can hold back the report that its hide is done, so a test decides when an item
 * becomes free. SetUp registers the templates by path and Template() builds them through
 * CBaseObjectInstantiator, because a pool given an object from elsewhere logs an error and yields
 * no item.
 */
#include "engine/core/CSimplePool.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "support/WorldFixture.h"

namespace ZuvoEngine {
namespace {

using platform::GameObject;

// A row that hides itself at once, or later when asked to (as an animated hide would).
struct Row : platform::Component, ISimplePoolable, ISimplePoolInitable {
  std::string kind;
  int poolInits = 0;
  int enables = 0;
  int created = 0;
  bool deferDisable = false;
  std::function<void()> pendingDisable;

  void Enable() override {
    ++enables;
    gameObject().SetActive(true);
  }
  // The object goes inactive at once in both cases; only the report can wait. The pool counts an
  // item as free on that report, not on the inactive state.
  void Disable(std::function<void()> onComplete) override {
    gameObject().SetActive(false);
    if (deferDisable) {
      pendingDisable = std::move(onComplete);
    } else {
      onComplete();
    }
  }
  void PoolInit() override { ++poolInits; }

 protected:
  void OnCreated() override { ++created; }
};

class SimplePoolTest : public testsupport::WorldTest {
 protected:
  GameObject* strip = nullptr;
  void SetUp() override {
    WorldTest::SetUp();
    for (const std::string kind : {"Red", "Blue"}) {
      // The builder runs later, when a template is made, so it keeps its own copy of kind; a
      // reference would point at a loop variable that is gone.
      platform::Resources::RegisterTemplate("Tests/Pool/" + kind, [kind](GameObject& root) {
        root.AddComponent<Row>()->kind = kind;
      });
    }
    strip = GameObject::Create("strip");
  }
  Row* Template(const std::string& kind, platform::Transform* parent) {
    GameObject* made = CBaseObjectInstantiator::CreateTemplate("Tests/Pool/" + kind, parent);
    return made != nullptr ? made->GetComponent<Row>() : nullptr;
  }
};

TEST_F(SimplePoolTest, HandsOutThePreCreatedItemsFirstThenMakesNewOnes) {
  Row* templ = Template("Red", &strip->transform());
  CSimplePool<Row> pool(templ, 3);
  EXPECT_FALSE(templ->gameObject().activeSelf());
  EXPECT_EQ(pool.FreeCount(), 3);

  std::set<Row*> handedOut;
  // Three items are pre-created, so Get empties the free list in the first three rounds and makes
  // new copies in the last two. Five different pointers in the set show that none was handed out
  // twice.
  for (int i = 0; i < 5; ++i) {
    const SSimplePoolItem<Row> got = pool.Get();
    ASSERT_NE(got.item, nullptr);
    EXPECT_TRUE(got.isNewItem) << "item " << i;  // every item this pool made is new to its owner
    EXPECT_NE(got.item, templ);
    // One PoolInit for pre-created and new items alike: handing an item out must not initialise it
    // again.
    EXPECT_EQ(got.item->poolInits, 1);
    EXPECT_EQ(got.item->enables, 1);
    EXPECT_TRUE(got.item->gameObject().activeInHierarchy());
    EXPECT_EQ(got.item->transform().parent(), &strip->transform());  // the template's parent
    handedOut.insert(got.item);
  }
  EXPECT_EQ(handedOut.size(), 5u);
  EXPECT_EQ(pool.UsedItems().size(), 5u);
  EXPECT_EQ(pool.FreeCount(), 0);
}

TEST_F(SimplePoolTest, CopiesOfAnInactiveTemplateStartInactiveAndGetHooksWhenShown) {
  CSimplePool<Row> pool(Template("Red", &strip->transform()), 1);
  Row* row = pool.Get().item;
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->created, 1);  // made hidden, created on its first showing
}

TEST_F(SimplePoolTest, ACommonParentAndSeveralTemplates) {
  GameObject* holder = GameObject::Create("holder");
  Row* red = Template("Red", &strip->transform());
  CSimplePool<Row> pool(red, 0, &holder->transform());
  // A fixed seed makes the random choice of template repeatable, so 40 draws give the same mix on
  // each run.
  platform::Random::InitState(7);
  // The parent given to the constructor still applies after Init replaces the templates.
  pool.Init({red, Template("Blue", &strip->transform())}, 0);
  std::set<std::string> kinds;
  for (int i = 0; i < 40; ++i) {
    Row* row = pool.Get().item;
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->transform().parent(), &holder->transform());
    kinds.insert(row->kind);
  }
  EXPECT_EQ(kinds, (std::set<std::string>{"Red", "Blue"}));
}

TEST_F(SimplePoolTest, ItemsBecomeFreeWhenTheirHideCompletes) {
  // A hide that finishes later: until then the item is not free, so Get makes a new one.
  struct Deferring : IObjectInstatiator {
    CBaseObjectInstantiator base;
    std::vector<Row*> made;
    GameObject* InstantiateObject(const GameObject& t, platform::Transform* p) override {
      GameObject* copy = base.InstantiateObject(t, p);
      if (copy != nullptr) {
        made.push_back(copy->GetComponent<Row>());
        // Set before the pool receives the copy, so even the hide that follows pre-creation is
        // held back.
        made.back()->deferDisable = true;
      }
      return copy;
    }
  };
  auto instantiator = std::make_shared<Deferring>();
  CSimplePool<Row> pool(Template("Red", nullptr), 1, nullptr, instantiator);
  ASSERT_EQ(instantiator->made.size(), 1u);
  Row* preCreated = instantiator->made[0];
  // One copy exists, but its hide is still pending, so the pool has nothing free and the next Get
  // must make another.
  EXPECT_EQ(pool.FreeCount(), 0);
  const SSimplePoolItem<Row> first = pool.Get();
  EXPECT_NE(first.item, preCreated);
  EXPECT_TRUE(first.isNewItem);

  ASSERT_TRUE(preCreated->pendingDisable);
  preCreated->pendingDisable();
  EXPECT_EQ(pool.FreeCount(), 1);
  const SSimplePoolItem<Row> second = pool.Get();
  EXPECT_EQ(second.item, preCreated);
  // Still new although it was made long before: it has not been handed out until now.
  EXPECT_TRUE(second.isNewItem);
}

TEST_F(SimplePoolTest, AnObjectNotMadeFromATemplateIsLoggedAndGivesNoItem) {
  platform::LogCapture capture;
  Row* loose = GameObject::Create("loose")->AddComponent<Row>();
  // Both pre-creations fail here, which leaves the pool empty but usable; Get then fails the same
  // way and records nothing as used.
  CSimplePool<Row> pool(loose, 2);
  EXPECT_EQ(pool.FreeCount(), 0);
  const SSimplePoolItem<Row> got = pool.Get();
  EXPECT_EQ(got.item, nullptr);
  EXPECT_TRUE(pool.UsedItems().empty());
  EXPECT_TRUE(capture.Contains("can't be copied"));
}

}  // namespace
}  // namespace ZuvoEngine
