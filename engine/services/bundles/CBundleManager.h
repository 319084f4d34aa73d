#pragma once
// The asset-bundle manager: tables of bundle descriptors, loaders that fetch or locate bundles
// (from the game's own folder, a local folder or a server, through the version cache), and
// items handed out from open bundles through two object caches.
//
// A bundle is opened once its loader has it: its bytes are checked against the descriptor's
// size cap, checksum and hash, then parsed (CBundleFile.h). A bundle that fails any of these is
// refused with a log line and stays closed; damaged bytes never enter the cache.
//
// Steered by CConfigZuvo: UseBundles (bundles in use at all), BundleOfflineMode (never download),
// AllowBundlePAD (the store's asset delivery, which this build does not have).

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/CTypeName.h"
#include "engine/services/bundles/CAssetBundleBase.h"
#include "engine/services/bundles/CBundleFile.h"
#include "engine/services/bundles/CBundleWebRequest.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace ZuvoEngine {

class CAnalyticsBridge;
class CAnalyticsEventData;

// The name of an item inside a bundle.
struct SBundleObject {
  std::string fileName;
  static SBundleObject CrateFromAssetName(std::string assetName) { return {std::move(assetName)}; }
};

struct SBundleLink {
  int BundleId = 0;
  SBundleObject Object;
};

// A template item: the resources path of the object template it stands for.
struct CBundleTemplate {
  std::string builder;
};

template <class T>
struct BundleAsyncResult {
  std::shared_ptr<const T> item;  // null when nothing was found
  std::any customData;
};

class CBundleManagerBase : public platform::Component {
 public:
  struct CBundleInfo {
    std::shared_ptr<const CBundle> Bundle;
    std::shared_ptr<const CAssetBundleBase> ZuvoBundle;
    bool IsLoaded() const { return Bundle != nullptr; }
  };

  class CLoadingBundleBase {
   public:
    CLoadingBundleBase(CBundleManagerBase* manager, CBundleInfo* info) : bundleManager(manager), bundleInfo(info) {}
    virtual ~CLoadingBundleBase() = default;

    virtual float DownloadProgress() const = 0;
    virtual float LoadProgress() const = 0;
    virtual EBundleLoadResult Result() const { return result; }
    virtual platform::Routine UpdateDownload() = 0;
    virtual void StartDownload() = 0;
    virtual void Abort() = 0;
    virtual bool Failed() const { return failed; }
    // Stores the result; any value but Running, Downloaded and Done marks the loader failed.
    virtual void SetResult(EBundleLoadResult value, const std::string& exceptionText = {});
    // The bytes fetched, when the loader kept them (else the bundle is read from BundlePath).
    virtual const std::vector<std::uint8_t>* Bytes() const { return nullptr; }
    // The file the bundle is read from once fetched.
    virtual std::string BundlePath() const = 0;
    virtual void MarkLoaded() {}

    std::string ToText() const;
    int BundleId() const;

    CBundleManagerBase* bundleManager;
    CBundleInfo* bundleInfo;

   protected:
    EBundleLoadResult result = EBundleLoadResult::Running;
    bool failed = false;
  };

  // Fetches from an address: a server, or a file (plain path or file://). With the cache, a
  // version already cached is not fetched again and a fetched one is kept.
  class CLoadingBundleWeb : public CLoadingBundleBase {
   public:
    CLoadingBundleWeb(CBundleManagerBase* manager, CBundleInfo* info, std::string url, bool useCache);
    float DownloadProgress() const override;
    float LoadProgress() const override { return isBundleLoaded ? 1.0f : 0.0f; }
    platform::Routine UpdateDownload() override;
    void StartDownload() override;
    void Abort() override;
    const std::vector<std::uint8_t>* Bytes() const override { return fetched ? &bytes : nullptr; }
    std::string BundlePath() const override;
    void MarkLoaded() override { isBundleLoaded = true; }

