/*
 * Checks how a CSubject refreshes its observers, and what happens when the list changes or
 * observers are destroyed during a pass. The fixture creates the tagged subject first, because
 * observers look it up and attach as soon as their component is added. Each TestObserver records
 * its object's name through gCalls, so the calls vector shows who was refreshed and in what order,
 * and its onRefresh hook lets a test interfere in the middle of a pass.
 */
#include "engine/core/observer/CObserver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "tests/support/WorldFixture.h"

namespace ZuvoEngine {
namespace {

using platform::LogCapture;
using platform::LogLevel;

class TestSubject : public CSubject {};

// Points at the running test's calls vector and is null between tests; Refresh checks for null
// before recording.
std::vector<std::string>* gCalls = nullptr;

// Finds its subject by the tag "Subject"; each refresh records its name and runs `onRefresh`.
class TestObserver : public CObserver {
 public:
  void Refresh() override {
    if (gCalls != nullptr) gCalls->push_back(gameObject().name());
    if (onRefresh) onRefresh();
  }
  std::function<void()> onRefresh;

 protected:
  void InitSubject() override { LoadSubjectByTag<TestSubject>("Subject"); }
};

class CObserverTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    gCalls = &calls;
    auto* object = platform::GameObject::Create("SubjectObject");
    object->SetTag("Subject");
    subject = object->AddComponent<TestSubject>();
  }
  void TearDown() override {
    // Cleared before the world is torn down, so that a refresh during teardown records nothing.
    gCalls = nullptr;
    WorldTest::TearDown();
  }
  TestObserver* MakeObserver(const std::string& name) {
    return platform::GameObject::Create(name)->AddComponent<TestObserver>();
  }

  std::vector<std::string> calls;
  TestSubject* subject = nullptr;
};

TEST_F(CObserverTest, ObserversAttachWhenCreatedAndAreRefreshedInOrder) {
  MakeObserver("A");
  MakeObserver("B");
  subject->RefreshAll();
  EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));
}

TEST_F(CObserverTest, AttachAndDetachDuringARefreshWaitForTheEndOfThePass) {
  TestObserver* a = MakeObserver("A");
  TestObserver* b = MakeObserver("B");
  TestObserver* late = nullptr;
  // A is refreshed first, so both changes happen while B is still waiting. B is still called in
  // this pass, Late is not, and the list afterwards is A and Late. The null check makes only one
  // Late, however often A is refreshed.
  a->onRefresh = [&] {
    if (late == nullptr) late = MakeObserver("Late");  // attaches during the pass
    subject->Detach(b);                                 // still refreshed in this pass
  };
  LogCapture log;
  subject->RefreshAll();
  EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));
  // One message covers the pass, although it had both an attach and a detach.
  EXPECT_EQ(log.Count(LogLevel::Error, "Observer wanted to attach/detach to subject during refresh!"), 1);
  EXPECT_EQ(subject->Observers(), (std::vector<IObserver*>{a, late}));

  calls.clear();
  a->onRefresh = nullptr;
  log.Clear();
  subject->RefreshAll();
  EXPECT_EQ(calls, (std::vector<std::string>{"A", "Late"}));
  EXPECT_EQ(log.Count(LogLevel::Error, "Observer wanted"), 0);
}

TEST_F(CObserverTest, AnObserverDestroyedDuringARefreshIsSkipped) {
  TestObserver* a = MakeObserver("A");
  TestObserver* b = MakeObserver("B");
  MakeObserver("C");
  // Deferred destruction (the usual kind) and destruction at once are both skipped.
  a->onRefresh = [&] { platform::World::Destroy(&b->gameObject()); };
  subject->RefreshAll();
  EXPECT_EQ(calls, (std::vector<std::string>{"A", "C"}));

  // Runs a frame so that the deferred destruction of B is carried out before the second half.
  Frames(1);
  calls.clear();
  TestObserver* d = MakeObserver("D");
  a->onRefresh = [&] { platform::World::DestroyImmediate(&d->gameObject()); };
  subject->RefreshAll();
  EXPECT_EQ(calls, (std::vector<std::string>{"A", "C"}));
  // Only A and C remain: B and D have left the list, not merely been skipped.
  EXPECT_EQ(subject->Observers().size(), 2u);
}

// An observer with no subject of its own, that tries a tag when asked.
class Probe : public CObserver {
 public:
  void Refresh() override {}
  // Opens the protected lookup to the test, so that a failing tag can be tried after creation.
  bool Load(const std::string& tag) { return LoadSubjectByTag<TestSubject>(tag); }

 protected:
  // Left empty so that creating a Probe attaches to nothing and logs the missing subject, which
  // the test below counts.
  void InitSubject() override {}
};

TEST_F(CObserverTest, MissingTagOrSubjectIsLogged) {
  auto* plain = platform::GameObject::Create("Plain");
  plain->SetTag("NoSubject");
  struct Case {
    const char* tag;
    const char* expected;
  };
  for (const Case& c : {Case{"Nowhere", "Zadany nazev stitku(Nowhere) nenalezen"},
                        Case{"NoSubject", "Nebyl nalezen subject na zadanem objektu."}}) {
    // The capture must start before the Probe is created, since the first expected error is logged
    // during creation.
    LogCapture log;
    auto* probe = platform::GameObject::Create("Probe")->AddComponent<Probe>();
    EXPECT_EQ(log.Count(LogLevel::Error, "Subject neni definovany."), 1) << c.tag;
    EXPECT_FALSE(probe->Load(c.tag));
    EXPECT_EQ(log.Count(LogLevel::Error, c.expected), 1) << c.tag;
    EXPECT_EQ(probe->subject(), nullptr);
  }
  // The same call succeeds with the tag of the fixture's subject, so the failures above come from
  // the tags and not from Probe.
  auto* probe = platform::GameObject::Create("Probe")->AddComponent<Probe>();
  EXPECT_TRUE(probe->Load("Subject"));
  EXPECT_EQ(probe->subject(), subject);
}

}  // namespace
}  // namespace ZuvoEngine
