// Key states and the click ray, and the back key's chain of handlers.
#include <gtest/gtest.h>

#include "game/arena/camera/CCameraController.h"
#include "game/arena/camera/CCameraMovement.h"
#include "game/arena/input/CEscapeController.h"
#include "game/arena/input/CInputCollisionDetection.h"
#include "game/arena/input/CInputController.h"
#include "game/arena/input/ICollisionHandler.h"
#include "game/core/CLayer.h"
#include "platform/core/Resources.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "tests/support/WorldFixture.h"

namespace Cobaltfern {
namespace {

// Feeds queued pointer and key events through whole frames and watches what comes out at the far
// end: key states at a listener, clicks at a collider, and back-key calls at handlers. A pointer
// press goes from the input queue to the input controller, which tells its listeners, and a ray
// through the camera finds the object to click. The escape tests reuse the same setup and add a
// controller that listens to the same input. Several hooks are static and shared by all tests, so
// the teardown clears them.
class ClickCounter : public platform::Component, public ICollisionHandler {
 public:
  void OnPointerClick() override { ++clicks; }
  void OnPointerHold() override {}
  int clicks = 0;
};

class ArenaInputTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Both templates must be registered before they can be instantiated by path below.
    CInputController::RegisterTemplate();
    CCameraController::RegisterTemplate();
    input = platform::Resources::Instantiate(CInputController::TemplatePath)->GetComponent<CInputController>();
    camera = platform::Resources::Instantiate(CCameraController::TemplatePath)->GetComponent<CCameraController>();
    // The camera and the input refer to each other, so both objects have to exist before either is
    // initialised.
    camera->Init(input, nullptr);
    input->Init(camera);
    CCameraController::pointerOverUiOverride = [] { return false; };
    // A target on the Grid layer at the board's centre.
    platform::GameObject* target = platform::GameObject::Create("Target");
    target->SetLayer(CLayer::Grid);
    // A flat box around the world origin, the same point that TargetOnScreen projects, so a press
    // there hits it.
    target->AddComponent<platform::BoxCollider>()->size = {2.0f, 0.1f, 2.0f};
    counter = target->AddComponent<ClickCounter>();
    input->AddKeyListener(EInputKey::LeftMouseButton, {this, &ArenaInputTest::OnLeft});
  }
  void TearDown() override {
    // These hooks outlive the fixture; a lambda left in place would decide the clicks of the next
    // test.
    CCameraController::pointerOverUiOverride = nullptr;
    CInputCollisionDetection::isScreenBlocked = nullptr;
    WorldTest::TearDown();
  }
  void OnLeft(EInputKeyState state) { states.push_back(state); }
  // Frames as the runner steps them: the queued input first.
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // Queued events are taken over here, before the world steps; in the other order a press
      // would reach the components one frame late.
      platform::Input::BeginFrame();
      platform::World::Frame();
    }
  }
  glm::vec2 TargetOnScreen() const {
    const glm::vec3 p = camera->ConvertWorldToScreen(glm::vec3(0.0f));
    return {p.x, p.y};
  }

  CInputController* input = nullptr;
  CCameraController* camera = nullptr;
  ClickCounter* counter = nullptr;
  std::vector<EInputKeyState> states;
};

TEST_F(ArenaInputTest, APressAndReleaseInOneFrameIsStillATap) {
  platform::Input::QueuePointerDown(TargetOnScreen());
  platform::Input::QueuePointerUp(TargetOnScreen());
  Frames(1);
  EXPECT_EQ(counter->clicks, 1);
  // Both states arrive within the single frame and in order, so a quick tap loses neither its
  // press nor its release.
  EXPECT_EQ(states, (std::vector<EInputKeyState>{EInputKeyState::Down, EInputKeyState::Up}));
}

TEST_F(ArenaInputTest, KeyStampsFollowPressHoldAndRelease) {
  // The reference is kept across frames, so the checks below follow one key object: down for the
  // first frame, pressed while held, up on release.
  CInputKey& key = input->GetInputKey(EInputKey::LeftMouseButton);
  platform::Input::QueuePointerDown(TargetOnScreen());
  Frames(1);
  EXPECT_TRUE(key.IsDown());
  EXPECT_FALSE(key.IsPressed());
  EXPECT_EQ(counter->clicks, 1);
  Frames(1);
  EXPECT_FALSE(key.IsDown());
  EXPECT_TRUE(key.IsPressed());
  platform::Input::QueuePointerUp(TargetOnScreen());
  Frames(1);
  EXPECT_TRUE(key.IsUp());
  EXPECT_FALSE(key.IsPressed());
  // The count is still 1 because the click belongs to the press; holding and releasing add none.
  EXPECT_EQ(counter->clicks, 1);
  // A key never used gets its entry on the question and is not down.
  EXPECT_FALSE(input->HasInputKey(EInputKey::MiddleMouseButton));
  EXPECT_FALSE(input->IsInputKeyDown(EInputKey::MiddleMouseButton));
  EXPECT_TRUE(input->HasInputKey(EInputKey::MiddleMouseButton));
}

