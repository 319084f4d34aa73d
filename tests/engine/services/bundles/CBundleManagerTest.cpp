/*
 * Runs whole bundle loads through the manager, from the list through fetch, check and cache to the
 * finished items. A typical test serves a file, sets the list, makes a manager, starts a load and
 * steps frames until the request ends, and only then asks for items. Results are read from the
 * request, the manager's state, the cache on disk and the log, since several refusals show their
 * reason only there. The cache outlives a world reset, which is how a test plays a second run of
 * the game.
 */
#include "engine/services/bundles/CBundleManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/CConfigZuvo.h"
#include "engine/core/CSingleton.h"
#include "engine/services/bundles/CBundleCache.h"
#include "platform/core/Log.h"
#include "tests/engine/services/bundles/BundleFixture.h"

namespace ZuvoEngine {
namespace {

using bundletest::BundleTest;
using bundletest::Descriptor;
using bundletest::MakeBundle;
using bundletest::ShopBundle;
using bundletest::ShopConfig;
using platform::LogCapture;
using platform::LogLevel;
using Request = CBundleManagerBase::CBundleRequest;

// Item "ConfigShop" of bundle 1, which ShopBundle provides. The tests that use it therefore give
// their shop bundle the id 1.
const SBundleLink kShopConfig{1, {"ConfigShop"}};

TEST_F(BundleTest, ARemoteBundleFromALocalFolderIsCheckedCachedAndServesItsItems) {
  const auto b = MakeBundle(ShopBundle(7));
  Serve("shop.bundle", b);
  SetBundleList({Descriptor(1, "shop.bundle", b, ServerUrl())});
  CBundleManager* manager = MakeManager();
  // Making the manager fetches nothing by itself; the bundle enters the cache only with the load
  // below.
  EXPECT_FALSE(manager->IsBundleCached(1));

  LogCapture log;
  auto request = manager->LoadAllBundles();
  ASSERT_TRUE(RunUntilDone(*request));
  EXPECT_FALSE(request->Failed());
  EXPECT_TRUE(manager->IsBundleLoaded(1));
  EXPECT_TRUE(manager->IsBundleCached(1));
  EXPECT_EQ(log.Count(LogLevel::Info, "Bundle 1 downloaded from file://"), 1);

  auto config = manager->LoadItem<ShopConfig>(kShopConfig);
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->price, 7);
  // Compares pointers, not prices: the second call must return the same object and not a new one
  // read from the bundle.
  EXPECT_EQ(manager->LoadItem<ShopConfig>(kShopConfig), config);  // the object cache holds it once
  EXPECT_EQ(manager->CachedItemCount(EBundleCacheType::TemporaryCache), 1u);

  // A template item names a template registered in the game; the bundle holds no code.
  platform::Resources::RegisterTemplate("Test/_Shop", [](platform::GameObject& root) { root.SetTag("FromBundle"); });
  // The item's builder text "Test/_Shop" picks the template registered above, whose function sets
  // the tag checked here.
  platform::GameObject* shop = manager->Instantiate({1, {"_Shop"}});
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->tag(), "FromBundle");

  // Absent names and wrong kinds are logged and give nothing.
  EXPECT_EQ(manager->LoadItem<ShopConfig>({1, {"Nothing"}}), nullptr);
  // "_Shop" exists but is a template, so asking for it as a config counts as not found. It logs
  // the same message as the absent name, hence the count of 2.
  EXPECT_EQ(manager->LoadItem<ShopConfig>({1, {"_Shop"}}), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error, "nebyl nalezen v bundu 1"), 2);
  // A bundle that is not in the list fails earlier than an absent item and logs another error.
  EXPECT_EQ(manager->LoadItem<ShopConfig>({9, {"ConfigShop"}}), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error, "Bundle 9 není v databázi"), 1);
}

