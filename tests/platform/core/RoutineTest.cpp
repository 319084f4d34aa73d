/*
 * Steps a world by hand, frame by frame, to pin down when routines and tasks resume, end and give
 * back their memory. Routines are started on the host component that the fixture makes anew for
 * each test, run at once up to their first wait, and then move on as Frames steps the world; tasks
 * start the same way but need no host. Results come back through the fixture's log or through
 * locals passed by reference, which have to outlive the coroutine's last step.
 */
#include <array>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Task.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "support/WorldFixture.h"

namespace platform {
namespace {

struct Host : Component {};

class Routines : public testsupport::WorldTest {
 protected:
  Host* host = nullptr;
  std::vector<std::string> log;
  void SetUp() override {
    WorldTest::SetUp();
    host = GameObject::Create("host")->AddComponent<Host>();
  }
};

// The log is held by reference across all the waits, so the vector must outlive the routine.
Routine Counter(std::vector<std::string>& log) {
  log.push_back("start");
  co_await NextFrame{};
  log.push_back("frame");
  co_await WaitSeconds{0.5f};
  log.push_back("half second");
  co_await EndOfFrame{};
  log.push_back("end of frame");
}

TEST_F(Routines, RunFirstStepAtOnceThenWaitAsAsked) {
  host->StartRoutine(Counter(log));
  EXPECT_EQ(log, (std::vector<std::string>{"start"}));
  Frames(1);
  EXPECT_EQ(log.back(), "frame");
  Frames(28);  // 29 frames = 0.483 s after the wait began
  EXPECT_EQ(log.back(), "frame");
  // At 1/60 s a frame, thirty frames make up 0.5 s, so two more are enough to pass it; the
  // end-of-frame step follows within the same two.
  Frames(2);
  EXPECT_EQ(log.back(), "end of frame");
  EXPECT_EQ(World::RoutineCount(), 0);
}

TEST_F(Routines, ScaledWaitsFreezeAtTimeScaleZeroAndRealOnesDoNot) {
  bool scaled = false, real = false;
  // The lambda captures nothing: its closure is a temporary gone after this statement, and
  // captures would die with it, while the parameter is kept in the coroutine's own frame.
  host->StartRoutine([](bool& done) -> Routine {
    co_await WaitSeconds{0.1f};
    done = true;
  }(scaled));
  host->StartRoutine([](bool& done) -> Routine {
    co_await WaitRealSeconds{0.1f};
    done = true;
  }(real));
  Time::SetTimeScale(0.0f);
  // Thirty frames are 0.5 s of real time, five times the wait, but add nothing to scaled time. The
  // ten frames at scale 1 add about 0.167 s, enough for the 0.1 s wait.
  Frames(30);
  EXPECT_FALSE(scaled);
  EXPECT_TRUE(real);
  Time::SetTimeScale(1.0f);
  Frames(10);
  EXPECT_TRUE(scaled);
}

TEST_F(Routines, DieWhenTheObjectIsDeactivatedOrStopped) {
  int ticks = 0;
  auto ticker = [](int& n) -> Routine {
    for (;;) {
      ++n;
      co_await NextFrame{};
    }
  };
  host->StartRoutine(ticker(ticks));
  Frames(2);
  // One count from the start itself and one from each of the two frames.
  EXPECT_EQ(ticks, 3);
  host->gameObject().SetActive(false);
  Frames(3);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(World::RoutineCount(), 0);
  host->gameObject().SetActive(true);
  const RoutineHandle h = host->StartRoutine(ticker(ticks));
  host->StopRoutine(h);
  Frames(2);
  // Switching the object back on did not revive the first ticker: the one added count is the
  // second ticker's first step, and the stop came before its next.
  EXPECT_EQ(ticks, 4);
  // Refused on an inactive object.
  host->gameObject().SetActive(false);
  LogCapture capture;
  EXPECT_FALSE(host->StartRoutine(ticker(ticks)));
  EXPECT_EQ(capture.Count(LogLevel::Error, "inactive"), 1);
}

// The throw comes after the wait, so the exception arises in a later frame and not inside the
// StartRoutine call.
Routine Inner(std::vector<std::string>& log, bool fail) {
  log.push_back("inner start");
  co_await NextFrame{};
  if (fail) throw std::runtime_error("inner failed");
  log.push_back("inner end");
}

Routine Outer(std::vector<std::string>& log, bool fail) {
  log.push_back("outer start");
  try {
    co_await Inner(log, fail);
  } catch (const std::exception& e) {
    log.push_back(std::string("caught ") + e.what());
  }
  log.push_back("outer end");
}

TEST_F(Routines, NestedRoutinesRunToTheirEndAndPassExceptionsUp) {
  host->StartRoutine(Outer(log, false));
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
  // One frame is enough for both ends: once the inner routine finishes, the outer goes on in the
  // same frame.
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
  log.clear();
  host->StartRoutine(Outer(log, true));
  Frames(1);
  EXPECT_EQ(log.back(), "outer end");
  EXPECT_EQ(log[2], "caught inner failed");
}

TEST_F(Routines, AnUncaughtExceptionEndsTheRoutineWithALogLine) {
  LogCapture capture;
  host->StartRoutine(Inner(log, true));
  // The second frame shows that the ended routine is not resumed and its error is not logged
  // again.
  Frames(2);
  EXPECT_EQ(capture.Count(LogLevel::Exception, "inner failed"), 1);
  EXPECT_EQ(World::RoutineCount(), 0);
}

TEST_F(Routines, StoppingItselfInsideAStepIsSafe) {
  RoutineHandle self;
  int steps = 0;
  // The handle goes in by reference because the first step runs before StartRoutine returns and
  // self is assigned. It is read only once n is 2, on the second resume, when it is set.
  self = host->StartRoutine([](Host* h, RoutineHandle& me, int& n) -> Routine {
    for (;;) {
      ++n;
      co_await NextFrame{};
      if (n == 2) h->StopRoutine(me);
    }
  }(host, self, steps));
  Frames(5);
  EXPECT_EQ(steps, 3);  // the step that asked for the stop runs on to its next wait, then ends
  EXPECT_EQ(World::RoutineCount(), 0);
}

// ---------------------------------------------------------------- tasks

Task<int> AddLater(int a, int b) {
  co_await Tasks::Delay(0.5);
  co_return a + b;
}

Task<void> Sequence(std::vector<std::string>& log) {
  log.push_back("begin");
  const int sum = co_await AddLater(2, 3);
  log.push_back("sum " + std::to_string(sum));
}

TEST_F(Routines, TasksResumeOnTheFrameLoop) {
  Task<void> t = Sequence(log);
  EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
  // Twenty frames are about 0.333 s, short of the 0.5 s delay; forty are about 0.667 s.
  Frames(20);
  EXPECT_FALSE(t.IsCompleted());
  Frames(20);
  EXPECT_TRUE(t.IsCompleted());
  EXPECT_EQ(log.back(), "sum 5");
}

TEST_F(Routines, RaceAgainstADelayWhereTheDelayWins) {
  TaskSource<int> fetch;
  Task<int> race = Tasks::WhenAny(fetch.GetTask(), Tasks::Delay(1.0));
  Frames(61);
  ASSERT_TRUE(race.IsCompleted());
  // The result is the index of the task that finished first, counted from 0, so 1 means the delay.
  EXPECT_EQ(race.Result(), 1);
  fetch.SetResult(7);
  Frames(1);
  EXPECT_TRUE(fetch.GetTask().IsCompleted());
  EXPECT_EQ(race.Result(), 1);
}

TEST_F(Routines, ThreadedTaskSourceCompletesOnTheMainThread) {
  TaskSource<int> source;
  const auto mainId = std::this_thread::get_id();
  std::thread::id resumedOn;
  auto waiter = [](Task<int> t, std::thread::id& where) -> Task<void> {
    co_await t;
    where = std::this_thread::get_id();
  }(source.GetTask(), resumedOn);
  std::thread worker([&] { source.SetResult(42); });
  worker.join();
  // The join makes sure the result is set, yet the waiter is still suspended: setting it from
  // another thread leaves the resumption to the next frame.
  EXPECT_FALSE(waiter.IsCompleted());
  Frames(1);
  EXPECT_TRUE(waiter.IsCompleted());
  EXPECT_EQ(resumedOn, mainId);
  EXPECT_FALSE(source.SetResult(1));  // only the first outcome counts
}

TEST_F(Routines, ResetDestroysTasksStillWaiting) {
  auto forever = []() -> Task<void> { co_await Tasks::Delay(1000.0); };
  Task<void> t = forever();
  // t is still alive here, so its destructor runs after the reset has already dropped the wait.
  World::Reset();  // no leak, no crash
  EXPECT_EQ(Tasks::PendingDelays(), 0);
}

TEST_F(Routines, EndedRoutinesLeaveTheirFramesForTheNextAndOversizedFramesComeFromTheHeap) {
  int steps = 0;
  auto tick = [](int& n) -> Routine {
    ++n;
    co_await NextFrame{};
    ++n;
  };
  host->StartRoutine(tick(steps));
  Frames(1);
  const std::size_t carved = RoutineFrames::ArenaBytesUsed();
  const long long heapFrames = RoutineFrames::HeapFrames();
  for (int i = 0; i < 50; ++i) {
    host->StartRoutine(tick(steps));
    host->StartRoutine(tick(steps));
    Frames(1);
  }
  // Each routine adds two: 2 from the first, then 50 rounds of two routines add 200.
  EXPECT_EQ(steps, 202);
  // Two at once need one block more than the first alone; after that nothing new is carved.
  EXPECT_LE(RoutineFrames::ArenaBytesUsed(), carved + 4096);
  const std::size_t settled = RoutineFrames::ArenaBytesUsed();
  for (int i = 0; i < 20; ++i) {
    host->StartRoutine(tick(steps));
    host->StartRoutine(tick(steps));
    Frames(1);
  }
  EXPECT_EQ(RoutineFrames::ArenaBytesUsed(), settled);
  EXPECT_EQ(RoutineFrames::HeapFrames(), heapFrames);

  // A frame larger than the largest block still runs, from the heap, and is freed there.
  int read = 4095;
  host->StartRoutine([](int& slot) -> Routine {
    // The array is used on both sides of the wait, so it has to live in the coroutine frame.
    std::array<int, 4096> values{};
    values[static_cast<std::size_t>(slot)] = 7;
    co_await NextFrame{};
    slot = values[static_cast<std::size_t>(slot)];
  }(read));
  Frames(1);
  EXPECT_EQ(read, 7);
  // HeapFrames is a running total: it stays one higher although the routine has ended.
  EXPECT_EQ(RoutineFrames::HeapFrames(), heapFrames + 1);
  EXPECT_EQ(World::RoutineCount(), 0);
}

}  // namespace
}  // namespace platform
