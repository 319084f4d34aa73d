/*
 * Tests a remote config client against a simulated service whose reply is a JSON file, and the
 * wrapper that checks dependencies before initialising it. Registered defaults answer from the
 * beginning; a fetch brings in the service's values and an activation makes them visible through
 * GetValue. Tests write the reply before fetching, step frames until the task completes, then
 * compare values, status and the event counters kept by the fixture.
 */
#include "engine/services/CFirebaseRemoteConfigBase.h"

#include <gtest/gtest.h>

#include "engine/services/CFirebase.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/sdk/CloudApp.h"
#include "platform/sdk/RemoteConfig.h"
#include "support/WorldFixture.h"

namespace ZuvoEngine {
namespace {

using platform::LogLevel;
using platform::sdk::LastFetchStatus;

// None is left unregistered on purpose of the lookups below: asking for it gives an empty
// optional.
enum class ETestKey { None = 0, Speed = 1, Level = 2, Version = 3 };

class CTestRemoteConfig : public CFirebaseRemoteConfigBase<ETestKey> {
 public:
  CTestRemoteConfig() {
    AddKey({ETestKey::Speed, "Speed", "100", ERemoteConfigValueKind::Integer});
    // An integer key accepts a boolean word: "true" is read as 1, and the service is given "1" as
    // the default, not the original word.
    AddKey({ETestKey::Level, "Level", "true", ERemoteConfigValueKind::Integer});
    AddKey({ETestKey::Version, "Version", "0.1.0", ERemoteConfigValueKind::Text});
  }
};

using CTestFirebase = CFirebase<CTestRemoteConfig, ETestKey>;

class RemoteConfigClientTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    platform::Files::Remove(platform::sdk::RemoteConfig::ServiceFilePath());
    client.OnFetchComplete.AddListener({this, [this] { ++fetchCompletes; }});
    client.OnDataActivated.AddListener({this, [this] { ++activations; }});
    client.OnNewDataActivated.AddListener({this, [this] { ++newActivations; }});
  }
  void TearDown() override {
    // The reply file is removed after the test as well as before it, so a reply written here
    // cannot reach whatever runs next.
    platform::Files::Remove(platform::sdk::RemoteConfig::ServiceFilePath());
    WorldTest::TearDown();
  }
  // Sets the service's next reply: "values" holds the texts by key name, "fetch_delay_ms" delays
  // the answer and "fail" turns it into an error. The directory has to exist before the file can
  // be written.
  static void Serve(const std::string& json) {
    platform::Files::CreateDirectory(platform::Files::Join(platform::Files::PersistentDataPath(), "sdk"));
    ASSERT_TRUE(platform::Files::WriteAllText(platform::sdk::RemoteConfig::ServiceFilePath(), json));
  }
  // Steps frames until the task ends, or fails after the limit so that a stuck task cannot hang
  // the test. The const reference lets callers pass a temporary such as client.Init(), which lives
  // until this call returns.
  template <class T>
  static void RunUntil(const platform::Task<T>& task, int limit = 400) {
    for (int i = 0; i < limit && !task.IsCompleted(); ++i) Frames(1);
    ASSERT_TRUE(task.IsCompleted());
  }
  // For registered keys: value() throws on an empty optional, so lookups that should find nothing
  // call GetValue directly.
  std::int32_t Int(ETestKey key) const { return client.GetValue(key).value().IntValue; }
  std::string Text(ETestKey key) const { return client.GetValue(key).value().StringValue; }

  CTestRemoteConfig client;
  int fetchCompletes = 0;
  int activations = 0;
  int newActivations = 0;
};

