/*
 * Answers the dependency check with a status held in one atomic value, which tests can set and a
 * world reset returns to Available. The check completes its task from a service thread and hands
 * that task to the caller.
 */
#include "platform/sdk/CloudApp.h"

#include <atomic>

#include "platform/core/World.h"
#include "platform/sdk/SdkSupport.h"

namespace platform::sdk {
namespace {

std::atomic<DependencyStatus>& CheckResult() {
  static std::atomic<DependencyStatus> result = [] {
    World::AddResetHook([] { CheckResult().store(DependencyStatus::Available); });
    return DependencyStatus::Available;
  }();
  return result;
}

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached just for a value outside the enumerators, such as a cast integer; the switch has no
  // default.
  return "UnavailableOther";
}

CloudApp* CloudApp::DefaultInstance() {
  static CloudApp app;
  return &app;
}

Task<DependencyStatus> CloudApp::CheckAndFixDependenciesAsync() {
  TaskSource<DependencyStatus> source;
  // Read on the calling thread when the check is asked for, so a status set afterwards counts for
  // the next check and not for this one.
  const DependencyStatus status = CheckResult().load();
  detail::RunOnServiceThread([&source, status] { source.SetResult(status); });
  return source.GetTask();
}

void CloudApp::SetDependencyCheckResult(DependencyStatus status) { CheckResult().store(status); }

}  // namespace platform::sdk
