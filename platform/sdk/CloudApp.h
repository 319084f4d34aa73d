#pragma once
// Stand-in for the cloud-services SDK's application object and its dependency check.
//
// The check answers on a service thread; the answer reaches the game in the next frame through
// the main-thread queue. It reports Available unless a test told it otherwise.

#include <string>

#include "platform/core/Task.h"

namespace platform::sdk {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};

const char* DependencyStatusName(DependencyStatus status);

// The SDK's default application object.
class CloudApp {
 public:
  static CloudApp* DefaultInstance();
  const std::string& Name() const { return name_; }

  // Checks (and on a phone would fix) what the SDK needs; completes in a later frame.
  static Task<DependencyStatus> CheckAndFixDependenciesAsync();

  // Tests: the status the next checks report (Available again after World::Reset).
  static void SetDependencyCheckResult(DependencyStatus status);

 private:
  std::string name_ = "[DEFAULT]";
};

}  // namespace platform::sdk