TEST_F(RemoteConfigClientTest, DefaultsAnswerAndReachTheServiceMapped) {
  EXPECT_EQ(Int(ETestKey::Speed), 100);
  EXPECT_TRUE(client.GetValue(ETestKey::Level)->BoolValue);
  EXPECT_EQ(Text(ETestKey::Version), "0.1.0");
  EXPECT_FALSE(client.GetValue(ETestKey::None).has_value());
  // The enum key alone decides what is a duplicate; a different name does not make it acceptable.
  EXPECT_THROW(client.AddKey({ETestKey::Speed, "Speed2", "1"}), std::invalid_argument);

  platform::Task<void> init = client.Init();
  RunUntil(init);
  EXPECT_EQ(platform::sdk::RemoteConfig::GetString("Level"), "1");
  EXPECT_EQ(platform::sdk::RemoteConfig::GetString("Version"), "0.1.0");
}

TEST_F(RemoteConfigClientTest, AFetchInTimeIsActivated) {
  // The 500 ms delay is within the time limit of TryFetch. "Unknown" matches no registered key and
  // must not disturb the others, and "Level" is left out so that its default has to answer.
  Serve(R"({"values": {"Speed": "120", "Unknown": "5", "Version": "2.0.0"}, "fetch_delay_ms": 500})");
  RunUntil(client.Init());
  platform::Task<LastFetchStatus> fetch = client.TryFetch();
  RunUntil(fetch);
  EXPECT_EQ(fetch.Result(), LastFetchStatus::Success);
  EXPECT_EQ(client.LastFetchStatusDone, LastFetchStatus::Success);
  EXPECT_TRUE(client.LastDataActivationTime.has_value());
  EXPECT_EQ(Int(ETestKey::Speed), 120);
  EXPECT_EQ(Text(ETestKey::Version), "2.0.0");
  EXPECT_EQ(Int(ETestKey::Level), 1);  // not on the service: its default
  EXPECT_FALSE(client.GetValue(ETestKey::None).has_value());
  EXPECT_EQ(fetchCompletes, 1);
  EXPECT_EQ(activations, 1);
  EXPECT_EQ(newActivations, 1);
}

TEST_F(RemoteConfigClientTest, AFetchPastTheTimeLimitIsNotActivatedInThisRun) {
  Serve(R"({"values": {"Speed": "120"}, "fetch_delay_ms": 2000})");
  RunUntil(client.Init());
  // Frames are counted from just before the call, because the wait itself is under test: it gives
  // up after about 60 frames, with two either way allowed.
  const int start = platform::Time::frameCount();
  platform::Task<LastFetchStatus> fetch = client.TryFetch();
  RunUntil(fetch);
  EXPECT_EQ(fetch.Result(), LastFetchStatus::Pending);
  EXPECT_NEAR(platform::Time::frameCount() - start, 60, 2);

  Frames(120);  // the fetch ends in the background
  EXPECT_EQ(client.LastFetchStatusDone, LastFetchStatus::Success);
  EXPECT_EQ(fetchCompletes, 1);
  // The late fetch succeeds and is reported, yet nothing is activated, so values do not change
  // under a run that has already gone on with the defaults.
  EXPECT_EQ(activations, 0);
  EXPECT_EQ(Int(ETestKey::Speed), 100);
}

TEST_F(RemoteConfigClientTest, AFailedFetchIsLoggedAndKeepsTheDefaults) {
  // The reply carries both a value and a failure. The failure must win, so Speed stays 100, not
  // 120, and neither the completion nor the activation event fires.
  Serve(R"({"values": {"Speed": "120"}, "fail": "Throttled"})");
  RunUntil(client.Init());
  platform::LogCapture log;
  platform::Task<LastFetchStatus> fetch = client.TryFetch();
  RunUntil(fetch);
  EXPECT_EQ(fetch.Result(), LastFetchStatus::Failure);
  EXPECT_EQ(client.LastFetchStatusDone, LastFetchStatus::Failure);
  EXPECT_EQ(log.Count(LogLevel::Info, "Firebase remote config fail: Throttled"), 1);
  EXPECT_EQ(fetchCompletes, 0);
  EXPECT_EQ(activations, 0);
  EXPECT_EQ(Int(ETestKey::Speed), 100);
}

