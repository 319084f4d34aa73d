#pragma once
// Reading a number from JSON that comes from outside the program as an integer type, checked:
// nlohmann's get<int>() of 1e20 or of 1e300 is a float-to-integer conversion out of range, which
// is undefined behaviour. WholeNumber answers nothing for such a value instead.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace platform::Json {

// The value as Int when it is a whole number within Int's range: an integer, or a float with
// no fraction (2.0, 1e3); nothing for a fraction, a number out of range or anything that is no
// number.
template <std::integral Int, class JsonT>
std::optional<Int> WholeNumber(const JsonT& value) {
  using Limits = std::numeric_limits<Int>;
  if (value.is_number_unsigned()) {
    const auto number = value.template get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(Limits::max())) return std::nullopt;
    return static_cast<Int>(number);
  }
  if (value.is_number_integer()) {
    const auto number = value.template get<std::int64_t>();
    if (number < 0) {
      if constexpr (std::is_signed_v<Int>) {
        if (number >= static_cast<std::int64_t>(Limits::min())) return static_cast<Int>(number);
      }
      return std::nullopt;
    }
    if (static_cast<std::uint64_t>(number) > static_cast<std::uint64_t>(Limits::max())) return std::nullopt;
    return static_cast<Int>(number);
  }
  if (value.is_number_float()) {
    const double number = value.template get<double>();
    if (!std::isfinite(number) || std::trunc(number) != number) return std::nullopt;
    // [min, max + 1): both bounds are 0 or a power of two, so they are exact as doubles.
    const double lower = static_cast<double>(Limits::min());
    const double upperExclusive = std::ldexp(1.0, Limits::digits);
    if (number < lower || number >= upperExclusive) return std::nullopt;
    return static_cast<Int>(number);
  }
  return std::nullopt;
}

}  // namespace platform::Json
