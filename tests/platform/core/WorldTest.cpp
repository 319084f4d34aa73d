/*
 * Checks the order and timing of component hooks, object lifetime, scenes, templates and
 * transforms by running small hierarchies through whole frames. The recording components append a
 * tag and hook name to one global list, g_calls, and the hook tests compare it exactly, so order,
 * repeats and absences all count. Clearing it midway keeps set-up calls out of the next
 * comparison. On active objects, created, enabled and disabled hooks run inside the call that
 * causes them, while starts, updates, requested destruction and asynchronous loading wait for
 * Frames.
 */
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "support/WorldFixture.h"

namespace platform {
namespace {

// Global, so that hooks can log without a link to the fixture.
std::vector<std::string> g_calls;

class Recorder : public Component {
 public:
  explicit Recorder(std::string tag = "r", int order = 0) : tag_(std::move(tag)), order_(order) {}
  // Lower values run first; equal ones keep the order in which they were enabled.
  int ExecutionOrder() const override { return order_; }
  int updates = 0;

 protected:
  void OnCreated() override { g_calls.push_back(tag_ + ".created"); }
  void OnEnabled() override { g_calls.push_back(tag_ + ".enabled"); }
  void OnStart() override { g_calls.push_back(tag_ + ".start"); }
  void OnUpdate() override {
    ++updates;
    g_calls.push_back(tag_ + ".update");
  }
  void OnDisabled() override { g_calls.push_back(tag_ + ".disabled"); }
  void OnDestroyed() override { g_calls.push_back(tag_ + ".destroyed"); }
  void OnPause(bool p) override { g_calls.push_back(tag_ + (p ? ".paused" : ".resumed")); }

 private:
  std::string tag_;
  int order_;
};

class World_ : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Cleared after the base set-up, so entries left by an earlier test do not reach this one.
    g_calls.clear();
  }
};

TEST_F(World_, HooksRunInEngineOrder) {
  GameObject* o = GameObject::Create("o");
  o->AddComponent<Recorder>("a");
  // AddComponent on an active object runs both hooks before it returns; start waits for the first
  // frame, ahead of the first update.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.created", "a.enabled"}));
  Frames(2);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.created", "a.enabled", "a.start", "a.update", "a.update"}));
  g_calls.clear();
  o->SetActive(false);
  Frames(1);
  o->SetActive(true);
  World::Destroy(o);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.disabled", "a.enabled"}));
  Frames(1);
  // No a.update stands before the last two: an object already marked for destruction is not
  // updated in the frame that removes it.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.disabled", "a.enabled", "a.disabled", "a.destroyed"}));
}

TEST_F(World_, InactiveObjectsWakeWhenFirstActivated) {
  GameObject* parent = GameObject::Create("p");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("c", &parent->transform());
  // The child is switched on itself but sits under an inactive parent, so even its created hook is
  // put off until the parent is activated.
  child->AddComponent<Recorder>("c");
  Frames(1);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.created", "c.enabled"}));
}

// Switches other objects from its enabled hook, in the middle of an activation walk.
class Switcher : public Component {
 public:
  // The pointers own nothing, and a null moveChild means no move.
  std::vector<GameObject*> activate;
  GameObject* moveChild = nullptr;
  Transform* moveTo = nullptr;

 protected:
  void OnEnabled() override {
    g_calls.push_back("switcher.enabled");
    // Moving before activating fixes the order: b's hooks come ahead of those in q's tree. Both
    // steps run further hooks while the outer SetActive is still under way.
    if (moveChild != nullptr) moveChild->transform().SetParent(moveTo);
    for (GameObject* o : activate) o->SetActive(true);
  }
};

