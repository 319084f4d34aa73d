#pragma once
// Reading helpers for the configuration records' JSON: a member that is present must have the
// right form (else nlohmann's error names it); a member left out keeps the field's default.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include <string>

#include "game/core/EnumJson.h"

namespace Cobaltfern::ConfigJson {

template <class T>
void Read(const nlohmann::json& json, const char* name, T& field) {
  if (auto it = json.find(name); it != json.end() && !it->is_null()) {
    try {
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
