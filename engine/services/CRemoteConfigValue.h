#pragma once
// One remote-configuration value, parsed once from the service's text.
//
// "true" and "false" read as "1" and "0". A text that is a 32-bit integer sets IntValue; any
// other text leaves IntValue as it was (0 for a new value). BoolValue is IntValue == 1 and
// FloatValue is IntValue / 100, so percentages such as "250" read as 2.5.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ZuvoEngine {

class CRemoteConfigValue {
 public:
  float FloatValue = 0.0f;
  std::int32_t IntValue = 0;
  bool BoolValue = false;
  std::string StringValue;
  std::string StringKey;

  // Fills the value from the service key and its text; returns this value.
  CRemoteConfigValue& Init(const std::string& pKey, const std::string& pStringVal);

  // The text after the true/false mapping.
  static std::string MapBoolText(const std::string& text);
  // The text as a 32-bit integer: optional sign, decimal digits, surrounding blanks allowed.
  static std::optional<std::int32_t> ParseInt32(std::string_view text);
};

}  // namespace ZuvoEngine
