#include "engine/core/CRunOnMainThread.h"

#include <exception>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace ZuvoEngine {

void CRunOnMainThread::Queue::AddAction(std::function<void()> action) {
  const std::lock_guard<std::mutex> lock(lockObject);
  if (closed) return;
  actionsToExecute.push_back(std::move(action));
}

CRunOnMainThread::CRunOnMainThread() : queue(std::make_shared<Queue>()) {}

CRunOnMainThread::~CRunOnMainThread() { Close(); }

void CRunOnMainThread::OnDestroyed() { Close(); }

void CRunOnMainThread::Close() {
  const std::lock_guard<std::mutex> lock(queue->lockObject);
  queue->closed = true;
  queue->actionsToExecute.clear();
  queue->actionsToExecute.shrink_to_fit();
}

void CRunOnMainThread::OnUpdate() {
  {
    // Swapping hands the queued actions over and gives the queue back an empty list that keeps
    // its capacity, so a warm queue allocates nothing.
    const std::lock_guard<std::mutex> lock(queue->lockObject);
    tempActions.swap(queue->actionsToExecute);
  }
  const platform::Ref<CRunOnMainThread> self(this);
  const std::size_t count = tempActions.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Taken out of the list first: the action may destroy this component.
    std::function<void()> action = std::move(tempActions[i]);
    if (!action) continue;
    try {
      action();
    } catch (const std::exception& e) {
      platform::Log::Error("{}", e.what());
    } catch (...) {
      platform::Log::Error("Main-thread action threw an unknown exception");
    }
    if (!self) return;  // destroyed by the action: the rest went with it
  }
  tempActions.clear();
}

}  // namespace ZuvoEngine
