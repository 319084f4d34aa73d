/*
 * Starts the ads manager with its one provider against an SDK whose answers come from a service
 * file and whose received calls are logged as JSON lines. The tests run a few frames after each
 * start, because the SDK answers later, and then compare the manager's state with the logged
 * calls. They cover the hand-over from the SDK's thread to the main thread, a device without ads,
 * the consent passed on, and the banner's states. Service files and configuration overrides have
 * to be in place before the manager starts. The last test checks a pure function and needs no
 * world.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/core/CRemoteConfigCobaltfern.h"
#include "game/services/ads/CAdsManagerCobaltfern.h"
#include "game/services/ads/CConfigAds.h"
#include "game/services/ads/CIronSourceAdsBehaviourCobaltfern.h"
#include "game/services/store/CConsentRequest.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "platform/io/Files.h"
#include "platform/sdk/AdMediation.h"
#include "platform/sdk/Consent.h"
#include "support/JsonLines.h"
#include "support/WorldFixture.h"

namespace Cobaltfern {
namespace {

namespace Files = platform::Files;
namespace Sdk = platform::sdk::AdMediation;
using ZuvoEngine::EAdPlayResult;
using ZuvoEngine::EAdUnit;
using ZuvoEngine::SAdFinishData;
using ZuvoEngine::SAdReadyData;

using testsupport::ReadLines;

// Lines of ads.jsonl that carry `key`.
std::vector<nlohmann::json> Records(const std::string& key) {
  std::vector<nlohmann::json> out;
  for (const auto& line : ReadLines(Sdk::RecordsFilePath())) {
    // Returns the value under the key and not the whole line, so the size of the result is the
    // number of such calls and the entries are their arguments.
    if (line.contains(key)) out.push_back(line[key]);
  }
  return out;
}

void WriteService(const std::string& path, const std::string& text) {
  // The folder may not exist yet in a fresh data path, and writing the file relies on it.
  Files::CreateDirectory(Files::Join(Files::PersistentDataPath(), "sdk"));
  ASSERT_TRUE(Files::WriteAllText(path, text));
}

class AdsStartUpTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    for (const std::string& path : {Sdk::RecordsFilePath(), Sdk::ServiceFilePath(),
                                    platform::sdk::ConsentInformation::ServiceFilePath()}) {
      Files::Remove(path);
    }
    // Passing null drops an override left by an earlier test. The cache is cleared as well,
    // because a configuration that was already loaded would otherwise still be served.
    platform::Resources::OverrideJson("Configs/Inspector/ConfigRemote", nullptr);
    platform::Resources::ClearCache();
  }
  void TearDown() override {
    platform::Resources::OverrideJson("Configs/Inspector/ConfigRemote", nullptr);
    platform::Resources::ClearCache();
    WorldTest::TearDown();
  }

  // The start-up's calls: Initialize from the game root, then the one provider and the banner.
  CAdsManagerCobaltfern* StartAds(const std::string& playerId = "player-1") {
    auto* manager = platform::GameObject::Create("AdsManager")->AddComponent<CAdsManagerCobaltfern>();
    manager->Initialize();
    std::vector<std::shared_ptr<ZuvoEngine::IAdProvider>> providers{
        std::make_shared<CIronSourceAdsBehaviourCobaltfern>(CConfigAds::AndroidApplicationKey(), "")};
    manager->InitializeAdProviders(playerId, providers);
    // The banner is started last, after the manager and its provider, since its load request goes
    // to the same SDK.
    manager->Banner()->Init();
    return manager;
  }
};

TEST_F(AdsStartUpTest, SdkInitCompletesLaterOnAnotherThreadAndTheReadyReportReachesTheGameOnTheMainThread) {
  WriteService(Sdk::ServiceFilePath(), R"({"rewarded_available": true})");
  const std::thread::id mainThread = std::this_thread::get_id();
  // The probe runs on the SDK's thread while the test reads the list on the main thread, so both
  // sides take this lock.
  std::mutex mutex;
  std::vector<std::thread::id> initThreads;
  Sdk::Listener probe;
  probe.onInitCompleted = [&] {
    std::lock_guard lock(mutex);
    initThreads.push_back(std::this_thread::get_id());
  };
  // Registered before the manager starts anything, so the completion cannot be missed.
  const int probeId = Sdk::AddListener(probe);

  std::vector<std::thread::id> readyThreads;
  std::vector<SAdReadyData> ready;
  auto* manager = platform::GameObject::Create("AdsManager")->AddComponent<CAdsManagerCobaltfern>();
  manager->Initialize();
  // The ready listener also has to be in place before the providers start, because the report is
  // expected exactly once.
  manager->OnAdReady.AddListener({this, [&](SAdReadyData data) {
    ready.push_back(data);
    readyThreads.push_back(std::this_thread::get_id());
  }});
  auto provider = std::make_shared<CIronSourceAdsBehaviourCobaltfern>(CConfigAds::AndroidApplicationKey(), "");
  manager->InitializeAdProviders("player-1", {provider});

  // Nothing inside the call that asked.
  EXPECT_FALSE(provider->IsInitialized());
  EXPECT_FALSE(manager->IsAdReady(EAdUnit::Rewarded));
  {
    std::lock_guard lock(mutex);
    EXPECT_TRUE(initThreads.empty());
  }
  Frames(6);
  EXPECT_TRUE(provider->IsInitialized());
  {
    std::lock_guard lock(mutex);
    ASSERT_EQ(initThreads.size(), 1u);
    // Together with the check of readyThreads below, this pins the hand-over: the SDK completes on
    // its own thread, and the manager passes the report on from the main thread. Game code
    // listening to OnAdReady therefore needs no lock.
    EXPECT_NE(initThreads[0], mainThread);
  }
  ASSERT_EQ(ready.size(), 1u);
  EXPECT_EQ(ready[0].Unit, EAdUnit::Rewarded);
  EXPECT_EQ(readyThreads[0], mainThread);
  EXPECT_TRUE(manager->IsAdReady(EAdUnit::Rewarded));
  // The probe refers to local variables of this test, so it is removed before they go out of
  // scope.
  Sdk::RemoveListener(probeId);

  const auto init = Records("init");
  ASSERT_EQ(init.size(), 1u);
  EXPECT_EQ(init[0]["app_key"], "1c4f7a9e2");
  EXPECT_EQ(Records("set_user_id"), std::vector<nlohmann::json>{"player-1"});
}

TEST_F(AdsStartUpTest, OnTheDesktopNothingIsAvailableAndAPlayRequestFailsAsNotReady) {
  auto* manager = StartAds();
  Frames(6);
  EXPECT_FALSE(manager->IsAdReady(EAdUnit::Rewarded));
  // Switching interstitials on makes the manager ask the SDK for one; the load records further
  // down count these requests.
  manager->SetInterstitialState(true);
  EXPECT_FALSE(manager->IsAdReady(EAdUnit::Interstitial));

  std::vector<EAdPlayResult> failures;
  std::vector<SAdFinishData> finished;
  manager->OnAdFinish.AddListener({this, [&](SAdFinishData data) { finished.push_back(data); }});
  // No frame runs before the check, so a request without a ready ad has to call its failure
  // callback inside TryPlayAd.
  manager->TryPlayAd(EAdUnit::Rewarded, nullptr,
                     [&](const ZuvoEngine::SAdFinishInfo& info, const auto&) { failures.push_back(info.Result); });
  EXPECT_EQ(failures, std::vector<EAdPlayResult>{EAdPlayResult::NotReady});
  // A refused request still raises OnAdFinish once, so listeners see an end for it, although no
  // show call reached the SDK.
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_FALSE(manager->IsAdShowing());
  EXPECT_TRUE(Records("show_rewarded").empty());

  // The interstitial that cannot load is asked again after a pause, not every frame.
  EXPECT_EQ(Records("load_interstitial").size(), 1u);
  // The second load request falls after the first 30 frames and within the next 60. A retry on
  // every frame would already give far more than one record here.
  Frames(30);
  EXPECT_EQ(Records("load_interstitial").size(), 1u);
  Frames(60);
  EXPECT_EQ(Records("load_interstitial").size(), 2u);
}

TEST_F(AdsStartUpTest, DoNotSellFollowsTheUsersConsentAnswer) {
  struct Case {
    const char* consentService;
    bool consent;
    const char* doNotSell;
  };
  const Case cases[] = {
      {nullptr, false, "true"},  // the desktop: no form, so no consent
      {R"({"form_required": true, "user_consents": false})", false, "true"},
      {R"({"form_required": true, "user_consents": true})", true, "false"},
  };
  // Each case is a separate start of the game. The records file is removed with the reset, so
  // exactly one consent and one metadata record can be expected.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.consentService ? c.consentService : "desktop");
    platform::World::Reset();
    Files::Remove(Sdk::RecordsFilePath());
    Files::Remove(platform::sdk::ConsentInformation::ServiceFilePath());
    if (c.consentService != nullptr) WriteService(platform::sdk::ConsentInformation::ServiceFilePath(), c.consentService);
    auto* consent = platform::GameObject::Create("Starter")->AddComponent<CConsentRequest>();
    // The request is a coroutine, so it needs frames to get its answer, and that answer must exist
    // before the ads start and pass it to the SDK.
    consent->StartRoutine(consent->RequestConsent());
    Frames(6);
    // True in all three cases, also when the user refuses: it tells that the question is settled,
    // not that the user agreed.
    ASSERT_TRUE(consent->ConsentGiven());
    StartAds();
    EXPECT_EQ(Records("set_consent"), std::vector<nlohmann::json>{c.consent});
    const auto meta = Records("set_meta_data");
    ASSERT_EQ(meta.size(), 1u);
    // The metadata value is the opposite of the consent and is text, "true" or "false", whereas
    // set_consent is a JSON boolean.
    EXPECT_EQ(meta[0]["do_not_sell"], c.doNotSell);
  }
}

TEST_F(AdsStartUpTest, BannerFollowsTheRemoteSwitchAndStaysLoadingUntilTheSdkAnswers) {
  // Default "BannerAd" 0: no banner is asked for.
  {
    auto* manager = StartAds();
    Frames(3);
    EXPECT_EQ(manager->Banner()->State(), EAdsBannerState::None);
    // The type is already Bottom while the state is still None, so the type alone does not tell
    // whether a banner was asked for.
    EXPECT_EQ(manager->Banner()->ActiveType(), EAdsBannerType::Bottom);
    EXPECT_FALSE(manager->Banner()->IsActive());
    EXPECT_TRUE(Records("load_banner").empty());
  }

  platform::Resources::OverrideJson(
      "Configs/Inspector/ConfigRemote",
      std::make_shared<const nlohmann::json>(nlohmann::json::parse(
          R"({"isEnabled": true, "overrides": [{"key": "BannerAd", "firebaseKey": "BannerAd", "value": "1"}]})")));
  // The default configuration may have been loaded by the block above, so the cache is cleared to
  // make the override take effect.
  platform::Resources::ClearCache();
  struct Case {
    const char* service;
    EAdsBannerState settled;
    std::size_t displays;
  };
  // Both cases ask for one banner. When one is available the state moves on to Active with one
  // display call; when none is, it stays Loading and nothing is displayed.
  for (const Case& c : {Case{R"({"banner_available": true})", EAdsBannerState::Active, 1},
                        Case{"{}", EAdsBannerState::Loading, 0}}) {
    SCOPED_TRACE(c.service);
    platform::World::Reset();
    Files::Remove(Sdk::RecordsFilePath());
    WriteService(Sdk::ServiceFilePath(), c.service);
    CRemoteConfigCobaltfern remote;
    auto* manager = platform::GameObject::Create("AdsManager")->AddComponent<CAdsManagerCobaltfern>();
    // The configuration is handed over before the banner starts, because Init() decides from the
    // "BannerAd" value whether to load.
    manager->SetRemoteConfig(&remote);
    manager->Initialize();
    std::vector<EAdsBannerState> changes;
    // Added before Init(), since the change to Loading happens inside that call.
    manager->Banner()->OnStateChanged.AddListener({this, [&](SAdsBannerInfo info) { changes.push_back(info.State); }});
    manager->Banner()->Init();
    EXPECT_EQ(manager->Banner()->State(), EAdsBannerState::Loading);
    // IsActive() is already true while loading, so it means that a banner is wanted and not that
    // one is visible.
    EXPECT_TRUE(manager->Banner()->IsActive());
    Frames(4);
    EXPECT_EQ(manager->Banner()->State(), c.settled);
    EXPECT_EQ(Records("display_banner").size(), c.displays);
    EXPECT_EQ(Records("load_banner").size(), 1u);
    EXPECT_EQ(changes.front(), EAdsBannerState::Loading);
  }
}

TEST(AdsReadyBucketTest, ElapsedSecondsGoIntoBucketsOfFiveUpToFifty) {
  // Seconds go to the next multiple of five above them: 4 gives 5, 5 gives 10, and 45 and 49 give
  // 50. Negative values fall into the first bucket, and from 50 on the largest int stands for the
  // open end.
  const std::pair<int, int> cases[] = {{-3, 5}, {0, 5}, {4, 5}, {5, 10}, {45, 50}, {49, 50}, {50, 2147483647}, {600, 2147483647}};
  for (const auto& [seconds, bucket] : cases) EXPECT_EQ(CAdsManagerCobaltfern::ReadyBucket(seconds), bucket) << seconds;
}

}  // namespace
}  // namespace Cobaltfern
