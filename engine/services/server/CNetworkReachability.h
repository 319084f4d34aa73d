#pragma once
// Watches whether the device is online: the device's reachability flag, confirmed by fetching a
// public page now and then (every 10 s while online, every 2 s while offline). `OnStatusChanged`
// is raised with the new status on every change.

#include <string>

#include "engine/core/CEvent.h"
#include "platform/core/Object.h"

namespace ZuvoEngine {

class CNetworkReachability : public platform::Component {
 public:
  static constexpr float OnlineInterval = 10.0f;
  static constexpr float OfflineInterval = 2.0f;
  static constexpr float RequestTimeout = 10.0f;

  // The page whose fetch proves connectivity (a setting; it must answer without an error).
  std::string NetworkAuthorityUrl;

  bool Status() const { return status; }
  CEvent<bool> OnStatusChanged;

 protected:
  void OnUpdate() override;
  void OnDestroyed() override { OnStatusChanged.RemoveAllListeners(); }

 private:
  void SetStatus(bool value);
  platform::Routine CheckRoutine();

  bool status = true;
  float lastRequestTime = 0.0f;
  platform::RoutineHandle checkRoutine;
};

}  // namespace ZuvoEngine
