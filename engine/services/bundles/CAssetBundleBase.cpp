/*
 * Reads asset bundle descriptors from JSON and derives what depends on them: folders, download
 * address, platform delivery and a display size. The parser fills a descriptor field by field and
 * stops at the first bad one with a reason, so a returned descriptor has a file name, checksum and
 * hash in valid form. The path and address methods then join the fields as they stand, without
 * checking them again.
 */
#include "engine/services/bundles/CAssetBundleBase.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

#include "engine/core/CPlatform.h"
#include "engine/services/bundles/CBundleFile.h"
#include "platform/io/Files.h"

namespace ZuvoEngine {

// Delivery compares configuration text with these names, so changing one changes which descriptors
// parse.
const char* ToString(EBundleType value) {
  switch (value) {
    case EBundleType::Local: return "Local";
    case EBundleType::PlayDelivery: return "PlayDelivery";
    case EBundleType::Remote: return "Remote";
  }
  return "Unknown";
}

const char* ToString(EBundleLoadResult value) {
  switch (value) {
    case EBundleLoadResult::None: return "None";
    case EBundleLoadResult::Running: return "Running";
    case EBundleLoadResult::Downloaded: return "Downloaded";
    case EBundleLoadResult::Done: return "Done";
    case EBundleLoadResult::NetworkError: return "NetworkError";
    case EBundleLoadResult::FileDontExist: return "FileDontExist";
    case EBundleLoadResult::InvalidBundle: return "InvalidBundle";
    case EBundleLoadResult::Aborted: return "Aborted";
    case EBundleLoadResult::UnpackFailed: return "UnpackFailed";
  }
  return "Unknown";
}

std::string CAssetBundlePaths::StreamingAssetsBundlePath() {
  return platform::Files::AssetsPath() + "/StreamingAssets/AssetBundles/" + PlatformName;
}

std::string CAssetBundlePaths::AssetsBundlePath() {
  return platform::Files::PersistentDataPath() + "/AssetBundles/" + PlatformName;
}

EBundleType CAssetBundleBase::DeliveryType() const {
  return CPlatform::IsAndroidPlatform() ? androidDeliveryType : iosDeliveryType;
}

double CAssetBundleBase::CachedSizeInMb() const {
  // In whole tenths of a megabyte, so the halves are exact.
  const bool negative = sizeInKb < 0;
  // The cast comes before the negation because negating the smallest signed 64-bit value would
  // overflow, while unsigned subtraction wraps to the right magnitude.
  const std::uint64_t kb = negative ? 0u - static_cast<std::uint64_t>(sizeInKb) : static_cast<std::uint64_t>(sizeInKb);
  std::uint64_t tenths = kb / 100;
  const std::uint64_t rest = kb % 100;
  // A rest of exactly 50 rounds up only from an odd count. 2450 gives 24 tenths and stays at 2.4,
  // 2550 gives 25 and becomes 2.6, and 2451 has a rest of 51 and becomes 2.5.
  if (rest > 50 || (rest == 50 && tenths % 2 == 1)) ++tenths;
  const double mb = static_cast<double>(tenths) / 10.0;
  return negative ? -mb : mb;
}

// CBundleCache uses this same path as the folder of a file's versions, so it names a directory
// once a version is stored.
std::string CAssetBundleBase::fullBundlePath() const { return CAssetBundlePaths::AssetsBundlePath() + "/" + filename; }

std::string CAssetBundleBase::StreamingAssetsPath() const {
  return CAssetBundlePaths::StreamingAssetsBundlePath() + "/" + filename;
}

const std::string& CAssetBundleBase::DownloadPath() const {
  // The first call fixes the address: file name, server and version must be set before it, as
  // later changes are not picked up.
  if (!downloadPath) {
    downloadPath = bundleServerUrl() + "/" + gameVersion() + "/" + CAssetBundlePaths::PlatformName + "/" + filename;
  }
  return *downloadPath;
}

bool CSceneAssetBundleBase::ContainsScene(const std::string& name) const {
  return std::find(containingScenes.begin(), containingScenes.end(), name) != containingScenes.end();
}

namespace {

// A missing key means Local, while a present but unusable value gives nullopt. Both 2 and "Remote"
// give Remote; 3, 1.0 and "remote" are refused.
std::optional<EBundleType> Delivery(const nlohmann::json& j, const char* key) {
  const auto it = j.find(key);
  if (it == j.end()) return EBundleType::Local;
  if (it->is_number_integer()) {
    const auto v = it->get<std::int64_t>();
    if (v >= 0 && v <= 2) return static_cast<EBundleType>(v);
  } else if (it->is_string()) {
    for (EBundleType t : {EBundleType::Local, EBundleType::PlayDelivery, EBundleType::Remote}) {
      if (*it == ToString(t)) return t;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<CAssetBundle> ParseAssetBundle(const nlohmann::json& j, std::string& error) {
  if (!j.is_object()) {
    error = "a bundle descriptor is not an object";
    return std::nullopt;
  }
  CAssetBundle b;
  // Returns false only for a value of the wrong type; a missing key leaves the default and counts
  // as success. A missing file name or hash is still refused, because the empty default fails the
  // check that follows the call.
  const auto text = [&](const char* key, std::string& out) {
    const auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
  };
  // The range is tested at 64 bits before narrowing, so 2147483648 is refused instead of turning
  // into a negative id.
  const auto id = j.find("id");
  if (id == j.end() || !id->is_number_integer() || id->get<std::int64_t>() < std::numeric_limits<int>::min() ||
      id->get<std::int64_t>() > std::numeric_limits<int>::max()) {
    error = "no 32-bit \"id\"";
    return std::nullopt;
  }
  b.id = id->get<int>();
  const auto android = Delivery(j, "androidDeliveryType");
  const auto ios = Delivery(j, "iosDeliveryType");
  if (!android || !ios) {
    error = "an unknown delivery type";
    return std::nullopt;
  }
  b.androidDeliveryType = *android;
  b.iosDeliveryType = *ios;
  if (!text("filename", b.filename) || !IsSafeBundleFileName(b.filename)) {
    error = "\"filename\" must be one plain file name (letters, digits, '.', '_', '-')";
    return std::nullopt;
  }
  const auto crc = j.find("crc");
  // The JSON parser marks non-negative integers as unsigned, so -1 fails here by type and
  // 4294967296 by range.
  if (crc == j.end() || !crc->is_number_unsigned() || crc->get<std::uint64_t>() > 0xFFFFFFFFu) {
    error = "no unsigned 32-bit \"crc\"";
    return std::nullopt;
  }
  b.crc = crc->get<std::uint32_t>();
  std::string hash;
  if (!text("currentHash128", hash) || !ParseHash128(hash)) {
    error = "\"currentHash128\" is not 32 hex digits";
    return std::nullopt;
  }
  b.currentHash128 = *ParseHash128(hash);
  if (const auto size = j.find("sizeInKb"); size != j.end()) {
    if (!size->is_number_integer()) {
      error = "\"sizeInKb\" is not an integer";
      return std::nullopt;
    }
    b.sizeInKb = size->get<std::int64_t>();
  }
  if (!text("bundleServerUrl", b.serverUrl) || !text("gameVersion", b.version)) {
    error = "\"bundleServerUrl\" and \"gameVersion\" must be texts";
    return std::nullopt;
  }
  if (const auto deps = j.find("dependencies"); deps != j.end()) {
    if (!deps->is_array()) {
      error = "\"dependencies\" is not an array of ids";
      return std::nullopt;
    }
    for (const auto& d : *deps) {
      if (!d.is_number_integer()) {
        error = "\"dependencies\" is not an array of ids";
        return std::nullopt;
      }
      b.dependencyIds.push_back(static_cast<int>(d.get<std::int64_t>()));
    }
  }
  if (const auto scenes = j.find("containingScenes"); scenes != j.end()) {
    if (!scenes->is_array()) {
      error = "\"containingScenes\" is not an array of names";
      return std::nullopt;
    }
    for (const auto& s : *scenes) {
      if (!s.is_string()) {
        error = "\"containingScenes\" is not an array of names";
        return std::nullopt;
      }
      b.containingScenes.push_back(s.get<std::string>());
    }
    // The presence of the key decides, so an empty array also makes a scene bundle, one whose root
    // scene name is empty.
    b.isSceneBundle = true;
  }
  return b;
}

// Entries are copied raw, which leaves each to be parsed on its own. A missing or non-array list
// adds nothing, and `out` is appended to, not cleared.
void from_json(const nlohmann::json& j, CConfigBundles& out) {
  const auto list = [&](const char* key, std::vector<nlohmann::json>& into) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return;
    for (const auto& e : *it) into.push_back(e);
  };
  list("bundles", out.bundles);
  list("sceneBundles", out.sceneBundles);
}

}  // namespace ZuvoEngine
