#pragma once
// Hands work from any thread to the main thread: actions queued under a lock are run once a
// frame by this component, outside the lock, in the order they were queued.
//
// The queue itself is shared: a thread that may outlive the component keeps GetQueue() and
// queues through it; once the component is destroyed, actions queued there are dropped.

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/Component.h"

namespace ZuvoEngine {

class CRunOnMainThread : public platform::Component {
 public:
  class Queue {
   public:
    // Any thread. Dropped once the component that drains the queue is destroyed.
    void AddAction(std::function<void()> action);

   private:
    friend class CRunOnMainThread;
    std::mutex lockObject;
    std::vector<std::function<void()>> actionsToExecute;
    bool closed = false;  // the component is gone: nothing is queued any more
  };

  CRunOnMainThread();
  ~CRunOnMainThread() override;
  CRunOnMainThread(const CRunOnMainThread&) = delete;
  CRunOnMainThread& operator=(const CRunOnMainThread&) = delete;

  // Any thread, while the component lives.
  void AddAction(std::function<void()> action) { queue->AddAction(std::move(action)); }
  std::shared_ptr<Queue> GetQueue() const { return queue; }

 protected:
  void OnUpdate() override;
  void OnDestroyed() override;

 private:
  void Close();

  const std::shared_ptr<Queue> queue;
  std::vector<std::function<void()>> tempActions;  // main thread only
};

}  // namespace ZuvoEngine
