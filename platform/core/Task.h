#pragma once
// Awaitable tasks for asynchronous flows (the start-up sequence, SDK calls). A task starts at
// once and runs on the main thread until it awaits; every continuation resumes on the main thread.
// Work finishing on another thread completes a `TaskSource`, which posts the completion to the
// main thread. `Tasks::Delay` waits seconds of the run's clock; `WhenAny` races two tasks.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/MainThread.h"

namespace platform {

namespace detail {

template <class T>
using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class T>
struct TaskState {
  bool done = false;
  std::optional<Stored<T>> value;
  std::exception_ptr error;
  std::vector<std::function<void()>> continuations;

  void Complete() {
    done = true;
    auto callbacks = std::move(continuations);
    continuations.clear();
    for (auto& cb : callbacks) cb();
  }
  void OnDone(std::function<void()> cb) {
    if (done) {
      cb();
    } else {
      continuations.push_back(std::move(cb));
    }
  }
};

}  // namespace detail

template <class T = void>
class Task;

namespace detail {

// Every task frame that has not finished, so a reset can destroy the ones still waiting.
void RegisterFrame(void* address);
void UnregisterFrame(void* address);
// A task's body threw: an exception nobody may await is still not lost when it is out of memory,
// which ends the run (Application::FailOutOfMemory); others wait in the task for its awaiter.
void OnTaskException(const std::exception_ptr& error);

template <class T>
struct PromiseBase {
  std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
  void* frame = nullptr;

  std::suspend_never initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) noexcept {
      std::shared_ptr<TaskState<T>> s = h.promise().state;
      h.destroy();
      s->Complete();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() {
    state->error = std::current_exception();
    OnTaskException(state->error);
  }
};

template <class T>
struct Promise : PromiseBase<T> {
  Promise() {
    this->frame = std::coroutine_handle<Promise>::from_promise(*this).address();
    RegisterFrame(this->frame);
  }
  ~Promise() { UnregisterFrame(this->frame); }
  Task<T> get_return_object();
  void return_value(T v) { this->state->value.emplace(std::move(v)); }
};

template <>
struct Promise<void> : PromiseBase<void> {
  Promise() {
    this->frame = std::coroutine_handle<Promise>::from_promise(*this).address();
    RegisterFrame(this->frame);
  }
  ~Promise() { UnregisterFrame(this->frame); }
  Task<void> get_return_object();
  void return_void() { this->state->value.emplace(); }
};

}  // namespace detail

template <class T>
class Task {
 public:
  using promise_type = detail::Promise<T>;
  using State = detail::TaskState<T>;

  Task() = default;
  explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}

  bool valid() const { return static_cast<bool>(state_); }
  bool IsCompleted() const { return state_ && state_->done; }
  bool IsFaulted() const { return state_ && state_->done && state_->error; }
  std::exception_ptr Error() const { return state_ ? state_->error : nullptr; }
  // The result of a completed task; rethrows its exception.
  decltype(auto) Result() const {
    if (!state_ || !state_->done) throw std::logic_error("task has not completed");
    if (state_->error) std::rethrow_exception(state_->error);
    if constexpr (!std::is_void_v<T>) return static_cast<const T&>(*state_->value);
  }
  // Runs `cb` on the main thread when the task completes (at once when it already has).
  void OnDone(std::function<void()> cb) const { state_->OnDone(std::move(cb)); }

  bool await_ready() const noexcept { return !state_ || state_->done; }
  void await_suspend(std::coroutine_handle<> h) const {
    state_->OnDone([h] { h.resume(); });
  }
  decltype(auto) await_resume() const {
    if (!state_) throw std::logic_error("awaited an empty task");
    if (state_->error) std::rethrow_exception(state_->error);
    if constexpr (!std::is_void_v<T>) return std::move(*state_->value);
  }

  const std::shared_ptr<State>& state() const { return state_; }

 private:
  std::shared_ptr<State> state_;
};

template <class T>
Task<T> detail::Promise<T>::get_return_object() {
  return Task<T>(this->state);
}
inline Task<void> detail::Promise<void>::get_return_object() { return Task<void>(this->state); }

// Completed from any thread; the task completes on the main thread, in the next frame.
template <class T = void>
class TaskSource {
 public:
  TaskSource() : shared_(std::make_shared<Shared>()) {}
  Task<T> GetTask() const { return Task<T>(shared_->state); }

  template <class U = T, class = std::enable_if_t<!std::is_void_v<U>>>
  bool SetResult(U value) {
    return Post([v = std::move(value)](detail::TaskState<T>& s) mutable { s.value.emplace(std::move(v)); });
  }
  template <class U = T, class = std::enable_if_t<std::is_void_v<U>>>
  bool SetResult() {
    return Post([](detail::TaskState<T>& s) { s.value.emplace(); });
  }
  bool SetException(std::exception_ptr error) {
    return Post([error](detail::TaskState<T>& s) { s.error = error; });
  }

 private:
  struct Shared {
    std::mutex mutex;
    bool set = false;
    std::shared_ptr<detail::TaskState<T>> state = std::make_shared<detail::TaskState<T>>();
  };

  template <class Fn>
  bool Post(Fn&& fill) {
    {
      std::lock_guard lock(shared_->mutex);
      if (shared_->set) return false;
      shared_->set = true;
    }
    MainThread::Post([state = shared_->state, fill = std::forward<Fn>(fill)]() mutable {
      fill(*state);
      state->Complete();
    });
    return true;
  }

  std::shared_ptr<Shared> shared_;
};

namespace Tasks {

// Completes once `seconds` of the run's unscaled clock have passed (checked once a frame).
Task<void> Delay(double seconds);
// A task that has already completed.
Task<void> Completed();

// Completes with 0 or 1: the index of the first of the two tasks to complete.
template <class A, class B>
Task<int> WhenAny(const Task<A>& a, const Task<B>& b) {
  auto state = std::make_shared<detail::TaskState<int>>();
  auto finish = [state](int index) {
    if (state->done) return;
    state->value.emplace(index);
    state->Complete();
  };
  a.OnDone([finish] { finish(0); });
  b.OnDone([finish] { finish(1); });
  return Task<int>(state);
}

// Called by the frame loop.
void Tick();
// Drops pending delays and destroys every task still waiting (end of a run, tests).
void Clear();
int PendingDelays();

}  // namespace Tasks

}  // namespace platform
