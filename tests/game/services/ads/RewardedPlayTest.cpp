// The game's rewarded play for a source (the reward wheel's claim asks for it): exactly one of
// its callbacks, then "FinishRewardedAd" or, for a failure, the player's toast and
// "FailedRewardedAd" with the failure's key.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/services/CAnalytics.h"
#include "game/services/ads/CAdsManagerCobaltfern.h"
#include "game/services/ads/CConfigAds.h"
#include "game/services/ads/CIronSourceAdsBehaviourCobaltfern.h"
#include "platform/core/Log.h"
#include "platform/core/Task.h"
#include "platform/io/Files.h"
#include "platform/sdk/AdMediation.h"
#include "platform/sdk/Analytics.h"
#include "support/WorldFixture.h"

namespace Cobaltfern {
namespace {

namespace Files = platform::Files;
namespace Sdk = platform::sdk::AdMediation;
using ZuvoEngine::EAdPlayResult;

// The analytics events of `name` so far, as their parameters.
std::vector<nlohmann::json> Events(const std::string& name) {
  std::vector<nlohmann::json> out;
  std::ifstream in(platform::sdk::Analytics::EventsFilePath());
  for (std::string line; std::getline(in, line);) {
    const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    // Keeps only the parameters, with an empty object when there are none, so the size of the
    // result is the number of events with that name. Malformed lines are skipped.
    if (event.is_object() && event.value("event", "") == name) out.push_back(event.value("params", nlohmann::json::object()));
  }
  return out;
}

TEST(RewardedPlay, EachFailureHasItsToastAndItsAnalyticsKey) {
  struct Case {
    EAdPlayResult result;
    bool connected;
    std::string toast;
    std::string info;
  };
  // The two keys differ only for NoCallbackFired: the toast says Ads.Failed while analytics
  // records Ads.NoCallbackFired. For NotReady the connection decides between Ads.NotReady and
  // Ads.InternetNotAvailable.
  const Case cases[] = {
      {EAdPlayResult::Closed, true, "Ads.Closed", "Ads.Closed"},
      {EAdPlayResult::Failed, true, "Ads.Failed", "Ads.Failed"},
      {EAdPlayResult::NoCallbackFired, true, "Ads.Failed", "Ads.NoCallbackFired"},
      {EAdPlayResult::NotReady, true, "Ads.NotReady", "Ads.NotReady"},
      {EAdPlayResult::NotReady, false, "Ads.InternetNotAvailable", "Ads.InternetNotAvailable"},
      {EAdPlayResult::Success, true, "", ""},
      {EAdPlayResult::None, false, "", ""},
  };
  for (const Case& c : cases) {
    // One call yields both keys, toast first. The two are strings of the same kind, so swapping
    // them would go unnoticed except in the NoCallbackFired row.
    const auto [toast, info] = CAdsManagerCobaltfern::RewardedFailureKeys(c.result, c.connected);
    EXPECT_EQ(toast, c.toast) << ZuvoEngine::EAdPlayResultName(c.result) << " connected " << c.connected;
    EXPECT_EQ(info, c.info) << ZuvoEngine::EAdPlayResultName(c.result) << " connected " << c.connected;
  }
}

// Clears the scripted ad network and the two output files around a test. Analytics is started by
// the test, because the world is reset for every case.
class RewardedPlayGame : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The SDK reads its behaviour from the service file and appends its output to the others, so
    // leftovers would alter the outcome or the exact counts.
    for (const std::string& path : {Sdk::RecordsFilePath(), Sdk::ServiceFilePath(), platform::sdk::Analytics::EventsFilePath()}) {
      Files::Remove(path);
    }
  }
  void StartAnalytics() {
    platform::Task<void> analytics = CAnalytics::InitializeProviders();
    for (int i = 0; i < 10 && !analytics.IsCompleted(); ++i) Frames(1);
  }
  void TearDown() override {
    // Keeps the last case's script from steering tests that run later.
    Files::Remove(Sdk::ServiceFilePath());
    WorldTest::TearDown();
  }
};

