/*
 * Read is one name overloaded on the type of the target field, so the field's own type picks the
 * check. Each overload returns silently when the key is absent and writes the target once the
 * value has passed; otherwise it calls Bad and leaves the target as it was. The default is
 * therefore whatever the caller's field held before the call.
 */
#pragma once
// Reading the fields of tween assets: a field left out keeps its default; a field of the wrong
// shape is logged, naming the asset and the field, and keeps its default too.

#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/tween/Tween.h"

namespace ZuvoEngine::TweenFields {

inline void Bad(const std::string& origin, const char* key, const char* what) {
  platform::Log::Error("Tween asset '{}': \"{}\" is not {}; the default stays", origin, key, what);
}

inline void Read(const nlohmann::json& json, const char* key, float& out, const std::string& origin) {
  auto it = json.find(key);
  if (it == json.end()) return;
  // Whole numbers pass as well, so 2 reads as 2.0, while the string "2" is refused.
  if (it->is_number() && std::isfinite(it->get<double>())) {
    out = it->get<float>();
  } else {
    Bad(origin, key, "a number");
  }
}

inline void Read(const nlohmann::json& json, const char* key, int& out, const std::string& origin) {
  auto it = json.find(key);
  if (it == json.end()) return;
  // The range is tested as long long before narrowing to int: 3000000000 would not fit 32 bits and
  // is refused. So is 2.0, which JSON holds as a floating value.
  if (it->is_number_integer() && it->get<long long>() >= -1000000000LL && it->get<long long>() <= 1000000000LL) {
    out = it->get<int>();
  } else {
    Bad(origin, key, "a whole number");
  }
}

inline void Read(const nlohmann::json& json, const char* key, bool& out, const std::string& origin) {
  auto it = json.find(key);
  if (it == json.end()) return;
  // 0 and 1 are not taken for booleans.
  if (it->is_boolean()) {
    out = it->get<bool>();
  } else {
    Bad(origin, key, "true or false");
  }
}

// N comes from the caller's array, and the JSON array must have exactly that length.
template <int N>
bool ReadNumbers(const nlohmann::json& value, float (&out)[N]) {
  if (!value.is_array() || value.size() != N) return false;
  for (int i = 0; i < N; ++i) {
    const auto& v = value[static_cast<std::size_t>(i)];
    // Elements before the bad one are already written by now, so callers pass a local array and
    // copy it to the field only on success.
    if (!v.is_number() || !std::isfinite(v.get<double>())) return false;
    out[i] = v.get<float>();
  }
  return true;
}

inline void Read(const nlohmann::json& json, const char* key, glm::vec3& out, const std::string& origin) {
  auto it = json.find(key);
  if (it == json.end()) return;
  float v[3];
  if (ReadNumbers(*it, v)) {
    out = glm::vec3(v[0], v[1], v[2]);
  } else {
    Bad(origin, key, "three numbers");
  }
}

inline void Read(const nlohmann::json& json, const char* key, glm::vec4& out, const std::string& origin) {
  auto it = json.find(key);
  if (it == json.end()) return;
  float v[4];
  if (ReadNumbers(*it, v)) {
    out = glm::vec4(v[0], v[1], v[2], v[3]);
  } else {
    Bad(origin, key, "a colour of four numbers");
  }
}

// By name ("InOutQuad") or by its number.
inline void Read(const nlohmann::json& json, const char* key, platform::Ease& out, const std::string& origin) {
  auto it = json.find(key);
  if (it == json.end()) return;
  // On a match the name lookup itself fills the target. An unknown name is no integer either, so
  // it falls through to the log.
  if (it->is_string() && platform::EaseFromName(it->get_ref<const std::string&>(), out)) return;
  if (it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() < platform::EaseCount) {
    out = static_cast<platform::Ease>(it->get<int>());
    return;
  }
  Bad(origin, key, "an ease");
}

}  // namespace ZuvoEngine::TweenFields