// Three presses, each with a single reason to fail: the UI, the blocked screen, then a miss. The
// one count at the end covers all of them.
TEST_F(ArenaInputTest, NoClickOverUiOrOnABlockedScreenOrBesideTheTarget) {
  CCameraController::pointerOverUiOverride = [] { return true; };
  platform::Input::QueuePointerDown(TargetOnScreen());
  Frames(2);
  // Events are only queued until Frames runs, so the hooks set here already apply to the release
  // and the press that follow.
  CCameraController::pointerOverUiOverride = [] { return false; };
  CInputCollisionDetection::isScreenBlocked = [] { return true; };
  platform::Input::QueuePointerUp(TargetOnScreen());
  platform::Input::QueuePointerDown(TargetOnScreen());
  Frames(2);
  CInputCollisionDetection::isScreenBlocked = nullptr;
  platform::Input::QueuePointerUp(TargetOnScreen());
  // Both hooks now allow a click, so only the offset of 300 to the right keeps the ray off the
  // target.
  platform::Input::QueuePointerDown(TargetOnScreen() + glm::vec2(300.0f, 0.0f));
  Frames(1);
  EXPECT_EQ(counter->clicks, 0);
}

class RecordingHandler : public CEscapeController::IEscapeHandler {
 public:
  // The log is shared by reference, so several handlers write their ids into one list in the order
  // they are asked. The `takes` flag decides whether the chain stops at this handler.
  RecordingHandler(std::vector<int>& log, int id, bool takes) : log(log), id(id), takes(takes) {}
  bool ProcessEscape() override {
    log.push_back(id);
    return takes;
  }
  std::vector<int>& log;
  int id;
  bool takes;
};

class EscapeTest : public ArenaInputTest {
 protected:
  void SetUp() override {
    ArenaInputTest::SetUp();
    escape = platform::GameObject::Create("Escape")->AddComponent<CEscapeController>();
    escape->Init(input);
    // Stands in for the dialog by counting requests. The exit callback is checked to be callable
    // but never run.
    escape->SetExitDialogOpener([this](std::function<void()> exit) {
      ++dialogs;
      EXPECT_TRUE(static_cast<bool>(exit));
    });
  }
  // One full stroke, with a frame each for press and release, because the controller acts on the
  // release.
  void Back() {
    platform::Input::QueueKey(platform::Input::Key::Escape, true);
    Frames(1);
    platform::Input::QueueKey(platform::Input::Key::Escape, false);
    Frames(1);
  }

  CEscapeController* escape = nullptr;
  std::vector<int> asked;
  int dialogs = 0;
};

TEST_F(EscapeTest, HandlersAreAskedInOrderUntilOneTakesItThenTheExitDialogIsAskedFor) {
  RecordingHandler a(asked, 1, false), b(asked, 2, true), c(asked, 3, false);
  escape->SetActiveEscapeHandler(&a);
  escape->SetActiveEscapeHandler(&b);
  escape->SetActiveEscapeHandler(&c);
  platform::Input::QueueKey(platform::Input::Key::Escape, true);
  Frames(1);
  EXPECT_TRUE(asked.empty()) << "a press alone does nothing";
  platform::Input::QueueKey(platform::Input::Key::Escape, false);
  Frames(1);
  EXPECT_EQ(asked, (std::vector<int>{1, 2}));
  // The dialog is asked for even though a handler took the key.
  EXPECT_EQ(dialogs, 1);

  // Registering a handler again moves it to the end.
  asked.clear();
  escape->SetActiveEscapeHandler(&a);
  Back();
  // The order is now 2, 3, 1, and handler 2 takes the key at once. The count of 3 below shows that
  // handler 1 moved and was not added twice.
  EXPECT_EQ(asked, (std::vector<int>{2}));
  EXPECT_EQ(escape->HandlerCount(), 3);
}

TEST_F(EscapeTest, NoHandlerStillAsksForTheDialogABlockedScreenDoesNothing) {
  Back();
  EXPECT_EQ(dialogs, 1);
  CInputCollisionDetection::isScreenBlocked = [] { return true; };
  RecordingHandler a(asked, 1, true);
  escape->SetActiveEscapeHandler(&a);
  Back();
  // This handler would take the key if asked, so the empty log shows that the block comes before
  // the chain. The dialog count stays at 1 from the first stroke.
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(dialogs, 1);
}

}  // namespace
}  // namespace Cobaltfern
