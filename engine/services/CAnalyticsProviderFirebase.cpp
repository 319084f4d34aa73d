#include "engine/services/CAnalyticsProviderFirebase.h"

#include <memory>
#include <utility>

#include "platform/sdk/Analytics.h"

namespace ZuvoEngine {

using platform::sdk::DependencyStatus;

platform::Task<void> CAnalyticsProviderFirebase::Initialize() {
  std::optional<platform::sdk::DependencyStatus> status = Status();
  if (!status) status = co_await platform::sdk::CloudApp::CheckAndFixDependenciesAsync();
  SetStatusAndFlush(*status);
}

void CAnalyticsProviderFirebase::SetUserIsValid(bool state) {
  platform::sdk::Analytics::SetAnalyticsCollectionEnabled(state);
}

void CAnalyticsProviderFirebase::SendData(const std::string& eventName, const CAnalyticsEventData* eventData) {
  {
    std::lock_guard lock(queuedDataLock);
    if (DependencyStatus && *DependencyStatus != DependencyStatus::Available) return;
    if (!DependencyStatus || flushing) {
      std::shared_ptr<const CAnalyticsEventData> copy =
          eventData != nullptr ? std::make_shared<const CAnalyticsEventData>(*eventData) : nullptr;
      dataWaitingToInitialize.emplace_back([eventName, copy] { DoSendData(eventName, copy.get()); });
      return;
    }
  }
  DoSendData(eventName, eventData);
}

void CAnalyticsProviderFirebase::SetUserProperty(const std::string& key, const std::string& value) {
  platform::sdk::Analytics::SetUserProperty(key, value);
}

std::optional<DependencyStatus> CAnalyticsProviderFirebase::Status() const {
  std::lock_guard lock(queuedDataLock);
  return DependencyStatus;
}

void CAnalyticsProviderFirebase::SetStatusAndFlush(platform::sdk::DependencyStatus status) {
  std::unique_lock lock(queuedDataLock);
  // The status and the start of the delivery change together: a send that sees the new status
  // also sees the delivery under way and joins the queue instead of overtaking it.
  DependencyStatus = status;
  if (status != DependencyStatus::Available || flushing) return;
  flushing = true;
  // The sends run outside the lock; whatever was queued meanwhile is taken in the next round,
  // and only an empty queue ends the delivery, so direct sends begin after the last queued one.
  while (!dataWaitingToInitialize.empty()) {
    tempAction.swap(dataWaitingToInitialize);
    lock.unlock();
    for (const auto& action : tempAction) {
      if (action) action();
    }
    tempAction.clear();
    lock.lock();
  }
  flushing = false;
}

void CAnalyticsProviderFirebase::DoSendData(const std::string& eventName, const CAnalyticsEventData* eventData) {
  namespace sdk = platform::sdk;
  if (eventData == nullptr || eventData->Empty()) {
    sdk::Analytics::LogEvent(eventName);
    return;
  }
  if (eventData->Count() == 1) {
    const auto& [key, value] = *eventData->begin();
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
      sdk::Analytics::LogEvent(eventName, key, static_cast<std::int64_t>(*number));
    } else {
      sdk::Analytics::LogEvent(eventName, key, AnalyticsValueText(value));
    }
    return;
  }
  std::vector<sdk::Parameter> parameters;
  parameters.reserve(eventData->Count());
  for (const auto& [key, value] : *eventData) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
      parameters.emplace_back(key, static_cast<std::int64_t>(*number));
    } else {
      parameters.emplace_back(key, AnalyticsValueText(value));
    }
  }
  sdk::Analytics::LogEvent(eventName, parameters);
}

}  // namespace ZuvoEngine
