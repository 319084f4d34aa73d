#include "game/core/CMemoryHandler.h"

#include <utility>

#include "game/core/CPlayerDataServices.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"

namespace Cobaltfern {
namespace {

CMemoryHandler::SMemoryOperations& Operations() {
  static CMemoryHandler::SMemoryOperations operations;
  return operations;
}

}  // namespace

void CMemoryHandler::SetMemoryOperations(SMemoryOperations operations) { Operations() = std::move(operations); }

void CMemoryHandler::OnStart() {
  listenerId = platform::Device::AddLowMemoryListener([this] { OnLowMemory(); });
}

void CMemoryHandler::OnDestroyed() {
  if (listenerId < 0) return;
  platform::Device::RemoveLowMemoryListener(listenerId);
  listenerId = -1;
}

void CMemoryHandler::OnLowMemory() {
  const double now = platform::Time::realtimeSinceStartup();
  if (now < lastUnloadTime + MinimumSecondsBetweenUnloads) return;
  lastUnloadTime = now;
  PlayerDataServices().SendLowMemory();
  StartRoutine(FreeMemory(nullptr));
}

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
