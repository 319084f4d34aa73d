// The ads framework: one play at a time, exactly one outcome per request, provider reports
// brought to the main thread, and the watchdog for a provider that never reports back.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/ads/CAdsManagerBase.h"
#include "engine/services/ads/CEditorAdsBehaviour.h"
#include "platform/core/Time.h"
#include "platform/device/Screen.h"
#include "support/WorldFixture.h"

namespace ZuvoEngine {
namespace {

// Stands in for an ad SDK whose reports the test fires by hand. Init stores the manager's
// callbacks, so calling provider->finish(...) acts as the SDK reporting an outcome. Show only
// records the unit, which leaves the play open until the test reports something or the watchdog
// ends it.
class FakeProvider : public IAdProvider {
 public:
  void Init(std::function<void(SAdFinishInfo)> f, std::function<void(EAdUnit)> r, std::function<void(SAdClickData)> c,
            std::function<void()> o, std::function<void()> cl, const std::string& userId) override {
    finish = std::move(f);
    ready = std::move(r);
    click = std::move(c);
    opened = std::move(o);
    closed = std::move(cl);
    user = userId;
  }
  bool IsAdReady(EAdUnit unit) const override {
    // Counted through a mutable member because the interface makes this query const. A test
    // compares the count before and after a request to learn whether the manager asked at all.
    ++readyAsked;
    return unit == EAdUnit::Rewarded ? rewardedReady : interstitialReady;
  }
  void Show(EAdUnit unit, const std::shared_ptr<ICustomAdData>&) override { shown.push_back(unit); }
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
  void Dispose() override { ++disposed; }

  std::function<void(SAdFinishInfo)> finish;
  std::function<void(EAdUnit)> ready;
  std::function<void(SAdClickData)> click;
  std::function<void()> opened, closed;
  std::string user;
  bool rewardedReady = true;
  bool interstitialReady = true;
  mutable int readyAsked = 0;
  std::vector<EAdUnit> shown;
  std::vector<bool> pauses;
  int disposed = 0;
};

// Caller data with a number to recognise it by, so a test can tell that the object handed to
// TryPlayAd is the one that comes back with a click.
struct Data : ICustomAdData {
  int id = 0;
  explicit Data(int i) : id(i) {}
};

// Turns interstitials off by overriding the manager's own check, while the provider goes on saying
// that one is ready. A refusal can then only come from the manager.
class NoInterstitials : public CAdsManagerBase {
 public:
  bool CanPlayInterstitial() override { return false; }
};

// What a caller and the manager's listeners saw, in order.
struct Seen {
  std::vector<std::string> log;
  std::vector<SAdFinishData> finishes;
  std::vector<SAdReadyData> readies;
};

class AdsManagerBaseTest : public testsupport::WorldTest {
 protected:
  // Builds a manager of the given type, connects it to the fake provider and records its events.
  // Callers and listeners write to the same log, so a test can check the order between a caller's
  // callback and the event that follows it.
  template <class Manager = CAdsManagerBase>
  Manager* Make() {
    auto* m = platform::GameObject::Create("AdsManager")->AddComponent<Manager>();
    m->Initialize();
    m->InitializeAdProviders("player", {provider});
    m->OnAdFinish.AddListener({this, [this](SAdFinishData d) {
      seen.log.push_back(std::string("finish ") + EAdPlayResultName(d.Result.Result));
      seen.finishes.push_back(d);
    }});
    m->OnAdReady.AddListener({this, [this](SAdReadyData d) {
      seen.log.push_back("ready");
      seen.readies.push_back(d);
    }});
    m->OnAdClicked.AddListener({this, [this](std::shared_ptr<ICustomAdData> data, SAdClickData) {
      // The cast gives null when the click carries no data or data of another type; the log then
      // shows -1, which no test uses as an id.
      const auto* mine = dynamic_cast<Data*>(data.get());
      seen.log.push_back("click " + std::to_string(mine != nullptr ? mine->id : -1));
    }});
    return m;
  }
  // Requests a play whose two callbacks log under the given name. The name is captured by copy
  // because the callbacks may run in a later frame, when this function's arguments are gone.
  void Play(CAdsManagerBase& m, EAdUnit unit, const std::string& name, std::shared_ptr<ICustomAdData> data = nullptr) {
    m.TryPlayAd(
        unit, [this, name](const std::shared_ptr<ICustomAdData>&) { seen.log.push_back(name + " paid"); },
        [this, name](const SAdFinishInfo& info, const std::shared_ptr<ICustomAdData>&) {
          seen.log.push_back(name + " failed " + EAdPlayResultName(info.Result));
        },
        std::move(data));
  }
  // Turns seconds into frames at 60 per second. Adding 0.5 before the cast rounds to the nearest
  // frame, so 4.9 s is 294 frames even if the product lands just below that.
  static void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

