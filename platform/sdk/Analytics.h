#pragma once
// Stand-in for the cloud analytics SDK and its crash-report user id.
//
// Everything the SDK would send goes, in the order received, to <data>/sdk/analytics.jsonl, one
// JSON object a line:
//   {"event": NAME, "params": {NAME: VALUE, ...}}   parameters in the order given; integers and
//                                                   floating-point values as JSON numbers, texts as strings
//   {"user_id": ID}
//   {"user_property": {NAME: VALUE}}
// While data collection is switched off nothing is written. Safe to call from any thread.

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <variant>

namespace platform::sdk {

// One event parameter: a whole number, a floating-point number or a text.
struct Parameter {
  std::string name;
  std::variant<std::int64_t, double, std::string> value;

  Parameter(std::string parameterName, std::int64_t number) : name(std::move(parameterName)), value(number) {}
  Parameter(std::string parameterName, double number) : name(std::move(parameterName)), value(number) {}
  Parameter(std::string parameterName, std::string text) : name(std::move(parameterName)), value(std::move(text)) {}
};

namespace Analytics {

std::string EventsFilePath();

void LogEvent(const std::string& name);
void LogEvent(const std::string& name, const std::string& parameterName, std::int64_t value);
void LogEvent(const std::string& name, const std::string& parameterName, double value);
void LogEvent(const std::string& name, const std::string& parameterName, const std::string& value);
void LogEvent(const std::string& name, std::span<const Parameter> parameters);

void SetUserProperty(const std::string& name, const std::string& value);
void SetUserId(const std::string& id);

// On at start (and after World::Reset).
void SetAnalyticsCollectionEnabled(bool enabled);
bool IsAnalyticsCollectionEnabled();

}  // namespace Analytics

namespace Crashlytics {

// The id that crash reports would carry; empty until set. Each id set is written to
// <data>/sdk/crashlytics.jsonl as {"set_user_id": ID}.
void SetUserId(const std::string& id);
std::string RecordsFilePath();  // <data>/sdk/crashlytics.jsonl
std::string UserId();

}  // namespace Crashlytics

}  // namespace platform::sdk