TEST_F(World_, HooksThatSwitchOrMoveObjectsDuringAnActivationWalkLeaveEveryObjectRight) {
  // p -> (a -> (a1 [switcher], a2), b); q -> (q1 -> q11), an inactive tree the switcher wakes;
  // the switcher also moves b under a.
  GameObject* p = GameObject::Create("p");
  // Off before any child or component is added, so building the tree runs no hooks.
  p->SetActive(false);
  GameObject* a = GameObject::Create("a", &p->transform());
  GameObject* a1 = GameObject::Create("a1", &a->transform());
  GameObject* a2 = GameObject::Create("a2", &a->transform());
  GameObject* b = GameObject::Create("b", &p->transform());
  a2->AddComponent<Recorder>("a2");
  b->AddComponent<Recorder>("b");
  GameObject* q = GameObject::Create("q");
  q->SetActive(false);
  GameObject* q1 = GameObject::Create("q1", &q->transform());
  GameObject* q11 = GameObject::Create("q11", &q1->transform());
  q1->AddComponent<Recorder>("q1");
  q11->AddComponent<Recorder>("q11");
  // Added under the inactive p, so its enabled hook has not run yet and its targets can still be
  // filled in.
  auto* switcher = a1->AddComponent<Switcher>();
  switcher->activate = {q};
  switcher->moveChild = b;
  switcher->moveTo = &a->transform();
  g_calls.clear();

  for (int round = 0; round < 2; ++round) {  // the second round walks with warm scratch room
    p->SetActive(true);
    // q and its children are active only because the switcher woke them; the test itself activates
    // just p.
    for (GameObject* o : {p, a, a1, a2, b, q, q1, q11}) EXPECT_TRUE(o->activeInHierarchy()) << o->name();
    // b wakes as it is moved under the active a; the walk of a's children, listed before the
    // move, then goes on with a2.
    const std::vector<std::string> first{"switcher.enabled", "b.created", "b.enabled", "q1.created", "q1.enabled",
                                         "q11.created", "q11.enabled", "a2.created", "a2.enabled"};
    // Created runs once in a component's life, so only the enabled hooks repeat. b appears once,
    // although it was still a child of p when the walk began.
    const std::vector<std::string> again{"switcher.enabled", "b.enabled", "q1.enabled", "q11.enabled", "a2.enabled"};
    EXPECT_EQ(g_calls, round == 0 ? first : again);
    g_calls.clear();
    p->SetActive(false);
    q->SetActive(false);
    for (GameObject* o : {p, a, a1, a2, b, q, q1, q11}) EXPECT_FALSE(o->activeInHierarchy()) << o->name();
    g_calls.clear();
    // Puts b back for the next round. Both the old and the new parent are inactive, so the move
    // runs no hooks and the cleared list stays empty.
    b->transform().SetParent(&p->transform());
  }
}

TEST_F(World_, UpdatesFollowExecutionOrderThenEnableOrder) {
  GameObject* o = GameObject::Create("o");
  o->AddComponent<Recorder>("late", 100);
  o->AddComponent<Recorder>("first", -5);
  o->AddComponent<Recorder>("second", 0);
  o->AddComponent<Recorder>("third", 0);
  Frames(1);
  // Drops the created, enabled and start entries, leaving one plain frame to compare.
  g_calls.clear();
  Frames(1);
  // Sorted by -5, 0, 0, 100; second and third tie at 0 and keep the order they were enabled in.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"first.update", "second.update", "third.update", "late.update"}));
}

// Components with an update, a late update, or both, logging each call.
class Hooks : public Component {
 public:
  Hooks(std::string tag, bool update, bool late, int order = 0)
      : tag_(std::move(tag)), update_(update), late_(late), order_(order) {}
  int ExecutionOrder() const override { return order_; }
  int updateCalls = 0;

 protected:
  void OnUpdate() override {
    // Counts the call even when update_ is off, which shows how often the world still visits this
    // component for updates.
    ++updateCalls;
    if (update_) {
      g_calls.push_back(tag_ + ".update");
    } else {
      Component::OnUpdate();  // what a component without an update of its own reaches
    }
  }
  void OnLateUpdate() override {
    if (late_) {
      g_calls.push_back(tag_ + ".late");
    } else {
      Component::OnLateUpdate();
    }
  }

 private:
  std::string tag_;
  bool update_;
  bool late_;
  int order_;
};

TEST_F(World_, EachHookWalksOnlyTheComponentsThatHaveIt) {
  GameObject* o = GameObject::Create("o");
  auto* lateOnly = o->AddComponent<Hooks>("l", false, true);
  o->AddComponent<Hooks>("u", true, false);
  // The order of -1 puts b ahead of the others in both passes, though it is added last.
  o->AddComponent<Hooks>("b", true, true, -1);
  Frames(3);
  // The late-only component reached the empty update once and was not walked for it again.
  EXPECT_EQ(lateOnly->updateCalls, 1);
  g_calls.clear();
  Frames(1);
  // All updates come before the first late update. l was enabled before u but has no place in the
  // update pass.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"b.update", "u.update", "b.late", "l.late"}));
}

