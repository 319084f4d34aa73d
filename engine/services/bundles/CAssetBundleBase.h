#pragma once
// Descriptors of asset bundles: which file a bundle is, how it is delivered, its checksum, hash
// and size, and what it needs; and the folders bundles are read from and kept in.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace ZuvoEngine {

// Delivery of a bundle.
enum class EBundleType : int { Local = 0, PlayDelivery = 1, Remote = 2 };
enum class EBundleLoadResult : int {
  None = 0,
  Running = 1,
  Downloaded = 2,
  Done = 3,
  NetworkError = 4,
  FileDontExist = 5,
  InvalidBundle = 6,
  Aborted = 7,
  UnpackFailed = 8,
};
// Which object cache keeps a loaded item.
enum class EBundleCacheType : int { None = 0, TemporaryCache = 1, Persistent = 2 };

const char* ToString(EBundleType value);
const char* ToString(EBundleLoadResult value);

// Where bundles are read from and kept.
struct CAssetBundlePaths {
  static constexpr const char* PlatformName = "Android";
  // Bundles shipped with the game: <assets>/StreamingAssets/AssetBundles/Android.
  static std::string StreamingAssetsBundlePath();
  // Downloaded bundles: <data>/AssetBundles/Android.
  static std::string AssetsBundlePath();
};

class CAssetBundleBase {
 public:
  virtual ~CAssetBundleBase() = default;

  EBundleType androidDeliveryType = EBundleType::Local;
  EBundleType iosDeliveryType = EBundleType::Local;
  std::string filename;
  std::uint32_t crc = 0;
  std::string currentHash128;
  std::int64_t sizeInKb = 0;
  std::vector<std::shared_ptr<const CAssetBundleBase>> dependencies;

  virtual std::string bundleServerUrl() const = 0;
  virtual std::string gameVersion() const = 0;
  virtual int Id() const = 0;

  // The Android delivery on the Android platform, else the other one.
  EBundleType DeliveryType() const;
  // sizeInKb / 1000 to one decimal, halves to even (1250 kB: 1.2 MB, 1350 kB: 1.4 MB).
  double CachedSizeInMb() const;
  std::string fullBundlePath() const;
  std::string StreamingAssetsPath() const;
  // bundleServerUrl/gameVersion/Android/filename, built on first use and kept.
  const std::string& DownloadPath() const;

 private:
  mutable std::optional<std::string> downloadPath;
};

class CSceneAssetBundleBase : public CAssetBundleBase {
 public:
  std::vector<std::string> containingScenes;
  std::shared_ptr<const CAssetBundleBase> linkedBundle;

  std::string RootSceneName() const { return containingScenes.empty() ? std::string() : containingScenes.front(); }
  bool ContainsScene(const std::string& name) const;
};

// A descriptor read from a configuration asset: the server address and the game version are
// settings of the descriptor itself.
class CAssetBundle : public CSceneAssetBundleBase {
 public:
  int id = 0;
  std::string serverUrl;
  std::string version;
  // Ids of the bundles this one needs; resolved by the manager.
  std::vector<int> dependencyIds;
  bool isSceneBundle = false;

  std::string bundleServerUrl() const override { return serverUrl; }
  std::string gameVersion() const override { return version; }
  int Id() const override { return id; }
};

// Reads one descriptor; nullopt with the reason when a field is missing or out of range (an
// unknown delivery, a file name that would leave the bundle folders, a hash that is not one).
std::optional<CAssetBundle> ParseAssetBundle(const nlohmann::json& j, std::string& error);

// The bundle list asset (Configs/ConfigBundles): {"bundles": [...], "sceneBundles": [...]}.
struct CConfigBundles {
  std::vector<nlohmann::json> bundles;
  std::vector<nlohmann::json> sceneBundles;
};
void from_json(const nlohmann::json& j, CConfigBundles& out);

}  // namespace ZuvoEngine
