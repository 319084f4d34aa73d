/*
 * Drives the static analytics calls with an SDK that writes JSON lines to a file, then parses that
 * file back and compares it with the expected events. Most tests run the provider start-up to its
 * end, make their calls and compare the whole event list, so missing, extra or reordered events
 * fail. The events file and the preference store outlive a single call, so the fixture empties
 * both before a test. A simulated restart empties just the file, which shows what is remembered
 * per installation and what per run. The last test reads the attribution records in the same way.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>

#include "game/core/CRemoteConfigCobaltfern.h"
#include "game/services/CAnalytics.h"
#include "game/services/CSingular.h"
#include "platform/core/Object.h"
#include "platform/device/Device.h"
#include "platform/io/Files.h"
#include "platform/io/Prefs.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Attribution.h"
#include "support/WorldFixture.h"

namespace Cobaltfern {
namespace {

using Json = nlohmann::ordered_json;

// A file that cannot be read counts as empty, so a test can check that nothing was sent before the
// file exists. The parse call may throw, so a malformed line fails the test instead of being
// skipped.
std::vector<Json> Lines(const std::string& path) {
  std::vector<Json> lines;
  std::istringstream in(platform::Files::ReadAllText(path).value_or(""));
  for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
  return lines;
}

// The events sent so far, without the user id and property lines.
std::vector<Json> Events() {
  std::vector<Json> events;
  for (Json& line : Lines(platform::sdk::Analytics::EventsFilePath())) {
    // Moving out of the line is fine because the vector from Lines() is a temporary that is
    // dropped after the loop.
    if (line.contains("event")) events.push_back(std::move(line));
  }
  return events;
}

// Builds the exact shape of a written event line. The default is an empty object and not a null
// Json, because an event without parameters is expected as "params": {}. Since ordered_json
// compares its keys in insertion order, callers must list parameters in the order the game sends
// them.
Json Event(const char* name, Json params = Json::object()) {
  Json line;
  line["event"] = name;
  line["params"] = std::move(params);
  return line;
}

// A remote configuration whose sample chance the test sets.
class CSampleChanceConfig : public CRemoteConfigCobaltfern {
 public:
  // Replaces one key and hands the others to the base class. The text is read again at each call,
  // so a test can change the chance while the configuration stays bound.
  std::optional<CRemoteConfigValue> GetValue(ERemoteConfigKey key) const override {
    if (key != ERemoteConfigKey::AnalyticsSampleChance) return CRemoteConfigCobaltfern::GetValue(key);
    CRemoteConfigValue value;
    return value.Init("AnalyticsSampleChance", chance);
  }
  // Percentage as text, the form in which Init takes a remote value; "100" samples the seeds that
  // the test tries and "0" none of them.
  std::string chance = "100";
};

// Gives a test an empty preference store and empty output files, but leaves the provider start-up
// to the test itself, because one test has to send events before it.
class AnalyticsTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Marks such as the highest funnel step are kept in the preferences and would suppress events
    // that the next test expects.
    platform::Prefs::DeleteAll();
    platform::Files::Remove(platform::sdk::Analytics::EventsFilePath());
    platform::Files::Remove(platform::sdk::Attribution::RecordsFilePath());
  }
  void TearDown() override {
    // Cleared once more on the way out, so the marks do not reach tests of other fixtures in the
    // same process.
    platform::Prefs::DeleteAll();
    WorldTest::TearDown();
  }
  // The start-up is a task that needs frames to advance, so this pumps at most ten and then
  // requires completion. A failed ASSERT here returns from this helper only; the calling test goes
  // on.
  static void Initialize() {
    platform::Task<void> init = CAnalytics::InitializeProviders();
    for (int i = 0; i < 10 && !init.IsCompleted(); ++i) Frames(1);
    ASSERT_TRUE(init.IsCompleted());
  }
  // A new run of the game: the facade and the SDK start again; the preference store stays.
  static void Restart() {
    platform::World::Reset();
    // Removed between the reset and the new start-up, so Events() afterwards holds the second run
    // alone.
    platform::Files::Remove(platform::sdk::Analytics::EventsFilePath());
    Initialize();
  }
};

TEST_F(AnalyticsTest, SetUpSendsTheStartingUserIdAndProperties) {
  // The memory size is reported during start-up, so the override has to be in place before
  // Initialize() and can be lifted right after it.
  platform::Device::OverrideSystemMemoryMB(3072);
  Initialize();
  platform::Device::OverrideSystemMemoryMB(std::nullopt);
  // Uses Lines() because these lines carry no "event" key and Events() would drop them. Property
  // values are text, even for numbers: level 0 is "0" and 3072 MB is "3072".
  EXPECT_EQ(Lines(platform::sdk::Analytics::EventsFilePath()),
            (std::vector<Json>{Json::parse(R"({"user_id": ""})"), Json::parse(R"({"user_property": {"Level": "0"}})"),
                               Json::parse(R"({"user_property": {"SystemMemory": "3072"}})")}));
}

TEST_F(AnalyticsTest, FirstStartIsSentOncePerInstallation) {
  Initialize();
  // The first call sends two events, FirstStart and Installation. The second call sends none, so
  // the mark is already set when the first one returns.
  CAnalytics::FirstStart();
  CAnalytics::FirstStart();
  EXPECT_EQ(Events(), (std::vector<Json>{Event("FirstStart"), Event("Installation", {{"Info", ""}})}));
  // The mark outlives the restart because the preferences are kept, so a later run sends neither
  // event.
  Restart();
  CAnalytics::FirstStart();
  EXPECT_TRUE(Events().empty());
}

TEST_F(AnalyticsTest, FunnelMarksAboveTheHighestSentOnly) {
  Initialize();
  const std::pair<int, const char*> firstRun[] = {{1, "Start"}, {2, "BaseGame"}, {3, "Firebase"}, {5, "InAppUpdate"},
                                                  {6, "RemoteConfig"}};
  // The values 1, 2, 3, 5 and 6 each exceed the one before, so all five are sent. The gap at 4
  // does not matter, since a step is compared with the highest one sent and not with its direct
  // predecessor.
  for (const auto& [value, name] : firstRun) CAnalytics::FirstTechnicalFlow(value, name);
  EXPECT_EQ(Events().back(), Event("FirstTechnicalFlow", {{"Info", "RemoteConfig_6"}}));
  EXPECT_EQ(Events().size(), 5u);

  Restart();
  const std::pair<int, const char*> secondRun[] = {{1, "Start"}, {6, "RemoteConfig"}, {7, "NewVersion"}, {100, "Done"}};
  // The stored mark is 6 when this run begins: 1 and 6 are not above it and are dropped, 7 is sent
  // and raises it, then 100 is sent.
  for (const auto& [value, name] : secondRun) CAnalytics::FirstTechnicalFlow(value, name);
  EXPECT_EQ(Events(), (std::vector<Json>{Event("FirstTechnicalFlow", {{"Info", "NewVersion_7"}}),
                                         Event("FirstTechnicalFlow", {{"Info", "Done_100"}})}));
  // The mark is stored under "ftf" and ends at the last value sent, so steps up to 100 stay silent
  // in later runs.
  EXPECT_EQ(platform::Prefs::GetInt("ftf", 0), 100);
}

TEST_F(AnalyticsTest, LevelWinIsSentOnlyForSampledPlayers) {
  Initialize();
  // With seed 0 the win is dropped while the fail for the same level goes out, so the sampling
  // applies to the win event and not to the fail. With seed 12345 the win is sent too.
  CAnalytics::SetUserPropertySeed(0);
  CAnalytics::CompleteLevelWin(4);
  CAnalytics::CompleteLevelFail(4);
  CAnalytics::SetUserPropertySeed(12345);
  CAnalytics::CompleteLevelWin(5);
  EXPECT_EQ(Events(), (std::vector<Json>{Event("CompleteLevelFail", {{"Info", "4"}}),
                                         Event("CompleteLevelWin", {{"Info", "5"}})}));

  CSampleChanceConfig remoteConfig;
  CAnalytics::BindRemoteConfig(&remoteConfig);
  int sampledAtHalf = 0;
  // Checks each seed at both extremes and at one half. Seed 0 is left out because the calls above
  // already show it as not sampled.
  for (int seed = 1; seed <= 200; ++seed) {
    remoteConfig.chance = "0";
    EXPECT_FALSE(CAnalytics::IsAnalyticsEnabled(seed));
    remoteConfig.chance = "100";
    EXPECT_TRUE(CAnalytics::IsAnalyticsEnabled(seed));
    remoteConfig.chance = "50";
    const bool sampled = CAnalytics::IsAnalyticsEnabled(seed);
    // The decision must depend on the seed and the chance alone; a fresh random draw per call
    // would let a player drift in and out of the sample.
    EXPECT_EQ(CAnalytics::IsAnalyticsEnabled(seed), sampled);
    sampledAtHalf += sampled ? 1 : 0;
  }
  // Of 200 seeds about 100 should be sampled at a chance of 50. The wide limits, 61 to 139, check
  // the spread without tying the test to the exact mapping from seed to sample.
  EXPECT_GT(sampledAtHalf, 60);
  EXPECT_LT(sampledAtHalf, 140);
  // The configuration lives on this test's stack, so it is unbound before it is destroyed;
  // otherwise the facade would keep a dangling pointer.
  CAnalytics::BindRemoteConfig(nullptr);
}

TEST_F(AnalyticsTest, EventsCarryTheirParametersInOrder) {
  Initialize();
  // Flags are sent as the texts "True" and "False", while the multiplier stays a JSON number, so 1
  // and "1" would not compare equal here.
  CAnalytics::ArenaWheel(1, false);
  CAnalytics::ArenaWheel(3, true);
  CAnalytics::UnlockedUnit(EUnit::Helicopter_04_K_Max);
  // The tutorial step is sent as its name, an underscore and its numeric value, here
  // PlaySecondLevel_8. Renumbering the enum would therefore change the reported text.
  CAnalytics::ProgressTutorial(ETutorialState::PlaySecondLevel);
  // Both flags set give Native and Rated; both clear give Custom and SkippedRating.
  CAnalytics::RateUs(true, true);
  CAnalytics::RateUs(false, false);
  CAnalytics::EarnExtraUnits(true, false);
  CAnalytics::RandomUnitForFree(true);
  CAnalytics::InAppUpdate("Start");
  CAnalytics::CurrencyChanged(ECurrency::SoftCurrency, "1.5K", "-20", ERewardSource::BuyUnit);
  CAnalytics::SaveHandler(ZuvoEngine::ESaveHandlerResult::FileCorrupted);
  CAnalytics::QuitGame();
  CAnalytics::LowMemory();
  CAnalytics::NetworkConnection("Error");
  CAnalytics::ShowInterestAd(EAdSourceInterest::EveryRound);
  CAnalytics::FinishRewardedAd(EAdSourceRewarded::ArenaWheel);
  CAnalytics::FinishInterestAd(EAdSourceInterest::EveryRound);
  CAnalytics::FailedRewardedAd(EAdSourceRewarded::UnitForFree, "Ads.NotReady");
  CAnalytics::FailedInterestAd(EAdSourceInterest::EveryRound, "Ads.Failed");
  const std::vector<Json> expected = {
      Event("ArenaWheel", {{"Multiplier", 1}, {"Ad", "False"}}),
      Event("ArenaWheel", {{"Multiplier", 3}, {"Ad", "True"}}),
      Event("UnlockedUnit", {{"Unit", "Helicopter_04_K_Max"}}),
      Event("Tutorial", {{"Info", "PlaySecondLevel_8"}}),
      Event("RateUs", {{"Info", "Native"}, {"OfferTaken", "Rated"}}),
      Event("RateUs", {{"Info", "Custom"}, {"OfferTaken", "SkippedRating"}}),
      Event("EarnExtraUnits", {{"Info", "True"}, {"Ad", "False"}}),
      Event("RandomUnitForFree", {{"Ad", "True"}}),
      Event("InAppUpdate", {{"Info", "Start"}}),
      Event("CurrencyChanged",
            {{"Currency", "SoftCurrency"}, {"CurrencyValue", "1.5K"}, {"CurrencyDelta", "-20"}, {"CurrencySource", "BuyUnit"}}),
      Event("SaveHandler", {{"Info", "FileCorrupted"}}),
      Event("QuitGame"),
      Event("LowMemory"),
      Event("NetworkConnection", {{"Info", "Error"}}),
      Event("ShowInterestAd", {{"AdSource", "EveryRound"}}),
      Event("FinishRewardedAd", {{"AdSource", "ArenaWheel"}}),
      Event("FinishInterestAd", {{"AdSource", "EveryRound"}}),
      Event("FailedRewardedAd", {{"AdSource", "UnitForFree"}, {"Info", "Ads.NotReady"}}),
      Event("FailedInterestAd", {{"AdSource", "EveryRound"}, {"Info", "Ads.Failed"}}),
  };
  // One comparison covers the whole list, so a call added above needs its entry at the same
  // position in expected.
  EXPECT_EQ(Events(), expected);
}

TEST_F(AnalyticsTest, TheFirstAdReadyReportOfEachKindInARunIsNamedFirst) {
  Initialize();
  // Rewarded and interstitial reports each have their own first: 5 is named ReadyFirstRewardedAd
  // and 10 plain ReadyRewardedAd, and the interstitial pair then starts again with
  // ReadyFirstInterestAd.
  CAnalytics::ReadyRewardedAd(5);
  CAnalytics::ReadyRewardedAd(10);
  // The largest 32-bit int is the bucket that CAdsManagerCobaltfern::ReadyBucket gives for 50
  // seconds or more, so it has to pass through as plain digits.
  CAnalytics::ReadyInterestAd(2147483647);
  CAnalytics::ReadyInterestAd(50);
  EXPECT_EQ(Events(), (std::vector<Json>{Event("ReadyFirstRewardedAd", {{"Info", "5"}}),
                                         Event("ReadyRewardedAd", {{"Info", "10"}}),
                                         Event("ReadyFirstInterestAd", {{"Info", "2147483647"}}),
                                         Event("ReadyInterestAd", {{"Info", "50"}})}));
  // Unlike the FirstStart mark, this one belongs to the run: the preferences are kept, yet the
  // next report is named first again.
  Restart();
  CAnalytics::ReadyRewardedAd(5);
  EXPECT_EQ(Events(), (std::vector<Json>{Event("ReadyFirstRewardedAd", {{"Info", "5"}})}));
}

TEST_F(AnalyticsTest, EventsBeforeTheProvidersAreReadyKeepTheValuesTheyWereSentWith) {
  // Sent on purpose before Initialize(). The events have to wait with their own level numbers, so
  // that 3 and 4 arrive later and not the last value twice.
  CAnalytics::CompleteLevelFail(3);
  CAnalytics::CompleteLevelFail(4);
  EXPECT_TRUE(Events().empty());
  // Completing the start-up releases the waiting events in the order of the calls.
  Initialize();
  EXPECT_EQ(Events(), (std::vector<Json>{Event("CompleteLevelFail", {{"Info", "3"}}),
                                         Event("CompleteLevelFail", {{"Info", "4"}})}));
}

TEST_F(AnalyticsTest, SingularStartsAttributionWithThePlayerId) {
  platform::GameObject* root = platform::GameObject::Create("_BaseGame");
  CSingular* singular = root->AddComponent<CSingular>();
  singular->Init("a1b2c3d4e5f6");
  EXPECT_TRUE(platform::sdk::Attribution::IsStarted());
  // No frame is run after Init(), so both records must be written inside that call, with the start
  // ahead of the player id.
  EXPECT_EQ(Lines(platform::sdk::Attribution::RecordsFilePath()),
            (std::vector<Json>{Json::parse(R"({"start": true})"), Json::parse(R"({"custom_user_id": "a1b2c3d4e5f6"})")}));
}

}  // namespace
}  // namespace Cobaltfern