TEST_F(BundleTest, TheSecondLoadIsServedFromTheCache) {
  const auto b = MakeBundle(ShopBundle(3));
  Serve("shop.bundle", b);
  SetBundleList({Descriptor(1, "shop.bundle", b, ServerUrl())});
  int fetches = 0;
  SetBundleRequestFactory([&](const std::string& url, std::size_t maxBytes) {
    ++fetches;
    return CreateFileBundleRequest(url.substr(7), maxBytes);
  });
  {
    auto request = MakeManager()->LoadAllBundles();
    ASSERT_TRUE(RunUntilDone(*request));
    EXPECT_FALSE(request->Failed());
  }
  // A new run: the source is gone, the cache has it.
  std::filesystem::remove(root / "server" / "1.0" / "Android" / "shop.bundle");
  // Starts a fresh world with the same settings, so no bundle is open any more, while the cache
  // folder stays.
  SetEngineSettings(true, false);
  SetBundleList({Descriptor(1, "shop.bundle", b, ServerUrl())});
  CBundleManager* manager = MakeManager();
  LogCapture log;
  auto request = manager->LoadAllBundles();
  ASSERT_TRUE(RunUntilDone(*request));
  EXPECT_FALSE(request->Failed());
  // Still the one fetch of the first run, so the second load did not try the source.
  EXPECT_EQ(fetches, 1);
  EXPECT_EQ(log.Count(LogLevel::Info, "Bundle 1 (shop.bundle) opened from the cache"), 1);
  ASSERT_NE(manager->LoadItem<ShopConfig>(kShopConfig), nullptr);
  EXPECT_EQ(manager->LoadItem<ShopConfig>(kShopConfig)->price, 3);
}

// Damage must be caught after the fetch, excess size and absence during it, and none of the three
// may leave a file that a later run would take from the cache.
TEST_F(BundleTest, DamagedOversizedOrMissingBundlesAreRefusedAndNeverCached) {
  const auto b = MakeBundle(ShopBundle());
  struct Case {
    const char* what;
    std::string served;  // empty: nothing served
    EBundleLoadResult result;
    const char* logged;
  };
  std::string damaged(b.bytes.begin(), b.bytes.end());
  // Changes one bit. The descriptor keeps the checksum of the intact bundle, so the served bytes
  // no longer match it.
  damaged[10] ^= 0x20;
  const Case cases[] = {
      {"damaged", damaged, EBundleLoadResult::InvalidBundle, "refused: checksum"},
      {"oversized", std::string(kMaxBundleBytes + 1, ' '), EBundleLoadResult::NetworkError, "larger than"},
      {"missing", "", EBundleLoadResult::NetworkError, "Error when loading bundle from file://"},
  };
  for (const Case& c : cases) {
    SetEngineSettings(true, false);
    const auto path = root / "server" / "1.0" / "Android" / "shop.bundle";
    // Without this the row that serves nothing would find the oversized file of the row before it.
    std::filesystem::remove(path);
    // Only the bytes are used here. The checksum and hash made along with them are ignored, since
    // the descriptor below describes the good bundle.
    if (!c.served.empty()) Serve("shop.bundle", MakeBundle(c.served));
    SetBundleList({Descriptor(1, "shop.bundle", b, ServerUrl())});
    CBundleManager* manager = MakeManager();
    LogCapture log;
    auto request = manager->LoadAllBundles();
    ASSERT_TRUE(RunUntilDone(*request)) << c.what;
    ASSERT_EQ(request->BundlesToLoad.size(), 1u);
    EXPECT_TRUE(request->Failed()) << c.what;
    // An oversized file ends as a network error because the fetch itself stops at the limit,
    // before the bytes are checked as a bundle. Damaged bytes arrive in full and fail that check.
    EXPECT_EQ(request->BundlesToLoad[0]->Result(), c.result) << c.what;
    EXPECT_TRUE(log.Contains(c.logged)) << c.what;
    EXPECT_EQ(log.Count(LogLevel::Warning, "Bundle 1 load ended with"), 1) << c.what;
    EXPECT_FALSE(manager->IsBundleLoaded(1)) << c.what;
    EXPECT_FALSE(manager->IsBundleCached(1)) << c.what;
    EXPECT_EQ(manager->LoadItem<ShopConfig>(kShopConfig), nullptr) << c.what;
  }
}

