#pragma once
// Work handed to the main thread from any thread (SDK callbacks, task completions).
// The queue is drained once a frame, before the components update.

#include <functional>

namespace platform::MainThread {

void Post(std::function<void()> action);
// Runs everything posted so far, in order; an action that throws is logged and the next runs.
void Drain();
// Drops everything still queued (a new run, tests).
void Clear();

}  // namespace platform::MainThread
