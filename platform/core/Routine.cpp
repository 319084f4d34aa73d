/*
 * Supplies memory for coroutine frames and the steps taken when a routine awaits something. Frames
 * come from a mutex-guarded arena cut into size classes, and a finished frame joins its class's
 * free list for reuse. Awaiting a time, frame or condition only records the wait in the promise
 * and suspends; whoever resumes the handle judges when it is over. Awaiting another routine links
 * the two promises, so control passes to the child and comes back to the parent when the child
 * ends.
 */
#include "platform/core/Routine.h"

#include <array>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define COBALTFERN_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define COBALTFERN_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define COBALTFERN_POISON(address, size) ((void)(address), (void)(size))
#define COBALTFERN_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace platform {
namespace {

// Block sizes of the frame arena: a routine's frame takes the smallest block it fits. The arena
// holds a few hundred routines of a battle at once (material flashes, state timers, result
// sequences) with room to spare; its untouched pages cost nothing.
constexpr std::array<std::size_t, 6> BlockSizes = {128, 256, 512, 1024, 2048, 4096};
constexpr std::size_t ArenaSize = std::size_t{1} << 20;

// The link is stored in the freed block's own first bytes, so the free lists need no memory of
// their own.
struct FreeBlock {
  FreeBlock* next;
};

struct FrameArena {
  std::mutex mutex;
  alignas(std::max_align_t) unsigned char bytes[ArenaSize];
  std::size_t used = 0;
  std::array<FreeBlock*, BlockSizes.size()> free{};
  long long heapFrames = 0;
};

// Built in static storage and never destroyed: routines may end after other statics are gone.
FrameArena& Arena() {
  alignas(FrameArena) static unsigned char storage[sizeof(FrameArena)];
  static FrameArena* arena = new (storage) FrameArena();
  return *arena;
}

// Index of the smallest block that fits: 300 bytes gives 2 (512), 5000 gives -1, meaning the heap.
int BlockClass(std::size_t size) {
  for (std::size_t i = 0; i < BlockSizes.size(); ++i) {
    if (size <= BlockSizes[i]) return static_cast<int>(i);
  }
  return -1;
}

// Size alone can't tell where a frame came from, since small frames also go to the heap once the
// arena is full.
bool InArena(const FrameArena& arena, const void* frame) {
  const auto* p = static_cast<const unsigned char*>(frame);
  return p >= arena.bytes && p < arena.bytes + ArenaSize;
}

}  // namespace

void* RoutineFrames::Allocate(std::size_t size) {
  FrameArena& arena = Arena();
  const int kind = BlockClass(size);
  long long heapFrames = 0;
  {
    const std::lock_guard lock(arena.mutex);
    if (kind >= 0) {
      const std::size_t blockSize = BlockSizes[static_cast<std::size_t>(kind)];
      if (FreeBlock* block = arena.free[static_cast<std::size_t>(kind)]) {
        // Free poisoned this block, so it has to be unpoisoned before its next pointer is read.
        COBALTFERN_UNPOISON(block, blockSize);
        arena.free[static_cast<std::size_t>(kind)] = block->next;
        return block;
      }
      // The carved part only grows. A block keeps its size class for good, so free small blocks
      // are not merged to serve a larger frame.
      if (arena.used + blockSize <= ArenaSize) {
        void* block = arena.bytes + arena.used;
        arena.used += blockSize;
        return block;
      }
    }
    heapFrames = ++arena.heapFrames;
  }
  // True for powers of two only: 4 & 3 is 0, but 6 & 5 is 4. The count was copied under the lock
  // so that logging happens outside it.
  if ((heapFrames & (heapFrames - 1)) == 0) {
    Log::Info("Routine frames: {} bytes taken from the heap ({} frame(s) so far); the frame arena is full or too small",
              size, heapFrames);
  }
  return ::operator new(size);
}

void RoutineFrames::Free(void* frame, std::size_t size) noexcept {
  if (frame == nullptr) return;
  FrameArena& arena = Arena();
  if (!InArena(arena, frame)) {
    ::operator delete(frame);
    return;
  }
  // The size must be the one given to Allocate, or the block would join the wrong list. An arena
  // frame had a class when allocated, so the index is not -1 here.
  const int kind = BlockClass(size);
  const std::size_t blockSize = BlockSizes[static_cast<std::size_t>(kind)];
  const std::lock_guard lock(arena.mutex);
  auto* block = static_cast<FreeBlock*>(frame);
  block->next = arena.free[static_cast<std::size_t>(kind)];
  arena.free[static_cast<std::size_t>(kind)] = block;
  // Comes after the link is written, as AddressSanitizer would report a write to poisoned memory.
  COBALTFERN_POISON(frame, blockSize);
}

long long RoutineFrames::HeapFrames() {
  FrameArena& arena = Arena();
  const std::lock_guard lock(arena.mutex);
  return arena.heapFrames;
}

std::size_t RoutineFrames::ArenaBytesUsed() {
  FrameArena& arena = Arena();
  const std::lock_guard lock(arena.mutex);
  return arena.used;
}

namespace {
// Starts from a fresh Wait, so no count, deadline or condition from the previous await lingers.
Routine::Wait Begin(WaitKind kind) {
  Routine::Wait w;
  w.kind = kind;
  w.frame = Time::frameCount();
  return w;
}
}  // namespace

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = Begin(WaitKind::NextFrame);
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitFrames w) {
  wait = Begin(WaitKind::Frames);
  // Zero or negative counts become 1.
  wait.frames = w.frames < 1 ? 1 : w.frames;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
  wait = Begin(WaitKind::Seconds);
  // Stored as an absolute deadline: 2.5 seconds awaited at clock 10 gives 12.5.
  wait.until = static_cast<double>(Time::time()) + w.seconds;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitRealSeconds w) {
  wait = Begin(WaitKind::RealSeconds);
  wait.until = Time::realtimeSinceStartup() + w.seconds;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(EndOfFrame) {
  wait = Begin(WaitKind::EndOfFrame);
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
  wait = Begin(WaitKind::Until);
  wait.condition = std::move(w.condition);
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitWhile w) {
  wait = Begin(WaitKind::While);
  wait.condition = std::move(w.condition);
  return {};
}

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& nested) {
  wait = Begin(WaitKind::None);
  // Release moves ownership of the frame to the awaiter, so the emptied Routine won't destroy it
  // while the child runs.
  return ChildAwaiter{nested.Release()};
}

void Routine::promise_type::ChildAwaiter::await_resume() {
  if (!child) return;
  // Parent and error live in the child's frame, so both are copied out before it is destroyed. The
  // handles are cleared before the rethrow, leaving no dangling link and nothing for the
  // destructor to destroy twice.
  Handle parent = child.promise().parent;
  std::exception_ptr error = child.promise().error;
  child.destroy();
  child = {};
  if (parent) parent.promise().child = {};
  if (error) std::rethrow_exception(error);
}

// The awaiter lives in the parent's frame. Destroying a parent in mid-wait therefore destroys its
// child too, and so on down the chain.
Routine::promise_type::ChildAwaiter::~ChildAwaiter() {
  if (child) child.destroy();
}

}  // namespace platform
