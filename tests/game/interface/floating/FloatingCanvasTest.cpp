// The floating-canvas pools: numbering across kinds, growth of an empty kind, the deferred return
// (a canvas returned in a frame is still updated in it; a double return is refused once), and a
// canvas given back by Release() and handed out again in the same frame keeping its new owner.
#include <gtest/gtest.h>

#include <vector>

#include "game/interface/floating/CUiFloatingCanvas.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/ui/RectTransform.h"
#include "support/WorldFixture.h"

namespace Cobaltfern {

#define COBALTFERN_ETESTFLOATINGKIND(X) X(None, 0) X(Red, 1) X(Blue, 2) X(Empty, 3) X(Unused, 4)
COBALTFERN_ENUM(ETestFloatingKind, COBALTFERN_ETESTFLOATINGKIND)

namespace {

class CTestCanvas : public CUiFloatingCanvas<ETestFloatingKind> {
 public:
  ETestFloatingKind kind = ETestFloatingKind::None;
  int updates = 0;
  int enqueues = 0;
  int dequeues = 0;
  bool returnInUpdate = false;
  CUiFloatingCanvasManager<ETestFloatingKind, CTestCanvas>* owner = nullptr;

  ETestFloatingKind Type() const override { return kind; }
  void UpdateObject() override {
    ++updates;
    if (returnInUpdate && owner != nullptr) owner->Return(this);
  }
  void OnEnqueue() override { ++enqueues; }
  void OnDequeue() override { ++dequeues; }
};

using Manager = CUiFloatingCanvasManager<ETestFloatingKind, CTestCanvas>;

class FloatingCanvasTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    for (auto [path, kind] : {std::pair{"Test/Floating/Red", ETestFloatingKind::Red},
                              std::pair{"Test/Floating/Blue", ETestFloatingKind::Blue},
                              std::pair{"Test/Floating/Empty", ETestFloatingKind::Empty}}) {
      platform::Resources::RegisterTemplate(path, [kind](platform::GameObject& root) {
        platform::ui::EnsureRectTransform(root);
        root.AddComponent<CTestCanvas>()->kind = kind;
      });
    }
    manager = platform::GameObject::Create("Manager")->AddComponent<Manager>();
    manager->data = {{"Test/Floating/Red", 3}, {"Test/Floating/Blue", 2}, {"Test/Floating/Empty", 0}};
    manager->Init();
  }

  CTestCanvas* Spawn(ETestFloatingKind kind) {
    CTestCanvas* canvas = manager->Spawn(kind);
    if (canvas != nullptr) canvas->owner = manager;
    return canvas;
  }

  Manager* manager = nullptr;
};

TEST_F(FloatingCanvasTest, CanvasesAreNumberedAcrossKindsAndAnEmptyKindGrowsByTwo) {
  EXPECT_EQ(manager->CanvasCount(), 5);
  EXPECT_EQ(manager->FreeCount(ETestFloatingKind::Red), 3);
  EXPECT_EQ(manager->FreeCount(ETestFloatingKind::Blue), 2);
  EXPECT_EQ(manager->FreeCount(ETestFloatingKind::Empty), 0);

  std::vector<int> red;
  for (int i = 0; i < 3; ++i) red.push_back(Spawn(ETestFloatingKind::Red)->Index);
  EXPECT_EQ(red, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Spawn(ETestFloatingKind::Blue)->Index, 3);
  EXPECT_EQ(Spawn(ETestFloatingKind::Blue)->Index, 4);

  // The kind of size 0 makes two canvases on its first spawn, numbered on from the others.
  CTestCanvas* empty = Spawn(ETestFloatingKind::Empty);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->Index, 5);
  EXPECT_EQ(manager->FreeCount(ETestFloatingKind::Empty), 1);
  EXPECT_EQ(manager->CanvasCount(), 7);
  EXPECT_EQ(empty->dequeues, 1);
  EXPECT_EQ(empty->enqueues, 1);  // when it was made
  EXPECT_TRUE(empty->gameObject().activeSelf());
  EXPECT_EQ(manager->GetActiveObject(5), empty);
  EXPECT_EQ(manager->ActiveCount(), 6);
}

TEST_F(FloatingCanvasTest, AnUnknownKindIsLoggedAndGivesNothing) {
  platform::LogCapture log;
  EXPECT_EQ(manager->Spawn(ETestFloatingKind::Unused), nullptr);
  EXPECT_EQ(manager->Spawn(ETestFloatingKind::None), nullptr);
  EXPECT_EQ(log.Count(platform::LogLevel::Error, "Unused is unknown"), 1);
  EXPECT_EQ(log.Count(platform::LogLevel::Error, "None is unknown"), 1);
}

TEST_F(FloatingCanvasTest, AReturnWaitsForTheLateUpdateAndTheCanvasIsUpdatedInItsLastFrame) {
  CTestCanvas* a = Spawn(ETestFloatingKind::Red);
  CTestCanvas* b = Spawn(ETestFloatingKind::Red);
  Frames(1);
  EXPECT_EQ(a->updates, 1);

  manager->Return(a);
  EXPECT_EQ(manager->GetActiveObject(a->Index), a);
  EXPECT_EQ(a->enqueues, 1);
  // One that asks for its own return from inside its update goes back in the same late update.
  b->returnInUpdate = true;
  Frames(1);
  EXPECT_EQ(a->updates, 2);
  EXPECT_EQ(b->updates, 2);
  EXPECT_EQ(a->enqueues, 2);
  EXPECT_EQ(b->enqueues, 2);
  EXPECT_EQ(manager->GetActiveObject(a->Index), nullptr);
  EXPECT_EQ(manager->GetActiveObject(b->Index), nullptr);
  EXPECT_EQ(manager->FreeCount(ETestFloatingKind::Red), 3);
  EXPECT_EQ(manager->PendingReturns(), 0);
  Frames(1);
  EXPECT_EQ(a->updates, 2);  // free canvases are not updated

  // Return by number.
  CTestCanvas* c = Spawn(ETestFloatingKind::Blue);
  manager->Return(c->Index);
  manager->Return(999);  // no such canvas: nothing
  Frames(1);
  EXPECT_EQ(manager->FreeCount(ETestFloatingKind::Blue), 2);
}

