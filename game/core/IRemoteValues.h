#pragma once
// The remote tuning values the game core reads (difficulty, defeat easing, rate-prompt levels),
// as the remote-configuration client gives them: the value's text and its integer reading.
// CRemoteValueDefaults answers with the built-in defaults, for tests and for a game that runs
// before (or without) the remote-configuration client.

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace Cobaltfern {

class IRemoteValues {
 public:
  virtual ~IRemoteValues() = default;
  // The value's text ("5,15"); empty when the key is unknown.
  virtual std::string GetStringValue(std::string_view key) const = 0;
  // The value's integer reading ("10" gives 10; a text that is no integer gives 0).
  virtual std::int32_t GetIntValue(std::string_view key) const = 0;
};

class CRemoteValueDefaults final : public IRemoteValues {
 public:
  std::string GetStringValue(std::string_view key) const override {
    for (const auto& [name, value] : kDefaults) {
      if (name == key) return std::string(value);
    }
    return {};
  }

  std::int32_t GetIntValue(std::string_view key) const override {
    const std::string text = GetStringValue(key);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    return value;
  }

 private:
  static constexpr std::pair<std::string_view, std::string_view> kDefaults[] = {
      {"GameDifficulty", "3"},
      {"RoundDefeatFacilitation", "10"},
      {"RateUsMenu", "8"},
      {"NativeRateUs", "5,15"},
  };
};

}  // namespace Cobaltfern