// Recovery takes two requests: the first finds the bad copy, fails and drops it, and the second
// fetches a good one. The source is there throughout, but the first request does not turn to it.
TEST_F(BundleTest, ADamagedCopyInTheCacheIsDroppedAndFetchedAgain) {
  const auto b = MakeBundle(ShopBundle(5));
  Serve("shop.bundle", b);
  SetBundleList({Descriptor(1, "shop.bundle", b, ServerUrl())});
  std::vector<std::uint8_t> bad = b.bytes;
  bad[3] ^= 1;
  // Stored under the hash of the good bundle, so the cache takes the copy for the right version
  // until its bytes are checked.
  ASSERT_TRUE(CBundleCache::Store("shop.bundle", b.hash, bad));
  CBundleManager* manager = MakeManager();
  auto first = manager->LoadAllBundles();
  ASSERT_TRUE(RunUntilDone(*first));
  EXPECT_EQ(first->BundlesToLoad[0]->Result(), EBundleLoadResult::InvalidBundle);
  EXPECT_FALSE(manager->IsBundleCached(1));
  auto second = manager->LoadAllBundles();
  ASSERT_TRUE(RunUntilDone(*second));
  EXPECT_FALSE(second->Failed());
  EXPECT_EQ(manager->LoadItem<ShopConfig>(kShopConfig)->price, 5);
}

TEST_F(BundleTest, ADescriptorNameThatWouldLeaveTheCacheIsRefused) {
  const auto b = MakeBundle(ShopBundle());
  Serve("shop.bundle", b);
  LogCapture log;
  SetBundleList({Descriptor(1, "../../escape", b, ServerUrl()), Descriptor(2, "shop.bundle", b, ServerUrl())});
  CBundleManager* manager = MakeManager();
  // One bad entry costs only itself; the valid one beside it stays in the list.
  EXPECT_EQ(manager->GetAllBundleIds(), std::vector<int>{2});
  EXPECT_EQ(log.Count(LogLevel::Error, "a bundle descriptor is refused"), 1);
  // The cache itself refuses such names too.
  EXPECT_EQ(CBundleCache::VersionPath("../x", b.hash), std::nullopt);
  // Storing fails by its return value, so the cache keeps its own guard for names that did not
  // come through a descriptor.
  EXPECT_FALSE(CBundleCache::Store("../x", b.hash, b.bytes));
  EXPECT_FALSE(std::filesystem::exists(root / "data" / "AssetBundles" / "x"));
}

// Both versions have the same file name and differ in their hash, because the price inside
// differs. Loading the new one must remove the old, or the cache would grow with each update.
TEST_F(BundleTest, OldVersionsAreDroppedFromTheCache) {
  const auto b = MakeBundle(ShopBundle(1));
  const auto old = MakeBundle(ShopBundle(0));
  ASSERT_TRUE(CBundleCache::Store("shop.bundle", old.hash, old.bytes));
  Serve("shop.bundle", b);
  SetBundleList({Descriptor(1, "shop.bundle", b, ServerUrl())});
  auto request = MakeManager()->LoadAllBundles();
  ASSERT_TRUE(RunUntilDone(*request));
  EXPECT_FALSE(CBundleCache::IsVersionCached("shop.bundle", old.hash));
  EXPECT_TRUE(CBundleCache::IsVersionCached("shop.bundle", b.hash));
}

