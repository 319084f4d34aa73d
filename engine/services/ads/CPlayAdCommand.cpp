/*
 * Holds at most one running play; finalizing it queues its completion for the main thread and
 * frees the slot under one lock, so a play is reported once.
 */
#include "engine/services/ads/CPlayAdCommand.h"

#include "engine/services/ads/CMainThreadActions.h"

namespace ZuvoEngine {

void CPlayAdCommandWrapper::SetCommand(std::shared_ptr<CPlayAdCommand> command) {
  std::lock_guard lock(lockObject);
  activeCommand = std::move(command);
}

bool CPlayAdCommandWrapper::IsRunning() {
  std::lock_guard lock(lockObject);
  return activeCommand != nullptr;
}

std::shared_ptr<CPlayAdCommand> CPlayAdCommandWrapper::GetCurrentCommand() {
  std::lock_guard lock(lockObject);
  return activeCommand;
}

void CPlayAdCommandWrapper::FinalizeCommand(const std::function<void(const std::shared_ptr<CPlayAdCommand>&)>& completion) {
  std::lock_guard lock(lockObject);
  if (!activeCommand) return;
  // The lambda keeps its own reference, so the command outlives the reset below until its
  // completion has run.
  runOnMainThread->AddAction([completion, command = activeCommand] { completion(command); });
  activeCommand.reset();
}

}  // namespace ZuvoEngine
