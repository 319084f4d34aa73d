#pragma once
// Multi-frame routines: C++20 coroutines started on a component. A routine awaits the next frame,
// a number of frames, seconds of scaled or real time, the end of the frame, a condition, or another
// routine to its end. It dies with its component's object (deactivation or destruction) or when
// stopped. An exception leaves the routine, is logged, and ends it (a nested routine's exception
// reaches the routine that awaits it).

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace platform {

enum class WaitKind : std::uint8_t { None, NextFrame, Frames, Seconds, RealSeconds, EndOfFrame, Until, While };

struct NextFrame {};
struct WaitFrames {
  int frames;
};
struct WaitSeconds {
  float seconds;
};
struct WaitRealSeconds {
  float seconds;
};
struct EndOfFrame {};
struct WaitUntil {
  std::function<bool()> condition;
};
struct WaitWhile {
  std::function<bool()> condition;
};

// Where routine frames live: blocks of a few sizes carved from one fixed arena (no heap), kept on
// free lists when their routines end, so starting a routine in a frame allocates nothing. A frame
// bigger than the largest block, or one asked for when the arena is used up, comes from the heap
// (counted, and logged at the 1st, 2nd, 4th, ... such frame). Any thread.
namespace RoutineFrames {
void* Allocate(std::size_t size);
void Free(void* frame, std::size_t size) noexcept;
// Frames taken from the heap so far.
long long HeapFrames();
// Bytes of the arena carved into blocks so far (free or in use).
std::size_t ArenaBytesUsed();
}  // namespace RoutineFrames

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct Wait {
    WaitKind kind = WaitKind::None;
    int frame = 0;        // frame in which the wait began
    int frames = 0;       // frames to wait
    double until = 0.0;   // clock value to reach
    std::function<bool()> condition;
  };

  struct promise_type {
    Wait wait;
    Handle child;
    Handle parent;
    std::exception_ptr error;

    static void* operator new(std::size_t size) { return RoutineFrames::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { RoutineFrames::Free(frame, size); }

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept {
        if (h.promise().parent) return h.promise().parent;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(WaitFrames w);
    std::suspend_always await_transform(WaitSeconds w);
    std::suspend_always await_transform(WaitRealSeconds w);
    std::suspend_always await_transform(EndOfFrame);
    std::suspend_always await_transform(WaitUntil w);
    std::suspend_always await_transform(WaitWhile w);

    struct ChildAwaiter {
      Handle child;
      explicit ChildAwaiter(Handle h) : child(h) {}
      ChildAwaiter(ChildAwaiter&& other) noexcept : child(std::exchange(other.child, {})) {}
      ChildAwaiter(const ChildAwaiter&) = delete;
      ChildAwaiter& operator=(const ChildAwaiter&) = delete;
      bool await_ready() const noexcept { return !child || child.done(); }
      std::coroutine_handle<> await_suspend(Handle parentHandle) noexcept {
        child.promise().parent = parentHandle;
        parentHandle.promise().child = child;
        return child;  // the nested routine runs its first step at once
      }
      void await_resume();
      ~ChildAwaiter();
    };
    ChildAwaiter await_transform(Routine&& nested);
    ChildAwaiter await_transform(Routine& nested) { return await_transform(std::move(nested)); }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Destroy(); }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void Destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Identifies a running routine so it can be stopped.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

}  // namespace platform
