#pragma once
// Frees memory when the device warns that memory is low: unloads unused assets, then runs
// incremental memory-collection slices, one per frame, until no work is left. Warnings within
// 120 seconds of the last handled one (and in the first 120 seconds of a run) are ignored.

#include <functional>

#include "platform/core/Component.h"

namespace Cobaltfern {

class CMemoryHandler : public platform::Component {
 public:
  static constexpr double MinimumSecondsBetweenUnloads = 120.0;

  // The engine's memory operations. Without them unloading ends at once and there is nothing
  // to collect.
  struct SMemoryOperations {
    // Starts unloading unused assets; the returned check is true once that has finished.
    std::function<std::function<bool()>()> UnloadUnusedAssets;
    // Runs one incremental collection slice of the configured length; true while work is left.
    std::function<bool()> CollectIncrementalSlice;
  };
  static void SetMemoryOperations(SMemoryOperations operations);
  // The running game's: unloading drops the cached configuration assets and parsed files that
  // nothing holds any more; the collection gives the freed heap back to the system in one slice.
  // These are in force until a test sets others.
  static SMemoryOperations EngineOperations();

  // The low-memory notification.
  void OnLowMemory();

  double LastUnloadTime() const { return lastUnloadTime; }

 protected:
  void OnStart() override;
  void OnDestroyed() override;

 private:
  platform::Routine FreeMemory(std::function<void()> completion);

  // Real time since start-up of the last handled notification.
  double lastUnloadTime = 0.0;
  int listenerId = -1;
};

}  // namespace Cobaltfern
