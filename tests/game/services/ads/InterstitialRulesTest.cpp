// The game's interstitial rules: the remote switch read once, the play with its source and its
// analytics, and a rewarded request refused while an interstitial plays.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/core/CRemoteConfigCobaltfern.h"
#include "tests/game/services/TestRemoteConfig.h"
#include "game/services/CAnalytics.h"
#include "game/services/ads/CAdsBannerGraphics.h"
#include "game/services/ads/CAdsManagerCobaltfern.h"
#include "game/services/ads/CInterstitialSwitch.h"
#include "platform/core/Log.h"
#include "platform/core/Task.h"
#include "platform/io/Files.h"
#include "platform/sdk/AdMediation.h"
#include "platform/ui/RectTransform.h"
#include "platform/sdk/Analytics.h"
#include "support/WorldFixture.h"

namespace Cobaltfern {
namespace {

namespace Files = platform::Files;
using ZuvoEngine::EAdPlayResult;
using ZuvoEngine::EAdUnit;

using CTestRemote = CTestRemoteConfig;

// An ad network under the test's control: Show() only notes the request, and the play stays open
// until the test calls finish itself. This makes it possible to send a second request while the
// first is still playing.
class ScriptedProvider : public ZuvoEngine::IAdProvider {
 public:
  void Init(std::function<void(ZuvoEngine::SAdFinishInfo)> f, std::function<void(EAdUnit)>,
            std::function<void(ZuvoEngine::SAdClickData)>, std::function<void()>, std::function<void()>,
            const std::string&) override {
    // Only the finish callback is kept. The others are dropped, so this provider reports no ready
    // ad, click or other event by itself.
    finish = std::move(f);
  }
  // One flag answers for both ad units.
  bool IsAdReady(EAdUnit) const override { return ready; }
  void Show(EAdUnit unit, const std::shared_ptr<ZuvoEngine::ICustomAdData>&) override { shown.push_back(unit); }
  void OnApplicationPause(bool) override {}
  void Dispose() override {}
  std::function<void(ZuvoEngine::SAdFinishInfo)> finish;
  bool ready = true;
  std::vector<EAdUnit> shown;
};

// The analytics events so far as "name" or "name Key=Value" for their AdSource and Info.
std::vector<std::string> AdEvents() {
  std::vector<std::string> out;
  std::ifstream in(platform::sdk::Analytics::EventsFilePath());
  for (std::string line; std::getline(in, line);) {
    // Parsing without exceptions turns a malformed line into a discarded value, which is no object
    // and is skipped by the next check.
    const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    if (!event.is_object()) continue;
    const std::string name = event.value("event", "");
    // Keeps event names that contain "Ad" but leaves out those that begin with "Ready", so ready
    // reports do not get between the play's events in the compared lists.
    if (name.find("Ad") == std::string::npos || name.rfind("Ready", 0) == 0) continue;
    std::string text = name;
    const nlohmann::json params = event.value("params", nlohmann::json::object());
    for (const char* key : {"AdSource", "Info"}) {
      // Appended in the fixed order AdSource, then Info, whatever their order in the event, and
      // only where present.
      if (params.contains(key)) text += std::string(" ") + key + "=" + params[key].get<std::string>();
    }
    out.push_back(text);
  }
  return out;
}

class InterstitialRules : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Files::Remove(platform::sdk::Analytics::EventsFilePath());
    // Analytics is started before the manager exists, so events of a play are written as they are
    // sent.
    platform::Task<void> analytics = CAnalytics::InitializeProviders();
    for (int i = 0; i < 10 && !analytics.IsCompleted(); ++i) Frames(1);
    ads = platform::GameObject::Create("AdsManager")->AddComponent<CAdsManagerCobaltfern>();
    ads->SetRemoteConfig(&remote);
    ads->Initialize();
    // The fixture keeps its own share of the provider, so tests can change its readiness and
    // finish plays after the manager has received it.
    ads->InitializeAdProviders("player", {provider});
  }
  CTestRemote remote;
  std::shared_ptr<ScriptedProvider> provider = std::make_shared<ScriptedProvider>();
  CAdsManagerCobaltfern* ads = nullptr;
  std::vector<std::string> calls;
  // Returns a callback that adds its label to one shared list, so the tests can compare the order
  // across several requests and not just their counts.
  std::function<void()> Note(const char* what) {
    return [this, what] { calls.push_back(what); };
  }
};

TEST_F(InterstitialRules, TheRemoteSwitchTurnsInterstitialsOnWhenNotZero) {
  for (const auto& [text, on] : std::vector<std::pair<std::string, bool>>{{"0", false}, {"1", true}, {"7", true}, {"off", false}}) {
    remote.values[ERemoteConfigKey::InterestAd] = text;
    // Starts from the opposite state, so the check passes only if Apply() really sets the switch
    // in both directions.
    ads->SetInterstitialState(!on);
    // Numbers other than zero switch it on, as "1" and "7" show; "off" is not a number and counts
    // as switched off.
    CInterstitialSwitch::Apply(*ads);
    EXPECT_EQ(ads->IsInterstitialActive, on) << text;
    EXPECT_EQ(ads->CanPlayInterstitial(), on) << text;
  }
}

