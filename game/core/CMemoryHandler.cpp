/*
 * Answers a low-memory warning in two stages, assets first and heap second, so that memory
 * released by the assets can be trimmed too. Both stages go through a replaceable set of
 * operations.
 */
#include "game/core/CMemoryHandler.h"

#include <malloc.h>

#include <utility>

#include "game/core/CPlayerDataServices.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"

namespace Cobaltfern {
namespace {

// Built on first use, so it does not depend on the order of static initialisation.
CMemoryHandler::SMemoryOperations& Operations() {
  static CMemoryHandler::SMemoryOperations operations = CMemoryHandler::EngineOperations();
  return operations;
}

}  // namespace

CMemoryHandler::SMemoryOperations CMemoryHandler::EngineOperations() {
  SMemoryOperations operations;
  operations.UnloadUnusedAssets = [] {
    platform::Resources::UnloadUnusedAssets();
    return std::function<bool()>([] { return true; });  // done at once
  };
  operations.CollectIncrementalSlice = [] {
    malloc_trim(0);
    return false;  // nothing is left after one slice
  };
  return operations;
}

void CMemoryHandler::SetMemoryOperations(SMemoryOperations operations) { Operations() = std::move(operations); }

void CMemoryHandler::OnStart() {
  listenerId = platform::Device::AddLowMemoryListener([this] { OnLowMemory(); });
}

void CMemoryHandler::OnDestroyed() {
  // A negative id means no listener was added, so there is none to remove.
  if (listenerId < 0) return;
  platform::Device::RemoveLowMemoryListener(listenerId);
  listenerId = -1;
}

void CMemoryHandler::OnLowMemory() {
  const double now = platform::Time::realtimeSinceStartup();
  // After a warning handled at 300 s, one at 419 s is dropped and one at 420 s is handled.
  if (now < lastUnloadTime + MinimumSecondsBetweenUnloads) return;
  lastUnloadTime = now;
  PlayerDataServices().SendLowMemory();
  StartRoutine(FreeMemory(nullptr));
}

// The reference is to a static object, so it stays valid across the waits. An empty operation
// skips its stage.
platform::Routine CMemoryHandler::FreeMemory(std::function<void()> completion) {
  const SMemoryOperations& operations = Operations();
  if (operations.UnloadUnusedAssets) {
    std::function<bool()> unloaded = operations.UnloadUnusedAssets();
    if (unloaded) co_await platform::WaitUntil{std::move(unloaded)};
  }
  if (operations.CollectIncrementalSlice) {
    while (operations.CollectIncrementalSlice()) co_await platform::NextFrame{};
  }
  if (completion) completion();
}

}  // namespace Cobaltfern
