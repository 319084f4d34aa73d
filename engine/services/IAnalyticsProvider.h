#pragma once
// Analytics events and the providers that deliver them.
//
// An event is a name and parameters in the order they were added. A parameter value is a text,
// a 32-bit integer (delivered as an integer parameter), a bool (delivered as "True" or "False")
// or absent. Enumerations and amounts are put in as their text by the caller.

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Task.h"

namespace ZuvoEngine {

using CAnalyticsValue = std::variant<std::monostate, std::string, std::int32_t, bool>;

// The text a non-integer parameter is delivered as: the text itself, "True"/"False", or an
// empty text for an absent value.
std::string AnalyticsValueText(const CAnalyticsValue& value);

// Event parameters in insertion order. Clear keeps the room, so one map reused for every event
// allocates nothing once warm.
class CAnalyticsEventData {
 public:
  using Entry = std::pair<std::string, CAnalyticsValue>;

  // A key given twice is a caller's error.
  void Add(std::string key, CAnalyticsValue value);
  void Clear() { entries.clear(); }
  bool Empty() const { return entries.empty(); }
  std::size_t Count() const { return entries.size(); }
  auto begin() const { return entries.begin(); }
  auto end() const { return entries.end(); }
  bool operator==(const CAnalyticsEventData&) const = default;

 private:
  std::vector<Entry> entries;
};

class IAnalyticsProvider {
 public:
  virtual ~IAnalyticsProvider() = default;
  // Ends when the provider is ready or known to be unusable.
  virtual platform::Task<void> Initialize() = 0;
  virtual void SetUserIsValid(bool state) = 0;
  // `eventData` may be null (no parameters).
  virtual void SendData(const std::string& eventName, const CAnalyticsEventData* eventData) = 0;
  virtual void SetUserProperty(const std::string& key, const std::string& value) = 0;
};

}  // namespace ZuvoEngine