// With bundles switched off, callers still get orderly answers: a request that is done at once, a
// bundle that counts as loaded, and a null item. Code that waits for a bundle therefore goes on
// instead of waiting forever.
TEST_F(BundleTest, WithoutBundlesNothingLoadsAndAsyncLoadsStillCallBack) {
  SetEngineSettings(false, true);
  const auto b = MakeBundle(ShopBundle());
  SetBundleList({Descriptor(1, "shop.bundle", b, ServerUrl())});
  CBundleManager* manager = MakeManager();
  auto request = manager->LoadAllBundles();
  // True before any frame has run, so a caller that waits on the request does not lose a frame. No
  // routine is left behind either.
  EXPECT_TRUE(request->isDone);
  EXPECT_TRUE(request->BundlesToLoad.empty());
  EXPECT_EQ(platform::World::RoutineCount(), 0);
  EXPECT_TRUE(manager->IsBundleLoaded(1));
  EXPECT_EQ(manager->LoadItem<ShopConfig>(kShopConfig), nullptr);

  int calls = 0;
  manager->LoadItemAsync<ShopConfig>(kShopConfig, [&](BundleAsyncResult<ShopConfig> r) {
    ++calls;
    EXPECT_EQ(r.item, nullptr);
    // The caller's own value comes back untouched. It must be read as the type it was passed in,
    // an int here, or any_cast throws.
    EXPECT_EQ(std::any_cast<int>(r.customData), 42);
  }, EBundleCacheType::TemporaryCache, false, 42);
  // The callback ran before LoadItemAsync returned, since no frame was stepped in between.
  EXPECT_EQ(calls, 1);
}

TEST_F(BundleTest, AsyncLoadsFromAnOpenBundleCallBackOnALaterFrame) {
  const auto b = MakeBundle(ShopBundle(9));
  Serve("shop.bundle", b);
  SetBundleList({Descriptor(1, "shop.bundle", b, ServerUrl())});
  CBundleManager* manager = MakeManager();
  // The request is a temporary that lives to the end of the full expression, so the reference
  // stays valid while frames run.
  ASSERT_TRUE(RunUntilDone(*manager->LoadAllBundles()));
  std::vector<int> prices;
  // Records -1 for a missing item, so failures take their place in the order next to real prices.
  const auto record = [&](BundleAsyncResult<ShopConfig> r) { prices.push_back(r.item ? r.item->price : -1); };
  manager->LoadItemAsync<ShopConfig>(kShopConfig, record);
  manager->LoadItemAsync<ShopConfig>({1, {"Nothing"}}, record);
  manager->LoadItemAsync<ShopConfig>({5, {"ConfigShop"}}, record);  // no such bundle: at once
  // Of the three requests only the last has answered, because its bundle is unknown and there is
  // nothing to wait for.
  EXPECT_EQ(prices, std::vector<int>{-1});
  Frames(2);
  // The two loads from the open bundle follow in the order in which they were asked for: 9, then
  // -1 for the absent name.
  EXPECT_EQ(prices, (std::vector<int>{-1, 9, -1}));
  manager->LoadItemAsync<ShopConfig>(kShopConfig, record);  // now cached: at once
  EXPECT_EQ(prices.back(), 9);
}

// A local bundle counts as present without a look at the disk, so its absence shows only when it
// is loaded. The load must then end as failed and not wait.
TEST_F(BundleTest, AMissingShippedBundleFailsItsLoaderAndTheRequestAborts) {
  SetEngineSettings(true, true);  // offline: everything is local
  const auto b = MakeBundle(ShopBundle());
  const auto c = MakeBundle(ShopBundle(2));
  // Bundle 2 is not shipped with the game.
  SetBundleList({Descriptor(1, "shop.bundle", b, ServerUrl(), "Local"), Descriptor(2, "absent.bundle", c, ServerUrl(), "Local")});
  CBundleManager* manager = MakeManager();
  EXPECT_TRUE(manager->IsBundleCached(2));  // local bundles count as cached
  LogCapture log;
  auto request = manager->LoadBundles({2}, true);
  ASSERT_TRUE(RunUntilDone(*request));
  EXPECT_TRUE(request->Failed());
  EXPECT_FALSE(manager->IsBundleLoaded(2));
  // The same result name is used as for a failed download, although nothing was to be fetched over
  // a network.
  EXPECT_EQ(log.Count(LogLevel::Warning, "Bundle 2 load ended with NetworkError"), 1);
}