    std::unique_ptr<IBundleWebRequest> webRequest;
    std::string downloadUrl;
    bool isBundleLoaded = false;
    bool useCache = true;
    // The version was in the cache: nothing was fetched.
    bool fromCache = false;

   private:
    std::vector<std::uint8_t> bytes;
    bool fetched = false;
  };

  // A bundle file shipped with the game.
  class CLoadingBundleLocal : public CLoadingBundleBase {
   public:
    CLoadingBundleLocal(CBundleManagerBase* manager, CBundleInfo* info);
    float DownloadProgress() const override { return 1.0f; }
    float LoadProgress() const override { return loaded ? 1.0f : 0.0f; }
    platform::Routine UpdateDownload() override;
    void StartDownload() override { SetResult(EBundleLoadResult::Running); }
    void Abort() override {}
    std::string BundlePath() const override;
    void MarkLoaded() override { loaded = true; }

   private:
    bool loaded = false;
  };

  // Wraps one inner loader and answers with its state.
  class CLoadingBundleLegacy : public CLoadingBundleBase {
   public:
    CLoadingBundleLegacy(CBundleManagerBase* manager, CBundleInfo* info, std::unique_ptr<CLoadingBundleBase> inner);
    float DownloadProgress() const override;
    float LoadProgress() const override;
    EBundleLoadResult Result() const override;
    bool Failed() const override;
    void SetResult(EBundleLoadResult value, const std::string& exceptionText = {}) override;
    platform::Routine UpdateDownload() override;
    void StartDownload() override;
    void Abort() override;
    const std::vector<std::uint8_t>* Bytes() const override;
    std::string BundlePath() const override;
    void MarkLoaded() override;

    CLoadingBundleBase* Inner() const { return loadingBundle.get(); }

   private:
    std::unique_ptr<CLoadingBundleBase> loadingBundle;
  };

  struct CBundleRequest {
    CBundleManagerBase* bundleManager = nullptr;
    std::vector<std::shared_ptr<CLoadingBundleBase>> BundlesToLoad;
    std::vector<std::shared_ptr<CLoadingBundleBase>> BundlesToDownload;
    int CurrentDownloadIndex = 0;
    // The request's routine has ended (every loader finished, or all were aborted).
    bool isDone = false;
    // Some loader failed.
    bool Failed() const;
  };

  std::vector<std::shared_ptr<const CAssetBundleBase>> bundles;
  std::vector<std::shared_ptr<const CSceneAssetBundleBase>> sceneBudnles;

  void Init() { DoInit(); }
  virtual bool UseFallback() const { return true; }
  virtual void DoInit();
  virtual std::string GetBundleName(int id) const { return std::to_string(id); }

  void SetAnalyticsBridge(CAnalyticsBridge* bridge) { analytics = bridge; }
  void SendAnalytics(const std::string& eventName, const CAnalyticsEventData* data);

  std::shared_ptr<CBundleRequest> LoadBundles(const std::vector<int>& ids, bool sequential);
  void Unload(int id, bool unloadAllLoadedObjects);
  bool IsBundleCached(int id) const;
  bool AreBundlesCached(const std::vector<int>* ids) const;
  bool IsBundleLoaded(int id) const;
  bool AreBundlesLoaded(const std::vector<int>& ids) const;
  void ClearOldBundles();
  void ClearCache(EBundleCacheType type);
  std::optional<std::string> GetBundleSceneName(int id) const;
  std::optional<std::vector<std::string>> GetScenesInBundle(int id) const;
  std::int64_t GetBundleSize(const std::vector<int>& ids) const;
  double GetBundleSizeExceptLoadedInMb(const std::vector<int>& ids) const;
  std::vector<int> GetLoadedBundleIds() const;
  std::vector<int> GetAllBundleIds() const;

