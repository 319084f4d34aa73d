/*
 * Turns lists of bundle descriptors into two tables by id, plain and scene, and brings bundles
 * from disk, cache or server into open form on request. LoadBundles makes the loaders and starts a
 * routine that drives them; a loader goes from Running to Downloaded, then OpenBundle parses its
 * bytes into the table entry and sets Done, while the caller polls the request's isDone. DoInit
 * has to fill the tables first, because loaders point into their entries. Items are then read from
 * open bundles, with the object caches asked before the bundle.
 */
#include "engine/services/bundles/CBundleManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/CConfigZuvo.h"
#include "engine/core/CPlatform.h"
#include "engine/core/CSingleton.h"
#include "engine/services/CAnalyticsBridge.h"
#include "engine/services/bundles/CBundleCache.h"
#include "platform/core/Resources.h"
#include "platform/io/Files.h"

namespace ZuvoEngine {

namespace {

// Falls back to a default-built configuration while no CConfigZuvo instance exists, so the
// switches below can be asked at any time.
const CConfigZuvo& Config() {
  static const CConfigZuvo defaults;
  const CConfigZuvo* config = CConfigZuvo::Instance();
  return config != nullptr ? *config : defaults;
}

const char* BoolText(bool value) { return value ? "True" : "False"; }

// These three results are the normal path of a load; SetResult marks a loader failed on any other
// value.
bool Healthy(EBundleLoadResult r) {
  return r == EBundleLoadResult::Running || r == EBundleLoadResult::Downloaded || r == EBundleLoadResult::Done;
}

}  // namespace

bool CBundleManagerBase::UseBundles() { return Config().UseBundles; }
bool CBundleManagerBase::BundleOfflineMode() { return Config().BundleOfflineMode; }
bool CBundleManagerBase::AllowBundlePAD() { return Config().AllowBundlePAD; }

// ---------------------------------------------------------------- loaders

void CBundleManagerBase::CLoadingBundleBase::SetResult(EBundleLoadResult value, const std::string& exceptionText) {
  // The failed flag is only ever set here, never cleared. A loader that has failed once stays
  // failed even when a later call stores Running or Downloaded.
  result = value;
  if (Healthy(value)) return;
  failed = true;
  platform::Log::Warning("Bundle {0} load ended with {1} {2}", BundleId(), ToString(value), exceptionText);
}

// Gives 0 when the loader has no table entry or the entry has no descriptor, so log lines can be
// written in either case.
int CBundleManagerBase::CLoadingBundleBase::BundleId() const {
  return bundleInfo != nullptr && bundleInfo->ZuvoBundle ? bundleInfo->ZuvoBundle->Id() : 0;
}

std::string CBundleManagerBase::CLoadingBundleBase::ToText() const {
  const std::string name = bundleInfo != nullptr && bundleInfo->ZuvoBundle ? bundleInfo->ZuvoBundle->filename : "";
  return fmt::format("{0} {1}: {2}, {3}: {4}, {5}: {6}", name, "DownloadProgress", DownloadProgress(), "LoadProgress",
                     LoadProgress(), "Result", ToString(Result()));
}

CBundleManagerBase::CLoadingBundleWeb::CLoadingBundleWeb(CBundleManagerBase* manager, CBundleInfo* info, std::string url,
                                                         bool pUseCache)
    : CLoadingBundleBase(manager, info), downloadUrl(std::move(url)), useCache(pUseCache) {}

float CBundleManagerBase::CLoadingBundleWeb::DownloadProgress() const {
  if (fromCache) return 1.0f;
  if (webRequest == nullptr) return 0.0f;
  return webRequest->isDone() ? 1.0f : webRequest->downloadProgress();
}

// Either finds the version in the cache or creates the request. UpdateDownload has to follow in
// both cases, since it is what moves the result on from Running.
void CBundleManagerBase::CLoadingBundleWeb::StartDownload() {
  SetResult(EBundleLoadResult::Running);
  const CAssetBundleBase& d = *bundleInfo->ZuvoBundle;
  if (useCache && CBundleCache::IsVersionCached(d.filename, d.currentHash128)) {
    fromCache = true;
    return;
  }
  webRequest = CreateBundleRequest(downloadUrl, kMaxBundleBytes);
}

// Waits frame by frame for the request, then ends in NetworkError, InvalidBundle or Downloaded. A
// cache hit reports Downloaded at once and leaves the bytes to be read and checked in OpenBundle.
platform::Routine CBundleManagerBase::CLoadingBundleWeb::UpdateDownload() {
  if (fromCache) {
    SetResult(EBundleLoadResult::Downloaded);
    co_return;
  }
  if (webRequest == nullptr) co_return;
  while (!webRequest->isDone()) co_await platform::NextFrame{};
  const CAssetBundleBase& d = *bundleInfo->ZuvoBundle;
  if (webRequest->isConnectionError() || webRequest->isProtocolError()) {
    platform::Log::Error("Error when loading bundle from {0} e:'{1} | {2} | {3}'", d.DownloadPath(),
                         BoolText(webRequest->isConnectionError()), BoolText(webRequest->isProtocolError()),
                         webRequest->error());
    SetResult(EBundleLoadResult::NetworkError, webRequest->error());
    co_return;
  }
  // The bytes are copied out before the request is dropped, because data returns a reference to a
  // vector the request owns.
  bytes = webRequest->data();
  webRequest.reset();
  // Damaged or foreign bytes are refused here, so they never reach the cache.
  const std::string problem = CheckBundleBytes(bytes, d.crc, d.currentHash128);
  if (!problem.empty()) {
    platform::Log::Error("Bundle {} from {} refused: {}", d.Id(), downloadUrl, problem);
    // With the bytes cleared and fetched still false, Bytes returns null and nothing of the
    // refused answer can be opened.
    bytes.clear();
    SetResult(EBundleLoadResult::InvalidBundle, problem);
    co_return;
  }
  // From here Bytes hands out the download itself, so OpenBundle does not read it back from the
  // cache. That is why a failed Store below is only a warning and the load goes on.
  fetched = true;
  if (useCache && !CBundleCache::Store(d.filename, d.currentHash128, bytes)) {
    platform::Log::Warning("Bundle {}: the download could not be kept in the cache", d.Id());
  }
  platform::Log::Info("Bundle {} downloaded from {} ({} bytes)", d.Id(), downloadUrl, bytes.size());
  SetResult(EBundleLoadResult::Downloaded);
}

void CBundleManagerBase::CLoadingBundleWeb::Abort() {
  if (webRequest != nullptr) webRequest->Abort();
}

std::string CBundleManagerBase::CLoadingBundleWeb::BundlePath() const {
  const CAssetBundleBase& d = *bundleInfo->ZuvoBundle;
  if (useCache) return CBundleCache::VersionPath(d.filename, d.currentHash128).value_or(std::string());
  if (downloadUrl.rfind("file://", 0) == 0) return downloadUrl.substr(7);
  return downloadUrl;
}

CBundleManagerBase::CLoadingBundleLocal::CLoadingBundleLocal(CBundleManagerBase* manager, CBundleInfo* info)
    : CLoadingBundleBase(manager, info) {
  // A missing file is noted on construction. StartDownload and UpdateDownload still store Running
  // and Downloaded afterwards, but the failed flag stays set, so LoadRoutine does not go on to
  // OpenBundle.
  const std::string path = BundlePath();
  if (!platform::Files::FileExists(path)) {
    platform::Log::Warning("FileDontExist {}", path);
    SetResult(EBundleLoadResult::FileDontExist);
  }
}

platform::Routine CBundleManagerBase::CLoadingBundleLocal::UpdateDownload() {
  // There is nothing to fetch: the file is in place already, and OpenBundle reads it from
  // BundlePath.
  SetResult(EBundleLoadResult::Downloaded);
  co_return;
}

std::string CBundleManagerBase::CLoadingBundleLocal::BundlePath() const {
  return bundleInfo->ZuvoBundle->StreamingAssetsPath();
}

CBundleManagerBase::CLoadingBundleLegacy::CLoadingBundleLegacy(CBundleManagerBase* manager, CBundleInfo* info,
                                                               std::unique_ptr<CLoadingBundleBase> inner)
    : CLoadingBundleBase(manager, info), loadingBundle(std::move(inner)) {}

float CBundleManagerBase::CLoadingBundleLegacy::DownloadProgress() const { return loadingBundle ? loadingBundle->DownloadProgress() : 0.0f; }
float CBundleManagerBase::CLoadingBundleLegacy::LoadProgress() const { return loadingBundle ? loadingBundle->LoadProgress() : 0.0f; }
// While an inner loader exists, its result and failed flag are the real ones and this object's own
// fields stay unused. Result, Failed and SetResult must therefore all forward, or the request's
// routine would watch a state that nobody updates.
EBundleLoadResult CBundleManagerBase::CLoadingBundleLegacy::Result() const {
  return loadingBundle ? loadingBundle->Result() : result;
}
bool CBundleManagerBase::CLoadingBundleLegacy::Failed() const { return loadingBundle ? loadingBundle->Failed() : failed; }
void CBundleManagerBase::CLoadingBundleLegacy::SetResult(EBundleLoadResult value, const std::string& exceptionText) {
  if (loadingBundle) {
    loadingBundle->SetResult(value, exceptionText);
  } else {
    CLoadingBundleBase::SetResult(value, exceptionText);
  }
}
platform::Routine CBundleManagerBase::CLoadingBundleLegacy::UpdateDownload() {
  // Awaiting the inner routine keeps LoadRoutine suspended until the inner loader has finished, so
  // the result it reads next is the final one of the download.
  if (loadingBundle) co_await loadingBundle->UpdateDownload();
}
void CBundleManagerBase::CLoadingBundleLegacy::StartDownload() {
  if (loadingBundle) loadingBundle->StartDownload();
}
void CBundleManagerBase::CLoadingBundleLegacy::Abort() {
  if (loadingBundle) loadingBundle->Abort();
}
const std::vector<std::uint8_t>* CBundleManagerBase::CLoadingBundleLegacy::Bytes() const {
  return loadingBundle ? loadingBundle->Bytes() : nullptr;
}
std::string CBundleManagerBase::CLoadingBundleLegacy::BundlePath() const {
  return loadingBundle ? loadingBundle->BundlePath() : std::string();
}
void CBundleManagerBase::CLoadingBundleLegacy::MarkLoaded() {
  if (loadingBundle) loadingBundle->MarkLoaded();
}

// An empty list gives false, so a request that had nothing to load counts as done without failure.
bool CBundleManagerBase::CBundleRequest::Failed() const {
  return std::any_of(BundlesToLoad.begin(), BundlesToLoad.end(), [](const auto& l) { return l->Failed(); });
}

// ---------------------------------------------------------------- tables

void CBundleManagerBase::DoInit() {
  // Rebuilding drops every entry together with the open bundle it holds. Loaders keep raw pointers
  // to these entries, which a std::map leaves in place while others are added, so those pointers
  // are good until the next DoInit.
  bundlesDb.clear();
  sceneBundlesDb.clear();
  for (const auto& b : bundles) {
    if (b == nullptr) continue;
    // A CAssetBundle also converts to the scene base, so this cast alone would turn away plain
    // bundles too. Only scene types that are not CAssetBundle are refused here; a CAssetBundle is
    // judged by its isSceneBundle flag below.
    if (dynamic_cast<const CSceneAssetBundleBase*>(b.get()) != nullptr &&
        dynamic_cast<const CAssetBundle*>(b.get()) == nullptr) {
      platform::Log::Error("Bundle {} je scene budnle, a nemuze by v poli pro klasické bundly", GetBundleName(b->Id()));
      continue;
    }
    if (const auto* plain = dynamic_cast<const CAssetBundle*>(b.get()); plain != nullptr && plain->isSceneBundle) {
      platform::Log::Error("Bundle {} je scene budnle, a nemuze by v poli pro klasické bundly", GetBundleName(b->Id()));
      continue;
    }
    // The entry starts closed, with a null Bundle that OpenBundle fills later. On a duplicate id
    // emplace leaves the first entry untouched.
    if (!bundlesDb.emplace(b->Id(), CBundleInfo{nullptr, b}).second) {
      platform::Log::Error("Bundle {}: the id is listed twice; the second one is ignored", GetBundleName(b->Id()));
    }
  }
  for (const auto& b : sceneBudnles) {
    if (b == nullptr) continue;
    // Ids must be unique across both tables, since the lookups search the plain table first and
    // would never reach a scene bundle with the same id.
    if (bundlesDb.contains(b->Id()) || !sceneBundlesDb.emplace(b->Id(), CBundleInfo{nullptr, b}).second) {
      platform::Log::Error("Bundle {}: the id is listed twice; the second one is ignored", GetBundleName(b->Id()));
    }
  }
}

// Searches the plain table, then the scene table, and logs an error on a miss. Methods for which
// an unknown id is an ordinary answer search the tables themselves and so stay quiet.
const CBundleManagerBase::CBundleInfo* CBundleManagerBase::GetBundleInfo(int id) const {
  if (auto it = bundlesDb.find(id); it != bundlesDb.end()) return &it->second;
  if (auto it = sceneBundlesDb.find(id); it != sceneBundlesDb.end()) return &it->second;
  platform::Log::Error("Bundle {} není v databázi", GetBundleName(id));
  return nullptr;
}

CBundleManagerBase::CBundleInfo* CBundleManagerBase::GetBundleInfo(int id) {
  return const_cast<CBundleInfo*>(static_cast<const CBundleManagerBase*>(this)->GetBundleInfo(id));
}

void CBundleManagerBase::SendAnalytics(const std::string& eventName, const CAnalyticsEventData* data) {
  if (analytics != nullptr) analytics->SendData(eventName, data, true);
}

// Lists each id followed by its direct dependencies, without duplicates and in order of first
// appearance; dependencies of dependencies are not followed. With ids 1 and 2, where 1 needs 3 and
// 2, the result is 1, 3, 2. An unknown id stays in the list, and the callers deal with it.
std::vector<int> CBundleManagerBase::WithDependencies(const std::vector<int>& ids) const {
  std::vector<int> out;
  const auto add = [&](int id) {
    if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
  };
  for (int id : ids) {
    add(id);
    const CBundleInfo* info = nullptr;
    if (auto it = bundlesDb.find(id); it != bundlesDb.end()) info = &it->second;
    if (auto it = sceneBundlesDb.find(id); info == nullptr && it != sceneBundlesDb.end()) info = &it->second;
    if (info == nullptr || !info->ZuvoBundle) continue;
    for (const auto& dep : info->ZuvoBundle->dependencies) {
      if (dep) add(dep->Id());
    }
  }
  return out;
}

// ---------------------------------------------------------------- loading

std::shared_ptr<CBundleManagerBase::CLoadingBundleBase> CBundleManagerBase::MakeLoader(CBundleInfo& info) {
  const CAssetBundleBase& d = *info.ZuvoBundle;
  const EBundleType delivery = d.DeliveryType();
  std::unique_ptr<CLoadingBundleBase> inner;
  // Offline mode overrides the descriptor's delivery, so every bundle is then looked for among the
  // files shipped with the game.
  if (BundleOfflineMode() || delivery == EBundleType::Local) {
    if (CPlatform::IsAndroidDevice()) {
      // On Android the shipped assets lie inside the application package, where a plain file check
      // does not find them, so they go through the web loader. The cache is off because the bundle
      // is already on the device.
      inner = std::make_unique<CLoadingBundleWeb>(this, &info, d.StreamingAssetsPath(), false);
    } else {
      inner = std::make_unique<CLoadingBundleLocal>(this, &info);
    }
  } else if (delivery == EBundleType::PlayDelivery || delivery == EBundleType::Remote) {
    inner = std::make_unique<CLoadingBundleWeb>(this, &info, d.DownloadPath(), true);
  } else {
    platform::Log::Error("Bundle {}: unknown delivery {}", GetBundleName(d.Id()), static_cast<int>(delivery));
    // LoadBundles skips a bundle without a loader, and the rest of the request goes on.
    return nullptr;
  }
  return std::make_shared<CLoadingBundleLegacy>(this, &info, std::move(inner));
}

std::shared_ptr<CBundleManagerBase::CBundleRequest> CBundleManagerBase::LoadBundles(const std::vector<int>& ids,
                                                                                    bool sequential) {
  // Cached versions other than those the descriptors name are cleared before anything new is
  // fetched.
  ClearOldBundles();
  auto request = std::make_shared<CBundleRequest>();
  request->bundleManager = this;
  // With bundles switched off, or with all the ids open already, the caller gets a finished
  // request without any loaders and can poll it like any other.
  if (!UseBundles() || AreBundlesLoaded(ids)) {
    request->isDone = true;
    return request;
  }
  for (int id : WithDependencies(ids)) {
    CBundleInfo* info = GetBundleInfo(id);
    if (info == nullptr) continue;
    std::shared_ptr<CLoadingBundleBase> loader = MakeLoader(*info);
    if (loader == nullptr) continue;
    // Both lists share the same loader object. The routine drives BundlesToLoad; BundlesToDownload
    // shows which bundles were not in the cache when the request was made.
    if (!info->IsLoaded()) request->BundlesToLoad.push_back(loader);
    if (!IsBundleCached(id)) request->BundlesToDownload.push_back(loader);
  }
  if (!isActiveAndEnabled()) {
    platform::Log::Error("Bundle manager on {}: inactive, so no bundle can load", gameObject().name());
    // Routines do not run on an inactive component, so the loaders are marked here. Otherwise they
    // would stay at Running, and the finished request would not report a failure.
    for (const auto& l : request->BundlesToLoad) l->SetResult(EBundleLoadResult::Aborted);
    request->isDone = true;
    return request;
  }
  StartRoutine(RequestRoutine(request, sequential));
  return request;
}

// The request is taken by shared pointer so that it outlives the wait even when the caller lets go
// of it. In sequence, each load ends before the next one starts; otherwise all are started at once
// and CurrentDownloadIndex runs straight to the last.
platform::Routine CBundleManagerBase::RequestRoutine(std::shared_ptr<CBundleRequest> request, bool sequential) {
  for (std::size_t i = 0; i < request->BundlesToLoad.size(); ++i) {
    request->CurrentDownloadIndex = static_cast<int>(i);
    if (sequential) {
      co_await LoadRoutine(request->BundlesToLoad[i]);
    } else {
      StartRoutine(LoadRoutine(request->BundlesToLoad[i]));
    }
  }
  while (true) {
    const auto& list = request->BundlesToLoad;
    // One failed loader ends the whole request, and the others are told to abort. Bundles opened
    // before that stay open in the tables.
    if (std::any_of(list.begin(), list.end(),
                    [](const auto& l) { return l->Failed() && l->Result() != EBundleLoadResult::Running; })) {
      for (const auto& l : list) l->Abort();
      break;
    }
    // A loader's result is Running from construction, so one whose routine has not begun yet still
    // counts as unfinished.
    if (std::none_of(list.begin(), list.end(), [](const auto& l) { return l->Result() == EBundleLoadResult::Running; })) {
      break;
    }
    co_await platform::NextFrame{};
  }
  request->isDone = true;
}

platform::Routine CBundleManagerBase::LoadRoutine(std::shared_ptr<CLoadingBundleBase> loader) {
  const CAssetBundleBase& d = *loader->bundleInfo->ZuvoBundle;
  // Reached only when the store's delivery is switched on. With AllowBundlePAD off, a PlayDelivery
  // bundle is downloaded from its DownloadPath like a Remote one, as MakeLoader sets it up.
  if (!BundleOfflineMode() && d.DeliveryType() == EBundleType::PlayDelivery && AllowBundlePAD()) {
    // The store's asset delivery does not exist in this build.
    platform::Log::Error("PAD není zapnutý");
    loader->SetResult(EBundleLoadResult::Aborted, "PAD není zapnutý");
    co_return;
  }
  loader->StartDownload();
  co_await loader->UpdateDownload();
  // Both tests are needed: a local loader whose file was missing ends with Downloaded while its
  // failed flag is set.
  if (!loader->Failed() && loader->Result() == EBundleLoadResult::Downloaded) OpenBundle(*loader);
}

// Gets the bytes from the loader or from its file, has CBundle::Open check and parse them, and
// stores the result in the table entry. Every way out sets a result other than Downloaded, so the
// request can tell how the load ended.
void CBundleManagerBase::OpenBundle(CLoadingBundleBase& loader) {
  CBundleInfo& info = *loader.bundleInfo;
  const CAssetBundleBase& d = *info.ZuvoBundle;
  std::vector<std::uint8_t> read;
  const std::vector<std::uint8_t>* bytes = loader.Bytes();
  const std::string path = loader.BundlePath();
  const bool fromFile = bytes == nullptr;
  if (fromFile) {
    std::unique_ptr<IBundleWebRequest> file = CreateFileBundleRequest(path, kMaxBundleBytes);
    if (file->isConnectionError()) {
      platform::Log::Error("Bundle {} can't be opened: {}", d.Id(), file->error());
      loader.SetResult(EBundleLoadResult::FileDontExist, file->error());
      return;
    }
    read = file->data();
    // The pointer refers to the local vector, which has to live until Open has returned.
    bytes = &read;
  }
  std::string error;
  bool checksumFailed = false;
  std::shared_ptr<const CBundle> bundle = CBundle::Open(*bytes, d.crc, d.currentHash128, error, checksumFailed);
  if (bundle == nullptr) {
    platform::Log::Error("Bundle {} ({}) refused: {}", d.Id(), path, error);
    // A damaged copy in the cache goes, so the next load fetches it again.
    if (fromFile && path == CBundleCache::VersionPath(d.filename, d.currentHash128)) {
      CBundleCache::Remove(d.filename, d.currentHash128);
    }
    // InvalidBundle means the bytes are not the ones the descriptor names; UnpackFailed covers the
    // other refusals, such as bytes that match but do not parse.
    loader.SetResult(checksumFailed ? EBundleLoadResult::InvalidBundle : EBundleLoadResult::UnpackFailed, error);
    return;
  }
  info.Bundle = std::move(bundle);
  loader.MarkLoaded();
  // The web loader usually sits inside the wrapper, so it is unwrapped first to learn whether the
  // bundle came from the cache. This serves the log line alone.
  const auto* legacy = dynamic_cast<const CLoadingBundleLegacy*>(&loader);
  const auto* web = dynamic_cast<const CLoadingBundleWeb*>(legacy != nullptr ? legacy->Inner() : &loader);
  const std::string source = web != nullptr && web->fromCache ? "the cache" : fromFile ? path : "the download";
  platform::Log::Info("Bundle {} ({}) opened from {} with {} items", d.Id(), d.filename, source, info.Bundle->Items().size());
  // Done is set last, when the entry already holds the open bundle, so whoever sees Done can load
  // items from it.
  loader.SetResult(EBundleLoadResult::Done);
}

// Closes the bundle by dropping the table's reference. Items handed out are separate objects with
// shared ownership and live on. Without unloadAllLoadedObjects the cached ones also remain
// available, because LoadItem asks the cache before it looks at the bundle.
void CBundleManagerBase::Unload(int id, bool unloadAllLoadedObjects) {
  CBundleInfo* info = GetBundleInfo(id);
  if (info == nullptr || !info->IsLoaded()) return;
  info->Bundle.reset();
  if (unloadAllLoadedObjects) {
    persistentCache.erase(id);
    temporalryCache.erase(id);
  }
}

bool CBundleManagerBase::IsBundleCached(int id) const {
  const CBundleInfo* info = nullptr;
  if (auto it = bundlesDb.find(id); it != bundlesDb.end()) info = &it->second;
  if (auto it = sceneBundlesDb.find(id); info == nullptr && it != sceneBundlesDb.end()) info = &it->second;
  if (info == nullptr || !info->ZuvoBundle) return false;
  // Here "cached" means that no download is needed, so this is also true for local bundles, in
  // offline mode and with bundles switched off. An unknown id has already given false.
  if (BundleOfflineMode() || !UseBundles() || info->ZuvoBundle->DeliveryType() == EBundleType::Local) return true;
  return CBundleCache::IsVersionCached(info->ZuvoBundle->filename, info->ZuvoBundle->currentHash128);
}

bool CBundleManagerBase::AreBundlesCached(const std::vector<int>* ids) const {
  // No list means no requirement, and an empty list gives true as well.
  if (ids == nullptr) return true;
  return std::all_of(ids->begin(), ids->end(), [this](int id) { return IsBundleCached(id); });
}

bool CBundleManagerBase::IsBundleLoaded(int id) const {
  // With bundles off every id counts as loaded, even an unknown one, so callers waiting for
  // bundles can go on.
  if (!UseBundles()) return true;
  if (auto it = bundlesDb.find(id); it != bundlesDb.end()) return it->second.IsLoaded();
  if (auto it = sceneBundlesDb.find(id); it != sceneBundlesDb.end()) return it->second.IsLoaded();
  return false;
}

bool CBundleManagerBase::AreBundlesLoaded(const std::vector<int>& ids) const {
  return std::all_of(ids.begin(), ids.end(), [this](int id) { return IsBundleLoaded(id); });
}

void CBundleManagerBase::ClearOldBundles() {
  for (const auto* db : {&bundlesDb, &sceneBundlesDb}) {
    for (const auto& [id, info] : *db) {
      if (info.ZuvoBundle) CBundleCache::ClearOtherVersions(info.ZuvoBundle->filename, info.ZuvoBundle->currentHash128);
    }
  }
}

void CBundleManagerBase::ClearCache(EBundleCacheType type) {
  if (ObjectCache* cache = Cache(type)) cache->clear();
}

std::optional<std::string> CBundleManagerBase::GetBundleSceneName(int id) const {
  if (auto it = sceneBundlesDb.find(id); it != sceneBundlesDb.end()) {
    // Only the scene table is searched: a plain or unknown bundle gives nullopt, without a log
    // line.
    if (const auto* scene = dynamic_cast<const CSceneAssetBundleBase*>(it->second.ZuvoBundle.get())) return scene->RootSceneName();
  }
  return std::nullopt;
}

std::optional<std::vector<std::string>> CBundleManagerBase::GetScenesInBundle(int id) const {
  if (auto it = sceneBundlesDb.find(id); it != sceneBundlesDb.end()) {
    if (const auto* scene = dynamic_cast<const CSceneAssetBundleBase*>(it->second.ZuvoBundle.get())) return scene->containingScenes;
  }
  return std::nullopt;
}

// Adds up the descriptors' sizes in kilobytes, counting a shared dependency once. If bundles 1 and
// 2 of 100 and 200 KB both need bundle 3 of 50 KB, the total is 350.
std::int64_t CBundleManagerBase::GetBundleSize(const std::vector<int>& ids) const {
  std::int64_t total = 0;
  for (int id : WithDependencies(ids)) {
    if (auto it = bundlesDb.find(id); it != bundlesDb.end()) {
      total += it->second.ZuvoBundle->sizeInKb;
    } else if (auto sit = sceneBundlesDb.find(id); sit != sceneBundlesDb.end()) {
      total += sit->second.ZuvoBundle->sizeInKb;
    }
  }
  return total;
}

double CBundleManagerBase::GetBundleSizeExceptLoadedInMb(const std::vector<int>& ids) const {
  double total = 0.0;
  for (int id : WithDependencies(ids)) {
    // The test is for the cache, not for open bundles: what remains is the amount still to be
    // downloaded. In offline mode the total is therefore 0.
    if (IsBundleCached(id)) continue;
    if (auto it = bundlesDb.find(id); it != bundlesDb.end()) {
      total += it->second.ZuvoBundle->CachedSizeInMb();
    } else if (auto sit = sceneBundlesDb.find(id); sit != sceneBundlesDb.end()) {
      total += sit->second.ZuvoBundle->CachedSizeInMb();
    }
  }
  return total;
}

std::vector<int> CBundleManagerBase::GetLoadedBundleIds() const {
  std::vector<int> out;
  // Plain bundles come first, then scene bundles, each group in ascending id order as std::map
  // keeps it.
  for (const auto* db : {&bundlesDb, &sceneBundlesDb}) {
    for (const auto& [id, info] : *db) {
      if (info.IsLoaded()) out.push_back(id);
    }
  }
  return out;
}

std::vector<int> CBundleManagerBase::GetAllBundleIds() const {
  std::vector<int> out;
  for (const auto* db : {&bundlesDb, &sceneBundlesDb}) {
    for (const auto& [id, info] : *db) out.push_back(id);
  }
  return out;
}

// ---------------------------------------------------------------- items

CBundleManagerBase::ObjectCache* CBundleManagerBase::Cache(EBundleCacheType type) {
  switch (type) {
    case EBundleCacheType::Persistent: return &persistentCache;
    case EBundleCacheType::TemporaryCache: return &temporalryCache;
    // None has no store. The null sent back makes FindCached miss, and AddToCache and ClearCache
    // do nothing.
    case EBundleCacheType::None: break;
  }
  return nullptr;
}

const CBundleManagerBase::ObjectCache* CBundleManagerBase::Cache(EBundleCacheType type) const {
  return const_cast<CBundleManagerBase*>(this)->Cache(type);
}

// Looks up by bundle id, item name and then exact type, since one name may be held as several
// types. It uses find at each level, so a miss leaves no empty entries behind.
std::shared_ptr<const void> CBundleManagerBase::FindCached(EBundleCacheType type, const SBundleLink& link,
                                                           std::type_index t) const {
  const ObjectCache* cache = Cache(type);
  if (cache == nullptr) return nullptr;
  const auto bundle = cache->find(link.BundleId);
  if (bundle == cache->end()) return nullptr;
  const auto name = bundle->second.find(link.Object.fileName);
  if (name == bundle->second.end()) return nullptr;
  for (const CachedItem& item : name->second) {
    if (item.type == t) return item.object;
  }
  return nullptr;
}

void CBundleManagerBase::AddToCache(EBundleCacheType type, const SBundleLink& link, std::type_index t,
                                    std::shared_ptr<const void> object) {
  ObjectCache* cache = Cache(type);
  if (cache == nullptr || object == nullptr) return;
  // The subscripts create the missing levels, which is why the null checks come before this line.
  std::vector<CachedItem>& held = (*cache)[link.BundleId][link.Object.fileName];
  // Compares the objects themselves, not their types. Two objects of one type under the same name
  // can both be held, and FindCached then returns the one added first.
  const bool known = std::any_of(held.begin(), held.end(), [&](const CachedItem& c) { return c.object == object; });
  if (!known) held.push_back({t, std::move(object)});
}

std::size_t CBundleManagerBase::CachedItemCount(EBundleCacheType type) const {
  const ObjectCache* cache = Cache(type);
  std::size_t n = 0;
  if (cache == nullptr) return n;
  for (const auto& [id, names] : *cache) {
    for (const auto& [name, items] : names) n += items.size();
  }
  return n;
}

// The action is a parameter by value, so it is kept in the coroutine's own frame and is still
// there after the wait.
platform::Routine CBundleManagerBase::NextFrameThen(std::function<void()> action) {
  co_await platform::NextFrame{};
  action();
}

// The cache type applies to the template item, not to the object built from it: each successful
// call creates a new object. The result is null when the item cannot be loaded or its builder is
// not registered.
platform::GameObject* CBundleManagerBase::Instantiate(const SBundleLink& link, platform::Transform* parent,
                                                      EBundleCacheType cacheType, bool loadSubAssets) {
  const std::shared_ptr<const CBundleTemplate> item = LoadItem<CBundleTemplate>(link, cacheType, loadSubAssets);
  if (item == nullptr) return nullptr;
  if (!platform::Resources::HasTemplate(item->builder)) {
    platform::Log::Error("Bundle {}: the template item {} names no template of this game ({})", GetBundleName(link.BundleId),
                         link.Object.fileName, item->builder);
    return nullptr;
  }
  return platform::Resources::Instantiate(item->builder, parent);
}

// ---------------------------------------------------------------- this game's manager

CBundleManager::~CBundleManager() { ReleaseDescriptors(); }

// Must run before the owning pointers go, because descriptors that refer to each other in a circle
// would otherwise keep one another alive.
void CBundleManager::ReleaseDescriptors() {
  // Descriptors may name each other as dependencies; cutting the links lets them all go.
  for (const auto& b : owned) {
    b->dependencies.clear();
    b->linkedBundle.reset();
  }
  owned.clear();
}

void CBundleManager::DoInit() {
  bundles.clear();
  sceneBudnles.clear();
  ReleaseDescriptors();
  // When the list asset does not load, the base DoInit below still runs and leaves both tables
  // empty.
  if (const auto list = platform::Resources::Load<CConfigBundles>(ListAssetPath)) {
    std::map<int, std::shared_ptr<CAssetBundle>> byId;
    std::vector<std::shared_ptr<CAssetBundle>> all;
    const auto read = [&](const std::vector<nlohmann::json>& entries, bool scene) {
      for (const nlohmann::json& j : entries) {
        std::string error;
        std::optional<CAssetBundle> parsed = ParseAssetBundle(j, error);
        if (!parsed) {
          platform::Log::Error("{}: a bundle descriptor is refused: {}", ListAssetPath, error);
          continue;
        }
        // Either source is enough: the descriptor's own flag, or its place in the scene list.
        parsed->isSceneBundle = parsed->isSceneBundle || scene;
        auto b = std::make_shared<CAssetBundle>(std::move(*parsed));
        all.push_back(b);
        // For a repeated id the first descriptor stays the target of dependencies. The later one
        // remains in the full list, and the base DoInit logs and ignores it.
        byId.emplace(b->id, b);
      }
    };
    read(list->bundles, false);
    read(list->sceneBundles, true);
    owned = all;
    // Links are made in a second pass, once all descriptors are known, because a bundle may need
    // one that is listed after it. A bundle that names itself is refused as well.
    for (const auto& b : all) {
      for (int dep : b->dependencyIds) {
        if (auto it = byId.find(dep); it != byId.end() && it->second != b) {
          b->dependencies.push_back(it->second);
        } else {
          platform::Log::Error("{}: bundle {} needs bundle {}, which is not listed", ListAssetPath, b->id, dep);
        }
      }
      // Sorting by the flag, not by the list of origin, keeps scene bundles out of the plain
      // array, where the base DoInit would refuse them.
      if (b->isSceneBundle) {
        sceneBudnles.push_back(b);
      } else {
        bundles.push_back(b);
      }
    }
  }
  // Comes last because it builds the id tables from the two arrays filled above.
  CBundleManagerBase::DoInit();
}

std::shared_ptr<CBundleManagerBase::CBundleRequest> CBundleManager::LoadAllBundles() {
  // Loads in parallel, not in sequence; LoadBundles leaves out the bundles that are already open.
  return LoadBundles(GetAllBundleIds(), false);
}

// The singleton creator's way to a template held in a bundle.
platform::GameObject* InstantiateBundledTemplate(CBundleManager* manager, int bundleId, const std::string& name) {
  // The template item goes into the persistent cache, so clearing the temporary one does not touch
  // it. The new object gets no parent.
  if (manager == nullptr) return nullptr;
  return manager->Instantiate({bundleId, {name}}, nullptr, EBundleCacheType::Persistent, false);
}

}  // namespace ZuvoEngine
