#pragma once
// Local overrides of remote-configuration values for development, read from
// assets/Resources/Configs/Inspector/ConfigRemote.json. While enabled, an override answers
// before any fetched or default value of its key.

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/CScriptableSingleton.h"
#include "engine/services/CRemoteConfigValue.h"
#include "game/core/CRemoteConfigKeys.h"

namespace Cobaltfern {

struct CRemoteConfigOverride {
  ERemoteConfigKey key = ERemoteConfigKey::None;
  std::string firebaseKey;
  std::string value;
};

class CConfigRemote : public ZuvoEngine::CScriptableSingleton<CConfigRemote> {
 public:
  static constexpr const char* AssetPath = "Configs/Inspector";

  bool IsEnabled() const { return isEnabled; }

  // A new value made from the first override of the key; nothing while disabled. With no
  // override for the key the error "Firebase remote config key {0} not found" is logged.
  std::optional<ZuvoEngine::CRemoteConfigValue> GetValue(ERemoteConfigKey key) const;

  bool isEnabled = false;
  std::vector<CRemoteConfigOverride> overrides;
};

void from_json(const nlohmann::json& j, CRemoteConfigOverride& out);
void from_json(const nlohmann::json& j, CConfigRemote& out);

}  // namespace Cobaltfern