TEST_F(World_, ComponentsLeftOutOfAHookListStillFollowEnablingAndDestruction) {
  GameObject* o = GameObject::Create("o");
  auto* lateOnly = o->AddComponent<Hooks>("l", false, true, 5);
  auto* updateOnly = o->AddComponent<Hooks>("u", true, false);
  GameObject* other = GameObject::Create("other");
  other->AddComponent<Hooks>("b", true, true);
  Frames(2);

  lateOnly->SetEnabled(false);
  updateOnly->SetEnabled(false);
  g_calls.clear();
  Frames(1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"b.update", "b.late"}));

  // Back on: each in its own list only, still after "b" by execution order.
  lateOnly->SetEnabled(true);
  updateOnly->SetEnabled(true);
  g_calls.clear();
  Frames(1);
  // u and b share order 0, so u comes second because it was enabled again later; l follows b by
  // its order of 5.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"b.update", "u.update", "b.late", "l.late"}));
  // Enabling again does not make the world try the empty update a second time.
  EXPECT_EQ(lateOnly->updateCalls, 1);

  o->SetActive(false);
  g_calls.clear();
  Frames(1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"b.update", "b.late"}));
  o->SetActive(true);
  // Destruction is requested before any frame runs, so o's components, though just reactivated,
  // take part in neither of the two frames.
  World::Destroy(o);
  g_calls.clear();
  Frames(2);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"b.update", "b.late", "b.update", "b.late"}));
}

TEST_F(World_, HandlesKnowTheirTargetWasDestroyed) {
  GameObject* o = GameObject::Create("o");
  auto* r = o->AddComponent<Recorder>();
  // A Ref can tell that its target is gone, which the raw pointers o and r cannot; once the frame
  // below has run, only the handles may be asked.
  Ref<GameObject> ho(o);
  Ref<Recorder> hr(r);
  World::Destroy(o);
  EXPECT_TRUE(ho);  // gone at the end of the frame, not before
  EXPECT_TRUE(o->IsDestroyRequested());
  Frames(1);
  EXPECT_FALSE(ho);
  EXPECT_FALSE(hr);
  GameObject* other = GameObject::Create("other");  // may reuse the slot
  // A handle must stay empty even if the new object takes over the old one's slot, or it would
  // silently point at a stranger.
  EXPECT_FALSE(ho);
  EXPECT_NE(ho.Get(), other);
}

// Reads a component elsewhere when it goes, as a listener unsubscribing does.
class Probe : public Component {
 public:
  Recorder* source = nullptr;
  int* out = nullptr;

 protected:
  // Reads through a raw pointer, so the source's memory must still be there when this hook runs,
  // whichever of the two is destroyed first.
  void OnDestroyed() override { *out = source->updates; }
};

TEST_F(World_, EveryDestroyedHookOfATreeOrAShutdownRunsBeforeAnyMemoryIsFreed) {
  // The update count cannot be -1, so finding it unchanged would show that the hook never ran.
  int seen = -1;
  // The source sits in an earlier sibling, so a child-by-child teardown would free it first.
  GameObject* root = GameObject::Create("root");
  auto* source = GameObject::Create("source", &root->transform())->AddComponent<Recorder>("s");
  auto* probe = GameObject::Create("listener", &root->transform())->AddComponent<Probe>();
  probe->source = source;
  probe->out = &seen;
  Frames(2);
  World::Destroy(root);
  Frames(1);
  // Two frames gave two updates; the third, which carries out the destruction, adds none.
  EXPECT_EQ(seen, 2);

  // Across roots at shutdown: the source's root comes first.
  seen = -1;
  auto* source2 = GameObject::Create("source2")->AddComponent<Recorder>("s2");
  auto* probe2 = GameObject::Create("listener2")->AddComponent<Probe>();
  probe2->source = source2;
  probe2->out = &seen;
  Frames(1);
  // Shutdown runs the destroyed hooks itself, without waiting for a frame.
  World::Shutdown();
  EXPECT_EQ(seen, 1);
}

