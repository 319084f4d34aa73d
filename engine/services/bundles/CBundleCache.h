#pragma once
// The version cache of downloaded bundles: <data>/AssetBundles/Android/<file name>/<hash>, one
// file per version, written whole or not at all. File names and hashes are checked by the
// callers (IsSafeBundleFileName, ParseHash128) and again here, so no entry lies outside the folder.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ZuvoEngine {

class CBundleCache {
 public:
  CBundleCache() = delete;

  // The file of that version; nullopt for a name or hash that is not safe.
  static std::optional<std::string> VersionPath(const std::string& filename, const std::string& hash128);
  static bool IsVersionCached(const std::string& filename, const std::string& hash128);
  static bool Store(const std::string& filename, const std::string& hash128, std::span<const std::uint8_t> bytes);
  static void Remove(const std::string& filename, const std::string& hash128);
  // Drops every version of the file but `keepHash128`.
  static void ClearOtherVersions(const std::string& filename, const std::string& keepHash128);
};

}  // namespace ZuvoEngine
