/*
 * Maps a file name and hash to one path and stores, finds and removes bundle versions there. Each
 * operation first builds its path through the name and hash checks and does nothing when they
 * fail. Contents are not compared with the hash here, so bytes must be verified before they are
 * stored.
 */
#include "engine/services/bundles/CBundleCache.h"

#include <filesystem>

#include "engine/services/bundles/CAssetBundleBase.h"
#include "engine/services/bundles/CBundleFile.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"

namespace ZuvoEngine {

namespace {

std::optional<std::string> Folder(const std::string& filename) {
  if (!IsSafeBundleFileName(filename)) return std::nullopt;
  return CAssetBundlePaths::AssetsBundlePath() + "/" + filename;
}

}  // namespace

std::optional<std::string> CBundleCache::VersionPath(const std::string& filename, const std::string& hash128) {
  const auto folder = Folder(filename);
  const auto hash = ParseHash128(hash128);
  if (!folder || !hash) return std::nullopt;
  return *folder + "/" + *hash;
}

bool CBundleCache::IsVersionCached(const std::string& filename, const std::string& hash128) {
  const auto path = VersionPath(filename, hash128);
  return path && platform::Files::FileExists(*path);
}

bool CBundleCache::Store(const std::string& filename, const std::string& hash128, std::span<const std::uint8_t> bytes) {
  const auto path = VersionPath(filename, hash128);
  // A version path exists only when the name passed its check, so Folder can be dereferenced here.
  // The folder must exist before the file is written.
  if (!path || !platform::Files::CreateDirectory(*Folder(filename))) return false;
  return platform::Files::WriteAllBytesAtomic(*path, bytes.data(), bytes.size());
}

void CBundleCache::Remove(const std::string& filename, const std::string& hash128) {
  if (const auto path = VersionPath(filename, hash128)) platform::Files::Remove(*path);
}

void CBundleCache::ClearOtherVersions(const std::string& filename, const std::string& keepHash128) {
  const auto folder = Folder(filename);
  if (!folder) return;
  // With an unusable hash nothing is kept, and every regular file in the folder is dropped.
  const auto keep = ParseHash128(keepHash128);
  std::error_code ec;
  std::filesystem::directory_iterator it(*folder, ec);
  if (ec) return;  // nothing cached yet
  std::vector<std::filesystem::path> old;
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    if (keep && it->path().filename() == *keep) continue;
    // Paths are gathered first and deleted after the walk, because removing entries during a
    // directory iteration leaves it unspecified which ones are still seen.
    old.push_back(it->path());
  }
  for (const auto& path : old) {
    if (std::filesystem::remove(path, ec)) platform::Log::Info("Bundle cache: dropped {}", path.string());
  }
}

}  // namespace ZuvoEngine
