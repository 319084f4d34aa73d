#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "game/core/CConnectionValidator.h"
#include "game/services/CAnalytics.h"
#include "platform/core/Object.h"
#include "platform/io/Files.h"
#include "platform/sdk/Analytics.h"
#include "support/WorldFixture.h"

namespace Cobaltfern {
namespace {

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
  for (int i = 0; i < 10 && !analytics.IsCompleted(); ++i) Frames(1);
  ASSERT_TRUE(analytics.IsCompleted());

  auto* validator = platform::GameObject::Create("ConnectionValidator")->AddComponent<CConnectionValidator>();
  platform::GameObject* screenObject = platform::GameObject::Create("ConnectionScreen");
  validator->screen = screenObject->AddComponent<CConnectionScreen>();
  validator->Init();
  EXPECT_FALSE(screenObject->activeSelf());

  validator->SetConnectionState(EConnectionState::Error);
  validator->SetConnectionState(EConnectionState::Error);
  EXPECT_TRUE(validator->IsConnected());
  EXPECT_FALSE(screenObject->activeSelf());
  validator->SetConnectionState(EConnectionState::Error);
  EXPECT_EQ(validator->ActiveState(), EConnectionState::Error);
  EXPECT_TRUE(screenObject->activeSelf());

  validator->SetConnectionState(EConnectionState::Connected);
  EXPECT_TRUE(validator->IsConnected());
  EXPECT_FALSE(screenObject->activeSelf());
  EXPECT_EQ(validator->FailedRequests(), 0);
  Frames(1);
  EXPECT_EQ(ConnectionStatesSent(), (std::vector<std::string>{"Error", "Connected"}));
}

}  // namespace
}  // namespace Cobaltfern
