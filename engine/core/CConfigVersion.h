#pragma once
// The build's identity: application id, version text and build numbers.
// Read from assets/Resources/Configs/ConfigVersion.json.

#include <nlohmann/json_fwd.hpp>

#include <string>

#include "engine/core/CScriptableSingleton.h"

namespace ZuvoEngine {

class CConfigVersion : public CScriptableSingleton<CConfigVersion> {
 public:
  static constexpr const char* AssetPath = "Configs";

  const std::string& BundleId() const { return bundleId; }
  const std::string& Version() const { return version; }
  int BuildNumber() const { return buildNumber; }
  int BundleVersion() const { return androidBundleVersion; }
  // "1.4.0 (27)": the version with the Android bundle version.
  std::string FullVersion() const;

  std::string bundleId;
  std::string version;
  int buildNumber = 0;
  int androidBundleVersion = 0;
  int iOsBundleVersion = 0;
};

void from_json(const nlohmann::json& j, CConfigVersion& out);

}  // namespace ZuvoEngine
