#pragma once
// The analytics provider over the cloud analytics SDK.
//
// Events sent before the SDK's dependency check has ended wait in a queue (with a copy of their
// parameters, as callers reuse one map) and are delivered in order once the SDK is available;
// with an unavailable SDK every event is dropped. User properties go to the SDK at once.
//
// SendData may be called from any thread. The test of the status and the append to the queue
// happen under one lock, and events that arrive while the queue is being delivered join the
// queue, so no event is lost after the flush and none overtakes an earlier one.

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/IAnalyticsProvider.h"
#include "platform/sdk/CloudApp.h"

namespace ZuvoEngine {

class CAnalyticsProviderFirebase final : public IAnalyticsProvider {
 public:
  platform::Task<void> Initialize() override;
  void SetUserIsValid(bool state) override;
  void SendData(const std::string& eventName, const CAnalyticsEventData* eventData) override;
  void SetUserProperty(const std::string& key, const std::string& value) override;

  // Empty until the dependency check has ended.
  std::optional<platform::sdk::DependencyStatus> Status() const;

  // Converts the parameters and hands the event to the SDK.
  static void DoSendData(const std::string& eventName, const CAnalyticsEventData* eventData);

 private:
  // Stores the check's status; with an available SDK, delivers the queue in order.
  void SetStatusAndFlush(platform::sdk::DependencyStatus status);

  std::optional<platform::sdk::DependencyStatus> DependencyStatus;
  std::vector<std::function<void()>> dataWaitingToInitialize;
  std::vector<std::function<void()>> tempAction;
  mutable std::mutex queuedDataLock;
  // True while the queue is being delivered; sends made meanwhile join the queue.
  bool flushing = false;
};

}  // namespace ZuvoEngine
