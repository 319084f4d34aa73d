/*
 * Tests configuration objects that are loaded from JSON assets on first use and then kept. The
 * asset's key is a folder plus the type's own name, worked out while compiling and stripped of a
 * leading C. Instance gives null while no valid asset is found and looks again on the next access.
 * Overrides stand in for asset files, so they have to be set before the first successful access.
 * The store links for each platform are checked here as well.
 */
#include "engine/core/CScriptableSingleton.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/CConfigVersion.h"
#include "engine/core/CConfigZuvo.h"
#include "engine/core/CZuvoEngine.h"
#include "engine/core/KLC.h"
#include "platform/core/Resources.h"
#include "tests/support/WorldFixture.h"

namespace ZuvoEngine {
namespace {

// Has no asset until a test supplies one by override. Its own AssetPath gives it a different
// folder from the other configs, which use Configs/.
class CLateAsset : public CScriptableSingleton<CLateAsset> {
 public:
  static constexpr const char* AssetPath = "Test/Inspector/";
  int value = 0;
};
// Found by argument-dependent lookup, so it must live in the namespace of the type. Both at and
// get throw on a bad document, which the test with the invalid asset relies on.
void from_json(const nlohmann::json& j, CLateAsset& out) { out.value = j.at("value").get<int>(); }

static_assert(TypeFullName<CConfigVersion>() == "ZuvoEngine::CConfigVersion");
// Qualifiers are cut at the last :: outside angle brackets; the one inside the template argument
// f::G must survive.
static_assert(SimpleTypeName("a::b<c::D>::E<f::G>") == "E<f::G>");

TEST(AssetFileNameTest, DropsALeadingCOnlyBeforeAnUpperCaseLetter) {
  // The C goes only if an upper-case letter follows: CA gives A, but Config and Cx keep theirs,
  // and a lone C has nothing after it. KLC merely ends in C.
  const std::pair<const char*, const char*> cases[] = {
      {"CConfigVersion", "ConfigVersion"}, {"KLC", "KLC"}, {"Config", "Config"},
      {"CA", "A"},                         {"C", "C"},     {"Cx", "Cx"},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(AssetFileName(name), expected) << name;
}

TEST(CScriptableSingletonNamesTest, KeysJoinTheFolderAndTheFileName) {
  EXPECT_EQ(KLC::ResourcesKey(), "Configs/KLC");
  EXPECT_EQ(CConfigVersion::ResourcesKey(), "Configs/ConfigVersion");
  EXPECT_EQ(CConfigZuvo::ResourcesKey(), "Configs/ConfigZuvo");
  EXPECT_EQ(CLateAsset::ResourcesKey(), "Test/Inspector/LateAsset");
  EXPECT_EQ(CConfigVersion::FullFileName(), "ConfigVersion.asset");
  EXPECT_EQ(CConfigVersion::EditorPath(), "Resources/Configs/ConfigVersion.asset");
}

class CScriptableSingletonTest : public testsupport::WorldTest {
 protected:
  void TearDown() override {
    // Null takes the overrides away again, so that they do not leak into tests that expect the
    // shipped assets or none.
    platform::Resources::OverrideJson("Test/Inspector/LateAsset", nullptr);
    platform::Resources::OverrideJson("Configs/ConfigVersion", nullptr);
    WorldTest::TearDown();
  }
};

TEST_F(CScriptableSingletonTest, ShippedAssetsLoad) {
  ASSERT_NE(CConfigZuvo::Instance(), nullptr);
  EXPECT_FALSE(CConfigZuvo::Instance()->EnableLogs);
  ASSERT_NE(KLC::Instance(), nullptr);
  ASSERT_NE(CConfigVersion::Instance(), nullptr);
  EXPECT_FALSE(CConfigVersion::Instance()->Version().empty());
}

TEST_F(CScriptableSingletonTest, VersionPropertiesReadTheFields) {
  // Set before Instance is called, since an asset that has been found is not read again.
  platform::Resources::OverrideJson(
      "Configs/ConfigVersion",
      std::make_shared<const nlohmann::json>(nlohmann::json{
          {"bundleId", "com.example"}, {"version", "1.4.0"}, {"buildNumber", 9}, {"androidBundleVersion", 27},
          {"iOsBundleVersion", 5}}));
  const CConfigVersion* config = CConfigVersion::Instance();
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->BundleId(), "com.example");
  EXPECT_EQ(config->BuildNumber(), 9);
  // Two bundle versions are stored; this build reads the Android one, 27, and not the 5 for iOS.
  // FullVersion uses the same number.
  EXPECT_EQ(config->BundleVersion(), 27);
  EXPECT_EQ(config->FullVersion(), "1.4.0 (27)");
}

TEST_F(CScriptableSingletonTest, MissingAssetIsLookedUpAgainOnEveryAccess) {
  EXPECT_FALSE(CLateAsset::Exists());
  // A failed lookup must not be remembered, or the override below would come too late.
  EXPECT_EQ(CLateAsset::Instance(), nullptr);
  platform::Resources::OverrideJson("Test/Inspector/LateAsset",
                                    std::make_shared<const nlohmann::json>(nlohmann::json{{"value", 7}}));
  EXPECT_TRUE(CLateAsset::Exists());
  ASSERT_NE(CLateAsset::Instance(), nullptr);
  EXPECT_EQ(CLateAsset::Instance()->value, 7);
  // Once found, the asset is kept.
  const CLateAsset* kept = CLateAsset::Instance();
  platform::Resources::OverrideJson("Test/Inspector/LateAsset",
                                    std::make_shared<const nlohmann::json>(nlohmann::json{{"value", 8}}));
  // The asset now says 8, but the same object is returned, so pointers handed out earlier stay
  // valid.
  EXPECT_EQ(CLateAsset::Instance(), kept);
}

TEST_F(CScriptableSingletonTest, InvalidAssetCountsAsMissing) {
  platform::Resources::OverrideJson("Test/Inspector/LateAsset",
                                    std::make_shared<const nlohmann::json>(nlohmann::json{{"value", "seven"}}));
  platform::LogCapture log;
  EXPECT_EQ(CLateAsset::Instance(), nullptr);
  EXPECT_TRUE(log.Contains("Test/Inspector/LateAsset"));
}

TEST_F(CScriptableSingletonTest, StoreUrlPerPlatform) {
  EXPECT_EQ(CZuvoEngine::GetStoreURL(), "https://play.google.com/store/apps/details?id=com.cobaltfern.game");
  // Android needs neither id. iOS uses the first and Standalone the second.
  EXPECT_EQ(CZuvoEngine::GetStoreURL(EPlatform::Android, {}, {}),
            "https://play.google.com/store/apps/details?id=com.cobaltfern.game");
  EXPECT_EQ(CZuvoEngine::GetStoreURL(EPlatform::IOs, "123", {}), "https://apps.apple.com/app/123");
  EXPECT_EQ(CZuvoEngine::GetStoreURL(EPlatform::Standalone, {}, "456"), "https://store.steampowered.com/app/456");
  // Both ids are given, yet without a platform there is no store, so the result is empty and not a
  // partial link.
  EXPECT_EQ(CZuvoEngine::GetStoreURL(EPlatform::None, "123", "456"), std::nullopt);
}

TEST(CZuvoEngineTest, EpochIsTheUnixEpoch) {
  // Zero ticks on the clock stands for 1 January 1970, so times can be measured from this constant
  // without an offset.
  EXPECT_EQ(CZuvoEngine::epoch.time_since_epoch().count(), 0);
}

}  // namespace
}  // namespace ZuvoEngine
