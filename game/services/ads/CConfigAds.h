#pragma once
// Settings of the ad-mediation account: the application keys. Read from
// assets/Resources/Configs/Inspector/ConfigAds.json.

#include <nlohmann/json_fwd.hpp>

#include <string>

#include "engine/core/CScriptableSingleton.h"

namespace Cobaltfern {

class CConfigAds : public ZuvoEngine::CScriptableSingleton<CConfigAds> {
 public:
  static constexpr const char* AssetPath = "Configs/Inspector";

  // Nine lowercase hexadecimal characters.
  std::string AndroidAppKey;
  std::string IosAppKey;

  // The Android key of the asset; empty (logged) when the asset is missing.
  static std::string AndroidApplicationKey();
};

// A key that is not nine lowercase hexadecimal characters is kept and logged as a warning.
void from_json(const nlohmann::json& j, CConfigAds& out);

}  // namespace Cobaltfern