// The setting decides the path for store-delivered bundles. When it is on, the load logs an error
// and fails; when it is off, the same entry is fetched from the server address.
TEST_F(BundleTest, StoreDeliveryIsRefusedWhenAllowedAndFetchedLikeARemoteOneWhenNot) {
  const auto b = MakeBundle(ShopBundle(4));
  Serve("shop.bundle", b);
  for (bool allowPad : {true, false}) {
    // Written out here because SetEngineSettings does not set this key. The reset after it makes
    // the new value count.
    platform::Resources::OverrideJson(
        "Configs/ConfigZuvo", std::make_shared<nlohmann::json>(nlohmann::json{
                                  {"UseBundles", true}, {"BundleOfflineMode", false}, {"AllowBundlePAD", allowPad}}));
    platform::World::Reset();
    SetBundleList({Descriptor(1, "shop.bundle", b, ServerUrl(), "PlayDelivery")});
    CBundleManager* manager = MakeManager();
    LogCapture log;
    auto request = manager->LoadAllBundles();
    ASSERT_TRUE(RunUntilDone(*request));
    // The refused pass comes first and caches nothing, so the second pass has to fetch the bundle
    // from the server folder.
    EXPECT_EQ(request->Failed(), allowPad);
    EXPECT_EQ(log.Count(LogLevel::Error, "PAD není zapnutý"), allowPad ? 1 : 0);
    EXPECT_EQ(manager->IsBundleLoaded(1), !allowPad);
  }
}

// Bundle 3 is needed by both others, and bundle 2 also needs bundle 1, so adding up dependencies
// blindly would count some of them twice.
TEST_F(BundleTest, SizesCountASharedDependencyOnce) {
  const auto b = MakeBundle(ShopBundle());
  nlohmann::json shared = Descriptor(3, "shared.bundle", b, ServerUrl());
  shared["sizeInKb"] = 1000;
  nlohmann::json one = Descriptor(1, "one.bundle", b, ServerUrl());
  one["sizeInKb"] = 250;
  one["dependencies"] = {3};
  nlohmann::json two = Descriptor(2, "two.bundle", b, ServerUrl());
  two["sizeInKb"] = 100;
  two["dependencies"] = {3, 1};
  SetBundleList({one, two, shared});
  CBundleManager* manager = MakeManager();
  // 250 + 100 + 1000 = 1350, with bundles 1 and 3 counted once each. For bundle 1 alone the next
  // line gives 250 + 1000 = 1250.
  EXPECT_EQ(manager->GetBundleSize({1, 2}), 1350);
  EXPECT_EQ(manager->GetBundleSize({1}), 1250);
  // Nothing is loaded yet, so nothing is left out. 250 is 0.25, halfway, and rounds to the even
  // digit 0.2; the dependency adds 1.0.
  EXPECT_DOUBLE_EQ(manager->GetBundleSizeExceptLoadedInMb({1}), 0.2 + 1.0);
}