  template <class T>
  std::shared_ptr<const T> LoadItem(const SBundleLink& link, EBundleCacheType cacheType = EBundleCacheType::TemporaryCache,
                                    bool loadSubAssets = false);
  template <class T>
  void LoadItemAsync(const SBundleLink& link, std::function<void(BundleAsyncResult<T>)> callback,
                     EBundleCacheType cacheType = EBundleCacheType::TemporaryCache, bool loadSubAssets = false,
                     std::any customData = {});
  // A new object from a template item, under the parent when one is given; null when there is none.
  platform::GameObject* Instantiate(const SBundleLink& link, platform::Transform* parent = nullptr,
                                    EBundleCacheType cacheType = EBundleCacheType::TemporaryCache,
                                    bool loadSubAssets = false);

  // Items held by an object cache (tests and diagnostics).
  std::size_t CachedItemCount(EBundleCacheType type) const;

 protected:
  const CBundleInfo* GetBundleInfo(int id) const;
  CBundleInfo* GetBundleInfo(int id);

 private:
  struct CachedItem {
    std::type_index type;
    std::shared_ptr<const void> object;
  };
  using ObjectCache = std::map<int, std::map<std::string, std::vector<CachedItem>>>;

  std::shared_ptr<CLoadingBundleBase> MakeLoader(CBundleInfo& info);
  platform::Routine LoadRoutine(std::shared_ptr<CLoadingBundleBase> loader);
  platform::Routine RequestRoutine(std::shared_ptr<CBundleRequest> request, bool sequential);
  void OpenBundle(CLoadingBundleBase& loader);
  std::vector<int> WithDependencies(const std::vector<int>& ids) const;

  ObjectCache* Cache(EBundleCacheType type);
  const ObjectCache* Cache(EBundleCacheType type) const;
  std::shared_ptr<const void> FindCached(EBundleCacheType type, const SBundleLink& link, std::type_index t) const;
  void AddToCache(EBundleCacheType type, const SBundleLink& link, std::type_index t, std::shared_ptr<const void> object);

  // The item of that type, or null (logged when it is there but does not read as one).
  template <class T>
  static std::shared_ptr<const T> MakeItem(const CBundle::Item& item, const std::string& name);
  template <class T>
  void FinishAsync(SBundleLink link, std::function<void(BundleAsyncResult<T>)> callback, EBundleCacheType cacheType,
                   std::any customData);
  platform::Routine NextFrameThen(std::function<void()> action);

  std::map<int, CBundleInfo> bundlesDb;
  std::map<int, CBundleInfo> sceneBundlesDb;
  ObjectCache persistentCache;
  ObjectCache temporalryCache;
  CAnalyticsBridge* analytics = nullptr;

 protected:
  static bool UseBundles();
  static bool BundleOfflineMode();
  static bool AllowBundlePAD();
};

// The manager of this game: its descriptors come from the bundle list asset (Configs/ConfigBundles).
class CBundleManager : public CBundleManagerBase {
 public:
  static constexpr const char* ListAssetPath = "Configs/ConfigBundles";
  ~CBundleManager() override;
  void DoInit() override;
  // Loads every bundle of the tables (when bundles are in use).
  std::shared_ptr<CBundleRequest> LoadAllBundles();

 private:
  void ReleaseDescriptors();
  // The descriptors read from the list; their links to each other are cut when they go.
  std::vector<std::shared_ptr<CAssetBundle>> owned;
};

// ---------------------------------------------------------------- items

template <class T>
std::shared_ptr<const T> CBundleManagerBase::MakeItem(const CBundle::Item& item, const std::string& name) {
  if constexpr (std::is_same_v<T, CBundleTemplate>) {
    if (item.kind != CBundle::ItemKind::Template) return nullptr;
    return std::make_shared<const CBundleTemplate>(CBundleTemplate{item.builder});
  } else {
    if (item.kind != CBundle::ItemKind::Config) return nullptr;
    try {
      auto asset = std::make_shared<T>();
      from_json(item.data, *asset);
      return asset;
    } catch (const std::exception& e) {
      platform::Log::Error("Bundle item '{}' is not a valid {}: {}", name, TypeSimpleName<T>(), e.what());
      return nullptr;
    }
  }
}

