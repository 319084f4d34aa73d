#pragma once
// Replaces the global operator new and delete with ones that count every allocation, so a
// benchmark can report heap allocations per frame. Include it in exactly one source file of a
// benchmark program.
//
// To find where counted allocations come from, a benchmark may set `traceAllocations` around the
// code it watches: every allocation made meanwhile then writes its call stack (function names,
// or addresses to feed to addr2line) to stderr.

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace benchsupport {
inline std::atomic<long long> allocations{0};
inline std::atomic<bool> traceAllocations{false};

inline void TraceAllocation(std::size_t size) {
  thread_local bool inside = false;  // backtrace itself may allocate
  if (inside) return;
  inside = true;
  void* frames[24];
  const int depth = backtrace(frames, 24);
  char header[64];
  int n = 0;
  const char prefix[] = "-- allocation of ";
  for (const char c : prefix) {
    if (c != '\0') header[n++] = c;
  }
  char digits[24];
  int d = 0;
  std::size_t value = size;
  do {
    digits[d++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0 && d < 24);
  while (d > 0 && n < 62) header[n++] = digits[--d];
  header[n++] = '\n';
  [[maybe_unused]] const ssize_t written = write(2, header, static_cast<std::size_t>(n));
  backtrace_symbols_fd(frames + 1, depth - 1, 2);
  inside = false;
}
}  // namespace benchsupport

// GCC pairs these by name, not knowing that new and new[] both come from malloc here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  benchsupport::allocations.fetch_add(1, std::memory_order_relaxed);
  if (benchsupport::traceAllocations.load(std::memory_order_relaxed)) benchsupport::TraceAllocation(size);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
