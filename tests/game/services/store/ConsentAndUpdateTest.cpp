/*
 * Runs the consent request and the in-app update against service files that script the platform's
 * answers, then checks the callbacks, the log, the records and the reported update states. With no
 * service file the desktop defaults apply: no consent form is required and no update is available.
 * Requests are answered over later frames, so each test starts one, steps the world and only then
 * looks at the outcome. A test that needs another answer writes the service file before it starts
 * the request.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/services/CAnalytics.h"
#include "game/services/store/CConsentRequest.h"
#include "game/services/store/CInAppUpdate.h"
#include "game/services/store/CUiUpdateScreen.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/io/Files.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Consent.h"
#include "platform/sdk/StoreUpdate.h"
#include "support/JsonLines.h"
#include "tests/game/services/store/StoreTestSupport.h"
#include "support/WorldFixture.h"

namespace Cobaltfern {
namespace {

namespace Files = platform::Files;
namespace sdk = platform::sdk;

using testsupport::ReadLines;

using storetest::WriteServiceFile;

using storetest::UpdateStatesSent;

class StoreServicesTest : public testsupport::WorldTest {
 protected:
  // The records are checked by line index and exact count, and a leftover service file would
  // replace the desktop defaults, so both kinds of file are removed first.
  void SetUp() override {
    WorldTest::SetUp();
    for (const std::string& path : {sdk::ConsentInformation::RecordsFilePath(), sdk::ConsentInformation::ServiceFilePath(),
                                    sdk::StoreUpdate::RecordsFilePath(), sdk::StoreUpdate::ServiceFilePath()}) {
      Files::Remove(path);
    }
  }
};

TEST_F(StoreServicesTest, ConsentOnTheDesktopNeedsNoFormReportsNotRequiredAndRecordsTheRequest) {
  auto* request = platform::GameObject::Create("Starter")->AddComponent<CConsentRequest>();
  request->StartRoutine(request->RequestConsent());
  // The service never answers inside the call.
  EXPECT_FALSE(request->ConsentGiven());
  // The status is already NotRequired before the answer arrives, so it can't be used to tell
  // whether the request has finished; ConsentGiven can.
  EXPECT_EQ(sdk::ConsentInformation::Status(), sdk::ConsentStatus::NotRequired);
  Frames(4);
  EXPECT_TRUE(request->ConsentGiven());
  EXPECT_EQ(platform::World::RoutineCount(), 0);
  EXPECT_EQ(sdk::ConsentInformation::Status(), sdk::ConsentStatus::NotRequired);
  // No form was shown, so the user gave no consent.
  EXPECT_FALSE(sdk::ConsentInformation::HasUserConsent());

  const auto lines = ReadLines(sdk::ConsentInformation::RecordsFilePath());
  // The three lines follow the course of the request: the update is asked for, then answered, and
  // only then is the form step run, which records itself even when it shows nothing.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["info_update"]["tag_for_under_age_of_consent"], false);
  EXPECT_EQ(lines[1]["info_update_answer"]["consent_status"], "NotRequired");
  EXPECT_EQ(lines[2]["load_and_show_if_required"]["form_shown"], false);
  EXPECT_EQ(lines[2]["load_and_show_if_required"]["consent_status"], "NotRequired");
}

TEST_F(StoreServicesTest, ConsentFormAnswersReachTheServiceAndErrorsKeepTheRoutineWaiting) {
  // The two flags differ on purpose: consentGiven tells that the flow ran to its end, userConsents
  // what the user chose. A user who declines still gives true and false.
  struct Case {
    const char* service;
    bool consentGiven;
    bool userConsents;
    const char* errorLogged;
  };
  const Case cases[] = {
      {R"({"form_required": true, "user_consents": true})", true, true, nullptr},
      {R"({"form_required": true, "user_consents": false})", true, false, nullptr},
      {R"({"info_update_error": "no network"})", false, false, "no network"},
      {R"({"form_required": true, "form_error": "form failed"})", false, false, "form failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.service);
    // A case that ends in an error leaves its routine waiting. Without the reset the next case
    // would count that routine along with its own.
    platform::World::Reset();
    WriteServiceFile(sdk::ConsentInformation::ServiceFilePath(), c.service);
    platform::LogCapture log;
    auto* request = platform::GameObject::Create("Starter")->AddComponent<CConsentRequest>();
    request->StartRoutine(request->RequestConsent());
    Frames(6);
    EXPECT_EQ(request->ConsentGiven(), c.consentGiven);
    EXPECT_EQ(sdk::ConsentInformation::HasUserConsent(), c.userConsents);
    // After an error the routine never gets past its wait, so one is still running after six
    // frames, and code waiting for consent stays held back.
    EXPECT_EQ(platform::World::RoutineCount(), c.consentGiven ? 0 : 1);
    if (c.errorLogged != nullptr) {
      EXPECT_EQ(log.Count(platform::LogLevel::Error, c.errorLogged), 1);
    }
  }
}

TEST_F(StoreServicesTest, FlexibleCheckOnTheDesktopFindsNoUpdateAndNeverShowsTheScreen) {
  auto* root = platform::GameObject::Create("_BaseGame");
  auto* update = platform::GameObject::Create("InAppUpdate", &root->transform())->AddComponent<CInAppUpdate>();
  auto* screen = platform::GameObject::Create("UpdateScreen", &root->transform())->AddComponent<CUiUpdateScreen>();
  screen->Init();
  update->Init();
  EXPECT_FALSE(screen->IsShown());

  platform::LogCapture log;
  std::vector<bool> completions;
  // The callback writes to completions by reference, so the vector has to live until the frames
  // below have run.
  update->TryUpdate(true, [&](bool updated) { completions.push_back(updated); });
  EXPECT_TRUE(completions.empty());
  Frames(4);
  EXPECT_EQ(completions, std::vector<bool>{false});
  EXPECT_EQ(log.Count(platform::LogLevel::Error, "App update failed UpdateNotAvailable"), 1);
  EXPECT_FALSE(screen->IsShown());
  const auto lines = ReadLines(sdk::StoreUpdate::RecordsFilePath());
  // A single line shows that the flow stopped after asking for the update info and did not try to
  // start a download.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["get_update_info"]["availability"], "UpdateNotAvailable");

  // Start-up passes no completion.
  update->TryUpdate(true, nullptr);
  // Running the frames to the end shows that the failure path copes with an empty completion and
  // leaves no routine behind.
  Frames(4);
  EXPECT_EQ(platform::World::RoutineCount(), 0);
}

TEST_F(StoreServicesTest, AnOfferedUpdateThatCannotDownloadHidesTheScreenAgainAndInstallsNothing) {
  auto* root = platform::GameObject::Create("_BaseGame");
  auto* update = platform::GameObject::Create("InAppUpdate", &root->transform())->AddComponent<CInAppUpdate>();
  auto* screen = platform::GameObject::Create("UpdateScreen", &root->transform())->AddComponent<CUiUpdateScreen>();
  screen->Init();
  update->Init();
  // Offers an update but describes no download, so the flow gets as far as showing the screen and
  // then fails.
  WriteServiceFile(sdk::StoreUpdate::ServiceFilePath(), R"({"availability": "UpdateAvailable"})");

  // The events file is cleared before the providers start, so the states read below belong to this
  // test. The providers must be ready before TryUpdate, as the states are read from the events
  // they send.
  Files::Remove(sdk::Analytics::EventsFilePath());
  platform::Task<void> analytics = CAnalytics::InitializeProviders();
  // Bounded at ten frames so that providers that never finish fail the assertion below instead of
  // hanging the test.
  for (int i = 0; i < 10 && !analytics.IsCompleted(); ++i) Frames(1);
  ASSERT_TRUE(analytics.IsCompleted());

  platform::LogCapture log;
  std::vector<bool> completions;
  update->TryUpdate(true, [&](bool updated) { completions.push_back(updated); });
  // The screen is up for only part of the run and hidden again at the end, so it is sampled after
  // each frame.
  bool shownWhileDownloading = false;
  for (int i = 0; i < 6; ++i) {
    Frames(1);
    shownWhileDownloading = shownWhileDownloading || screen->IsShown();
  }
  EXPECT_TRUE(shownWhileDownloading);
  EXPECT_FALSE(screen->IsShown());
  EXPECT_EQ(completions, std::vector<bool>{false});
  EXPECT_EQ(log.Count(platform::LogLevel::Info, "App update failed - status Failed"), 1);
  EXPECT_EQ(UpdateStatesSent(), (std::vector<std::string>{"Start", "NotDownloaded"}));

  // A developer-started update in progress goes to the immediate flow, which reports Start and Failed.
  WriteServiceFile(sdk::StoreUpdate::ServiceFilePath(), R"({"availability": "DeveloperTriggeredUpdateInProgress"})");
  // The log and the completions start afresh, but the events file does not, so the states checked
  // below include the first attempt's two.
  log.Clear();
  completions.clear();
  update->TryUpdate(true, [&](bool updated) { completions.push_back(updated); });
  Frames(8);
  EXPECT_EQ(completions, std::vector<bool>{false});
  EXPECT_EQ(UpdateStatesSent(), (std::vector<std::string>{"Start", "NotDownloaded", "Start", "Failed"}));
  EXPECT_FALSE(screen->IsShown());
}

// A megabyte is 1048576 bytes here: 3670016 / 1048576 = 3.5, and 1059062 / 1048576 = 1.01000...,
// cut to 1.01. Trailing zeros and a bare decimal point are left out, so ten megabytes read 10MB
// and not 10.00MB.
TEST(UpdateScreenTest, SizesReadAsMegabytesWithAtMostTwoDecimals) {
  EXPECT_EQ(CUiUpdateScreen::ConvertToMegabytes(3670016), "3.5MB");
  EXPECT_EQ(CUiUpdateScreen::ConvertToMegabytes(10485760), "10MB");
  EXPECT_EQ(CUiUpdateScreen::ConvertToMegabytes(0), "0MB");
  EXPECT_EQ(CUiUpdateScreen::ConvertToMegabytes(1048576 + 10486), "1.01MB");
}

}  // namespace
}  // namespace Cobaltfern
