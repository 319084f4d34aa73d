// The store stand-in's download and review answers through the game's update and review flows.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/services/review/CNativeRateUsDialog.h"
#include "game/services/CAnalytics.h"
#include "game/services/store/CInAppUpdate.h"
#include "game/services/store/CUiUpdateScreen.h"
#include "platform/core/Log.h"
#include "platform/core/Task.h"
#include "platform/core/World.h"
#include "platform/io/Files.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/StoreUpdate.h"
#include "support/JsonLines.h"
#include "tests/game/services/store/StoreTestSupport.h"
#include "support/WorldFixture.h"

namespace Cobaltfern {
namespace {

namespace Files = platform::Files;
namespace sdk = platform::sdk;

using testsupport::ReadLines;

void WriteStoreFile(const std::string& text) { storetest::WriteServiceFile(sdk::StoreUpdate::ServiceFilePath(), text); }

using storetest::UpdateStatesSent;

class StoreFlowsTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Files::Remove(sdk::StoreUpdate::RecordsFilePath());
    Files::Remove(sdk::StoreUpdate::ServiceFilePath());
  }
  // The offered update is taken away again so that it does not reach tests that run later and
  // expect the defaults.
  void TearDown() override {
    Files::Remove(sdk::StoreUpdate::ServiceFilePath());
    WorldTest::TearDown();
  }
};

TEST_F(StoreFlowsTest, AFlexibleDownloadShowsItsProgressToItsEndState) {
  // The end state to script, the analytics states it must lead to, and a text the log must
  // contain.
  struct Case {
    const char* endState;
    std::vector<std::string> states;
    const char* logged;
  };
  const Case cases[] = {
      // Downloaded: completing it would restart the game; coming back is a failure.
      {"Downloaded", {"Start", "Failed"}, "App update failed - error: ErrorApiNotAvailable"},
      {"Canceled", {"Start", "NotDownloaded"}, "App update failed - status Canceled"},
      {"Failed", {"Start", "NotDownloaded"}, "App update failed - status Failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.endState);
    platform::World::Reset();
    // Each case expects exactly its own two states, so the events of the case before are removed.
    Files::Remove(sdk::Analytics::EventsFilePath());
    platform::Task<void> analytics = CAnalytics::InitializeProviders();
    for (int i = 0; i < 10 && !analytics.IsCompleted(); ++i) Frames(1);
    ASSERT_TRUE(analytics.IsCompleted());

    auto* root = platform::GameObject::Create("_BaseGame");
    auto* update = platform::GameObject::Create("InAppUpdate", &root->transform())->AddComponent<CInAppUpdate>();
    CUiUpdateScreen* screen = CUiUpdateScreen::Build(*root);
    screen->Init();
    update->Init();
    // The download is spread evenly over its frames: 10485760 / 20 = 524288 bytes, or 0.5MB a
    // frame. The seventh step is therefore 3.5MB, a share of 0.35, which the loop looks for.
    WriteStoreFile(std::string(R"({"availability": "UpdateAvailable", "download": {"total_bytes": 10485760, )") +
                   R"("frames": 20, "end_state": ")" + c.endState + R"("}})");

    platform::LogCapture log;
    std::vector<bool> completions;
    update->TryUpdate(true, [&](bool updated) { completions.push_back(updated); });
    std::vector<std::string> labels;
    bool sawSeventh = false;
    // Stops at the completion; the limit of 40 leaves room for the 20 download frames and the
    // steps around them, and keeps a stuck flow from looping forever.
    for (int i = 0; i < 40 && completions.empty(); ++i) {
      Frames(1);
      if (!screen->IsShown()) continue;
      // A label is stored only when it differs from the last one, so frames without progress don't
      // count. The sequence runs 0MB, 0.5MB, 1MB and so on up to 10MB, which makes 21 entries.
      if (labels.empty() || labels.back() != screen->LabelText()) labels.push_back(screen->LabelText());
      if (screen->LabelText() == "3.5MB / 10MB") {
        sawSeventh = true;
        EXPECT_FLOAT_EQ(screen->SliderValue(), 0.35f);
      }
    }
    EXPECT_TRUE(sawSeventh);
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front(), "0MB / 10MB");
    EXPECT_EQ(labels.back(), "10MB / 10MB");
    EXPECT_EQ(labels.size(), 21u);  // nothing, then each of the 20 frames' shares
    EXPECT_FALSE(screen->IsShown());
    EXPECT_EQ(completions, std::vector<bool>{false});
    EXPECT_EQ(UpdateStatesSent(), c.states);
    EXPECT_TRUE(log.Contains(c.logged));
    const auto lines = ReadLines(sdk::StoreUpdate::RecordsFilePath());
    // Guards the indexed reads below, since reading past the end of the vector is undefined.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1]["start_update"]["total_bytes"], 10485760);
    EXPECT_EQ(lines[2]["update_ended"]["status"], c.endState);
    // Holds for the canceled and failed cases too: the scripted end state takes effect once all
    // the bytes have arrived, not part of the way through.
    EXPECT_EQ(lines[2]["update_ended"]["bytes_downloaded"], 10485760);
    // The next case reads its lines by index from the start of the file, so this case's lines must
    // not stay in front of them.
    Files::Remove(sdk::StoreUpdate::RecordsFilePath());
  }
}

