// The frame loop's pure parts: how long the window sleeps to hold the frame rate, and the
// options that drive the run's sound.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/FrameLoop.h"
#include "app/Options.h"
#include "platform/core/Application.h"
#include "platform/core/Component.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/runner/Script.h"

namespace app {
namespace {

TEST(FrameCapSleepTest, SleepsOnlyBelowTheRefreshRateAndWithVsync) {
  struct Case {
    int target;
    int refresh;
    bool noVsync;
    double elapsed;
    double sleep;
  };
  const Case cases[] = {
      {30, 60, false, 0.010, 1.0 / 30 - 0.010},  // a quick frame waits out the rest of 1/30 s
      {45, 60, false, 0.0, 1.0 / 45},
      {30, 60, false, 0.040, 0.0},  // a slow frame does not wait
      {30, 60, false, -1.0, 1.0 / 30},
      {30, 60, false, NAN, 1.0 / 30},
      {60, 60, false, 0.001, 0.0},   // at the refresh rate the display paces the loop
      {999, 60, false, 0.001, 0.0},  // FPSMax
      {60, 144, false, 0.004, 1.0 / 60 - 0.004},
      {0, 60, false, 0.001, 0.0},
      {-1, 60, false, 0.001, 0.0},   // never set
      {30, 60, true, 0.001, 0.0},    // --no-vsync runs uncapped
      {30, 0, false, 0.0, 1.0 / 30},  // refresh rate unknown: still capped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.target << " fps on " << c.refresh << " Hz after " << c.elapsed << " s"
                                    << (c.noVsync ? " without vsync" : ""));
    EXPECT_NEAR(FrameCapSleep(c.target, c.refresh, c.noVsync, c.elapsed), c.sleep, 1e-12);
  }
}

std::optional<Options> Parse(std::vector<std::string> args, std::string& error) {
  args.insert(args.begin(), "cobaltfern");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return ParseOptions(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(OptionsTest, AudioOutTakesAFile) {
  std::string error;
  auto o = Parse({"--headless", "--audio-out", "run.wav", "--frames", "10"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->audioOutPath, "run.wav");
  EXPECT_TRUE(Parse({"--headless"}, error)->audioOutPath.empty());

  EXPECT_FALSE(Parse({"--audio-out"}, error));
  EXPECT_EQ(error, "--audio-out needs a value");
  EXPECT_FALSE(Parse({"--audio-out", ""}, error));
  EXPECT_EQ(error, "--audio-out needs a file to write");
  EXPECT_NE(std::string(UsageText()).find("--audio-out FILE"), std::string::npos);
}

TEST(OptionsTest, WindowSizeTakesWidthByHeight) {
  std::string error;
  auto o = Parse({"--window-size", "720x1280"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->windowWidth, 720);
  EXPECT_EQ(o->windowHeight, 1280);
  auto fit = Parse({}, error);
  ASSERT_TRUE(fit);
  EXPECT_EQ(fit->windowWidth, 0);  // the display decides
  for (const char* bad : {"720", "720x", "x1280", "0x1280", "720x-1", "720X1280", "720x1280x2", "99999x10", " 720x1280"}) {
    EXPECT_FALSE(Parse({"--window-size", bad}, error)) << bad;
    EXPECT_EQ(error, std::string("--window-size takes WIDTHxHEIGHT in pixels (each 1 to 16384), not '") + bad + "'");
  }
  EXPECT_FALSE(Parse({"--window-size"}, error));
  EXPECT_EQ(error, "--window-size needs a value");
}

// Frames of the game's logic and the game time they saw.
class FrameCounter : public platform::Component {
 public:
  static inline int updates = 0;
  static inline float lastTime = 0.0f;
  static inline std::vector<std::string> hooks;

 protected:
  void OnUpdate() override {
    ++updates;
    lastTime = platform::Time::time();
  }
  void OnPause(bool paused) override { hooks.push_back(paused ? "paused" : "resumed"); }
};

TEST(FrameLoopPauseTest, WhilePausedNoFrameLogicRunsAndGameTimeStandsStill) {
  std::string error;
  auto script = platform::Script::Parse("at 11 pause\nat 41 resume\n", error);
  ASSERT_TRUE(script) << error;
  auto options = Parse({"--headless", "--frames", "60"}, error);
  ASSERT_TRUE(options) << error;
  platform::World::Reset();
  FrameCounter::updates = 0;
  FrameCounter::hooks.clear();
  platform::GameObject::Create("Counter")->AddComponent<FrameCounter>();
  EXPECT_EQ(RunHeadless(*options, *script), 0);
  // Frames 11 to 40 ran no logic: 30 of the 60 frames, and their time, are missing.
  EXPECT_EQ(FrameCounter::updates, 30);
  EXPECT_NEAR(FrameCounter::lastTime, 30.0f * options->dt, 1e-4f);
  EXPECT_EQ(FrameCounter::hooks, (std::vector<std::string>{"paused", "resumed"}));
  platform::Application::ClearQuitRequest();
}

}  // namespace
}  // namespace app
