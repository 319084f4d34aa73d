/*
 * Turns a bundle's content into bytes, list entry and served file, so that a test can run the
 * manager without a network. MakeBundle computes checksum and hash from the bytes, Descriptor
 * copies them into an entry, SetBundleList replaces the list asset and Serve writes the file where
 * the entry's address leads. Tests do this before MakeManager and then step frames with
 * RunUntilDone. Passing Descriptor and Serve different bytes is how a test makes a damaged
 * download.
 */
#pragma once
// Bundles made in memory, their descriptors, and a world whose engine settings turn bundles on,
// with a data folder and a bundle source folder of its own.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services/bundles/CBundleFile.h"
#include "engine/services/bundles/CBundleManager.h"
#include "platform/core/Resources.h"
#include "platform/io/Files.h"
#include "tests/support/WorldFixture.h"

namespace bundletest {

// The checksum and hash belong to exactly these bytes. A test that wants damage changes a copy and
// keeps the old values.
struct BundleBytes {
  std::vector<std::uint8_t> bytes;
  std::uint32_t crc = 0;
  std::string hash;
};

// Takes the text byte for byte without parsing it, so it can also hold broken JSON with a matching
// checksum and hash.
inline BundleBytes MakeBundle(const std::string& text) {
  BundleBytes b;
  b.bytes.assign(text.begin(), text.end());
  b.crc = ZuvoEngine::Crc32(b.bytes);
  b.hash = ZuvoEngine::Hash128(b.bytes);
  return b;
}

// Equal documents dump to equal text, so calling this twice with the same content gives the same
// hash.
inline BundleBytes MakeBundle(const nlohmann::json& doc) { return MakeBundle(doc.dump()); }

// A bundle with one config item "ConfigShop" ({"price": price}) and one template item "_Shop".
inline nlohmann::json ShopBundle(int price = 7) {
  return {{"format", "cobaltfern-bundle"},
          {"version", 1},
          {"items",
           {{{"name", "ConfigShop"}, {"kind", "config"}, {"data", {{"price", price}}}},
            {{"name", "_Shop"}, {"kind", "template"}, {"builder", "Test/_Shop"}}}}};
}

// A configuration asset type as the game's loaders read them.
struct ShopConfig {
  int price = 0;
};
// The JSON library finds this by argument lookup when a loader converts an item's data. A missing
// price throws instead of leaving 0.
inline void from_json(const nlohmann::json& j, ShopConfig& out) { out.price = j.at("price").get<int>(); }

inline nlohmann::json Descriptor(int id, const std::string& filename, const BundleBytes& b, const std::string& serverUrl,
                                 const std::string& delivery = "Remote") {
  // The size is rounded down to whole units plus one, so a bundle of a few hundred bytes counts as
  // 1 and not 0. The game version becomes a folder of the download path and must match the "1.0"
  // that Serve writes to.
  return {{"id", id},
          {"filename", filename},
          {"crc", b.crc},
          {"currentHash128", b.hash},
          {"sizeInKb", static_cast<std::int64_t>(b.bytes.size() / 1024 + 1)},
          {"androidDeliveryType", delivery},
          {"iosDeliveryType", delivery},
          {"bundleServerUrl", serverUrl},
          {"gameVersion", "1.0"}};
}

class BundleTest : public testsupport::WorldTest {
 protected:
  // The base runs first, so the path saved here is the one it leaves in place. The folder bears
  // the test's name, which keeps tests from sharing a cache.
  void SetUp() override {
    WorldTest::SetUp();
    previousData = platform::Files::PersistentDataPath();
    root = std::filesystem::path(previousData) /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Clears what an earlier run left behind; a bundle still in the data folder would count as
    // cached and skip the fetch.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "data");
    std::filesystem::create_directories(root / "server" / "1.0" / "Android");
    platform::Files::SetPersistentDataPath((root / "data").string());
    SetEngineSettings(true, false);
  }
  // Overrides and the request factory are global and outlive the fixture. The factory must go
  // because a test may give it a lambda that refers to its own local variables.
  void TearDown() override {
    platform::Resources::OverrideJson("Configs/ConfigZuvo", nullptr);
    platform::Resources::OverrideJson(ZuvoEngine::CBundleManager::ListAssetPath, nullptr);
    ZuvoEngine::SetBundleRequestFactory({});
    WorldTest::TearDown();
    platform::Files::SetPersistentDataPath(previousData);
  }

  // Replaces the settings asset and resets the world, so tests call it before they make a manager.
  void SetEngineSettings(bool useBundles, bool offline) {
    platform::Resources::OverrideJson(
        "Configs/ConfigZuvo",
        std::make_shared<nlohmann::json>(nlohmann::json{{"UseBundles", useBundles}, {"BundleOfflineMode", offline}}));
    platform::World::Reset();  // the engine settings are read again
  }

  void SetBundleList(const std::vector<nlohmann::json>& bundles) {
    nlohmann::json list = nlohmann::json::object();
    list["bundles"] = bundles;
    platform::Resources::OverrideJson(ZuvoEngine::CBundleManager::ListAssetPath, std::make_shared<nlohmann::json>(list));
  }

  // Puts the bundle where its descriptor's server folder serves it.
  void Serve(const std::string& filename, const BundleBytes& b) {
    const auto path = root / "server" / "1.0" / "Android" / filename;
    // A failed ASSERT leaves only this helper, not the test that called it; the failure is still
    // recorded.
    ASSERT_TRUE(platform::Files::WriteAllBytes(path.string(), b.bytes.data(), b.bytes.size()));
  }
  std::string ServerUrl() const { return "file://" + (root / "server").string(); }

  ZuvoEngine::CBundleManager* MakeManager() {
    auto* manager = platform::GameObject::Create("BundleManager")->AddComponent<ZuvoEngine::CBundleManager>();
    manager->Init();
    return manager;
  }

  // Runs frames until the request has ended (at most `maxFrames`).
  static bool RunUntilDone(const ZuvoEngine::CBundleManagerBase::CBundleRequest& request, int maxFrames = 600) {
    // The flag is tested before each frame, so a request that is already done runs none. One that
    // hangs ends the loop and gives false instead of stalling the test.
    for (int i = 0; i < maxFrames && !request.isDone; ++i) platform::World::Frame();
    return request.isDone;
  }

  std::string previousData;
  std::filesystem::path root;
};

}  // namespace bundletest
