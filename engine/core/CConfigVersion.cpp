#include "engine/core/CConfigVersion.h"

#include <nlohmann/json.hpp>

namespace ZuvoEngine {

std::string CConfigVersion::FullVersion() const {
  return version + " (" + std::to_string(androidBundleVersion) + ")";
}

void from_json(const nlohmann::json& j, CConfigVersion& out) {
  out.bundleId = j.value("bundleId", std::string());
  out.version = j.value("version", std::string());
  out.buildNumber = j.value("buildNumber", 0);
  out.androidBundleVersion = j.value("androidBundleVersion", 0);
  out.iOsBundleVersion = j.value("iOsBundleVersion", 0);
}

}  // namespace ZuvoEngine
