/*
 * Checks the path of analytics events from the bridge and the Firebase provider to the events
 * file, which holds one JSON object per line. Events sent before initialisation ends are held
 * back, then written ahead of later ones if the dependency check succeeds. Tests send through the
 * provider or bridge, step frames until the asynchronous check is done, and compare the whole file
 * with the expected lines. The file is removed in SetUp so that each test starts from nothing.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <memory>
#include <sstream>
#include <thread>

#include "engine/services/CAnalyticsBridge.h"
#include "engine/services/CAnalyticsProviderFirebase.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/CloudApp.h"
#include "support/WorldFixture.h"

namespace ZuvoEngine {
namespace {

using platform::sdk::DependencyStatus;
using Json = nlohmann::ordered_json;

// A file that cannot be read counts as empty text and gives no lines, which is what a test expects
// before the first delivery. A line that is not valid JSON makes parse throw.
std::vector<Json> SentLines() {
  std::vector<Json> lines;
  std::istringstream in(platform::Files::ReadAllText(platform::sdk::Analytics::EventsFilePath()).value_or(""));
  for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
  return lines;
}

// Builds the expected form of one line. Order matters: ordered_json keeps keys as inserted and
// compares them in that order, so the event comes before its params.
Json Event(const char* name, Json params = Json::object()) {
  Json line;
  line["event"] = name;
  line["params"] = std::move(params);
  return line;
}

class AnalyticsFrameworkTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    platform::Files::Remove(platform::sdk::Analytics::EventsFilePath());
  }
  // Completion needs frames, so this steps up to ten of them and stops early once done. A failed
  // assertion here leaves this helper, not the test that called it.
  void Initialize() {
    platform::Task<void> init = provider->Initialize();
    for (int i = 0; i < 10 && !init.IsCompleted(); ++i) Frames(1);
    ASSERT_TRUE(init.IsCompleted());
  }
  std::shared_ptr<CAnalyticsProviderFirebase> provider = std::make_shared<CAnalyticsProviderFirebase>();
};

TEST_F(AnalyticsFrameworkTest, DeferredEventsKeepTheirValuesAndComeBeforeLaterOnes) {
  CAnalyticsEventData data;
  data.Add("Info", std::string("1"));
  provider->SendData("Early", &data);
  // The same object is cleared and refilled while the first event is still waiting. The queue
  // therefore has to hold its own values, or "Early" would arrive with "2".
  data.Clear();
  data.Add("Info", std::string("2"));
  provider->SendData("Second", &data);
  provider->SendData("NoParams", nullptr);
  EXPECT_TRUE(SentLines().empty());

  Initialize();
  data.Clear();
  data.Add("Info", std::string("3"));
  provider->SendData("Late", &data);

  EXPECT_EQ(SentLines(), (std::vector<Json>{Event("Early", {{"Info", "1"}}), Event("Second", {{"Info", "2"}}),
                                            Event("NoParams"), Event("Late", {{"Info", "3"}})}));
}

TEST_F(AnalyticsFrameworkTest, AnUnavailableSdkDeliversNoEventButTakesProperties) {
  // Has to be set before Initialize, which runs the check. Both the held event and the later one
  // are then dropped, while the user property is still written.
  platform::sdk::CloudApp::SetDependencyCheckResult(DependencyStatus::UnavailableOther);
  provider->SendData("Early", nullptr);
  Initialize();
  provider->SendData("Late", nullptr);
  provider->SetUserProperty("Level", "4");
  Initialize();  // a second initialisation does not retry the check
  EXPECT_EQ(provider->Status(), DependencyStatus::UnavailableOther);
  EXPECT_EQ(SentLines(), (std::vector<Json>{Json::parse(R"({"user_property": {"Level": "4"}})")}));
}

TEST_F(AnalyticsFrameworkTest, ParametersAreConvertedToIntegersAndTexts) {
  Initialize();
  struct Case {
    const char* name;
    CAnalyticsEventData data;
    Json params;
  };
  // Fills the data through Add, entry by entry, so the cases follow the same path and order as a
  // real caller.
  auto make = [](std::initializer_list<CAnalyticsEventData::Entry> entries) {
    CAnalyticsEventData d;
    for (const auto& [key, value] : entries) d.Add(key, value);
    return d;
  };
  // Integers stay numbers, booleans become the texts "True" and "False", an absent value becomes
  // an empty text, and data without entries gives an empty object.
  const Case cases[] = {
      {"Int", make({{"Multiplier", std::int32_t{3}}}), {{"Multiplier", 3}}},
      {"Bool", make({{"Ad", true}}), {{"Ad", "True"}}},
      {"Absent", make({{"Info", std::monostate{}}}), {{"Info", ""}}},
      {"Many", make({{"Multiplier", std::int32_t{1}}, {"Ad", false}, {"B", std::string("x")}}),
       {{"Multiplier", 1}, {"Ad", "False"}, {"B", "x"}}},
      {"Empty", CAnalyticsEventData{}, Json::object()},
  };
  std::vector<Json> expected;
  for (const Case& c : cases) {
    provider->SendData(c.name, &c.data);
    expected.push_back(Event(c.name, c.params));
  }
  EXPECT_EQ(SentLines(), expected);
  // A repeated key is refused, not overwritten, which is why data reused for another event must be
  // cleared first.
  CAnalyticsEventData twice;
  twice.Add("A", std::string("x"));
  EXPECT_THROW(twice.Add("A", std::string("y")), std::invalid_argument);
}

TEST_F(AnalyticsFrameworkTest, BridgeChecksTheUserAndTheEventName) {
  CAnalyticsBridge bridge;
  EXPECT_FALSE(bridge.IsValid("Event"));  // not yet initialised: no valid user
  bridge.Init({provider});
  platform::Task<void> init = bridge.InitializeProviders();
  Frames(3);
  ASSERT_TRUE(init.IsCompleted());

  platform::LogCapture log;
  bridge.SendData("", nullptr, true);
  EXPECT_EQ(log.Count(platform::LogLevel::Error, "Analytics | Invalid event name"), 1);
  bridge.SendData("Checked", nullptr, true);
  // An invalid user blocks the event and switches collection off in the SDK. Once valid again, the
  // property gets through, but "NotSent" is not made up for.
  bridge.SetUserIsValid(false);
  bridge.SendData("NotSent", nullptr, true);
  EXPECT_FALSE(platform::sdk::Analytics::IsAnalyticsCollectionEnabled());
  bridge.SetUserIsValid(true);
  bridge.SetUserProperty("Level", "2");
  EXPECT_EQ(SentLines(), (std::vector<Json>{Event("Checked"), Json::parse(R"({"user_property": {"Level": "2"}})")}));
}

// Several threads send while the main thread ends the dependency check and flushes the queue:
// every event arrives exactly once, and each thread's events arrive in the order it sent them.
TEST_F(AnalyticsFrameworkTest, ThreadSendsDuringTheFlushAreNeitherLostNorReordered) {
  constexpr int kThreads = 4;
  constexpr int kEvents = 200;
  std::atomic<int> started{0};
  std::vector<std::thread> senders;
  for (int t = 0; t < kThreads; ++t) {
    senders.emplace_back([this, t, &started] {
      started.fetch_add(1);
      // Each thread fills its own data object, so the provider is the object they contend for.
      CAnalyticsEventData data;
      for (int i = 0; i < kEvents; ++i) {
        data.Clear();
        data.Add("Thread", std::int32_t{t});
        data.Add("Index", std::int32_t{i});
        provider->SendData("Threaded", &data);
      }
    });
  }
  while (started.load() < kThreads) std::this_thread::yield();
  platform::Task<void> init = provider->Initialize();
  for (int i = 0; i < 10 && !init.IsCompleted(); ++i) Frames(1);
  // Joined before the assertion: a failed one returns at once, and destroying a thread that is
  // still joinable terminates the program.
  for (auto& sender : senders) sender.join();
  ASSERT_TRUE(init.IsCompleted());

  // Holds the index expected next from each thread. Lines of different threads may interleave
  // freely; order is checked within a thread.
  std::vector<int> next(kThreads, 0);
  int total = 0;
  for (const Json& line : SentLines()) {
    const int t = line["params"]["Thread"].get<int>();
    EXPECT_EQ(line["params"]["Index"].get<int>(), next[t]) << "thread " << t;
    // Continues from the index seen, so one gap counts once: if 5 is missing, 6 fails and 7 passes
    // again.
    next[t] = line["params"]["Index"].get<int>() + 1;
    ++total;
  }
  EXPECT_EQ(total, kThreads * kEvents);
}

}  // namespace
}  // namespace ZuvoEngine