// Bundles 1 and 2 depend on each other, so following dependencies must stop at a bundle already
// seen or the load would never end.
TEST_F(BundleTest, DependentBundlesLoadTogetherAndCyclesAreHarmless) {
  const auto a = MakeBundle(ShopBundle(1));
  // A bundle with an empty item list is valid; it is the missing list that is refused.
  const auto d = MakeBundle(nlohmann::json{{"format", "cobaltfern-bundle"}, {"version", 1}, {"items", nlohmann::json::array()}});
  Serve("a.bundle", a);
  Serve("d.bundle", d);
  nlohmann::json one = Descriptor(1, "a.bundle", a, ServerUrl());
  one["dependencies"] = {2};
  nlohmann::json two = Descriptor(2, "d.bundle", d, ServerUrl());
  two["dependencies"] = {1};
  SetBundleList({one, two});
  CBundleManager* manager = MakeManager();
  // Only bundle 1 is asked for. Bundle 2 comes along as its dependency, and each appears once
  // among the loaded ones.
  auto request = manager->LoadBundles({1}, true);
  ASSERT_TRUE(RunUntilDone(*request));
  EXPECT_FALSE(request->Failed());
  EXPECT_EQ(manager->GetLoadedBundleIds(), (std::vector<int>{1, 2}));
  // Unloading a dependency leaves the bundle that needs it open; the manager does not unload in a
  // chain.
  manager->Unload(2, true);
  EXPECT_EQ(manager->GetLoadedBundleIds(), std::vector<int>{1});
}

// A singleton whose template is an item of bundle 1.
class BundledShop : public CSingleton<BundledShop> {
 public:
  // The last two values, 1 and "_Shop", lead the creator to the bundle and to the item in it.
  static CSingletonAttribute SingletonAttribute() { return {"Singletons/_Shop", false, 1, "_Shop"}; }
};

TEST_F(BundleTest, TheSingletonCreatorBuildsATemplateFromABundle) {
  const auto b = MakeBundle(ShopBundle());
  Serve("shop.bundle", b);
  SetBundleList({Descriptor(1, "shop.bundle", b, ServerUrl())});
  // The bundle only names this template. The component that makes the object a BundledShop is
  // added by the game's own code here.
  platform::Resources::RegisterTemplate("Test/_Shop", [](platform::GameObject& root) { root.AddComponent<BundledShop>(); });
  CBundleManager* manager = MakeManager();
  // The load has to finish first, because the item is looked up in the open bundle.
  ASSERT_TRUE(RunUntilDone(*manager->LoadAllBundles()));
  BundledShop* shop = BundledShop::CreateInstance(manager);
  ASSERT_NE(shop, nullptr);
  // The object is named after the item, not after the builder "Test/_Shop".
  EXPECT_EQ(shop->gameObject().name(), "_Shop");
}

TEST(CConfigZuvoTest, HeaderDefaultsMatchTheShippedAsset) {
  const auto path = platform::Files::Join(platform::Files::AssetsPath(), "Resources/Configs/ConfigZuvo.json");
  const auto text = platform::Files::ReadAllText(path);
  // Stops the test if the file cannot be read, before the empty optional is used below.
  ASSERT_TRUE(text) << path;
  const nlohmann::json shipped = nlohmann::json::parse(*text);
  const CConfigZuvo defaults;
  // The two objects are compared whole, so a key present on one side only also fails. A new
  // setting therefore has to be added to the asset and to this list together.
  nlohmann::json fromDefaults = {
      {"NonBundledScenes", defaults.NonBundledScenes},
      {"UseBundles", defaults.UseBundles},
      {"BundleOfflineMode", defaults.BundleOfflineMode},
      {"AllowBundlePAD", defaults.AllowBundlePAD},
      {"EnableLogs", defaults.EnableLogs},
      {"EnableTestMaterials", defaults.EnableTestMaterials},
      {"AsyncBundleAssetLoadDelay", defaults.AsyncBundleAssetLoadDelay},
      {"UseResourcesManager", defaults.UseResourcesManager},
      {"AndroidStoreURL", defaults.AndroidStoreURL},
      {"IosStoreURL", defaults.IosStoreURL},
      {"DesktopStoreURL", defaults.DesktopStoreURL},
  };
  EXPECT_EQ(shipped, fromDefaults);
}

}  // namespace
}  // namespace ZuvoEngine