template <class T>
std::shared_ptr<const T> CBundleManagerBase::LoadItem(const SBundleLink& link, EBundleCacheType cacheType,
                                                      bool /*loadSubAssets: items have no sub-assets*/) {
  const std::type_index type(typeid(T));
  if (auto cached = FindCached(cacheType, link, type)) return std::static_pointer_cast<const T>(cached);
  const CBundleInfo* info = GetBundleInfo(link.BundleId);
  std::shared_ptr<const T> result;
  if (UseBundles()) {
    if (info == nullptr || !info->IsLoaded()) {
      platform::Log::Error("Object {0} typu {1} Nepodařilo se najít bundle {2} pro {3} {4}", link.Object.fileName,
                           TypeSimpleName<T>(), GetBundleName(link.BundleId), link.Object.fileName, "");
      return nullptr;
    }
    if (const CBundle::Item* item = info->Bundle->Find(link.Object.fileName)) result = MakeItem<T>(*item, link.Object.fileName);
    if (result == nullptr) {
      platform::Log::Error("Object {0} typu {1} nebyl nalezen v bundu {2}", link.Object.fileName, TypeSimpleName<T>(),
                           GetBundleName(link.BundleId));
    }
  }
  if (result != nullptr) AddToCache(cacheType, link, type, result);
  return result;
}

template <class T>
void CBundleManagerBase::LoadItemAsync(const SBundleLink& link, std::function<void(BundleAsyncResult<T>)> callback,
                                       EBundleCacheType cacheType, bool /*loadSubAssets*/, std::any customData) {
  if (!callback) return;
  if (auto cached = FindCached(cacheType, link, std::type_index(typeid(T)))) {
    callback({std::static_pointer_cast<const T>(cached), std::move(customData)});
    return;
  }
  if (!UseBundles()) {
    // Without bundles there is nothing to load: the caller still hears back.
    platform::Log::Warning("Asset bundles are off: {} of bundle {} is not loaded", link.Object.fileName,
                           GetBundleName(link.BundleId));
    callback({nullptr, std::move(customData)});
    return;
  }
  const CBundleInfo* info = GetBundleInfo(link.BundleId);
  if (info == nullptr || !info->IsLoaded()) {
    platform::Log::Error("Nepodařilo se najít bundle {} pro {} {}", GetBundleName(link.BundleId), link.Object.fileName, "");
    callback({nullptr, std::move(customData)});
    return;
  }
  // The item is read on the next frame, as an asynchronous load completes.
  auto finish = [this, link, callback = std::move(callback), cacheType, customData = std::move(customData)]() mutable {
    FinishAsync<T>(link, std::move(callback), cacheType, std::move(customData));
  };
  if (isActiveAndEnabled()) {
    StartRoutine(NextFrameThen(std::move(finish)));
  } else {
    finish();
  }
}

template <class T>
void CBundleManagerBase::FinishAsync(SBundleLink link, std::function<void(BundleAsyncResult<T>)> callback,
                                     EBundleCacheType cacheType, std::any customData) {
  std::shared_ptr<const T> result;
  const CBundleInfo* info = GetBundleInfo(link.BundleId);
  if (info != nullptr && info->IsLoaded()) {
    if (const CBundle::Item* item = info->Bundle->Find(link.Object.fileName)) result = MakeItem<T>(*item, link.Object.fileName);
  }
  if (result != nullptr) {
    AddToCache(cacheType, link, std::type_index(typeid(T)), result);
  } else {
    platform::Log::Error("object {0} typu {1} nebyl nalezen v bundu {2}", link.Object.fileName, TypeSimpleName<T>(),
                         GetBundleName(link.BundleId));
  }
  callback({result, std::move(customData)});
}

}  // namespace ZuvoEngine
