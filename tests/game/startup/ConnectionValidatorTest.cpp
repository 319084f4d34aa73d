/*
 * Drives the connection validator in two ways: by handing it states directly, and by letting it
 * request addresses from a local HTTP server or a closed port. The outcome is read from the
 * failure count, the active state, the screen object's active flag and the events file that
 * analytics writes. The events file is removed before analytics starts, so the states read back
 * belong to the running test. Checks over real sockets need both game frames and real time, so
 * they are waited for on a condition, not for a fixed number of frames.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "game/core/CConfigServer.h"
#include "game/core/CConnectionValidator.h"
#include "game/services/CAnalytics.h"
#include "platform/core/Object.h"
#include "platform/io/Files.h"
#include "platform/sdk/Analytics.h"
#include "support/LocalHttpServer.h"
#include "support/WorldFixture.h"

#include <chrono>
#include <thread>

namespace Cobaltfern {
namespace {

// Treats the events file as one JSON object per line and returns the "Info" parameter of the
// NetworkConnection events in file order. A missing file gives an empty list. A line that does not
// parse throws, which ends the test as a failure.
std::vector<std::string> ConnectionStatesSent() {
  std::vector<std::string> states;
  std::istringstream in(platform::Files::ReadAllText(platform::sdk::Analytics::EventsFilePath()).value_or(""));
  for (std::string line; std::getline(in, line);) {
    const nlohmann::json event = nlohmann::json::parse(line);
    if (event.value("event", "") == "NetworkConnection") states.push_back(event["params"].value("Info", ""));
  }
  return states;
}

class ConnectionValidatorTest : public testsupport::WorldTest {};

TEST_F(ConnectionValidatorTest, ThreeFailedChecksShowTheScreenAndOneSuccessHidesItEachChangeReported) {
  platform::Files::Remove(platform::sdk::Analytics::EventsFilePath());
  platform::Task<void> analytics = CAnalytics::InitializeProviders();
  // Initialisation advances with the frames. The bound of ten makes a task that never completes
  // fail the assertion below instead of hanging the run.
  for (int i = 0; i < 10 && !analytics.IsCompleted(); ++i) Frames(1);
  ASSERT_TRUE(analytics.IsCompleted());

  auto* validator = platform::GameObject::Create("ConnectionValidator")->AddComponent<CConnectionValidator>();
  platform::GameObject* screenObject = platform::GameObject::Create("ConnectionScreen");
  validator->screen = screenObject->AddComponent<CConnectionScreen>();
  validator->Init();
  EXPECT_FALSE(screenObject->activeSelf());

  // Two failures are still tolerated: the validator reports connected and the screen stays hidden
  // until the third one.
  validator->SetConnectionState(EConnectionState::Error);
  validator->SetConnectionState(EConnectionState::Error);
  EXPECT_TRUE(validator->IsConnected());
  EXPECT_FALSE(screenObject->activeSelf());
  validator->SetConnectionState(EConnectionState::Error);
  EXPECT_EQ(validator->ActiveState(), EConnectionState::Error);
  EXPECT_TRUE(screenObject->activeSelf());

  // A single success is enough to leave Error, and it also sets the failure count back to 0.
  validator->SetConnectionState(EConnectionState::Connected);
  EXPECT_TRUE(validator->IsConnected());
  EXPECT_FALSE(screenObject->activeSelf());
  EXPECT_EQ(validator->FailedRequests(), 0);
  Frames(1);
  // Four states were passed in but two events are expected, because only a change of the active
  // state is reported. The first two errors leave no trace.
  EXPECT_EQ(ConnectionStatesSent(), (std::vector<std::string>{"Error", "Connected"}));
}

// Gives each test a validator with its screen attached and Init already called, on top of a
// cleared events file and started analytics.
class ConnectionCheckTest : public ConnectionValidatorTest {
 protected:
  void SetUp() override {
    ConnectionValidatorTest::SetUp();
    platform::Files::Remove(platform::sdk::Analytics::EventsFilePath());
    platform::Task<void> analytics = CAnalytics::InitializeProviders();
    for (int i = 0; i < 10 && !analytics.IsCompleted(); ++i) Frames(1);
    validator = platform::GameObject::Create("ConnectionValidator")->AddComponent<CConnectionValidator>();
    screenObject = platform::GameObject::Create("ConnectionScreen");
    validator->screen = screenObject->AddComponent<CConnectionScreen>();
    validator->Init();
  }

  // Frames, with real time for the sockets, until `done` or ten seconds.
  template <class Pred>
  static void RunUntil(Pred done) {
    // On a timeout the loop simply ends without failing the test, so the expectations after a call
    // are what catch a condition that never came true. The steady clock keeps the limit
    // independent of changes to the system time.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < limit) {
      Frames(1);
      // Without the pause, simulated frames would race ahead of the sockets, which progress in
      // real time.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  CConnectionValidator* validator = nullptr;
  platform::GameObject* screenObject = nullptr;
};

TEST_F(ConnectionCheckTest, OnlyAnAnswerWithABodyCountsAsConnected) {
  testing_support::LocalHttpServer server;
  server.Serve("/ok", "success");
  server.Serve("/empty", "", 204);  // what a "generate 204" address answers: no byte at all
  server.Serve("/missing", "not here", 404);
  struct Case {
    std::string address;
    bool connected;
  };
  // The expected failure counts are 0, 1, 0, 1. What decides is whether a body arrived, not the
  // status code: a 404 with text counts as connected, while a 204 without a body counts as a
  // failure, just like a refused connection.
  const Case cases[] = {
      {server.Url("/ok"), true},
      {server.Url("/empty"), false},
      {server.Url("/missing"), true},  // an answer all the same: the network is there
      {"http://127.0.0.1:" + std::to_string(testing_support::ClosedPort()) + "/", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    validator->Init();
    validator->WebServers = {c.address};
    validator->ProcessConnection();
    // If no check had started, the wait below would end at once and the count would say nothing
    // about this address, so the case stops here.
    ASSERT_TRUE(validator->IsChecking());
    RunUntil([&] { return !validator->IsChecking(); });
    EXPECT_FALSE(validator->IsChecking());
    EXPECT_EQ(validator->FailedRequests(), c.connected ? 0 : 1);
  }
  // The closed port never reaches the server, so three paths remain. The exact list also shows
  // that each address was requested once, with no retry.
  EXPECT_EQ(server.Paths(), (std::vector<std::string>{"/ok", "/empty", "/missing"}));
}

TEST_F(ConnectionCheckTest, ThreeFailedChecksShowTheScreenAndTheFirstAnswerHidesIt) {
  testing_support::LocalHttpServer server;
  server.Serve("/ok", "success");
  const std::string closed = "http://127.0.0.1:" + std::to_string(testing_support::ClosedPort()) + "/";
  validator->WebServers = {closed};
  // Checks now repeat by themselves at this interval. It is short so that several failures fit
  // into the time limit of RunUntil.
  validator->checkInterval = 0.5f;
  validator->StartChecking();
  // The condition is tested after each frame, so the loop stops as soon as the second failure is
  // counted, while the third is still to come.
  RunUntil([&] { return validator->FailedRequests() >= 2; });
  EXPECT_TRUE(validator->IsConnected());
  EXPECT_FALSE(screenObject->activeSelf());
  RunUntil([&] { return validator->ActiveState() == EConnectionState::Error; });
  EXPECT_EQ(validator->FailedRequests(), 3);
  EXPECT_TRUE(screenObject->activeSelf());
  // In Error, further failures leave the count and the screen as they are.
  int frames = 0;
  // The condition counts its own calls and turns true on the 121st, so 120 frames run here.
  RunUntil([&] { return ++frames > 120; });
  EXPECT_EQ(validator->FailedRequests(), 3);
  EXPECT_TRUE(screenObject->activeSelf());

  // The repeating check is still running, so a new address is picked up without calling
  // StartChecking again.
  validator->WebServers = {server.Url("/ok")};
  RunUntil([&] { return validator->IsConnected(); });
  EXPECT_TRUE(validator->IsConnected());
  EXPECT_FALSE(screenObject->activeSelf());
  EXPECT_EQ(validator->FailedRequests(), 0);
  EXPECT_EQ(server.Paths(), std::vector<std::string>{"/ok"});
  Frames(1);
  EXPECT_EQ(ConnectionStatesSent(), (std::vector<std::string>{"Error", "Connected"}));
}

TEST_F(ConnectionCheckTest, AnAnswerBetweenFailuresStartsTheCountAgain) {
  testing_support::LocalHttpServer server;
  server.Serve("/ok", "success");
  const std::string closed = "http://127.0.0.1:" + std::to_string(testing_support::ClosedPort()) + "/";
  // Runs one check to its end against the given address. Waiting for it keeps checks from
  // overlapping, so each call adds at most one failure.
  const auto check = [&](const std::string& address) {
    validator->WebServers = {address};
    validator->ProcessConnection();
    RunUntil([&] { return !validator->IsChecking(); });
  };
  check(closed);
  check(closed);
  EXPECT_EQ(validator->FailedRequests(), 2);
  check(server.Url("/ok"));
  EXPECT_EQ(validator->FailedRequests(), 0);
  // Counted together with the first two, these would make four failures and show the screen. Since
  // the answer in between reset the count, they are only the first and second, and it takes one
  // more to reach Error.
  check(closed);
  check(closed);
  EXPECT_TRUE(validator->IsConnected());
  EXPECT_FALSE(screenObject->activeSelf());
  check(closed);
  EXPECT_EQ(validator->ActiveState(), EConnectionState::Error);
}

TEST_F(ConnectionCheckTest, TheShippedSettingsStartNoCheckAndNameAnAddressThatAnswers) {
  validator->RefreshConnection();
  EXPECT_FALSE(validator->IsChecking());
  // Runs 1200 frames so that a check started by a timer, not just one started by the call above,
  // would be noticed.
  Frames(20 * 60);
  EXPECT_FALSE(validator->IsChecking());
  // Stops the test before the index below if the list is empty. The address is only compared with
  // the constant; no request is sent to it.
  ASSERT_EQ(validator->WebServers.size(), 1u);
  EXPECT_EQ(validator->WebServers[0], CConfigServer::DefaultCheckAddress);
}

}  // namespace
}  // namespace Cobaltfern
