#pragma once
// The ads manager's own lock-guarded action queue: provider callbacks from any thread queue
// actions; the manager runs them on the main thread while no ad plays.

#include <functional>
#include <mutex>
#include <vector>

namespace ZuvoEngine {

class CMainThreadActions {
 public:
  // Any thread.
  void AddAction(std::function<void()> action);
  // Main thread: runs the queued actions in order, outside the lock; an action that throws is
  // logged and the next one runs.
  void Run();

 private:
  std::mutex lockObject;
  std::vector<std::function<void()>> actionsToExecute;
  std::vector<std::function<void()>> tempActions;
};

}  // namespace ZuvoEngine
