/*
 * Tests three ways to run code later. CTimer is a component with a queue of timers that it works
 * through in each frame step; CTimerExtensionsForComponent runs delayed and repeated calls as
 * routines on a host component; CRoutineExtension tells a callback how a routine ended. The tests
 * queue callbacks that record what ran, advance the world with Frames and compare the record. A
 * frame is about 1/60 s, so Frames(30) stands for half a second.
 */
#include "engine/core/CTimer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/CRoutineExtension.h"
#include "engine/core/CTimerExtensions.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "support/WorldFixture.h"

namespace ZuvoEngine {
namespace {

using platform::GameObject;
namespace Time = platform::Time;

class TimerTest : public testsupport::WorldTest {
 protected:
  CTimer* timer = nullptr;
  std::vector<std::string> calls;
  void SetUp() override {
    WorldTest::SetUp();
    timer = GameObject::Create("timer")->AddComponent<CTimer>();
  }
  std::function<void()> Record(std::string name) {
    // Captures the fixture, so these callbacks may run only while the test object exists; the name
    // is copied and needs no such care.
    return [this, name] { calls.push_back(name); };
  }
};

TEST_F(TimerTest, IdleUntilQueuedAndDelayZeroRunsInTheNextFrameStep) {
  EXPECT_FALSE(timer->IsRunning());
  // The last argument picks the clock: true follows the time scale, false ignores it. Even with no
  // delay the callback is not called from inside AddTimer.
  timer->AddTimer(Record("a"), 0.0f, true);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(timer->IsRunning());
  Frames(1);
  EXPECT_EQ(calls, std::vector<std::string>{"a"});
  EXPECT_FALSE(timer->IsRunning());
}

TEST_F(TimerTest, DueTimersRunInTheOrderAddedAndACallbackCanStopALaterOne) {
  platform::Guid second{};
  timer->AddTimer([&] {
    calls.push_back("first");
    // The id is captured by reference because it is not known yet; it is filled in below, before
    // the first frame runs this callback.
    timer->StopTimer(second);
  }, 0.0f, true);
  second = timer->AddTimer(Record("second"), 0.0f, true);
  // Runs on the other clock than the two before it, so the order of adding holds across both
  // clocks.
  timer->AddTimer(Record("third"), 0.0f, false);
  Frames(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
}

TEST_F(TimerTest, TimersAddedByACallbackWaitForTheNextStep) {
  timer->AddTimer([&] {
    calls.push_back("outer");
    // A timer added during a step is left for the next one even with delay zero, so a callback
    // that keeps adding itself can't trap the step in an endless loop.
    timer->AddTimer(Record("inner"), 0.0f, true);
  }, 0.0f, true);
  Frames(1);
  EXPECT_EQ(calls, std::vector<std::string>{"outer"});
  EXPECT_TRUE(timer->IsRunning());
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(TimerTest, StopAndRemainingTime) {
  const platform::Guid a = timer->AddTimer(Record("a"), 1.0f, true);
  // An empty id matches no timer, so callers need not check whether they ever started one.
  timer->StopTimer(std::nullopt);
  EXPECT_TRUE(timer->IsRunning());
  Frames(30);
  // 30 frames are 0.5 s, which leaves 0.5 s of the 1 s delay; the tolerance covers one frame of
  // about 0.017 s.
  EXPECT_NEAR(timer->GetRemainingTime(a), 0.5f, 0.02f);
  // An unknown id gives 0, just as a finished timer does, so 0 does not tell the two apart.
  EXPECT_EQ(timer->GetRemainingTime(platform::Guid::NewGuid()), 0.0f);
  timer->StopTimer(a);
  EXPECT_FALSE(timer->IsRunning());
  Frames(60);
  EXPECT_TRUE(calls.empty());

  const platform::Guid b = timer->AddTimer(Record("b"), 0.1f, true);
  Frames(10);
  EXPECT_EQ(calls, std::vector<std::string>{"b"});
  EXPECT_EQ(timer->GetRemainingTime(b), 0.0f);

  timer->AddTimer(Record("c"), 0.1f, true);
  timer->Clear();
  EXPECT_FALSE(timer->IsRunning());
  Frames(10);
  EXPECT_EQ(calls, std::vector<std::string>{"b"});
}

TEST_F(TimerTest, ScaledTimersFreezeAtTimeScaleZeroUnscaledOnesDoNot) {
  timer->AddTimer(Record("scaled"), 0.1f, true);
  timer->AddTimer(Record("unscaled"), 0.1f, false);
  // For the next 30 frames only the unscaled clock moves, by about 0.5 s. The scaled timer keeps
  // its place in the queue and runs once the scale is back at 1.
  Time::SetTimeScale(0.0f);
  Frames(30);
  EXPECT_EQ(calls, std::vector<std::string>{"unscaled"});
  EXPECT_TRUE(timer->IsRunning());
  Time::SetTimeScale(1.0f);
  Frames(10);
  EXPECT_EQ(calls, (std::vector<std::string>{"unscaled", "scaled"}));
}

TEST_F(TimerTest, AThrowingCallbackRunsOnceAndTheRestRunInALaterFrame) {
  platform::LogCapture capture;
  int throws = 0;
  timer->AddTimer([&] {
    ++throws;
    // The exception ends the whole step, so "after" waits although it is due. The throwing timer
    // must already be out of the queue by then, or it would throw again in each frame and block
    // the others.
    throw std::runtime_error("boom");
  }, 0.0f, true);
  timer->AddTimer(Record("after"), 0.0f, true);
  Frames(1);
  EXPECT_EQ(throws, 1);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(capture.Contains("boom"));
  Frames(2);
  EXPECT_EQ(throws, 1);
  EXPECT_EQ(calls, std::vector<std::string>{"after"});
  EXPECT_FALSE(timer->IsRunning());
}

TEST_F(TimerTest, TimersQueuedBeforeTheObjectIsActiveRunOnceItIs) {
  GameObject* inactive = GameObject::Create("later");
  inactive->SetActive(false);
  auto* late = inactive->AddComponent<CTimer>();
  // An inactive object takes timers but does not step them; they stay queued until it is
  // activated.
  late->AddTimer(Record("late"), 0.0f, true);
  Frames(2);
  EXPECT_TRUE(calls.empty());
  inactive->SetActive(true);
  Frames(2);
  EXPECT_EQ(calls, std::vector<std::string>{"late"});
}

TEST_F(TimerTest, ACallbackThatDestroysItsTimerEndsTheStep) {
  timer->AddTimer([&] {
    calls.push_back("a");
    // The component is gone when this callback returns, so the step must not touch its queue
    // again. The fixture's pointer dangles from here on, and the test reads only calls.
    platform::World::DestroyImmediate(&timer->gameObject());
  }, 0.0f, true);
  timer->AddTimer(Record("b"), 0.0f, true);
  Frames(2);
  EXPECT_EQ(calls, std::vector<std::string>{"a"});
}

// ---- delayed calls on a component

struct Host : platform::Component {};

class TimerExtensionsTest : public testsupport::WorldTest {
 protected:
  Host* host = nullptr;
  std::vector<float> callTimes;
  void SetUp() override {
    WorldTest::SetUp();
    host = GameObject::Create("host")->AddComponent<Host>();
  }
  std::function<void()> Stamp() {
    return [this] { callTimes.push_back(Time::time()); };
  }
};

TEST_F(TimerExtensionsTest, InvokerCallsAfterTheDelayThenEveryPause) {
  host->StartRoutine(CTimerExtensionsForComponent::Invoker(Stamp(), 2.0f, 3, 1.0f, true, false));
  // Six seconds go two seconds past the last expected call, long enough for an unwanted fourth one
  // to show.
  Frames(6 * 60);
  ASSERT_EQ(callTimes.size(), 3u);
  // The pause is counted from the frame after a call, so each repeat lands a frame or two late.
  const float expected[] = {2.0f, 3.0f, 4.0f};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(callTimes[i], expected[i], 0.1f) << "call " << i;
  EXPECT_EQ(platform::World::RoutineCount(), 0);
}

TEST_F(TimerExtensionsTest, InfiniteInvokerCallsUntilStopped) {
  // The last flag makes the count of 1 irrelevant: the calls go on until the routine is stopped.
  const auto handle = host->StartRoutine(CTimerExtensionsForComponent::Invoker(Stamp(), 0.0f, 1, 0.5f, true, true));
  ASSERT_EQ(callTimes.size(), 1u);  // no delay: the first call is inside the start
  Frames(3 * 60);
  // Three seconds at a pause of 0.5 s give about six calls; asking for five leaves room for the
  // frames lost between them.
  ASSERT_GE(callTimes.size(), 5u);
  for (std::size_t i = 1; i < callTimes.size(); ++i) {
    EXPECT_NEAR(callTimes[i] - callTimes[i - 1], 0.5f, 0.05f) << "interval " << i;
  }
  const std::size_t made = callTimes.size();
  CTimerExtensionsForComponent::StopTimer(*host, handle);
  Frames(60);
  EXPECT_EQ(callTimes.size(), made);
}

TEST_F(TimerExtensionsTest, TimerCallsOnceOnTheChosenClock) {
  Time::SetTimeScale(0.0f);
  CTimerExtensionsForComponent::Timer(*host, Stamp(), 0.5f, true);
  // Marked with -1 so that the call on the unscaled clock can be told from a time stamp.
  CTimerExtensionsForComponent::Timer(*host, [&] { callTimes.push_back(-1.0f); }, 0.5f, false);
  Frames(40);
  EXPECT_EQ(callTimes, std::vector<float>{-1.0f});
  Time::SetTimeScale(1.0f);
  Frames(40);
  ASSERT_EQ(callTimes.size(), 2u);
  EXPECT_EQ(platform::World::RoutineCount(), 0);
}

TEST_F(TimerExtensionsTest, DeactivationStopsAPendingTimerForGood) {
  CTimerExtensionsForComponent::Timer(*host, Stamp(), 1.0f);
  Frames(30);
  // Deactivation ends the routine and activation does not bring it back, unlike a CTimer, whose
  // queue waits while its object is inactive.
  host->gameObject().SetActive(false);
  host->gameObject().SetActive(true);
  Frames(120);
  EXPECT_TRUE(callTimes.empty());
  EXPECT_EQ(platform::World::RoutineCount(), 0);
}

TEST_F(TimerExtensionsTest, TimerOnAnInactiveComponentGivesAnEmptyHandle) {
  host->gameObject().SetActive(false);
  const auto handle = CTimerExtensionsForComponent::Timer(*host, Stamp(), 0.0f);
  EXPECT_FALSE(handle);
  EXPECT_TRUE(callTimes.empty());
}

// ---- routines that report their end

platform::Routine TwoFrames(int& steps) {
  // The routine holds a reference, so the caller's counter must outlive it. This first part runs
  // inside the start call, the other two in the next two frames.
  ++steps;
  co_await platform::NextFrame{};
  ++steps;
  co_await platform::NextFrame{};
  ++steps;
}

platform::Routine ThrowsOnSecondFrame() {
  // Waits one frame first, so the exception arises during a frame step and not inside the start
  // call.
  co_await platform::NextFrame{};
  throw std::runtime_error("routine broke");
}

TEST_F(TimerExtensionsTest, ExtendedRoutineReportsItsEnd) {
  int steps = 0;
  int doneCalls = 0;
  // Starts as a real exception, so finding null at the end proves that the callback reported
  // success.
  std::exception_ptr reported = std::make_exception_ptr(std::logic_error("not called"));
  CRoutineExtension::StartExtendedRoutine(*host, TwoFrames(steps), [&](std::exception_ptr e) {
    ++doneCalls;
    reported = e;
  });
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(doneCalls, 0);
  Frames(2);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(doneCalls, 1);
  EXPECT_EQ(reported, nullptr);
}

TEST_F(TimerExtensionsTest, ExtendedRoutineTurnsAnExceptionIntoALogLineAndACallback) {
  platform::LogCapture capture;
  std::exception_ptr reported;
  CRoutineExtension::StartExtendedRoutine(*host, ThrowsOnSecondFrame(), [&](std::exception_ptr e) { reported = e; });
  Frames(2);
  ASSERT_NE(reported, nullptr);
  EXPECT_THROW(std::rethrow_exception(reported), std::runtime_error);
  EXPECT_EQ(capture.Count(platform::LogLevel::Error, "routine broke"), 1);
  EXPECT_EQ(capture.Count(platform::LogLevel::Exception, "routine broke"), 0);  // it went no further
}

TEST_F(TimerExtensionsTest, ExtendedRoutineStoppedByDeactivationCallsNothing) {
  int steps = 0;
  bool done = false;
  // A routine cut off by deactivation never reaches its end, so the callback is not called;
  // cleanup placed there would not happen in this case.
  CRoutineExtension::StartExtendedRoutine(*host, TwoFrames(steps), [&](std::exception_ptr) { done = true; });
  host->gameObject().SetActive(false);
  Frames(3);
  EXPECT_EQ(steps, 1);
  EXPECT_FALSE(done);
}

}  // namespace
}  // namespace ZuvoEngine
