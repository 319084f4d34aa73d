#pragma once
// One requested play, and the holder of the one play that runs.

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "engine/services/ads/AdTypes.h"

namespace ZuvoEngine {

struct CPlayAdCommand {
  std::function<void(const std::shared_ptr<ICustomAdData>&)> OnSuccessfullyFinished;
  std::function<void(const SAdFinishInfo&, const std::shared_ptr<ICustomAdData>&)> OnFailed;
  std::shared_ptr<ICustomAdData> CustomData;
  EAdUnit Unit = EAdUnit::None;
  std::chrono::system_clock::time_point StartTime;
};

class CMainThreadActions;

// Every operation takes the holder's lock; the queue's lock is only ever taken inside it.
class CPlayAdCommandWrapper {
 public:
  explicit CPlayAdCommandWrapper(std::shared_ptr<CMainThreadActions> pRunOnMainThread)
      : runOnMainThread(std::move(pRunOnMainThread)) {}

  void SetCommand(std::shared_ptr<CPlayAdCommand> command);
  bool IsRunning();
  std::shared_ptr<CPlayAdCommand> GetCurrentCommand();
  // When a play runs: queues `completion(command)` and clears the play; otherwise drops the
  // report (the first report of a play wins).
  void FinalizeCommand(const std::function<void(const std::shared_ptr<CPlayAdCommand>&)>& completion);

 private:
  std::shared_ptr<CPlayAdCommand> activeCommand;
  std::shared_ptr<CMainThreadActions> runOnMainThread;
  std::mutex lockObject;
};

}  // namespace ZuvoEngine
