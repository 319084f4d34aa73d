#pragma once
// Reading helpers for the configuration records' JSON: a member that is present must have the
// right form (else nlohmann's error names it); a member left out keeps the field's default.
// A number must fit the field it is read into: nlohmann's own conversion casts a double that
// does not (1e20 into a 64-bit integer, 1e300 into a float) with undefined behaviour.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "game/core/EnumJson.h"

namespace Cobaltfern::ConfigJson {

// Whether a JSON number can be read into T (integers by truncation toward zero, as nlohmann
// reads them). Anything that is no number is left to nlohmann's own type check.
template <class T>
bool NumberFits(const nlohmann::json& value) {
  using Limits = std::numeric_limits<T>;
  if constexpr (std::is_same_v<T, bool> || !std::is_arithmetic_v<T>) {
    return true;
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!value.is_number()) return true;
    const double number = value.get<double>();
    return std::isfinite(number) && std::fabs(number) <= static_cast<double>(Limits::max());
  } else {
    if (value.is_number_float()) {
      const double number = value.get<double>();
      const double end = std::ldexp(1.0, Limits::digits);  // max + 1, exact
      return Limits::is_signed ? number >= -end && number < end : number > -1.0 && number < end;
    }
    if (value.is_number_unsigned()) {
      return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(Limits::max());
    }
    if (value.is_number_integer()) {
      const auto number = value.get<std::int64_t>();
      if constexpr (Limits::is_signed) {
        return number >= static_cast<std::int64_t>(Limits::min()) && number <= static_cast<std::int64_t>(Limits::max());
      } else {
        return number >= 0 && static_cast<std::uint64_t>(number) <= static_cast<std::uint64_t>(Limits::max());
      }
    }
    return true;
  }
}

template <class T>
const char* NumberKind() {
  if constexpr (std::is_floating_point_v<T>) {
    return sizeof(T) == sizeof(float) ? "a single-precision number" : "a finite number";
  } else if constexpr (std::is_signed_v<T>) {
    return sizeof(T) == 8 ? "a 64-bit integer" : sizeof(T) == 4 ? "a 32-bit integer" : "a small integer";
  } else {
    return sizeof(T) == 8 ? "an unsigned 64-bit integer" : "an unsigned integer";
  }
}

// Throws when the number (or a number of the array, for a list of numbers) does not fit T.
template <class T>
void CheckNumber(const nlohmann::json& value) {
  if constexpr (std::is_arithmetic_v<T>) {
    if (!NumberFits<T>(value)) {
      std::string text = value.dump();
      if (value.is_number_float() && !std::isfinite(value.get<double>())) {
        text = std::isnan(value.get<double>()) ? "NaN" : "an infinity";
      }
      throw nlohmann::json::other_error::create(501, text + " does not fit " + NumberKind<T>(), &value);
    }
  }
}
template <class T>
void CheckNumbers(const nlohmann::json& value, const T*) {
  CheckNumber<T>(value);
}
template <class T>
void CheckNumbers(const nlohmann::json& value, const std::vector<T>*) {
  if (!value.is_array()) return;
  for (const nlohmann::json& element : value) CheckNumbers(element, static_cast<const T*>(nullptr));
}

// A number of an array element, checked (vectors and colours).
template <class T>
T Number(const nlohmann::json& value) {
  CheckNumber<T>(value);
  return value.get<T>();
}

template <class T>
void Read(const nlohmann::json& json, const char* name, T& field) {
  if (auto it = json.find(name); it != json.end() && !it->is_null()) {
    try {
      CheckNumbers(*it, static_cast<const T*>(nullptr));
      it->get_to(field);
    } catch (const nlohmann::json::exception& e) {
      throw nlohmann::json::other_error::create(
          501, std::string("member \"") + name + "\": " + e.what(), &json);
    }
  }
}

// The record's key, which every record must have.
template <class T>
void ReadId(const nlohmann::json& json, T& id) {
  if (!json.is_object()) {
    throw nlohmann::json::type_error::create(302, "a record must be a JSON object", &json);
  }
  if (!json.contains("id")) {
    throw nlohmann::json::other_error::create(501, "a record needs an \"id\"", &json);
  }
  Read(json, "id", id);
}

}  // namespace Cobaltfern::ConfigJson

// Vectors and colours as arrays of numbers: [x, y, z], [r, g, b, a].
namespace glm {
void from_json(const nlohmann::json& json, vec3& value);
void from_json(const nlohmann::json& json, vec4& value);
}  // namespace glm