TEST_F(RemoteConfigClientTest, AnIntegerKeyKeepsItsValueWhenTheServiceSendsNoWholeNumber) {
  // One reply covers three outcomes: a number that is not whole, a word that can be read as an
  // integer, and a free text.
  Serve(R"({"values": {"Speed": "1.5", "Level": "false", "Version": "banana"}})");
  RunUntil(client.Init());
  platform::LogCapture log;
  RunUntil(client.TryFetch());
  EXPECT_EQ(Int(ETestKey::Speed), 100);
  // The text is kept along with the number, so the two forms of one value cannot disagree after a
  // rejected update.
  EXPECT_EQ(Text(ETestKey::Speed), "100");
  EXPECT_EQ(log.Count(LogLevel::Warning, "\"1.5\" of Speed is not a whole number; keeping 100"), 1);
  EXPECT_EQ(Int(ETestKey::Level), 0);           // "false" is the whole number 0
  EXPECT_EQ(Text(ETestKey::Version), "banana");  // any text is a valid text value

}

TEST_F(RemoteConfigClientTest, ABadTextInALaterActivationKeepsTheValueActivatedBefore) {
  Serve(R"({"values": {"Speed": "120"}})");
  RunUntil(client.TryFetch());
  ASSERT_EQ(Int(ETestKey::Speed), 120);

  // The client survives the reset while the service forgets its values, so the 120 expected at the
  // end can come from the client alone and not from the default of 100.
  platform::World::Reset();  // a new session of the service, whose cache is empty
  Serve(R"({"values": {"Speed": "fast"}})");
  // Fetching and activating are called separately here; TryFetch joins the two under its time
  // limit.
  platform::Task<LastFetchStatus> fetch = client.Fetch();
  RunUntil(fetch);
  RunUntil(client.ActivateFetchedData());
  EXPECT_EQ(Int(ETestKey::Speed), 120);
  EXPECT_EQ(Text(ETestKey::Speed), "120");
}

TEST_F(RemoteConfigClientTest, WrapperChecksDependenciesBeforeRegisteringDefaults) {
  // The wrapper takes ownership of the config, which is reached afterwards through its
  // RemoteConfig member.
  CTestFirebase firebase(std::make_unique<CTestRemoteConfig>());
  EXPECT_FALSE(firebase.IsInited());
  platform::Task<bool> init = firebase.Init();
  RunUntil(init);
  EXPECT_TRUE(init.Result());
  EXPECT_TRUE(firebase.IsInited());
  EXPECT_EQ(firebase.DependencyStatus, platform::sdk::DependencyStatus::Available);
  EXPECT_EQ(platform::sdk::RemoteConfig::GetString("Speed"), "100");
  // A repeated Init is complete on return, with no frame stepped, so callers may ask again at no
  // cost in waiting.
  platform::Task<bool> again = firebase.Init();
  EXPECT_TRUE(again.IsCompleted());
  EXPECT_NE(firebase.Crashlytics, nullptr);
}

TEST_F(RemoteConfigClientTest, WrapperWithoutDependenciesLogsAndTheDefaultsStillAnswer) {
  // Has to come before Init, which reads this result.
  platform::sdk::CloudApp::SetDependencyCheckResult(platform::sdk::DependencyStatus::UnavailableMissing);
  CTestFirebase firebase(std::make_unique<CTestRemoteConfig>());
  platform::LogCapture log;
  platform::Task<bool> init = firebase.Init();
  RunUntil(init);
  EXPECT_FALSE(init.Result());
  EXPECT_EQ(log.Count(LogLevel::Error, "Could not resolve all Firebase dependencies: UnavailableMissing"), 1);
  // Init stopped before handing the defaults to the service, so the service does not know Speed,
  // while the config's own table still answers 100.
  EXPECT_EQ(platform::sdk::RemoteConfig::GetString("Speed"), "");
  EXPECT_EQ(firebase.RemoteConfig->GetValue(ETestKey::Speed)->IntValue, 100);
}

}  // namespace
}  // namespace ZuvoEngine
