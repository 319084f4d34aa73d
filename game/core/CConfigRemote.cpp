/*
 * Answers remote configuration keys from a local list of overrides. The readers fill that list
 * from JSON, and GetValue scans it in order, so the first entry wins when a key occurs twice.
 */
#include "game/core/CConfigRemote.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/core/CDebug.h"
#include "game/core/EnumJson.h"

namespace Cobaltfern {

COBALTFERN_DEFINE_ENUM_JSON(ERemoteConfigKey)

std::optional<ZuvoEngine::CRemoteConfigValue> CConfigRemote::GetValue(ERemoteConfigKey key) const {
  if (!isEnabled) return std::nullopt;
  for (const CRemoteConfigOverride& entry : overrides) {
    if (entry.key != key) continue;
    ZuvoEngine::CRemoteConfigValue value;
    value.Init(entry.firebaseKey, entry.value);
    return value;
  }
  ZuvoEngine::CDebugBase<ZuvoEngine::ELogCategory>::LogError(
      fmt::format("Firebase remote config key {0} not found", key));
  return std::nullopt;
}

void from_json(const nlohmann::json& j, CRemoteConfigOverride& out) {
  // The key is required and throws when missing; the other members fall back to empty text, and a
  // missing "isEnabled" leaves overrides off.
  out.key = j.at("key").get<ERemoteConfigKey>();
  out.firebaseKey = j.value("firebaseKey", std::string());
  out.value = j.value("value", std::string());
}

void from_json(const nlohmann::json& j, CConfigRemote& out) {
  out.isEnabled = j.value("isEnabled", false);
  out.overrides = j.value("overrides", std::vector<CRemoteConfigOverride>());
}

}  // namespace Cobaltfern
