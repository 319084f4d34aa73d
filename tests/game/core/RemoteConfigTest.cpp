/*
 * Takes the remote config client through start-up in a fixture world and checks which source
 * answers for a key. A service file and an override asset are the inputs; CFirebase's Init and
 * then TryFetch run first, and GetValue shows the outcome. With neither input the answers come
 * from a table of defaults, fetched values replace them key by key, and an enabled override comes
 * before both. The two inputs live outside the fixture object, so they are put in place before
 * start-up and withdrawn after the test.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/core/CConfigRemote.h"
#include "game/core/CRemoteConfigCobaltfern.h"
#include "game/services/CFirebase.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/io/Files.h"
#include "platform/sdk/CloudApp.h"
#include "platform/sdk/RemoteConfig.h"
#include "support/WorldFixture.h"

namespace Cobaltfern {
namespace {

using platform::LogLevel;
using platform::sdk::LastFetchStatus;

// Override and TearDown must use the same path, or a test's JSON would stay in place after it
// ends.
constexpr const char* kOverridePath = "Configs/Inspector/ConfigRemote";

class RemoteConfigTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // A run that stopped before TearDown can leave its service file on disk, and the tests that
    // expect defaults need it gone.
    platform::Files::Remove(platform::sdk::RemoteConfig::ServiceFilePath());
  }
  void TearDown() override {
    // Withdraws the test's JSON. Otherwise TheShippedOverrideAssetIsDisabled could read a previous
    // test's override in place of the shipped asset.
    platform::Resources::OverrideJson(kOverridePath, nullptr);
    platform::Files::Remove(platform::sdk::RemoteConfig::ServiceFilePath());
    WorldTest::TearDown();
  }
  // Must run before StartUp, whose fetch takes its values from this file. ASSERT_TRUE returns from
  // this helper alone, so after a failed write the calling test still carries on with a failure
  // recorded.
  static void Serve(const std::string& json) {
    platform::Files::CreateDirectory(platform::Files::Join(platform::Files::PersistentDataPath(), "sdk"));
    ASSERT_TRUE(platform::Files::WriteAllText(platform::sdk::RemoteConfig::ServiceFilePath(), json));
  }
  static void Override(const char* json) {
    platform::Resources::OverrideJson(kOverridePath, std::make_shared<const nlohmann::json>(nlohmann::json::parse(json)));
  }
  // Tasks progress as frames run, so this steps the world one frame at a time. The limit of 400
  // frames makes a task that never completes fail the test instead of hanging it.
  template <class T>
  static T Await(const platform::Task<T>& task) {
    for (int i = 0; i < 400 && !task.IsCompleted(); ++i) Frames(1);
    EXPECT_TRUE(task.IsCompleted());
    return task.Result();
  }
  // Start-up's part: the wrapper's Init, then the time-limited fetch.
  LastFetchStatus StartUp() {
    Await(firebase.Init());
    return Await(firebase.RemoteConfig->TryFetch());
  }
  // value() throws when the client has no answer, so a test for an absent key, such as None, calls
  // GetValue directly.
  CRemoteConfigValue Value(ERemoteConfigKey key) const { return firebase.RemoteConfig->GetValue(key).value(); }

  // Built with the fixture, before SetUp runs, so the client already exists when a test calls
  // Serve or Override.
  CFirebase firebase{std::make_unique<CRemoteConfigCobaltfern>()};
};

// The two readings are listed separately because text that is no whole number reads as 0: "0.1.0"
// and "5,15" keep their text while their integer is 0.
struct Expected {
  ERemoteConfigKey key;
  std::int32_t intValue;
  const char* stringValue;
};

// What every reader sees with no service data at all.
constexpr Expected kDefaults[] = {
    {ERemoteConfigKey::InterestAd, 1, "1"},
    {ERemoteConfigKey::BannerAd, 0, "0"},
    {ERemoteConfigKey::AnalyticsSampleChance, 100, "100"},
    {ERemoteConfigKey::GameMinVersion, 0, "0.1.0"},
    {ERemoteConfigKey::InterestStartLevel, 6, "6"},
    {ERemoteConfigKey::InternetRequired, 0, "0"},
    {ERemoteConfigKey::GameDifficulty, 3, "3"},
    {ERemoteConfigKey::RoundDefeatFacilitation, 10, "10"},
    {ERemoteConfigKey::ArenaWheelSpeed, 100, "100"},
    {ERemoteConfigKey::GameSpeed, 100, "100"},
    {ERemoteConfigKey::RateUsMenu, 8, "8"},
    {ERemoteConfigKey::NativeRateUs, 0, "5,15"},
};

// The trace names the key in a failure. A key without a value ends the whole check, since the
// lines after it read through the optional.
void ExpectDefaults(const CRemoteConfigCobaltfern& client) {
  for (const Expected& e : kDefaults) {
    SCOPED_TRACE(ToString(e.key));
    const std::optional<CRemoteConfigValue> value = client.GetValue(e.key);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->IntValue, e.intValue);
    EXPECT_EQ(value->StringValue, e.stringValue);
    EXPECT_EQ(value->StringKey, ToString(e.key));
  }
}

TEST_F(RemoteConfigTest, WithoutServiceDataEveryReaderSeesTheDefaults) {
  // An absent service file still counts as a successful fetch; it just brings no values.
  EXPECT_EQ(StartUp(), LastFetchStatus::Success);
  ExpectDefaults(*firebase.RemoteConfig);
  // The float reading is in hundredths: the default 100 gives 1.0.
  EXPECT_FLOAT_EQ(Value(ERemoteConfigKey::ArenaWheelSpeed).FloatValue, 1.0f);
  EXPECT_TRUE(Value(ERemoteConfigKey::InterestAd).BoolValue);
  EXPECT_FALSE(firebase.RemoteConfig->GetValue(ERemoteConfigKey::None).has_value());
}

TEST_F(RemoteConfigTest, WithoutTheCloudSdkTheDefaultsStillAnswer) {
  // Set before Init, which then reports false. No fetch follows, so the defaults checked below
  // depend on neither step succeeding.
  platform::sdk::CloudApp::SetDependencyCheckResult(platform::sdk::DependencyStatus::UnavailableDisabled);
  platform::LogCapture log;
  EXPECT_FALSE(Await(firebase.Init()));
  EXPECT_EQ(log.Count(LogLevel::Error, "Could not resolve all Firebase dependencies: UnavailableDisabled"), 1);
  ExpectDefaults(*firebase.RemoteConfig);
}

TEST_F(RemoteConfigTest, FetchedValuesReplaceDefaultsByTheKeysType) {
  Serve(R"({"values": {
      "InterestAd": "false", "BannerAd": "true", "GameSpeed": "120", "AnalyticsSampleChance": "1.5",
      "RateUsMenu": "8,16", "GameMinVersion": "1.2.0", "SomethingElse": "3"}})");
  // SomethingElse matches no key the tests read, and its presence does not make the fetch fail.
  EXPECT_EQ(StartUp(), LastFetchStatus::Success);
  EXPECT_EQ(Value(ERemoteConfigKey::InterestAd).IntValue, 0);
  // A boolean's text is normalised along with its number: "false" was served, but readers see "0".
  EXPECT_EQ(Value(ERemoteConfigKey::InterestAd).StringValue, "0");
  EXPECT_TRUE(Value(ERemoteConfigKey::BannerAd).BoolValue);
  EXPECT_EQ(Value(ERemoteConfigKey::GameSpeed).IntValue, 120);
  EXPECT_EQ(Value(ERemoteConfigKey::AnalyticsSampleChance).IntValue, 100);  // "1.5" is no whole number
  EXPECT_EQ(Value(ERemoteConfigKey::RateUsMenu).StringValue, "8,16");
  EXPECT_EQ(Value(ERemoteConfigKey::GameMinVersion).StringValue, "1.2.0");
  // Not among the served values, so it keeps its default of 3.
  EXPECT_EQ(Value(ERemoteConfigKey::GameDifficulty).IntValue, 3);
}

TEST_F(RemoteConfigTest, AFetchEndingAfterTheRaceLeavesTheDefaultsForTheRun) {
  Serve(R"({"values": {"GameSpeed": "120"}, "fetch_delay_ms": 1500})");
  // The 1500 ms delay outlasts TryFetch's time limit, so start-up goes on with the fetch still
  // pending. The frames run next let it finish: the status turns to Success, yet GameSpeed stays
  // at 100 and not the served 120.
  EXPECT_EQ(StartUp(), LastFetchStatus::Pending);
  Frames(120);
  EXPECT_EQ(firebase.RemoteConfig->LastFetchStatusDone, LastFetchStatus::Success);
  ExpectDefaults(*firebase.RemoteConfig);
}

TEST_F(RemoteConfigTest, AnEnabledOverrideWinsAndOtherKeysReportNotFound) {
  Override(R"({"isEnabled": true, "overrides": [
      {"key": "GameSpeed", "firebaseKey": "GameSpeed", "value": "130"},
      {"key": 103, "firebaseKey": "GameSpeed", "value": "70"}]})");
  Serve(R"({"values": {"GameSpeed": "120", "GameDifficulty": "5"}})");
  int fetchCompletes = 0;
  firebase.RemoteConfig->OnFetchComplete.AddListener({this, [&fetchCompletes] { ++fetchCompletes; }});
  EXPECT_EQ(StartUp(), LastFetchStatus::Success);
  EXPECT_EQ(fetchCompletes, 0);  // not raised while overrides are on

  // Capturing starts after start-up, so the counts below cover just the three reads that follow.
  platform::LogCapture log;
  EXPECT_EQ(Value(ERemoteConfigKey::GameSpeed).IntValue, 130);  // the first override of the key
  // Without an override entry a key is logged as not found but still answered from the next
  // source: the fetched 5 here, and the default 0 for BannerAd, which was not served either.
  EXPECT_EQ(Value(ERemoteConfigKey::GameDifficulty).IntValue, 5);
  EXPECT_EQ(Value(ERemoteConfigKey::BannerAd).IntValue, 0);
  EXPECT_EQ(log.Count(LogLevel::Error, "Firebase remote config key GameDifficulty not found"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "Firebase remote config key BannerAd not found"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "GameSpeed not found"), 0);
}

TEST_F(RemoteConfigTest, ADisabledOverrideAssetIsIgnored) {
  Override(R"({"isEnabled": false, "overrides": [{"key": "GameSpeed", "firebaseKey": "GameSpeed", "value": "130"}]})");
  platform::LogCapture log;
  EXPECT_EQ(Value(ERemoteConfigKey::GameSpeed).IntValue, 100);
  // The asset itself gives no answer while disabled, which is why the client falls through to 100
  // and, unlike with an enabled asset, logs nothing.
  EXPECT_FALSE(CConfigRemote::Instance()->GetValue(ERemoteConfigKey::GameSpeed).has_value());
  EXPECT_TRUE(log.Lines().empty());
}

// No Override call here, so this reads the real asset. If it were enabled, its entries would win
// over fetched values in the game.
TEST_F(RemoteConfigTest, TheShippedOverrideAssetIsDisabled) {
  const CConfigRemote* asset = CConfigRemote::Instance();
  ASSERT_NE(asset, nullptr);
  EXPECT_FALSE(asset->IsEnabled());
}

}  // namespace
}  // namespace Cobaltfern
