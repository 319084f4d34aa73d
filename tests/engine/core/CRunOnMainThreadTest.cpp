/*
 * Tests a queue through which code on other threads hands actions to the main thread. The runner
 * component executes in a frame what was queued before it, in order, while producers hold the
 * queue itself and not the component. The queue therefore may outlive its runner, and actions
 * added after that are dropped. The last test feeds it from four threads while frames run.
 */
#include "engine/core/CRunOnMainThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "support/WorldFixture.h"

namespace ZuvoEngine {
namespace {

using platform::GameObject;

class RunOnMainThreadTest : public testsupport::WorldTest {
 protected:
  CRunOnMainThread* runner = nullptr;
  void SetUp() override {
    WorldTest::SetUp();
    runner = GameObject::Create("root")->AddComponent<CRunOnMainThread>();
  }
};

TEST_F(RunOnMainThreadTest, RunsQueuedActionsInOrderInTheNextFrameAndSurvivesAThrow) {
  platform::LogCapture capture;
  std::vector<int> ran;
  runner->AddAction([&] { ran.push_back(1); });
  runner->AddAction([] { throw std::runtime_error("action failed"); });
  // An empty action must not disturb the batch: the one queued after it still runs and adds 3.
  runner->AddAction(nullptr);
  runner->AddAction([&] {
    ran.push_back(3);
    runner->AddAction([&] { ran.push_back(4); });  // queued while running: next frame
  });
  EXPECT_TRUE(ran.empty());
  Frames(1);
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
  // The exception is caught and logged once, and does not keep the later actions from running.
  EXPECT_EQ(capture.Count(platform::LogLevel::Error, "action failed"), 1);
  Frames(1);
  EXPECT_EQ(ran, (std::vector<int>{1, 3, 4}));
}

TEST_F(RunOnMainThreadTest, ActionsQueuedAfterDestructionNeverRun) {
  int ran = 0;
  // Taken while the runner exists, because the pointer may not be used once its object is
  // destroyed. Holding the queue keeps it valid on its own.
  const auto queue = runner->GetQueue();
  queue->AddAction([&] { ++ran; });  // queued, but the component goes before the next frame
  platform::World::Destroy(&runner->gameObject());
  Frames(1);
  queue->AddAction([&] { ++ran; });
  Frames(2);
  EXPECT_EQ(ran, 0);
}

TEST_F(RunOnMainThreadTest, ActionThatDestroysItsRunnerEndsTheBatch) {
  int ran = 0;
  // Destroys the component whose batch is being run. The rest of that batch must be given up, so
  // the second action does not count and ran stays 1.
  runner->AddAction([&] {
    ++ran;
    platform::World::DestroyImmediate(&runner->gameObject());
  });
  runner->AddAction([&] { ++ran; });
  Frames(2);
  EXPECT_EQ(ran, 1);
}

// Fed from several threads while the main thread runs frames; built under ThreadSanitizer in CI.
TEST_F(RunOnMainThreadTest, RunOnMainThreadThreadTest) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 500;
  const std::thread::id mainId = std::this_thread::get_id();
  std::vector<std::vector<int>> seen(kThreads);  // touched only on the main thread
  std::atomic<int> offMain{0};
  std::atomic<int> producersDone{0};

  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t) {
    // The capture is evaluated here on the main thread, so a producer gets its own hold on the
    // queue and does not touch the component.
    producers.emplace_back([&, t, queue = runner->GetQueue()] {
      for (int i = 0; i < kPerThread; ++i) {
        queue->AddAction([&, t, i] {
          if (std::this_thread::get_id() != mainId) ++offMain;
          seen[static_cast<std::size_t>(t)].push_back(i);
        });
        if (i % 50 == 0) std::this_thread::yield();
      }
      // Raised after the thread's last AddAction, so once the main thread reads 4, all 2000
      // actions have been queued.
      ++producersDone;
    });
  }
  while (producersDone.load() < kThreads) Frames(1);
  for (auto& p : producers) p.join();
  // Actions may have been queued after the last frame of the loop had taken its batch; one more
  // frame runs them.
  Frames(1);

  EXPECT_EQ(offMain.load(), 0);
  for (int t = 0; t < kThreads; ++t) {
    const auto& list = seen[static_cast<std::size_t>(t)];
    ASSERT_EQ(list.size(), static_cast<std::size_t>(kPerThread)) << "thread " << t;
    // Order is promised per producer: each list must read 0 to 499, while actions of different
    // threads may mix freely.
    for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(list[static_cast<std::size_t>(i)], i) << "thread " << t;
  }

  // A thread that outlives the runner queues into nothing.
  std::atomic<int> late{0};
  const auto queue = runner->GetQueue();
  platform::World::DestroyImmediate(&runner->gameObject());
  std::thread straggler([&] { queue->AddAction([&] { ++late; }); });
  straggler.join();
  Frames(2);
  EXPECT_EQ(late.load(), 0);
}

}  // namespace
}  // namespace ZuvoEngine