TEST_F(FloatingCanvasTest, ADoubleReturnIsLoggedOnceAndLeavesOneFreeEntry) {
  CTestCanvas* a = Spawn(ETestFloatingKind::Red);
  platform::LogCapture log;
  manager->Return(a);
  manager->Return(a);
  EXPECT_EQ(log.Count(platform::LogLevel::Error, "is already present"), 0);
  Frames(1);
  EXPECT_EQ(log.Count(platform::LogLevel::Error, "Red is already present"), 1);
  EXPECT_EQ(a->enqueues, 2);
  EXPECT_EQ(manager->FreeCount(ETestFloatingKind::Red), 3);

  // The three free canvases are three different ones.
  std::vector<CTestCanvas*> taken{Spawn(ETestFloatingKind::Red), Spawn(ETestFloatingKind::Red),
                                  Spawn(ETestFloatingKind::Red)};
  EXPECT_NE(taken[0], taken[1]);
  EXPECT_NE(taken[1], taken[2]);
  EXPECT_NE(taken[0], taken[2]);
  EXPECT_EQ(manager->CanvasCount(), 5);
}

TEST_F(FloatingCanvasTest, ReleaseGivesEverythingBackAtOnce) {
  CTestCanvas* a = Spawn(ETestFloatingKind::Red);
  CTestCanvas* b = Spawn(ETestFloatingKind::Blue);
  manager->Release();
  EXPECT_EQ(manager->ActiveCount(), 0);
  EXPECT_EQ(a->enqueues, 2);
  EXPECT_EQ(b->enqueues, 2);
  EXPECT_EQ(manager->FreeCount(ETestFloatingKind::Red), 3);
  EXPECT_EQ(manager->FreeCount(ETestFloatingKind::Blue), 2);
  Frames(1);
  EXPECT_EQ(a->updates, 0);
}

TEST_F(FloatingCanvasTest, ACanvasReleasedAndTakenAgainInOneFrameKeepsItsNewOwner) {
  // One free red canvas only: the next spawn takes the canvas just given back.
  CTestCanvas* first = Spawn(ETestFloatingKind::Red);
  Spawn(ETestFloatingKind::Red);
  Spawn(ETestFloatingKind::Red);
  manager->Return(first);  // its owner lets it go ...
  manager->Release();      // ... and the screen gives everything back before the late update
  CTestCanvas* again = nullptr;
  for (int i = 0; i < 3; ++i) {
    CTestCanvas* taken = Spawn(ETestFloatingKind::Red);
    if (taken == first) again = taken;
  }
  ASSERT_EQ(again, first);  // the new owner holds it

  platform::LogCapture log;
  Frames(1);
  EXPECT_EQ(manager->GetActiveObject(first->Index), first);
  EXPECT_EQ(manager->ActiveCount(), 3);
  EXPECT_EQ(manager->FreeCount(ETestFloatingKind::Red), 0);
  EXPECT_EQ(log.Count(platform::LogLevel::Error, "already present"), 0);
  // So a fourth spawn makes new canvases instead of handing out one that is shown.
  EXPECT_EQ(Spawn(ETestFloatingKind::Red)->Index, 5);
}

TEST_F(FloatingCanvasTest, AReturnOfACanvasAlreadyGivenBackCannotTakeItFromItsNextOwner) {
  CTestCanvas* held = Spawn(ETestFloatingKind::Blue);
  Spawn(ETestFloatingKind::Blue);
  manager->Release();
  platform::LogCapture log;
  manager->Return(held);  // the old owner still holds it
  EXPECT_EQ(log.Count(platform::LogLevel::Error, "Blue is already present"), 1);
  CTestCanvas* first = Spawn(ETestFloatingKind::Blue);
  CTestCanvas* second = Spawn(ETestFloatingKind::Blue);
  ASSERT_TRUE(first == held || second == held);
  Frames(1);
  EXPECT_EQ(manager->GetActiveObject(held->Index), held);
  EXPECT_EQ(manager->ActiveCount(), 2);
}

TEST_F(FloatingCanvasTest, ASecondInitStartsAfreshAndTheFirstCanvasesGoAway) {
  const platform::Ref<CTestCanvas> old = Spawn(ETestFloatingKind::Red);
  manager->Return(old.Get());  // a return pending from before is dropped too
  manager->Init();
  EXPECT_EQ(manager->CanvasCount(), 5);
  EXPECT_EQ(manager->ActiveCount(), 0);
  EXPECT_EQ(manager->PendingReturns(), 0);
  Frames(1);
  EXPECT_FALSE(old);
  EXPECT_EQ(Spawn(ETestFloatingKind::Red)->Index, 0);
}

TEST_F(FloatingCanvasTest, ReserveMakesCanvasesAheadSoSpawningMakesNone) {
  manager->Reserve(ETestFloatingKind::Blue, 10);
  EXPECT_EQ(manager->FreeCount(ETestFloatingKind::Blue), 10);
  EXPECT_EQ(manager->CanvasCount(), 13);
  for (int i = 0; i < 10; ++i) Spawn(ETestFloatingKind::Blue);
  EXPECT_EQ(manager->CanvasCount(), 13);
}

}  // namespace
}  // namespace Cobaltfern
