#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/Task.h"
#include "platform/io/Files.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Attribution.h"
#include "platform/sdk/CloudApp.h"
#include "platform/sdk/RemoteConfig.h"
#include "support/JsonLines.h"
#include "support/WorldFixture.h"

namespace platform::sdk {
namespace {

using namespace std::chrono_literals;

using testsupport::ReadLines;

class CloudSdkTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // These files lie on disk and would outlast a test. Old service data would change what a fetch
    // answers, and old records would break the comparisons of whole files.
    Files::Remove(RemoteConfig::ServiceFilePath());
    Files::Remove(Analytics::EventsFilePath());
    Files::Remove(Attribution::RecordsFilePath());
  }
  // Replaces any earlier service data, so a test can change the service's answer between two
  // fetches.
  static void WriteService(const std::string& text) {
    Files::CreateDirectory(Files::Join(Files::PersistentDataPath(), "sdk"));
    ASSERT_TRUE(Files::WriteAllText(RemoteConfig::ServiceFilePath(), text));
  }
  // Frames until the task completes; -1 when it has not after `limit` frames.
  template <class T>
  static int FramesUntil(const Task<T>& task, int limit = 400) {
    // The task is checked before each frame, so the result is the number of frames run: 0 for a
    // task already complete, and `limit` for one that completes in the last frame.
    for (int i = 0; i < limit; ++i) {
      if (task.IsCompleted()) return i;
      World::Frame();
    }
    return task.IsCompleted() ? limit : -1;
  }
};

TEST_F(CloudSdkTest, DependencyCheckAnswersInALaterFrameAndCanBeToldToFail) {
  Task<DependencyStatus> check = CloudApp::CheckAndFixDependenciesAsync();
  EXPECT_FALSE(check.IsCompleted());
  EXPECT_EQ(FramesUntil(check), 1);
  EXPECT_EQ(check.Result(), DependencyStatus::Available);

  // Applies to a check started afterwards, and stays in force until the world is reset, as the
  // third check shows.
  CloudApp::SetDependencyCheckResult(DependencyStatus::UnavailableMissing);
  Task<DependencyStatus> failed = CloudApp::CheckAndFixDependenciesAsync();
  Frames(1);
  EXPECT_EQ(failed.Result(), DependencyStatus::UnavailableMissing);
  EXPECT_STREQ(DependencyStatusName(failed.Result()), "UnavailableMissing");

  World::Reset();
  Task<DependencyStatus> again = CloudApp::CheckAndFixDependenciesAsync();
  Frames(1);
  EXPECT_EQ(again.Result(), DependencyStatus::Available);
}

