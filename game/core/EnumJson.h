#pragma once
// JSON forms of the game's enumerations.
//
// The implicit conversion (`json = value`, `json.get<E>()`) writes the member's number, as the
// player record stores it, and reads either a number or a member name, so configuration assets
// may name their members ("Unit": "Tank_01_Pershing") while saved records keep their numbers.
// A number is taken as it stands even when it names no member (level records carry any level
// number, and an old save may hold settings outside the enumeration); a name that is no member
// of the enumeration, or any other JSON type, throws nlohmann::json::type_error with the
// enumeration and the text in the message.
//
// EnumToJsonName and EnumToJsonNumber pick one written form explicitly.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <string>

#include "game/core/EnumTable.h"

namespace Cobaltfern {

// The member's name; a value that is no member is written as its number, so nothing is lost.
template <GameEnum E>
nlohmann::json EnumToJsonName(E value) {
  const std::string_view name = EnumName(value);
  if (!name.empty()) return std::string(name);
  return static_cast<std::underlying_type_t<E>>(value);
}

template <GameEnum E>
nlohmann::json EnumToJsonNumber(E value) {
  return static_cast<std::underlying_type_t<E>>(value);
}

template <GameEnum E>
E EnumFromJson(const nlohmann::json& json) {
  using Int = std::underlying_type_t<E>;
  if (json.is_string()) {
    const std::string& text = json.get_ref<const std::string&>();
    if (const std::optional<E> value = EnumFromName<E>(text)) return *value;
    throw nlohmann::json::type_error::create(
        302, fmt::format("\"{}\" is not a member of {}", text, EnumTypeName<E>()), &json);
  }
  if (json.is_number_unsigned()) {
    const auto number = json.get<std::uint64_t>();
    if (number <= static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) {
      return static_cast<E>(static_cast<Int>(number));
    }
  } else if (json.is_number_integer()) {
    const auto number = json.get<std::int64_t>();
    if (number >= std::numeric_limits<Int>::min() && number <= std::numeric_limits<Int>::max()) {
      return static_cast<E>(static_cast<Int>(number));
    }
  }
  throw nlohmann::json::type_error::create(
      302,
      fmt::format("{} must be a member name or a 32-bit integer, not {}", EnumTypeName<E>(),
                  json.dump()),
      &json);
}

}  // namespace Cobaltfern

// Defines the implicit conversion declared by COBALTFERN_ENUM; place once in a source file,
// inside namespace Cobaltfern.
#define COBALTFERN_DEFINE_ENUM_JSON(Type)                                             \
  void to_json(nlohmann::json& j, Type value) { j = EnumToJsonNumber(value); } \
  void from_json(const nlohmann::json& j, Type& value) { value = EnumFromJson<Type>(j); }
