/*
 * Throws from each place where the frame loop or a task catches exceptions, then checks the quit
 * request, the exit code and the log. Each case starts its work through a small function, runs a
 * few frames and is tried with both std::bad_alloc and an ordinary exception. The quit request and
 * exit code are static state of Application, so they are cleared around each test and between
 * cases. The last test checks which code wins when several failures are reported.
 */
#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "platform/core/Application.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/Task.h"
#include "platform/core/World.h"
#include "support/WorldFixture.h"

namespace platform {
namespace {

// Runs whatever function a test gives it on each update; with none set it does nothing, so the
// routine case can use it merely as an owner.
struct Thrower : Component {
  std::function<void()> onUpdate;
  void OnUpdate() override {
    if (onUpdate) onUpdate();
  }
};

class ApplicationFailures : public testsupport::WorldTest {
 protected:
  // The request is cleared once the world is up, and in TearDown before the world goes down, so no
  // quit leaks from one test into the next.
  void SetUp() override {
    WorldTest::SetUp();
    Application::ClearQuitRequest();
  }
  void TearDown() override {
    Application::ClearQuitRequest();
    WorldTest::TearDown();
  }
};

Task<void> ThrowingTask(bool outOfMemory) {
  if (outOfMemory) throw std::bad_alloc();
  throw std::runtime_error("no such record");
  // Never reached, but it makes the function a coroutine: the exception is then caught by the task
  // instead of leaving the call itself.
  co_return;
}

Routine ThrowingRoutine(bool outOfMemory) {
  // Waiting a frame first puts the throw in a later resume by the frame loop, not in StartRoutine.
  co_await NextFrame{};
  if (outOfMemory) throw std::bad_alloc();
  throw std::runtime_error("no such record");
}

// Out of memory anywhere a frame or a task catches ends the run with exit code 1 and says so;
// any other exception there is logged and the game goes on, as before.
TEST_F(ApplicationFailures, OutOfMemoryEndsTheRunWhereverItIsCaught) {
  struct Case {
    const char* name;
    std::function<void(bool outOfMemory)> start;
    const char* logged;
  };
  const Case cases[] = {
      {"component update",
       [](bool oom) {
         GameObject::Create("o")->AddComponent<Thrower>()->onUpdate = [oom] {
           if (oom) throw std::bad_alloc();
           throw std::runtime_error("no such record");
         };
       },
       "Out of memory in update; the game stops"},
      {"routine",
       [](bool oom) { GameObject::Create("o")->AddComponent<Thrower>()->StartRoutine(ThrowingRoutine(oom)); },
       "Out of memory in a routine; the game stops"},
      {"task nobody awaits", [](bool oom) { (void)ThrowingTask(oom); }, "Out of memory in a task; the game stops"},
      {"main-thread action",
       [](bool oom) {
         MainThread::Post([oom] {
           if (oom) throw std::bad_alloc();
           throw std::runtime_error("no such record");
         });
       },
       "Out of memory in a main-thread action; the game stops"},
  };
  for (const Case& c : cases) {
    for (const bool oom : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (oom ? ", out of memory" : ", other exception"));
      // Destroys the Thrower of the previous round, which would otherwise throw again in this one.
      World::Reset();
      Application::ClearQuitRequest();
      LogCapture log;
      c.start(oom);
      // More than one frame, since the routine throws only after its NextFrame.
      Frames(3);
      EXPECT_EQ(Application::IsQuitRequested(), oom);
      EXPECT_EQ(Application::ExitCodeRequested(), oom ? Application::ExitCouldNotRun : Application::ExitDone);
      // Checked both ways: the line must appear for std::bad_alloc and must be absent for the
      // other exception.
      EXPECT_EQ(log.Count(LogLevel::Error, c.logged) > 0, oom);
    }
  }
}

TEST_F(ApplicationFailures, TheFirstFailureThatEndsTheRunGivesTheExitCode) {
  // FailAtEnd records a code but lets the run go on. The first Fail then replaces it, as that is
  // what ends the run; the second Fail and Quit come too late to change the code.
  Application::FailAtEnd(Application::ExitScriptFailed);
  EXPECT_FALSE(Application::IsQuitRequested());
  EXPECT_EQ(Application::ExitCodeRequested(), Application::ExitScriptFailed);
  Application::Fail(Application::ExitCouldNotRun, "content");
  Application::Fail(Application::ExitBadOptions, "later");
  Application::Quit();
  EXPECT_EQ(Application::ExitCodeRequested(), Application::ExitCouldNotRun);
  Application::ClearQuitRequest();
  EXPECT_EQ(Application::ExitCodeRequested(), Application::ExitDone);
}

}  // namespace
}  // namespace platform