TEST_F(CloudSdkTest, WithoutServiceDataAFetchSucceedsAndTheDefaultsAnswer) {
  RemoteConfig::SetDefaultsAsync({{"A", "1"}, {"B", "x"}});
  EXPECT_EQ(RemoteConfig::Info().lastFetchStatus, LastFetchStatus::Pending);
  Task<void> fetch = RemoteConfig::FetchAsync(12h);
  const int frames = FramesUntil(fetch);
  EXPECT_GE(frames, 1);
  // The answer comes from a service thread, so whether the first or the second frame picks it up
  // is a matter of timing.
  EXPECT_LE(frames, 2);
  EXPECT_EQ(RemoteConfig::Info().lastFetchStatus, LastFetchStatus::Success);
  Task<bool> activate = RemoteConfig::ActivateAsync();
  FramesUntil(activate);
  // The fetch succeeded but brought no values, so activation has nothing to change and reports
  // false.
  EXPECT_FALSE(activate.Result());
  EXPECT_EQ(RemoteConfig::GetString("A"), "1");
  // A key that is neither a default nor fetched answers with empty text, not with an error.
  EXPECT_EQ(RemoteConfig::GetString("missing"), "");
  EXPECT_EQ(RemoteConfig::Keys(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(CloudSdkTest, FetchedValuesAnswerOnlyOnceActivated) {
  WriteService(R"({"values": {"A": "7", "C": "new"}})");
  RemoteConfig::SetDefaultsAsync({{"A", "1"}, {"B", "x"}});
  Task<void> fetch = RemoteConfig::FetchAsync(12h);
  FramesUntil(fetch);
  // The fetched "7" is already in, but the default must keep answering until activation.
  EXPECT_EQ(RemoteConfig::GetString("A"), "1");
  EXPECT_NE(RemoteConfig::Info().fetchTime, std::chrono::system_clock::time_point{});

  Task<bool> activate = RemoteConfig::ActivateAsync();
  EXPECT_FALSE(activate.IsCompleted());
  FramesUntil(activate);
  EXPECT_TRUE(activate.Result());
  EXPECT_EQ(RemoteConfig::GetString("A"), "7");
  EXPECT_EQ(RemoteConfig::GetString("B"), "x");
  // The keys are the union of both sources: B exists only as a default and C only in the fetched
  // values.
  EXPECT_EQ(RemoteConfig::Keys(), (std::vector<std::string>{"A", "B", "C"}));

  // Nothing new fetched: a second activation changes nothing.
  Task<bool> second = RemoteConfig::ActivateAsync();
  FramesUntil(second);
  EXPECT_FALSE(second.Result());
}

TEST_F(CloudSdkTest, DelayIsMeasuredOnTheRunClock) {
  // The delay passes in game time, frame by frame, so the count of frames is what shows it was
  // kept.
  WriteService(R"({"values": {"A": "2"}, "fetch_delay_ms": 2000})");
  Task<void> fetch = RemoteConfig::FetchAsync(12h);
  const int frames = FramesUntil(fetch);
  // 2 s at 1/60 s a frame, plus the frame the service thread's answer is drained in.
  EXPECT_GE(frames, 120);
  EXPECT_LE(frames, 122);
  EXPECT_EQ(RemoteConfig::Info().lastFetchStatus, LastFetchStatus::Success);
}

TEST_F(CloudSdkTest, FailureReasonsAndDamagedFiles) {
  // `reason` is compared only where the status is Failure, so its value in the success rows has no
  // effect. A null `logged` means no message is checked. Damaged data counts as a successful fetch
  // without values, and "fail" wins over values in the same file.
  struct Case {
    const char* file;
    LastFetchStatus status;
    FetchFailureReason reason;
    const char* logged;
  };
  const Case cases[] = {
      {R"({"fail": "Throttled"})", LastFetchStatus::Failure, FetchFailureReason::Throttled, nullptr},
      {R"({"fail": "Invalid", "values": {"A": "5"}})", LastFetchStatus::Failure, FetchFailureReason::Invalid, nullptr},
      {R"({"fail": "no network"})", LastFetchStatus::Failure, FetchFailureReason::Error, "unknown failure reason"},
      {R"({"values": {"A": "5"})", LastFetchStatus::Success, FetchFailureReason::Invalid, "is not a JSON object"},
      {R"({"values": ["A"]})", LastFetchStatus::Success, FetchFailureReason::Invalid, "is not an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Without the reset, the last row's fetch would fall within twelve hours of the success before
    // it and could be served from the cache, never reading its damaged file.
    World::Reset();
    WriteService(c.file);
    RemoteConfig::SetDefaultsAsync({{"A", "1"}});
    // A new capture for each row, so a message from an earlier row cannot satisfy this one.
    LogCapture log;
    Task<void> fetch = RemoteConfig::FetchAsync(12h);
    FramesUntil(fetch);
    const ConfigInfo info = RemoteConfig::Info();
    EXPECT_EQ(info.lastFetchStatus, c.status);
    if (c.status == LastFetchStatus::Failure) {
      EXPECT_EQ(info.lastFetchFailureReason, c.reason);
    }
    if (c.logged != nullptr) {
      EXPECT_TRUE(log.Contains(c.logged));
    }
    Task<bool> activate = RemoteConfig::ActivateAsync();
    FramesUntil(activate);
    // No row may change A, not even the ones whose file holds a "5" for it.
    EXPECT_EQ(RemoteConfig::GetString("A"), "1");
  }
}

TEST_F(CloudSdkTest, AFetchWithinTheCacheExpiryIsServedFromTheCache) {
  WriteService(R"({"values": {"A": "2"}})");
  Task<void> first = RemoteConfig::FetchAsync(12h);
  FramesUntil(first);
  // Makes a trip to the service easy to tell from the cache: it would take about 300 frames and
  // bring "3", where the cache answers within one frame with "2".
  WriteService(R"({"values": {"A": "3"}, "fetch_delay_ms": 5000})");
  Task<void> cached = RemoteConfig::FetchAsync(12h);
  EXPECT_LE(FramesUntil(cached), 1);
  Task<bool> activate = RemoteConfig::ActivateAsync();
  FramesUntil(activate);
  EXPECT_EQ(RemoteConfig::GetString("A"), "2");

  // An expiry of zero always goes to the service.
  Task<void> fresh = RemoteConfig::FetchAsync(0s);
  // 5000 ms at 60 frames a second is 300 frames, which still fits under the default limit of 400.
  EXPECT_GE(FramesUntil(fresh), 300);
  Task<bool> activateFresh = RemoteConfig::ActivateAsync();
  FramesUntil(activateFresh);
  EXPECT_EQ(RemoteConfig::GetString("A"), "3");
}

TEST_F(CloudSdkTest, AnalyticsWritesOneLinePerCallInOrder) {
  Analytics::SetUserId("player1");
  Analytics::SetUserProperty("Level", "3");
  Analytics::LogEvent("Plain");
  Analytics::LogEvent("OneInt", "Multiplier", std::int64_t{2});
  Analytics::LogEvent("OneText", "Info", std::string("x"));
  // The parameters are out of alphabetical order on purpose: the line must keep the order given,
  // and write text quoted but numbers bare.
  const Parameter params[] = {{"z", std::string("last?")}, {"a", std::int64_t{5}}, {"value", 0.25}};
  Analytics::LogEvent("Many", params);
  Analytics::SetAnalyticsCollectionEnabled(false);
  // An event logged while collection is off is lost, not held back: it does not appear after
  // collection is switched on again.
  Analytics::LogEvent("Dropped");
  Analytics::SetAnalyticsCollectionEnabled(true);
  Analytics::LogEvent("After");

  // No frame runs before this read, so each call must have written its line by the time it
  // returned. A missing file reads as empty text and fails the comparison.
  const std::string text = Files::ReadAllText(Analytics::EventsFilePath()).value_or("");
  EXPECT_EQ(text,
            "{\"user_id\":\"player1\"}\n"
            "{\"user_property\":{\"Level\":\"3\"}}\n"
            "{\"event\":\"Plain\",\"params\":{}}\n"
            "{\"event\":\"OneInt\",\"params\":{\"Multiplier\":2}}\n"
            "{\"event\":\"OneText\",\"params\":{\"Info\":\"x\"}}\n"
            "{\"event\":\"Many\",\"params\":{\"z\":\"last?\",\"a\":5,\"value\":0.25}}\n"
            "{\"event\":\"After\",\"params\":{}}\n");

  // SetUp does not remove this file, so the test clears it before counting on its exact content.
  platform::Files::Remove(Crashlytics::RecordsFilePath());
  Crashlytics::SetUserId("player1");
  Crashlytics::SetUserId("player2");
  // The getter answers with the latest id, while the file keeps a line for each call.
  EXPECT_EQ(Crashlytics::UserId(), "player2");
  EXPECT_EQ(platform::Files::ReadAllText(Crashlytics::RecordsFilePath()).value_or(""),
            "{\"set_user_id\":\"player1\"}\n{\"set_user_id\":\"player2\"}\n");
}

TEST_F(CloudSdkTest, AttributionRecordsStartUserIdAndRevenueAfterTheStart) {
  LogCapture log;
  AdRevenue revenue;
  revenue.platform = "IronSource";
  revenue.currency = "USD";
  revenue.amount = 0.5;
  // Reported too early, this revenue is logged and leaves no record; otherwise the file would hold
  // four lines instead of three.
  Attribution::ReportAdRevenue(revenue);
  EXPECT_TRUE(log.Contains("before the start"));
  Attribution::Start();
  Attribution::SetCustomUserId("player1");
  Attribution::ReportAdRevenue(revenue);
  const auto lines = ReadLines(Attribution::RecordsFilePath());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"start": true})"));
  EXPECT_EQ(lines[1], nlohmann::json::parse(R"({"custom_user_id": "player1"})"));
  // Only these fields are compared, so the record may carry others. The amount 0.5 is exact in
  // binary, so plain equality is enough.
  EXPECT_EQ(lines[2]["ad_revenue"]["amount"], 0.5);
  EXPECT_EQ(lines[2]["ad_revenue"]["platform"], "IronSource");
}

}  // namespace
}  // namespace platform::sdk