TEST_F(World_, FindsComponentsInScenesAndChildren) {
  GameObject* root = GameObject::Create("root");
  GameObject* a = GameObject::Create("a", &root->transform());
  GameObject* b = GameObject::Create("b", &a->transform());
  auto* ra = a->AddComponent<Recorder>("a");
  auto* rb = b->AddComponent<Recorder>("b");
  // With b inactive, the searches down from root and across the world skip its component unless
  // true is passed. The parent search, which begins at b itself, and Find still reach it.
  b->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), ra);
  EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
  EXPECT_EQ(b->GetComponentInParent<Recorder>(), rb);
  EXPECT_EQ(World::FindObjectsOfType<Recorder>().size(), 1u);
  EXPECT_EQ(root->transform().Find("a/b"), &b->transform());
}

TEST_F(World_, ScenesLoadAdditivelyAndUnload) {
  // Registering only stores the builder; its objects are made when the scene is loaded.
  World::RegisterScene("Arena", [](Scene&) {
    GameObject::Create("arenaRoot")->AddComponent<Recorder>("arena");
  });
  World::RegisterScene("Menu", [](Scene&) { GameObject::Create("menuRoot"); });
  World::LoadScene("Menu");
  GameObject* keeper = GameObject::Create("keeper");
  World::DontDestroyOnLoad(keeper);
  // The builder runs in the next frame, so until then the operation is not done and the scene
  // cannot be found.
  auto op = World::LoadSceneAsync("Arena");
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(World::GetScene("Arena"), nullptr);
  Frames(1);
  EXPECT_TRUE(op->isDone);
  ASSERT_NE(World::GetScene("Arena"), nullptr);
  EXPECT_EQ(World::GetScene("Arena")->GetRootGameObjects().size(), 1u);
  EXPECT_EQ(g_calls.front(), "arena.created");
  EXPECT_TRUE(World::UnloadScene("Arena"));
  Frames(1);
  EXPECT_EQ(g_calls.back(), "arena.destroyed");
  // Watches the keeper through the reload; the raw pointer could not show whether it was
  // destroyed.
  Ref<GameObject> keep(keeper);
  World::LoadScene("Menu");  // not additive: the menu scene is reloaded, the keeper stays
  Frames(1);
  EXPECT_TRUE(keep);
  EXPECT_EQ(World::LoadedScenes().size(), 2u);
}

TEST_F(World_, TemplatesActivateAsOneHierarchy) {
  // Hooks are held back until the builder returns, so "built" comes first and the root's hooks can
  // rely on the whole tree being there.
  Resources::RegisterTemplate("Units/Test", [](GameObject& root) {
    auto* r = root.AddComponent<Recorder>("root");
    (void)r;
    GameObject* child = GameObject::Create("child", &root.transform());
    child->AddComponent<Recorder>("child");
    g_calls.push_back("built");
  });
  GameObject* made = Resources::Instantiate("Units/Test");
  ASSERT_NE(made, nullptr);
  // The object is named after the last part of the path: Units/Test gives Test.
  EXPECT_EQ(made->name(), "Test");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"built", "root.created", "root.enabled", "child.created", "child.enabled"}));
  EXPECT_EQ(Resources::Instantiate("Units/Missing"), nullptr);
}

TEST_F(World_, PauseReachesActiveComponents) {
  GameObject::Create("a")->AddComponent<Recorder>("a");
  GameObject* b = GameObject::Create("b");
  b->AddComponent<Recorder>("b");
  b->SetActive(false);
  g_calls.clear();
  // Calls the hooks directly, with no frame needed; b is inactive and is left out.
  World::SendPause(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.paused"}));
}

TEST_F(World_, ExceptionsInHooksAreLoggedAndTheFrameGoesOn) {
  struct Thrower : Component {
    void OnUpdate() override { throw std::runtime_error("boom"); }
  };
  GameObject* o = GameObject::Create("o");
  o->AddComponent<Thrower>();
  auto* r = o->AddComponent<Recorder>();
  LogCapture log;
  Frames(2);
  EXPECT_EQ(r->updates, 2);
  // One line per frame: a component that throws is logged and then called again in the next frame,
  // not switched off.
  EXPECT_EQ(log.Count(LogLevel::Exception, "boom"), 2);
}

TEST_F(World_, TransformsComposeAndKeepWorldPoseOnReparent) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  a->transform().SetPosition({10, 0, 0});
  a->transform().SetEulerAngles({0, 90, 0});
  b->transform().SetPosition({10, 0, 5});
  // Passing true keeps the world pose, so the local one is worked out anew: b is 5 along world +z
  // from a, which under a's yaw of 90 is local (-5, 0, 0). Keeping (10, 0, 5) as the local
  // position would put b at world (15, 0, -10).
  b->transform().SetParent(&a->transform(), true);
  const glm::vec3 p = b->transform().position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.z, 5, 1e-4);
  // Yaw 90 turns forward (+z) to +x.
  const glm::vec3 f = a->transform().forward();
  EXPECT_NEAR(f.x, 1, 1e-5);
  EXPECT_NEAR(f.z, 0, 1e-5);
  EXPECT_NEAR(a->transform().eulerAngles().y, 90, 1e-3);
  a->transform().SetEulerAngles({0, -90, 0});
  // -90 reads back as 270, the same turn with 360 added.
  EXPECT_NEAR(a->transform().eulerAngles().y, 270, 1e-3);
}