  // Shared with the manager, so the test can still fire the callbacks and read the counters after
  // handing the provider over.
  std::shared_ptr<FakeProvider> provider = std::make_shared<FakeProvider>();
  Seen seen;
};

TEST_F(AdsManagerBaseTest, ASecondRequestWhileOnePlaysFailsAtOnceAndTheFirstPlaysOn) {
  CAdsManagerBase* m = Make();
  Play(*m, EAdUnit::Rewarded, "first");
  Play(*m, EAdUnit::Rewarded, "second");
  // The refusal is synchronous: the caller first, then the event.
  ASSERT_EQ(seen.log, (std::vector<std::string>{"second failed Failed", "finish Failed"}));
  // The refused request never got as far as Show, so the provider knows of one play only.
  EXPECT_EQ(provider->shown.size(), 1u);
  EXPECT_TRUE(m->IsAdShowing());
  // The outcome is reported here but read after a frame has run, when the manager has passed it
  // on.
  provider->finish({EAdPlayResult::Success, {}});
  Frames(1);
  EXPECT_EQ(seen.log.back(), "finish Success");
  // The caller's own callback comes before the event, so it is the entry just before the last.
  EXPECT_EQ(seen.log[seen.log.size() - 2], "first paid");
  EXPECT_FALSE(m->IsAdShowing());
}

TEST_F(AdsManagerBaseTest, OnlyTheFirstReportOfAPlayCountsAndTheScreenStaysAwakeMeanwhile) {
  CAdsManagerBase* m = Make();
  auto* overlay = platform::GameObject::Create("Overlay");
  // Starts hidden, so that finding it active later proves the manager switched it on for the play.
  overlay->SetActive(false);
  m->SetAdProcessingOverlay(overlay);
  Play(*m, EAdUnit::Rewarded, "play");
  EXPECT_TRUE(m->IsAdProcessingOverlayActive());
  EXPECT_EQ(platform::Screen::sleepTimeout(), platform::Screen::NeverSleep);
  provider->finish({EAdPlayResult::Success, {}});
  // Both reports arrive before a frame runs. Success came first and settles the play; Closed must
  // add neither a failure nor a second finish event.
  provider->finish({EAdPlayResult::Closed, {}});
  Frames(3);
  EXPECT_EQ(seen.log, (std::vector<std::string>{"play paid", "finish Success"}));
  EXPECT_FALSE(m->IsAdProcessingOverlayActive());
  EXPECT_EQ(platform::Screen::sleepTimeout(), platform::Screen::SystemSetting);
}

TEST_F(AdsManagerBaseTest, TheWatchdogRestartsAtEachResumeAndALateReportIsDropped) {
  CAdsManagerBase* m = Make();
  Play(*m, EAdUnit::Rewarded, "play");
  Seconds(1.0);
  platform::World::SendPause(true);
  platform::World::SendPause(false);  // 2 s from here, not from the play's start
  // By now 2.5 s have passed since the play began but only 1.5 s since the resume. A timer that
  // still counted from the start would have fired already. Another 0.6 s makes 2.1 s since the
  // resume, past the limit.
  Seconds(1.5);
  EXPECT_TRUE(seen.log.empty());
  Seconds(0.6);
  EXPECT_EQ(seen.log, (std::vector<std::string>{"play failed NoCallbackFired", "finish NoCallbackFired"}));
  // The play already ended as a failure, so this Success must not pay the caller or raise a second
  // finish event.
  provider->finish({EAdPlayResult::Success, {}});
  Frames(3);
  EXPECT_EQ(seen.finishes.size(), 1u);
  EXPECT_EQ(provider->pauses, (std::vector<bool>{true, false}));
}

// Brackets two time limits by checking just before and just after each. Without any sign from the
// provider the play is still open at 4.9 s and over shortly after 5 s; once the provider reports
// its ad as opened, it is still open at 59 s and over at 60.1 s.
TEST_F(AdsManagerBaseTest, AProviderThatNeverAnswersNorPausesDoesNotHoldLaterPlays) {
  CAdsManagerBase* m = Make();
  Play(*m, EAdUnit::Rewarded, "silent");
  Seconds(4.9);
  EXPECT_TRUE(m->IsAdShowing());
  provider->ready(EAdUnit::Interstitial);  // waits for the play's end
  Frames(1);
  EXPECT_TRUE(seen.log.empty());
  Seconds(0.2);
  EXPECT_FALSE(m->IsAdShowing());
  // In arrival order, once the play has ended.
  EXPECT_EQ(seen.log, (std::vector<std::string>{"ready", "silent failed NoCallbackFired", "finish NoCallbackFired"}));
  // One that opened its ad over the running game gets a minute.
  Play(*m, EAdUnit::Rewarded, "opened");
  // The second play reached the provider, which shows that the timed-out one no longer blocks the
  // manager.
  EXPECT_EQ(provider->shown.size(), 2u);
  // This report is what moves the play from the short limit to the long one. Without it the check
  // after 59 s would find the play already ended.
  provider->opened();
  Seconds(59.0);
  EXPECT_TRUE(m->IsAdShowing());
  Seconds(1.1);
  EXPECT_FALSE(m->IsAdShowing());
  EXPECT_EQ(seen.log.back(), "finish NoCallbackFired");
}

TEST_F(AdsManagerBaseTest, ReportsDuringAPlayArriveAfterItsOutcomeCountingFromItsStart) {
  CAdsManagerBase* m = Make();
  Seconds(10.0);
  provider->click({EAdUnit::Rewarded, 0.5});  // no play: dropped
  // The data travels with the play and comes back with its click, which the log shows as "click
  // 7".
  Play(*m, EAdUnit::Rewarded, "play", std::make_shared<Data>(7));
  Seconds(1.5);
  provider->ready(EAdUnit::Rewarded);
  provider->click({EAdUnit::Rewarded, -1.0});
  Frames(5);
  EXPECT_TRUE(seen.log.empty());
  // Ends the play and thereby releases the ready and click reports held since it began. They come
  // out before the failure, in the order in which they arrived.
  provider->finish({EAdPlayResult::Closed, {}});
  Seconds(1.0);  // the ready report counts from the play's start (1.6 s), not from 10 s before it
  EXPECT_EQ(seen.log, (std::vector<std::string>{"ready", "click 7", "play failed Closed", "finish Closed"}));
  ASSERT_EQ(seen.readies.size(), 1u);
  // Between 1.5 and 1.6 s had passed since the play began. The count is cut to 1 where rounding
  // would give 2, and counting from before the play would give more than 10.
  EXPECT_EQ(seen.readies[0].ElapsedSeconds, 1);
}

TEST_F(AdsManagerBaseTest, RefusalsNeedNoProvider) {
  // An interstitial while they are off is refused without asking any provider.
  NoInterstitials* off = Make<NoInterstitials>();
  // Taken after Make, so questions the manager may have asked while starting up do not count
  // against the request below.
  const int asked = provider->readyAsked;
  Play(*off, EAdUnit::Interstitial, "interstitial");
  EXPECT_EQ(provider->readyAsked, asked);
  EXPECT_TRUE(provider->shown.empty());
  EXPECT_EQ(seen.log, (std::vector<std::string>{"interstitial failed NotReady", "finish NotReady"}));

  // Nothing ready, and no provider set at all: NotReady, synchronously.
  seen = {};
  provider->rewardedReady = false;
  // This manager refuses interstitials only, so a rewarded request goes on to the provider, which
  // now says that nothing is ready.
  Play(*off, EAdUnit::Rewarded, "unready");
  auto* bare = platform::GameObject::Create("Bare")->AddComponent<CAdsManagerBase>();
  bare->Initialize();
  // Null callbacks are accepted: the refusal has nobody to tell. This manager has no listeners
  // either, so the log below holds just the two entries of the request before it.
  bare->TryPlayAd(EAdUnit::Rewarded, nullptr, nullptr);
  EXPECT_EQ(seen.log, (std::vector<std::string>{"unready failed NotReady", "finish NotReady"}));
  EXPECT_TRUE(provider->shown.empty());
}

TEST_F(AdsManagerBaseTest, AnOutcomeReportedFromAnotherThreadReachesTheCallerOnTheMainThread) {
  CAdsManagerBase* m = Make();
  Play(*m, EAdUnit::Rewarded, "play");
  const std::thread::id mainThread = std::this_thread::get_id();
  // A default id belongs to no thread, so the comparison at the end also fails if the listener
  // never runs.
  std::thread::id paidOn;
  m->OnAdFinish.AddListener({&paidOn, [&](SAdFinishData) { paidOn = std::this_thread::get_id(); }});
  std::thread sdk([this] {
    provider->ready(EAdUnit::Rewarded);
    provider->finish({EAdPlayResult::Success, {}});
    provider->finish({EAdPlayResult::Failed, "late"});
  });
  // Joined before any frame runs, so the log is not touched from two threads at once. The reports
  // wait until Frames lets the manager deliver them on this thread.
  sdk.join();
  Frames(2);
  EXPECT_EQ(seen.log, (std::vector<std::string>{"ready", "play paid", "finish Success"}));
  EXPECT_EQ(paidOn, mainThread);
}

TEST_F(AdsManagerBaseTest, TheEditorProviderPlaysItsPanelAndReportsWhatItsButtonsSay) {
  auto* editor = platform::GameObject::Create("EditorAds")->AddComponent<CEditorAdsBehaviour>();
  auto* panel = platform::GameObject::Create("FakeRewarded");
  panel->SetActive(false);
  editor->fakeRewardedAdUi = panel;
  auto* m = platform::GameObject::Create("AdsManager")->AddComponent<CAdsManagerBase>();
  m->SetEditorAdsBehaviour(editor);
  m->Initialize();
  // Handed over as a provider that the manager does not own.
  m->InitializeAdProviders("player", {std::shared_ptr<IAdProvider>(std::shared_ptr<void>(), editor)});
  m->OnAdFinish.AddListener({this, [this](SAdFinishData d) { seen.finishes.push_back(d); }});

  Play(*m, EAdUnit::Rewarded, "play");
  EXPECT_TRUE(panel->activeSelf());
  // Plays the part of a tap on the panel's button. One frame later the panel is closed and the
  // outcome has reached the listener.
  editor->OnRewardedButton(EAdPlayResult::Success);
  Frames(1);
  EXPECT_FALSE(panel->activeSelf());
  ASSERT_EQ(seen.finishes.size(), 1u);
  EXPECT_EQ(seen.finishes[0].Result.Result, EAdPlayResult::Success);

  // With this set the play fails by itself, with no button pressed.
  editor->testAdsFail = true;
  Play(*m, EAdUnit::Interstitial, "failing");
  Frames(1);
  ASSERT_EQ(seen.finishes.size(), 2u);
  EXPECT_EQ(seen.finishes[1].Result.Result, EAdPlayResult::Failed);

  // A delayed show opens the panel after 3 s of scaled time; with no callback its buttons report
  // nothing, and the watchdog ends the play once the player is back from the background.
  editor->testAdsFail = false;
  editor->testAdDelay = 1.0f;
  editor->testNoAdCallback = true;
  Play(*m, EAdUnit::Rewarded, "silent");
  Seconds(2.9);
  EXPECT_FALSE(panel->activeSelf());
  // Brings the wait to 3.1 s, just past the delay that still held at 2.9 s.
  Seconds(0.2);
  EXPECT_TRUE(panel->activeSelf());
  // The button is pressed but its report is suppressed, so the number of finishes stays at two and
  // the play is still open.
  editor->OnRewardedButton(EAdPlayResult::Success);
  Frames(2);
  EXPECT_EQ(seen.finishes.size(), 2u);
  platform::World::SendPause(false);
  Seconds(2.1);
  ASSERT_EQ(seen.finishes.size(), 3u);
  EXPECT_EQ(seen.finishes[2].Result.Result, EAdPlayResult::NoCallbackFired);
}

}  // namespace
}  // namespace ZuvoEngine
