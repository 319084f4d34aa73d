/*
 * Reads the ad-mediation keys from JSON and hands out the Android one. Parsing checks the form of
 * that key alone and keeps it either way; the lookup logs an error and returns an empty string
 * when there is no instance.
 */
#include "game/services/ads/CConfigAds.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "platform/core/Log.h"

namespace Cobaltfern {

namespace {
// Uppercase letters fail: "12ab34cd5" passes, "12AB34CD5" does not.
bool IsLowerHexKey(const std::string& key) {
  return key.size() == 9 &&
         std::all_of(key.begin(), key.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}
}  // namespace

std::string CConfigAds::AndroidApplicationKey() {
  const CConfigAds* config = Instance();
  if (config == nullptr) {
    platform::Log::Error("Ads: the asset {} is missing; the ad-mediation SDK gets no application key", ResourcesKey());
    return {};
  }
  return config->AndroidAppKey;
}

void from_json(const nlohmann::json& j, CConfigAds& out) {
  // An absent member becomes an empty string, which then fails the length test and is warned
  // about.
  out.AndroidAppKey = j.value("AndroidAppKey", std::string());
  out.IosAppKey = j.value("IosAppKey", std::string());
  if (!IsLowerHexKey(out.AndroidAppKey)) {
    platform::Log::Warning("Ads: AndroidAppKey \"{}\" is not nine lowercase hexadecimal characters", out.AndroidAppKey);
  }
}

}  // namespace Cobaltfern
