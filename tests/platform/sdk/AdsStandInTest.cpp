// The ads stand-in's answers and the covering activity a shown ad puts over the game.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/io/Files.h"
#include "platform/sdk/AdMediation.h"
#include "platform/sdk/CoveringActivity.h"
#include "support/WorldFixture.h"

namespace platform::sdk {
namespace {

namespace Ads = AdMediation;

// The application's focus and pause as the components hear them.
class HookLog : public Component {
 public:
  // The hooks write through this without a null check, so it has to be set before any focus or
  // pause change.
  std::vector<std::string>* out = nullptr;

 protected:
  void OnFocus(bool hasFocus) override { out->push_back(hasFocus ? "focus" : "focus lost"); }
  void OnPause(bool paused) override { out->push_back(paused ? "paused" : "resumed"); }
};

class AdsStandInTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Files::Remove(Ads::RecordsFilePath());
    // Start writes the service file without creating a directory, so the directory is made here.
    Files::CreateDirectory(Files::Join(Files::PersistentDataPath(), "sdk"));
    GameObject::Create("Hooks")->AddComponent<HookLog>()->out = &hooks;
  }
  // A test may end with the game still covered. Driving, pause and focus are put back before the
  // world goes down, and the service file is removed so it cannot answer in a later test.
  void TearDown() override {
    CoveringActivity::Drive(false);
    Application::SetPaused(false);
    Application::SetFocused(true);
    Files::Remove(Ads::ServiceFilePath());
    WorldTest::TearDown();
  }
  // Starts the SDK with `service` and listens to every event it raises.
  void Start(const std::string& service) {
    ASSERT_TRUE(Files::WriteAllText(Ads::ServiceFilePath(), service));
    Ads::Listener l;
    l.onRewardedOpened = [this] { Note("opened"); };
    l.onRewardedClicked = [this] { Note("clicked"); };
    l.onRewarded = [this](const Ads::ImpressionData& d) {
      // Keeps the first five characters, so 0.25 becomes "0.250"; a reward without revenue is
      // noted as "-".
      Note("rewarded " + (d.revenue ? std::to_string(*d.revenue).substr(0, 5) : std::string("-")));
    };
    l.onRewardedClosed = [this] { Note("closed"); };
    l.onRewardedShowFailed = [this](const Ads::AdError&) { Note("show failed"); };
    Ads::AddListener(l);
    Ads::Init("key");
    Frames(3);
    // Drops whatever the start itself raised during those frames, leaving only the reports of the
    // show.
    events.clear();
  }
  void Note(const std::string& what) {
    std::lock_guard lock(mutex);
    events.push_back(what);
  }
  std::vector<std::string> Events() {
    std::lock_guard lock(mutex);
    return events;
  }

  std::mutex mutex;
  std::vector<std::string> events;
  std::vector<std::string> hooks;
};

TEST_F(AdsStandInTest, EachShowOutcomeRaisesWhatARealNetworkWould) {
  struct Case {
    const char* service;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {R"({"rewarded_available": true, "show_outcome": "rewarded", "revenue": 0.25})", {"opened", "rewarded 0.250", "closed"}},
      {R"({"rewarded_available": true, "show_outcome": "closed_before_reward"})", {"opened", "closed", "rewarded -"}},
      {R"({"rewarded_available": true, "show_outcome": "closed", "click": true})", {"opened", "clicked", "closed"}},
      {R"({"rewarded_available": true, "show_outcome": "no_answer"})", {}},
      {R"({"rewarded_available": true, "show_outcome": "sometimes"})", {"show failed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.service);
    // Start adds a listener each round, yet every event is expected once, so the round relies on
    // the reset to clear the previous listener.
    World::Reset();
    Start(c.service);
    Ads::ShowRewardedVideo();
    // Driving is off here, so the reports arrive within a few plain frames and no Advance is
    // needed.
    Frames(4);
    EXPECT_EQ(Events(), c.events);
  }
}

TEST_F(AdsStandInTest, AShownVideoPausesADrivenGameForItsDurationAndReportsAfterTheResume) {
  Start(R"({"rewarded_available": true, "show_outcome": "rewarded", "duration_seconds": 0.5})");
  CoveringActivity::Drive(true);
  Ads::ShowRewardedVideo();
  // The frame loop's side: Advance before each frame, and no frame while paused.
  int frames = 0;
  for (int i = 0; i < 60; ++i) {
    // The cover's time runs on these steps and not on the wall clock: 0.5 seconds is 30 steps of
    // 1/60, half of the loop.
    CoveringActivity::Advance(1.0 / 60.0);
    if (Application::isPaused()) {
      EXPECT_TRUE(CoveringActivity::IsActive());
      EXPECT_TRUE(Events().empty());  // even the opened report waits for the resume
      continue;
    }
    ++frames;
    Frames(1);
  }
  EXPECT_FALSE(CoveringActivity::IsActive());
  // The two changes nest: focus is lost before the pause and returns only after the resume.
  EXPECT_EQ(hooks, (std::vector<std::string>{"focus lost", "paused", "resumed", "focus"}));
  EXPECT_EQ(Events(), (std::vector<std::string>{"opened", "rewarded -", "closed"}));
  EXPECT_EQ(frames, 60 - 30);  // the frame that began the cover and the 29 after it ran none
}

TEST_F(AdsStandInTest, AnOddDurationOrRevenueIsLoggedAndLeftOut) {
  // Capturing starts before the service data is written, so a complaint is caught whenever the
  // file is read.
  LogCapture log;
  Start(R"({"rewarded_available": true, "show_outcome": "rewarded", "duration_seconds": 1e9, "revenue": -4})");
  Ads::ShowRewardedVideo();
  Frames(4);
  // The revenue of -4 is treated as absent, hence "-", and the rejected duration does not stop the
  // show from finishing.
  EXPECT_EQ(Events(), (std::vector<std::string>{"opened", "rewarded -", "closed"}));
  EXPECT_TRUE(log.Contains("duration_seconds that is not 0 to 3600"));
  EXPECT_TRUE(log.Contains("revenue that is no number of 0 or more"));
}

}  // namespace
}  // namespace platform::sdk
