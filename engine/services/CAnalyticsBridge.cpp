/*
 * Passes events, user properties and the user-validity flag to each provider in list order, and
 * builds the parameter lists that events carry. Init supplies the providers and has to precede
 * InitializeProviders; with no providers the calls reach nobody. Validity is tested here only when
 * the caller asks for it.
 */
#include "engine/services/CAnalyticsBridge.h"

#include <stdexcept>
#include <utility>

#include "engine/core/CDebug.h"

namespace ZuvoEngine {

std::string AnalyticsValueText(const CAnalyticsValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* number = std::get_if<std::int32_t>(&value)) return std::to_string(*number);
  if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "True" : "False";
  return {};
}

void CAnalyticsEventData::Add(std::string key, CAnalyticsValue value) {
  // A linear scan keeps the parameters in the order they were added, which a provider sees when it
  // iterates.
  for (const Entry& entry : entries) {
    if (entry.first == key) throw std::invalid_argument("analytics parameter \"" + key + "\" added twice");
  }
  entries.emplace_back(std::move(key), std::move(value));
}

CAnalyticsBridge& CAnalyticsBridge::Init(std::vector<std::shared_ptr<IAnalyticsProvider>> pProviders) {
  providers = std::move(pProviders);
  isUserValid = true;
  return *this;
}

platform::Task<void> CAnalyticsBridge::InitializeProviders() {
  // The loop stays suspended inside the list while a provider initializes, so Init must not
  // replace the list until this task ends.
  for (const auto& provider : providers) co_await provider->Initialize();
  // Passes on the flag as it stands now, including a change made while the providers were
  // starting.
  SetUserIsValid(isUserValid);
}

void CAnalyticsBridge::SetUserIsValid(bool state) {
  isUserValid = state;
  for (const auto& provider : providers) provider->SetUserIsValid(state);
}

void CAnalyticsBridge::SendData(const std::string& eventName, const CAnalyticsEventData* eventData,
                                bool checkUserValidity) {
  // Without the check, even an empty name goes through to the providers.
  if (checkUserValidity && !IsValid(eventName)) return;
  for (const auto& provider : providers) provider->SendData(eventName, eventData);
}

bool CAnalyticsBridge::IsValid(const std::string& eventName) const {
  if (!isUserValid) return false;
  if (eventName.empty()) {
    CDebugBase<ELogCategory>::LogError("Analytics | Invalid event name");
    return false;
  }
  return true;
}

void CAnalyticsBridge::SetUserProperty(const std::string& key, const std::string& value) {
  for (const auto& provider : providers) provider->SetUserProperty(key, value);
}

}  // namespace ZuvoEngine
