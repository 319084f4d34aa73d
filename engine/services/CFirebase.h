#pragma once
// The cloud-services wrapper: checks that the cloud SDK can run, then hands the remote
// configuration's defaults to the service. Owns the remote-configuration client and the
// crash-report id holder.
//
// The client answers every lookup from its built-in defaults whatever the check says; only the
// service-side steps need the SDK.

#include <fmt/format.h>

#include <memory>
#include <utility>

#include "engine/core/CDebug.h"
#include "engine/services/CFirebaseCrashlytics.h"
#include "engine/services/IAnalyticsProvider.h"
#include "platform/core/Task.h"
#include "platform/sdk/CloudApp.h"

namespace ZuvoEngine {

template <class TRemoteConfig, class TRemoteConfigKey>
class CFirebase {
 public:
  explicit CFirebase(std::unique_ptr<TRemoteConfig> remoteConfig)
      : RemoteConfig(std::move(remoteConfig)), Crashlytics(std::make_unique<CFirebaseCrashlytics>()) {}
  virtual ~CFirebase() = default;
  CFirebase(const CFirebase&) = delete;
  CFirebase& operator=(const CFirebase&) = delete;

  bool IsInited() const { return firebaseApp != nullptr; }

  // The dependency check (its answer resumes on the main thread), then the client's Init when
  // the SDK is available. Yields whether the SDK is ready.
  virtual platform::Task<bool> Init() {
    if (IsInited()) co_return true;
    DependencyStatus = co_await platform::sdk::CloudApp::CheckAndFixDependenciesAsync();
    if (DependencyStatus == platform::sdk::DependencyStatus::Available) {
      firebaseApp = platform::sdk::CloudApp::DefaultInstance();
    } else {
      CDebugBase<ELogCategory>::LogError(fmt::format("Could not resolve all Firebase dependencies: {0}",
                                                     platform::sdk::DependencyStatusName(DependencyStatus)));
    }
    if (IsInited()) co_await RemoteConfig->Init();
    co_return IsInited();
  }

  platform::sdk::CloudApp* firebaseApp = nullptr;
  platform::sdk::DependencyStatus DependencyStatus = platform::sdk::DependencyStatus::UnavailableOther;
  // Reserved for an analytics provider; the game's analytics go through their own facade.
  IAnalyticsProvider* Analytics = nullptr;
  std::unique_ptr<TRemoteConfig> RemoteConfig;
  std::unique_ptr<CFirebaseCrashlytics> Crashlytics;
};

}  // namespace ZuvoEngine