// World rotations and matrices are kept between changes: a change anywhere up the chain, a move
// to another parent, or a change of a child read before its parent, shows in the next read, and
// the kept values are the ones the chain gives worked out afresh.
TEST_F(World_, KeptWorldPosesFollowEveryChangeUpTheChain) {
  GameObject* root = GameObject::Create("root");
  GameObject* mid = GameObject::Create("mid", &root->transform());
  GameObject* leaf = GameObject::Create("leaf", &mid->transform());
  GameObject* other = GameObject::Create("other");
  other->transform().SetLocalEulerAngles({30, 0, 0});
  // Uneven scale above a turned child gives a sheared world matrix, which position, rotation and
  // scale alone cannot describe, so whole matrices are compared.
  root->transform().SetLocalScale({2, 1, 3});
  mid->transform().SetLocalPosition({1, 2, 3});
  leaf->transform().SetLocalEulerAngles({0, 0, 45});
  Transform& t = leaf->transform();
  const auto expectFresh = [&](const char* what) {
    SCOPED_TRACE(what);
    glm::quat r = t.localRotation();
    glm::mat4 m = glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                  glm::scale(glm::mat4(1.0f), t.localScale());
    // Each parent goes on the left, working outward from the leaf: root * (mid * leaf).
    for (const Transform* p = t.parent(); p != nullptr; p = p->parent()) {
      r = p->localRotation() * r;
      m = glm::translate(glm::mat4(1.0f), p->localPosition()) * glm::mat4_cast(p->localRotation()) *
          glm::scale(glm::mat4(1.0f), p->localScale()) * m;
    }
    const glm::quat kept = t.rotation();
    // Compared exactly, without a tolerance, so the kept rotation must come from the same products
    // in the same grouping; (root * mid) * leaf can differ in the last bits.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(kept[i], r[i]) << "rotation " << i;
    const glm::mat4& world = t.localToWorldMatrix();
    for (int c = 0; c < 4; ++c) {
      for (int k = 0; k < 4; ++k) EXPECT_NEAR(world[c][k], m[c][k], 1e-5f) << "matrix " << c << "," << k;
    }
  };
  expectFresh("as built");
  root->transform().SetLocalEulerAngles({0, 90, 0});
  expectFresh("the root turned");
  mid->transform().SetLocalRotation(glm::angleAxis(0.5f, glm::vec3(1, 0, 0)));
  expectFresh("the middle turned");
  (void)mid->transform().rotation();
  t.SetLocalEulerAngles({10, 20, 30});
  // The leaf is already out of date when the root changes, and the root's change still has to
  // reach it.
  root->transform().SetLocalEulerAngles({5, 0, 0});
  expectFresh("the leaf and then the root turned");
  // Passing false keeps the local pose, so the world pose changes: other's 30 degrees about x come
  // in, and the root's turn and scale drop out.
  mid->transform().SetParent(&other->transform(), false);
  expectFresh("the middle moved under another parent");
  other->transform().SetRotation(glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
  expectFresh("the new parent turned");
  other->transform().SetLocalEulerAngles({0, 45, 0});  // everything below it is out of date
  (void)t.rotation();                                 // the leaf read before its parents
  // The change has to reach the leaf, which was just read, even if mid is still marked out of
  // date; a walk down that stopped at a stale mid would leave the leaf with its old pose.
  mid->transform().SetLocalEulerAngles({0, 0, 60});
  expectFresh("the middle turned after the leaf was read");
}

}  // namespace
}  // namespace platform