TEST_F(InterstitialRules, SwitchedOffTheRequestOnlyCallsItsFinishAtOnce) {
  ads->SetInterstitialState(false);
  ads->TryPlayAd(Note("finish"), Note("failed"), EAdSourceInterest::EveryRound);
  // Checked before any frame runs. A switched-off interstitial counts as finished and not as
  // failed, so code that waits for the callback can go on at once.
  EXPECT_EQ(calls, std::vector<std::string>{"finish"});
  // Gives late work a chance to show up before the test claims that nothing was shown or reported.
  Frames(3);
  EXPECT_TRUE(provider->shown.empty());
  EXPECT_TRUE(AdEvents().empty());
}

TEST_F(InterstitialRules, APlayedInterstitialReportsItsSourceAndARewardedRequestMeanwhileFails) {
  platform::LogCapture log;
  ads->SetInterstitialState(true);
  ads->TryPlayAd(Note("finish"), Note("failed"), EAdSourceInterest::EveryRound);
  ASSERT_EQ(provider->shown, std::vector<EAdUnit>{EAdUnit::Interstitial});
  // The interstitial is still open because its finish has not been called, so this request must
  // fail instead of starting a second ad.
  ads->TryPlayAd(Note("rewarded paid"), Note("rewarded failed"), EAdSourceRewarded::BuyUnit);
  provider->finish({EAdPlayResult::Success, {}});
  Frames(2);
  // The refused request is answered before the interstitial ends, and its failure neither ends the
  // running play nor takes over its callback.
  EXPECT_EQ(calls, (std::vector<std::string>{"rewarded failed", "finish"}));
  EXPECT_EQ(AdEvents(), (std::vector<std::string>{"ShowInterestAd AdSource=EveryRound",
                                                  "FailedRewardedAd AdSource=BuyUnit Info=Ads.Failed",
                                                  "FinishInterestAd AdSource=EveryRound"}));
  // The single toast belongs to the rewarded request; the interstitial succeeded.
  EXPECT_EQ(log.Count(platform::LogLevel::Info, "Toast: Ads.Failed"), 1);
}

TEST_F(InterstitialRules, AFailedInterstitialIsSilentApartFromItsAnalytics) {
  platform::LogCapture log;
  ads->SetInterstitialState(true);
  provider->ready = false;  // and no connection check: offline
  // Without a ready ad the provider is not asked to show one, so this attempt leaves a
  // FailedInterestAd event without a ShowInterestAd before it.
  ads->TryPlayAd(Note("finish"), Note("failed"), EAdSourceInterest::EveryRound);
  provider->ready = true;
  ads->TryPlayAd(Note("finish"), Note("failed"), EAdSourceInterest::EveryRound);
  // The network's own message stays out of the analytics: Info carries the key Ads.Failed for this
  // result.
  provider->finish({EAdPlayResult::Failed, "509 : No Fill"});
  Frames(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"failed", "failed"}));
  EXPECT_EQ(AdEvents(), (std::vector<std::string>{"FailedInterestAd AdSource=EveryRound Info=Ads.InternetNotAvailable",
                                                  "ShowInterestAd AdSource=EveryRound",
                                                  "FailedInterestAd AdSource=EveryRound Info=Ads.Failed"}));
  // Differs from a rewarded failure, which does show a toast.
  EXPECT_FALSE(log.Contains("Toast:"));
}

TEST_F(InterstitialRules, TheBottomSpacerShowsFromTheBannerLoadAndTheTopOneStaysHidden) {
  ASSERT_EQ(ads->BannerGraphics().size(), 2u);
  // Set before Init(), which reads the switch. The spacers stay hidden until then, as the loop
  // below checks.
  remote.values[ERemoteConfigKey::BannerAd] = "1";
  for (CAdsBannerGraphics* spacer : ads->BannerGraphics()) EXPECT_FALSE(spacer->gameObject().activeSelf());
  ads->Banner()->Init();
  ASSERT_EQ(ads->Banner()->State(), EAdsBannerState::Loading);
  for (CAdsBannerGraphics* spacer : ads->BannerGraphics()) {
    // The spacer shows as soon as loading starts, before any banner has arrived.
    EXPECT_EQ(spacer->gameObject().activeSelf(), spacer->type == EAdsBannerType::Bottom);
    ASSERT_NE(spacer->content.Get(), nullptr);
    // The height is set on both spacers, including the one that stays hidden.
    EXPECT_FLOAT_EQ(spacer->content.Get()->sizeDelta().y, CAdsBannerGraphics::ContentHeight());
  }
}

}  // namespace
}  // namespace Cobaltfern
