/*
 * Queued actions are swapped out as one batch before they run, so an action that queues another
 * neither deadlocks nor lengthens the current batch.
 */
#include "engine/services/ads/CMainThreadActions.h"

#include <exception>

#include "platform/core/Log.h"

namespace ZuvoEngine {

void CMainThreadActions::AddAction(std::function<void()> action) {
  std::lock_guard lock(lockObject);
  actionsToExecute.push_back(std::move(action));
}

void CMainThreadActions::Run() {
  {
    std::lock_guard lock(lockObject);
    if (actionsToExecute.empty()) return;
    tempActions.swap(actionsToExecute);
  }
  for (auto& action : tempActions) {
    if (!action) continue;
    try {
      action();
    } catch (const std::exception& e) {
      platform::Log::Exception("Ads action failed: {}", e.what());
    } catch (...) {
      platform::Log::Exception("Ads action failed");
    }
  }
  // Finished actions must be gone before the next swap, or they would return to the queue and run
  // twice.
  tempActions.clear();
}

}  // namespace ZuvoEngine
