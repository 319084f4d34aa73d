/*
 * Fills the version record from JSON and joins two of its fields into display text. Text members
 * fall back to empty when absent, while whole numbers go through IntMember, which throws on a
 * value it can't take.
 */
#include "engine/core/CConfigVersion.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

#include <fmt/format.h>

#include "platform/io/JsonNumber.h"

namespace ZuvoEngine {
namespace {

// A 32-bit whole number member, 0 when absent; anything else is no valid asset.
int IntMember(const nlohmann::json& j, const char* key) {
  const auto it = j.find(key);
  if (it == j.end()) return 0;
  const std::optional<int> number = platform::Json::WholeNumber<int>(*it);
  if (!number) throw std::out_of_range(fmt::format("\"{}\" {} is not a 32-bit whole number", key, it->dump()));
  return *number;
}

}  // namespace

std::string CConfigVersion::FullVersion() const {
  return version + " (" + std::to_string(androidBundleVersion) + ")";
}

// The fallback in value() serves only an absent key; a text member of another type throws. Fields
// are written one after another, so a throw leaves the earlier ones already replaced.
void from_json(const nlohmann::json& j, CConfigVersion& out) {
  out.bundleId = j.value("bundleId", std::string());
  out.version = j.value("version", std::string());
  out.buildNumber = IntMember(j, "buildNumber");
  out.androidBundleVersion = IntMember(j, "androidBundleVersion");
  out.iOsBundleVersion = IntMember(j, "iOsBundleVersion");
}

}  // namespace ZuvoEngine
