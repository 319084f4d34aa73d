#pragma once
// Fans every analytics call out to the providers. Every user counts as valid from Init on.

#include <memory>
#include <string>
#include <vector>

#include "engine/services/IAnalyticsProvider.h"
#include "platform/core/Task.h"

namespace ZuvoEngine {

class CAnalyticsBridge {
 public:
  CAnalyticsBridge& Init(std::vector<std::shared_ptr<IAnalyticsProvider>> pProviders);

  // Each provider's Initialize in order, one after the other; then the user-validity switch.
  platform::Task<void> InitializeProviders();
  void SetUserIsValid(bool state);
  // With `checkUserValidity`, the event is dropped unless IsValid(eventName).
  void SendData(const std::string& eventName, const CAnalyticsEventData* eventData, bool checkUserValidity);
  // False while the user is not valid; an empty name is logged and refused.
  bool IsValid(const std::string& eventName) const;
  void SetUserProperty(const std::string& key, const std::string& value);

 private:
  std::vector<std::shared_ptr<IAnalyticsProvider>> providers;
  bool isUserValid = false;
};

}  // namespace ZuvoEngine