TEST_F(RewardedPlayGame, ThePlayReportsOneOutcomeWithItsEventsAndAFailureItsToast) {
  struct Case {
    const char* service;  // what the ad network does
    bool paid;
    // One field serves both checks, because the toast and the analytics key are the same for the
    // outcomes in this table.
    const char* failure;  // the toast and the Info, for a failure
  };
  const Case cases[] = {
      {R"({"rewarded_available": true, "show_outcome": "rewarded"})", true, nullptr},
      {R"({"rewarded_available": true, "show_outcome": "closed"})", false, "Ads.Closed"},
      {R"({"rewarded_available": true, "show_outcome": "failed"})", false, "Ads.Failed"},
      // Nothing loaded, and no connection check that could say the device is online.
      {"{}", false, "Ads.InternetNotAvailable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.service);
    // The reset ends the previous case's manager and SDK, and analytics then has to be started
    // again. The events file is removed in between, so only this case's events are counted.
    platform::World::Reset();
    Files::Remove(platform::sdk::Analytics::EventsFilePath());
    StartAnalytics();
    Files::CreateDirectory(Files::Join(Files::PersistentDataPath(), "sdk"));
    // Written before the manager and its provider exist, so the SDK starts with this case's
    // behaviour.
    ASSERT_TRUE(Files::WriteAllText(Sdk::ServiceFilePath(), c.service));
    platform::LogCapture log;
    auto* manager = platform::GameObject::Create("AdsManager")->AddComponent<CAdsManagerCobaltfern>();
    manager->Initialize();
    manager->InitializeAdProviders(
        "player-1", {std::make_shared<CIronSourceAdsBehaviourCobaltfern>(CConfigAds::AndroidApplicationKey(), "")});
    // The SDK completes its initialization and reports ready ads some frames after the request, so
    // the play is not asked for immediately.
    Frames(6);
    int finished = 0;
    int failed = 0;
    manager->TryPlayAd([&] { ++finished; }, [&] { ++failed; }, EAdSourceRewarded::ArenaWheel);
    // Stops at the first callback or after 300 frames. If none came, both counters are still 0 and
    // the exact comparisons below fail.
    for (int i = 0; i < 300 && finished + failed == 0; ++i) Frames(1);
    // Leaves time for the event and the toast, and for a wrong second callback, which would raise
    // a counter above 1.
    Frames(10);
    EXPECT_EQ(finished, c.paid ? 1 : 0);
    EXPECT_EQ(failed, c.paid ? 0 : 1);
    if (c.paid) {
      const std::vector<nlohmann::json> finishes = Events("FinishRewardedAd");
      ASSERT_EQ(finishes.size(), 1u);
      EXPECT_EQ(finishes[0].value("AdSource", ""), "ArenaWheel");
      // Checks the opposite event as well, so a play that reports both outcomes fails even though
      // its callback count is right.
      EXPECT_TRUE(Events("FailedRewardedAd").empty());
      EXPECT_FALSE(log.Contains("Toast:"));
    } else {
      EXPECT_TRUE(Events("FinishRewardedAd").empty());
      const std::vector<nlohmann::json> failures = Events("FailedRewardedAd");
      // Required before indexing, since an empty list would make the next lines read out of range.
      ASSERT_EQ(failures.size(), 1u);
      EXPECT_EQ(failures[0].value("AdSource", ""), "ArenaWheel");
      EXPECT_EQ(failures[0].value("Info", ""), c.failure);
      // The toast text is the key itself behind "Toast: ", and exactly one is expected.
      EXPECT_EQ(log.Count(platform::LogLevel::Info, std::string("Toast: ") + c.failure), 1);
    }
  }
}

}  // namespace
}  // namespace Cobaltfern
