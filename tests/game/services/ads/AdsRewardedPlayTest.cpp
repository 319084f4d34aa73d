// The game's rewarded play: exactly one of its callbacks per request, then the failure's toast
// and the "FinishRewardedAd" / "FailedRewardedAd" events with the play's source.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/services/CAnalytics.h"
#include "game/services/ads/CAdsManagerCobaltfern.h"
#include "game/services/ads/CConfigAds.h"
#include "game/services/ads/CIronSourceAdsBehaviourCobaltfern.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/sdk/AdMediation.h"
#include "platform/sdk/Analytics.h"
#include "support/WorldFixture.h"

namespace Cobaltfern {
namespace {

namespace Files = platform::Files;
namespace Sdk = platform::sdk::AdMediation;
using ZuvoEngine::EAdPlayResult;

// The rewarded-ad events sent so far, as "event Info-or-AdSource".
std::vector<std::string> AdEvents() {
  // Each entry is the event name, the source and the info, joined by spaces. An absent Info leaves
  // a trailing space, which is why a success is expected as "FinishRewardedAd BuyUnit " below.
  std::vector<std::string> events;
  std::istringstream in(Files::ReadAllText(platform::sdk::Analytics::EventsFilePath()).value_or(""));
  for (std::string line; std::getline(in, line);) {
    const nlohmann::json event = nlohmann::json::parse(line);
    // Lines for the user id and the properties have no "event" key, get the default here and are
    // skipped by the next check.
    const std::string name = event.value("event", "");
    if (name != "FinishRewardedAd" && name != "FailedRewardedAd") continue;
    // The object is const, so operator[] needs the key to exist. The name filter above has to come
    // first, because it leaves only events that carry parameters.
    const nlohmann::json& params = event["params"];
    events.push_back(name + " " + params.value("AdSource", "") + " " + params.value("Info", ""));
  }
  return events;
}

class AdsRewardedPlayTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The service file scripts what the ad network does, and the other two collect output. A
    // leftover of any of them would change the next test's outcome or its counts.
    for (const std::string& path : {Sdk::RecordsFilePath(), Sdk::ServiceFilePath(), platform::sdk::Analytics::EventsFilePath()}) {
      Files::Remove(path);
    }
  }
  // Kept out of SetUp because the test resets the world for each case and has to start analytics
  // again after every reset.
  void StartAnalytics() {
    platform::Task<void> analytics = CAnalytics::InitializeProviders();
    for (int i = 0; i < 10 && !analytics.IsCompleted(); ++i) Frames(1);
    ASSERT_TRUE(analytics.IsCompleted());
  }
  void TearDown() override {
    // Without this, tests that run later would still meet the last case's scripted ad network.
    Files::Remove(Sdk::ServiceFilePath());
    WorldTest::TearDown();
  }
};

TEST_F(AdsRewardedPlayTest, EachOutcomeCallsOneCallbackThenToastsAndReportsIt) {
  struct Case {
    const char* service;
    bool finished;
    const char* toast;  // logged without a game root
    // The complete expected entry from AdEvents(), including the trailing space where there is no
    // Info.
    const char* event;
  };
  const Case cases[] = {
      {R"({"rewarded_available": true, "show_outcome": "rewarded"})", true, nullptr, "FinishRewardedAd BuyUnit "},
      {R"({"rewarded_available": true, "show_outcome": "closed"})", false, "Toast: Ads.Closed",
       "FailedRewardedAd BuyUnit Ads.Closed"},
      {R"({"rewarded_available": true, "show_outcome": "failed"})", false, "Toast: Ads.Failed",
       "FailedRewardedAd BuyUnit Ads.Failed"},
      {"{}", false, "Toast: Ads.NotReady", "FailedRewardedAd BuyUnit Ads.NotReady"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.service);
    // Every case starts from a new world, so that no ad, manager or pending callback of the
    // previous case can add to its counts. The events file is outside the world and is removed
    // separately.
    platform::World::Reset();
    Files::Remove(platform::sdk::Analytics::EventsFilePath());
    StartAnalytics();
    Files::CreateDirectory(Files::Join(Files::PersistentDataPath(), "sdk"));
    // The script is on disk before the provider is created, so the SDK sees this case's behaviour
    // from its start.
    ASSERT_TRUE(Files::WriteAllText(Sdk::ServiceFilePath(), c.service));
    auto* manager = platform::GameObject::Create("AdsManager")->AddComponent<CAdsManagerCobaltfern>();
    manager->Initialize();
    manager->InitializeAdProviders(
        "player-1", {std::make_shared<CIronSourceAdsBehaviourCobaltfern>(CConfigAds::AndroidApplicationKey(), "")});
    // The SDK finishes its initialization some frames after the request, so a play asked for right
    // away would find no ad ready.
    Frames(6);
    // Capturing starts after the start-up, so the toast counts cover the play alone.
    platform::LogCapture log;
    int finished = 0;
    int failed = 0;
    manager->TryPlayAd([&] { ++finished; }, [&] { ++failed; }, EAdSourceRewarded::BuyUnit);
    // Waits for whichever callback comes first and gives up after 120 frames, so a play that
    // reports nothing fails the checks below instead of hanging.
    for (int i = 0; i < 120 && finished + failed == 0; ++i) Frames(1);
    // The extra frames let the toast and the event follow the callback, and would also expose a
    // second callback, since both counters are compared with exact numbers.
    Frames(2);
    EXPECT_EQ(finished, c.finished ? 1 : 0);
    EXPECT_EQ(failed, c.finished ? 0 : 1);
    if (c.toast != nullptr) {
      EXPECT_EQ(log.Count(platform::LogLevel::Info, c.toast), 1);
    }
    // Counts by the common prefix, so a second toast with another key fails too, and so does any
    // toast after a success.
    EXPECT_EQ(log.Count(platform::LogLevel::Info, "Toast:"), c.toast != nullptr ? 1 : 0);
    EXPECT_EQ(AdEvents(), std::vector<std::string>{c.event});
  }
}

TEST(AdsRewardedFailureKeys, EachResultHasItsToastAndAnalyticsKey) {
  struct Case {
    EAdPlayResult result;
    bool connected;
    const char* toast;
    const char* info;
  };
  // Toast and analytics key differ for one result: when no callback fired, the player sees the
  // general Ads.Failed while analytics keeps Ads.NoCallbackFired. NotReady is the result shown
  // with both connection states, and it turns into Ads.InternetNotAvailable when offline. Success
  // and None are no failures and have no key.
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
    // Both functions are static and depend on their two arguments alone, so this test needs no
    // world or manager.
    EXPECT_EQ(CAdsManagerCobaltfern::FailureKey(c.result, c.connected), c.toast) << EAdPlayResultName(c.result);
    EXPECT_EQ(CAdsManagerCobaltfern::FailureInfo(c.result, c.connected), c.info) << EAdPlayResultName(c.result);
  }
}

}  // namespace
}  // namespace Cobaltfern
