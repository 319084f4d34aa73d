/*
 * Turns events, user properties and user ids into JSON lines appended to two record files. The
 * Analytics calls build an ordered JSON object and hand it to one writer, which drops it while
 * collection is switched off. The crash-report id takes its own path: it is kept in memory as well
 * as written, and the collection switch does not affect it. A world reset switches collection back
 * on and clears the id.
 */
#include "platform/sdk/Analytics.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <mutex>

#include "platform/core/World.h"
#include "platform/sdk/SdkSupport.h"

namespace platform::sdk {
namespace {

// The switch is atomic so that writers test it without a lock; the mutex guards the id string,
// which one thread may assign while another copies it.
struct State {
  std::atomic<bool> collectionEnabled{true};
  std::mutex crashMutex;
  std::string crashUserId;
};

State& S() {
  static State* state = [] {
    // The hook calls S() itself, so it must not run before this initialiser has finished.
    World::AddResetHook([] {
      S().collectionEnabled.store(true);
      std::lock_guard lock(S().crashMutex);
      S().crashUserId.clear();
    });
    return new State();  // lives for the process, so threads may still send at exit
  }();
  return *state;
}

void Write(const nlohmann::ordered_json& line) {
  // A line refused here is not kept, so switching collection on later does not bring it back.
  if (!S().collectionEnabled.load()) return;
  detail::AppendJsonLine(Analytics::EventsFilePath(), line);
}

nlohmann::ordered_json EventLine(const std::string& name, nlohmann::ordered_json params) {
  nlohmann::ordered_json line;
  line["event"] = name;
  line["params"] = std::move(params);
  return line;
}

nlohmann::ordered_json ParamValue(const Parameter& parameter) {
  return std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, parameter.value);
}

}  // namespace

namespace Analytics {

std::string EventsFilePath() { return detail::SdkFilePath("analytics.jsonl"); }

// The explicit empty object makes the line carry "params": {} rather than null.
void LogEvent(const std::string& name) { Write(EventLine(name, nlohmann::ordered_json::object())); }

void LogEvent(const std::string& name, const std::string& parameterName, std::int64_t value) {
  nlohmann::ordered_json params;
  params[parameterName] = value;
  Write(EventLine(name, std::move(params)));
}

void LogEvent(const std::string& name, const std::string& parameterName, double value) {
  nlohmann::ordered_json params;
  params[parameterName] = value;
  Write(EventLine(name, std::move(params)));
}

void LogEvent(const std::string& name, const std::string& parameterName, const std::string& value) {
  nlohmann::ordered_json params;
  params[parameterName] = value;
  Write(EventLine(name, std::move(params)));
}

void LogEvent(const std::string& name, std::span<const Parameter> parameters) {
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  // A repeated name keeps its first place and takes the last value: a=1, b=2, a=3 gives {"a": 3,
  // "b": 2}.
  for (const Parameter& parameter : parameters) params[parameter.name] = ParamValue(parameter);
  Write(EventLine(name, std::move(params)));
}

void SetUserProperty(const std::string& name, const std::string& value) {
  nlohmann::ordered_json property;
  property[name] = value;
  nlohmann::ordered_json line;
  line["user_property"] = std::move(property);
  Write(line);
}

void SetUserId(const std::string& id) {
  nlohmann::ordered_json line;
  line["user_id"] = id;
  Write(line);
}

void SetAnalyticsCollectionEnabled(bool enabled) { S().collectionEnabled.store(enabled); }
bool IsAnalyticsCollectionEnabled() { return S().collectionEnabled.load(); }

}  // namespace Analytics

namespace Crashlytics {

void SetUserId(const std::string& id) {
  {
    // The lock ends before the file is written, so UserId() does not wait for that write.
    std::lock_guard lock(S().crashMutex);
    S().crashUserId = id;
  }
  nlohmann::ordered_json line;
  line["set_user_id"] = id;
  detail::AppendJsonLine(RecordsFilePath(), line);
}

std::string RecordsFilePath() { return detail::SdkFilePath("crashlytics.jsonl"); }

std::string UserId() {
  std::lock_guard lock(S().crashMutex);
  return S().crashUserId;
}

}  // namespace Crashlytics

}  // namespace platform::sdk
