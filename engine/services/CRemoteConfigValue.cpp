/*
 * Derives every form of a setting from one integer: the text is mapped, parsed, and the bool and
 * float computed from the result.
 */
#include "engine/services/CRemoteConfigValue.h"

#include <charconv>

namespace ZuvoEngine {

CRemoteConfigValue& CRemoteConfigValue::Init(const std::string& pKey, const std::string& pStringVal) {
  const std::string mapped = MapBoolText(pStringVal);
  // When parsing fails, the bool and float below come from the old IntValue, while StringValue
  // still takes the new text.
  if (const std::optional<std::int32_t> number = ParseInt32(mapped)) IntValue = *number;
  BoolValue = IntValue == 1;
  FloatValue = static_cast<float>(IntValue) / 100.0f;
  StringValue = mapped;
  StringKey = pKey;
  return *this;
}

std::string CRemoteConfigValue::MapBoolText(const std::string& text) {
  if (text == "true") return "1";
  if (text == "false") return "0";
  return text;
}

std::optional<std::int32_t> CRemoteConfigValue::ParseInt32(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n\v\f";
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
  // from_chars takes a minus but no plus, so the plus is dropped; refusing "+-5" keeps it from
  // reading as -5.
  if (text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() == '-') return std::nullopt;
  }
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace ZuvoEngine