// All three download values are bad at once, and each must be warned about exactly once and
// replaced on its own: the size by 0, the frames by 1 and the end state by Downloaded. The update
// still starts.
TEST_F(StoreFlowsTest, ADownloadValueOutOfRangeIsLoggedAndItsDefaultUsed) {
  auto* root = platform::GameObject::Create("_BaseGame");
  auto* update = platform::GameObject::Create("InAppUpdate", &root->transform())->AddComponent<CInAppUpdate>();
  CUiUpdateScreen::Build(*root)->Init();
  update->Init();
  WriteStoreFile(R"({"availability": "UpdateAvailable",
                     "download": {"total_bytes": -5, "frames": 1e9, "end_state": "Downloading"}})");
  platform::LogCapture log;
  update->TryUpdate(true, nullptr);
  Frames(8);
  EXPECT_EQ(log.Count(platform::LogLevel::Warning, R"("total_bytes" -5 in)"), 1);
  // Written as 1e9, the value is parsed as a floating-point number, and the JSON library prints it
  // back as 1000000000.0.
  EXPECT_EQ(log.Count(platform::LogLevel::Warning, R"("frames" 1000000000.0 in)"), 1);
  EXPECT_EQ(log.Count(platform::LogLevel::Warning, R"("end_state" "Downloading" in)"), 1);
  const auto lines = ReadLines(sdk::StoreUpdate::RecordsFilePath());
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1]["start_update"]["total_bytes"], 0);
  EXPECT_EQ(lines[1]["start_update"]["frames"], 1);
  EXPECT_EQ(lines[1]["start_update"]["status"], "Downloaded");
}

// Walks the review flow through its four outcomes: no store, a failed request, a failed launch and
// a finished review. Only the last answers true.
TEST_F(StoreFlowsTest, TheReviewFlowAnswersOnceTrueOnlyWhenItWasLaunched) {
  struct Case {
    const char* file;  // nullptr: no store file
    bool answer;
    const char* logged;  // error line, nullptr: none
    bool launchAsked;
  };
  const Case cases[] = {
      {nullptr, false, "NoStore", false},
      {R"({"review": "request_error"})", false, "RequestFailed", false},
      {R"({"review": "launch_error"})", false, "reviewManager.LaunchReviewFlow : LaunchFailed", true},
      {R"({"review": "done"})", true, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file != nullptr ? c.file : "no file");
    // Both files are cleared for each case: the records because they are read by index, the store
    // file because the first case depends on there being none.
    Files::Remove(sdk::StoreUpdate::RecordsFilePath());
    Files::Remove(sdk::StoreUpdate::ServiceFilePath());
    if (c.file != nullptr) WriteStoreFile(c.file);
    auto* dialog = platform::GameObject::Create("NativeRateUs")->AddComponent<ZuvoEngine::CNativeRateUsDialog>();
    platform::LogCapture log;
    // Collects every call, so a second answer would show up in the size. The optional also keeps
    // an empty answer apart from false.
    std::vector<std::optional<bool>> answers;
    dialog->TryShow([&](std::optional<bool> answer) { answers.push_back(answer); });
    Frames(8);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], std::optional<bool>(c.answer));
    EXPECT_EQ(log.Count(platform::LogLevel::Error, ""), c.logged != nullptr ? 1 : 0);
    if (c.logged != nullptr) {
      EXPECT_EQ(log.Count(platform::LogLevel::Error, c.logged), 1);
    }
    // The review info must be gone after every outcome, including a launch that failed, so the
    // dialog holds nothing over from one attempt to the next.
    EXPECT_FALSE(dialog->GoogleInAppReview().HasReviewInfo());
    const auto lines = ReadLines(sdk::StoreUpdate::RecordsFilePath());
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines[0].contains("request_review_flow"));
    // When the request fails there is no second line, so the size is tested before the index is
    // used.
    const bool launchAsked = lines.size() > 1 && lines[1].contains("launch_review_flow");
    EXPECT_EQ(launchAsked, c.launchAsked);
    if (launchAsked) {
      // A failed launch is still recorded as asked for, but with shown false, which matches the
      // answer the game receives.
      EXPECT_EQ(lines[1]["launch_review_flow"]["shown"], c.answer);
    }
    // The world is not reset between cases, so a routine left over from an earlier one would be
    // counted here as well.
    EXPECT_EQ(platform::World::RoutineCount(), 0);
  }
}

}  // namespace
}  // namespace Cobaltfern
