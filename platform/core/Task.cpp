/*
 * Tracks unfinished task frames and pending delays. A delay is a shared state with a deadline on
 * the real-time clock; Tick completes it, which resumes its awaiters inside that call. Neither
 * container is locked, so both belong to a single thread.
 */
#include "platform/core/Task.h"

#include <new>
#include <unordered_set>

#include "platform/core/Application.h"
#include "platform/core/Time.h"

namespace platform {
namespace {
std::unordered_set<void*>& Frames() {
  static std::unordered_set<void*> frames;
  return frames;
}
}  // namespace

void detail::RegisterFrame(void* address) { Frames().insert(address); }
void detail::UnregisterFrame(void* address) { Frames().erase(address); }

void detail::OnTaskException(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    Application::FailOutOfMemory("a task");
  } catch (...) {
  }
}

}  // namespace platform

namespace platform::Tasks {
namespace {

struct PendingDelay {
  double until;
  std::shared_ptr<detail::TaskState<void>> state;
};

std::vector<PendingDelay>& Delays() {
  static std::vector<PendingDelay> delays;
  return delays;
}

}  // namespace

Task<void> Delay(double seconds) {
  auto state = std::make_shared<detail::TaskState<void>>();
  Delays().push_back({Time::realtimeSinceStartup() + seconds, state});
  return Task<void>(state);
}

Task<void> Completed() {
  auto state = std::make_shared<detail::TaskState<void>>();
  // With value and done both set, awaiting this task doesn't suspend.
  state->value.emplace();
  state->done = true;
  return Task<void>(state);
}

void Tick() {
  auto& delays = Delays();
  if (delays.empty()) return;
  const double now = Time::realtimeSinceStartup();
  // Due states are taken out first, because completing one can resume code that calls Delay and
  // grows the vector, which would invalidate the iterator.
  std::vector<std::shared_ptr<detail::TaskState<void>>> due;
  for (auto it = delays.begin(); it != delays.end();) {
    if (now >= it->until) {
      due.push_back(std::move(it->state));
      it = delays.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& state : due) {
    state->value.emplace();
    state->Complete();
  }
}

void Clear() {
  Delays().clear();
  // Destroying a frame runs destructors that may change the set, so each pass starts again from
  // begin(). The promise's own unregistering then finds nothing, which is harmless.
  while (!Frames().empty()) {
    void* address = *Frames().begin();
    Frames().erase(Frames().begin());
    std::coroutine_handle<>::from_address(address).destroy();
  }
}

int PendingDelays() { return static_cast<int>(Delays().size()); }

}  // namespace platform::Tasks
