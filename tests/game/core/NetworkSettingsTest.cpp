/*
 * Checks how the network, build and debug settings are read from JSON. The first test writes
 * network.json to the persistent data folder, lays it over the current network settings, then puts
 * one refused text after another at the same path and checks that the accepted values stay. Those
 * settings are shared by the whole process, so the test ends by resetting them. The second test
 * looks at the loaded build and debug assets, then calls from_json on short texts.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "game/core/CConfigBuild.h"
#include "game/core/CConfigServer.h"
#include "platform/io/Files.h"

namespace Cobaltfern {
namespace {

TEST(NetworkSettings, TheCommandLinesFileOverlaysTheAssetAndBadMembersAreRefused) {
  const std::string path = platform::Files::Join(platform::Files::PersistentDataPath(), "network.json");
  ASSERT_TRUE(platform::Files::WriteAllText(
      path, R"({"connectionCheck": true, "webServers": ["http://127.0.0.1:9/"], "cdnUrl": "http://127.0.0.1:9"})"));
  std::string error;
  ASSERT_TRUE(CConfigServer::UseFile(path, error)) << error;
  const CConfigServer& settings = CConfigServer::Current();
  EXPECT_TRUE(settings.connectionCheck);
  EXPECT_EQ(settings.webServers, std::vector<std::string>{"http://127.0.0.1:9/"});
  EXPECT_EQ(settings.cdnUrl, "http://127.0.0.1:9");
  EXPECT_EQ(settings.networkAuthorityUrl, CConfigServer::DefaultCheckAddress);  // from the asset
  // Absent from the file, like networkAuthorityUrl above, so it keeps its earlier value.
  EXPECT_FALSE(settings.serverClient);

  // One flaw each: a wrong type, an empty list, file and ftp addresses, a port above 65535, a
  // fraction, an unknown name, a zero interval, a root that is no object, and text cut off before
  // its closing brace.
  const char* bad[] = {
      R"({"connectionCheck": "yes"})",       R"({"webServers": []})",          R"({"webServers": ["file:///etc/passwd"]})",
      R"({"cdnUrl": "ftp://host"})",         R"({"masterPort": 70000})",       R"({"developPort": 1.5})",
      R"({"serverType": "Staging"})",        R"({"connectionCheckInterval": 0})", R"([1, 2])",
      R"({"connectionCheck": true)",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(platform::Files::WriteAllText(path, text));
    EXPECT_FALSE(CConfigServer::UseFile(path, error));
    EXPECT_FALSE(error.empty());
  }
  EXPECT_FALSE(CConfigServer::UseFile(path + ".missing", error));
  EXPECT_TRUE(CConfigServer::Current().connectionCheck);  // a refused file changes nothing
  // Drops the overlay, so connectionCheck goes from the file's true back to false; without this,
  // later tests in the process would see the loopback addresses.
  CConfigServer::ResetForTests();
  EXPECT_FALSE(CConfigServer::Current().connectionCheck);
}

TEST(NetworkSettings, BuildAndDebugAssetsReadTheirMembers) {
  ASSERT_NE(CConfigBuild::Instance(), nullptr);
  EXPECT_EQ(CConfigBuild::Instance()->buildType, EBuildType::Master);
  ASSERT_NE(CConfigDebug::Instance(), nullptr);
  EXPECT_EQ(CConfigDebug::Instance()->Tutorial, ETutorialState::Done);

  struct Case {
    const char* text;
    bool valid;
    EBuildType type;
  };
  // A name or a number is accepted, and {} leaves the default, Debug. For the refused rows the
  // third column is not read.
  const Case cases[] = {{R"({"buildType": "Debug"})", true, EBuildType::Debug},
                        {R"({"buildType": 1})", true, EBuildType::Master},
                        {R"({})", true, EBuildType::Debug},
                        {R"({"buildType": "Release"})", false, EBuildType::Debug},
                        {R"({"buildType": 2})", false, EBuildType::Debug}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Made anew for each case; otherwise the Master read from 1 would still be there when {}
    // expects Debug.
    CConfigBuild build;
    if (c.valid) {
      from_json(nlohmann::json::parse(c.text), build);
      EXPECT_EQ(build.buildType, c.type);
    } else {
      EXPECT_ANY_THROW(from_json(nlohmann::json::parse(c.text), build));
    }
  }
  CConfigDebug debug;
  from_json(nlohmann::json::parse(R"({"Level": 12, "Tutorial": "MergeUnit", "TimeOffsetD": -3})"), debug);
  EXPECT_EQ(debug.Level, 12);
  EXPECT_EQ(debug.Tutorial, ETutorialState::MergeUnit);
  EXPECT_EQ(debug.TimeOffsetD, -3);
  EXPECT_ANY_THROW(from_json(nlohmann::json::parse(R"({"DeletePlayer": 1})"), debug));
}

}  // namespace
}  // namespace Cobaltfern
