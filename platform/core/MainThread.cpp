/*
 * Queues actions under a mutex and runs them in batches. Drain swaps the queue out and runs it
 * unlocked, so an action may itself call Post; what it posts waits for the next Drain.
 */
#include "platform/core/MainThread.h"

#include <mutex>
#include <new>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Log.h"

namespace platform::MainThread {
namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_queue;
std::vector<std::function<void()>> g_running;
}  // namespace

void Post(std::function<void()> action) {
  std::lock_guard lock(g_mutex);
  g_queue.push_back(std::move(action));
}

void Drain() {
  {
    std::lock_guard lock(g_mutex);
    if (g_queue.empty()) return;
    g_running.swap(g_queue);
  }
  for (auto& action : g_running) {
    try {
      if (action) action();
    } catch (const std::bad_alloc&) {
      Application::FailOutOfMemory("a main-thread action");
    } catch (const std::exception& e) {
      Log::Exception("{}", e.what());
    }
  }
  g_running.clear();
}

// A batch that Drain has already taken is not affected.
void Clear() {
  std::lock_guard lock(g_mutex);
  g_queue.clear();
}

}  // namespace platform::MainThread
