/*
 * Exercises the choice of game server, the server status query and the watcher that follows the
 * network state. Host names are answered from a fixed table and web documents by a small local
 * server, so nothing depends on an outside network. Each request is started on the component,
 * frames are run until its callback arrives, and the recorded outcome is compared with a table of
 * cases. The watcher tests build on the same fixture and also replace the reported reachability.
 * Overrides are global, so each fixture clears its own before the world is torn down.
 */
#include "engine/services/server/CZuvoServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/server/CNetworkReachability.h"
#include "platform/core/Log.h"
#include "platform/net/Dns.h"
#include "platform/net/Reachability.h"
#include "support/LocalHttpServer.h"
#include "support/WorldFixture.h"

namespace ZuvoEngine {
namespace {

using namespace std::chrono_literals;
using testing_support::ClosedPort;
using testing_support::LocalHttpServer;
using EErrorState = CZuvoServer::EErrorState;

// The expected results follow from taking the first row whose MinVersion is not below the asked
// version. 1.2.0 meets its own row and stays on the main server, 1.3.0 falls to the 1.5.0 row and
// goes to approval, and 1.6.0 finds no row. The 1.x row has no numeric version and must not count,
// or 1.1.0 would be sent to approval.
constexpr const char* kTable = R"({"data": [
  {"MinVersion": "1.x", "Approval": true},
  {"MinVersion": "1.2.0", "Approval": false},
  {"MinVersion": "1.5.0", "Approval": true}
]})";

// What a callback delivered. The number of calls is kept because a request must report exactly
// once, and None shows that nothing has arrived yet.
struct Outcome {
  int calls = 0;
  EErrorState state = EErrorState::None;
  std::optional<CServerConfig> config;
};

class ZuvoServerTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Host names answer from this table only: no resolver is asked.
    platform::net::Dns::SetOverride([](std::string_view host) -> std::optional<std::vector<std::string>> {
      // The IPv6 address comes first on purpose: the tests expect the IPv4 one, so the server must
      // look past the first entry.
      if (host == "master.test") return std::vector<std::string>{"::1", "10.0.0.1"};
      if (host == "develop.test") return std::vector<std::string>{"10.0.0.2"};
      // An empty name asks for the device's own address, which is what local mode uses.
      if (host.empty()) return std::vector<std::string>{"192.168.0.9"};
      // No value stands for a failed look-up.
      return std::nullopt;
    });
    owner = platform::GameObject::Create("Server");
    server = owner->AddComponent<CZuvoServer>();
  }
  void TearDown() override {
    // The override is static and would otherwise go on answering in later tests.
    platform::net::Dns::SetOverride(nullptr);
    WorldTest::TearDown();
  }

  // Runs frames (and lets real time pass for the sockets) until `done` or five seconds.
  template <class Pred>
  static void RunUntil(Pred done) {
    // Running out of time is not reported here, so callers have to check the state they waited
    // for.
    const auto limit = std::chrono::steady_clock::now() + 5s;
    while (!done() && std::chrono::steady_clock::now() < limit) {
      Frames(1);
      std::this_thread::sleep_for(1ms);
    }
  }

  // Runs one complete configuration request and returns what it reported. The server is
  // initialised anew on each call, so one component can serve many cases; 7000 is the port of the
  // master server and 7002 that of the approval server.
  Outcome Config(const std::string& version, EServerType type, const std::string& cdn, bool local = false,
                 int developPort = 7001) {
    server->Init(version, type, local, "develop.test", developPort, "master.test", 7000, 7002, cdn);
    Outcome outcome;
    server->StartRoutine(server->GetServerConfig([&outcome](EErrorState state, const std::optional<CServerConfig>& config) {
      ++outcome.calls;
      outcome.state = state;
      outcome.config = config;
    }));
    RunUntil([&] { return outcome.calls > 0; });
    // Two more frames give a wrong second callback the chance to show up in the count.
    Frames(2);  // nothing further arrives
    return outcome;
  }

  platform::GameObject* owner = nullptr;
  CZuvoServer* server = nullptr;
};

TEST_F(ZuvoServerTest, TheVersionTablePicksTheServerForEachVersion) {
  LocalHttpServer cdn;
  cdn.Serve("/Data/VersionServerConfig.json", kTable);
  struct Case {
    const char* version;
    EErrorState state;
    const char* ip;
    int port;
    EServerDb db;
    EServerSubType subType;
  };
  const Case cases[] = {
      {"1.1.0", EErrorState::Ok, "10.0.0.1", 7000, EServerDb::Master, EServerSubType::Main},
      {"1.2.0", EErrorState::Ok, "10.0.0.1", 7000, EServerDb::Master, EServerSubType::Main},
      {"1.3.0", EErrorState::Ok, "10.0.0.2", 7002, EServerDb::MasterApproval, EServerSubType::Approval},
      {"1.6.0", EErrorState::IpRequestFailed, nullptr, 0, EServerDb::None, EServerSubType::None},
      // No version at all: nothing is resolved, so no address.
      {"one", EErrorState::IpRequestFailed, nullptr, 0, EServerDb::None, EServerSubType::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    const Outcome outcome = Config(c.version, EServerType::Master, cdn.Url(""));
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.state, c.state);
    // An address is expected exactly when the request succeeds. The assertion also protects the
    // reads of the optional below.
    ASSERT_EQ(outcome.config.has_value(), c.ip != nullptr);
    if (c.ip == nullptr) continue;
    EXPECT_EQ(outcome.config->Ip, c.ip);
    EXPECT_EQ(outcome.config->Host, c.ip);
    EXPECT_EQ(outcome.config->Port, c.port);
    EXPECT_EQ(outcome.config->ServerDb, c.db);
    EXPECT_EQ(outcome.config->SubType, c.subType);
  }
  // Five cases and five requests: the table is fetched anew each time, even for the version that
  // cannot be parsed.
  EXPECT_EQ(cdn.Paths(), std::vector<std::string>(5, "/Data/VersionServerConfig.json"));
  EXPECT_EQ(CServerConfig("10.0.0.1", 7000, EServerDb::Master, EServerSubType::Main).ToString(),
            "Ip: 10.0.0.1, Host: 10.0.0.1, Port: 7000, ServerDb: Master, SubType: Main");
}

// Each way the look-up can go wrong must end in one callback with a failure state and no
// configuration, and in one error line where a text is given.
TEST_F(ZuvoServerTest, EveryFailureReportsOneOutcomeAndNothingThrows) {
  LocalHttpServer cdn;
  // Cut off after the colon, so parsing fails; the next document is valid JSON but lacks the
  // array.
  cdn.Serve("/bad/Data/VersionServerConfig.json", "{\"data\": ");
  cdn.Serve("/nodata/Data/VersionServerConfig.json", "{\"rows\": []}");
  // The filler alone is as long as the limit and the JSON around it adds 14 bytes. The document is
  // well formed, so its size is the only reason to refuse it.
  cdn.Serve("/huge/Data/VersionServerConfig.json", "{\"data\": [\"" + std::string(CZuvoServer::MaxDocumentBytes, 'x') + "\"]}");
  const std::string closed = "http://127.0.0.1:" + std::to_string(ClosedPort());
  struct Case {
    const char* name;
    EServerType type;
    std::string cdn;
    bool local;
    int developPort;
    EErrorState state;
    const char* logged;
  };
  // The develop case with port 0 names a host that does resolve, so the port alone makes it fail;
  // its null text means that no log line is demanded.
  const Case cases[] = {
      {"no server type", EServerType::None, cdn.Url(""), false, 7001, EErrorState::IpRequestFailed,
       "Nastav si typ serveru v CConfigServer"},
      {"missing table", EServerType::Master, cdn.Url("/none"), false, 7001, EErrorState::IpRequestFailed,
       "Server IP sync failed"},
      {"closed port", EServerType::Master, closed, false, 7001, EErrorState::IpRequestFailed, "Server IP sync failed"},
      {"not JSON", EServerType::Master, cdn.Url("/bad"), false, 7001, EErrorState::IpRequestFailed, "not valid JSON"},
      {"no data", EServerType::Master, cdn.Url("/nodata"), false, 7001, EErrorState::IpRequestFailed,
       "has no \"data\" array"},
      {"too large", EServerType::Master, cdn.Url("/huge"), false, 7001, EErrorState::IpRequestFailed,
       "Server IP sync failed"},
      {"develop port 0", EServerType::Develop, cdn.Url(""), false, 0, EErrorState::IpRequestFailed, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Captured anew for each case, as several cases share the same message and would otherwise add
    // up.
    platform::LogCapture log;
    const Outcome outcome = Config("1.0.0", c.type, c.cdn, c.local, c.developPort);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.state, c.state);
    EXPECT_FALSE(outcome.config.has_value());
    if (c.logged != nullptr) {
      EXPECT_EQ(log.Count(platform::LogLevel::Error, c.logged), 1);
    }
  }
}

TEST_F(ZuvoServerTest, DevelopAndLocalModesResolveTheirHosts) {
  // No CDN address is given, so success also shows that develop mode needs no version table.
  Outcome develop = Config("1.0.0", EServerType::Develop, "");
  EXPECT_EQ(develop.state, EErrorState::Ok);
  ASSERT_TRUE(develop.config);
  EXPECT_EQ(develop.config->ToString(), "Ip: 10.0.0.2, Host: 10.0.0.2, Port: 7001, ServerDb: Develop, SubType: Main");

  // With the local flag set the type is still Master and so is the port, but the address is the
  // device's own instead of the one from the host table.
  Outcome local = Config("1.0.0", EServerType::Master, "", true);
  ASSERT_TRUE(local.config);
  EXPECT_EQ(local.config->ToString(), "Ip: 192.168.0.9, Host: 192.168.0.9, Port: 7000, ServerDb: Master, SubType: Main");

  // The device's own look-up fails, and the caller hears of it.
  platform::net::Dns::SetOverride([](std::string_view) { return std::optional<std::vector<std::string>>(); });
  // A failed look-up has its own state, distinct from the one used when the table or the settings
  // yield no address.
  EXPECT_EQ(Config("1.0.0", EServerType::Master, "", true).state, EErrorState::CantResolveHost);
  EXPECT_EQ(Config("1.0.0", EServerType::Develop, "").state, EErrorState::CantResolveHost);
}

// Separates a server that says it is down from a status that could not be read: the first succeeds
// with false, the second fails, and its value is false as well.
TEST_F(ZuvoServerTest, TheStatusDocumentIsReadOrTheFailureReported) {
  LocalHttpServer cdn;
  cdn.Serve("/up/Data/ServerStatus.json", "{\"status\": true}");
  cdn.Serve("/down/Data/ServerStatus.json", "{\"status\": false}");
  // A string in place of a boolean, and below it an array in place of an object. Neither may be
  // converted into a status.
  cdn.Serve("/odd/Data/ServerStatus.json", "{\"status\": \"yes\"}");
  cdn.Serve("/list/Data/ServerStatus.json", "[true]");
  const std::string closed = "http://127.0.0.1:" + std::to_string(ClosedPort());
  struct Case {
    std::string cdn;
    bool succeeded;
    bool status;
  };
  const Case cases[] = {
      {cdn.Url("/up"), true, true},     {cdn.Url("/down"), true, false}, {cdn.Url("/odd"), false, false},
      {cdn.Url("/list"), false, false}, {cdn.Url("/none"), false, false}, {closed, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cdn);
    // Ports are zero and host names empty because the status request depends only on the CDN
    // address.
    server->Init("1.0.0", EServerType::Master, false, "", 0, "", 0, 0, c.cdn);
    int calls = 0;
    // Both flags start as true, so an expected false can only come from the callback.
    bool succeeded = true;
    bool status = true;
    server->GetServerStatus([&](bool ok, bool value) {
      ++calls;
      succeeded = ok;
      status = value;
    });
    RunUntil([&] { return calls > 0; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(succeeded, c.succeeded);
    EXPECT_EQ(status, c.status);
  }
}

// A version has two to four components. A lone number, five components, a minus sign, a trailing
// letter and a component too big for 32 bits are all rejected.
TEST(VersionNumber, ParsesDottedNumbersAndComparesMissingComponentsLow) {
  EXPECT_FALSE(SVersionNumber::Parse("1"));
  EXPECT_FALSE(SVersionNumber::Parse("1.2.3.4.5"));
  EXPECT_FALSE(SVersionNumber::Parse("1.-2"));
  EXPECT_FALSE(SVersionNumber::Parse("1.2a"));
  EXPECT_FALSE(SVersionNumber::Parse("1.99999999999"));
  // A missing component ranks below zero, so 1.2 comes before 1.2.0 instead of being equal to it.
  EXPECT_LT(*SVersionNumber::Parse("1.2"), *SVersionNumber::Parse("1.2.0"));
  // Components compare as numbers; as text, 1.9.5 would come after 1.10.0.
  EXPECT_LT(*SVersionNumber::Parse("1.9.5"), *SVersionNumber::Parse("1.10.0"));
  EXPECT_EQ(*SVersionNumber::Parse("1.2.0.7"), *SVersionNumber::Parse("1.2.0.7"));
}

// Adds the reachability override to what the server fixture replaces, and clears it first on the
// way out.
class NetworkReachabilityTest : public ZuvoServerTest {
 protected:
  void TearDown() override {
    platform::net::Reachability::SetOverride(std::nullopt);
    ZuvoServerTest::TearDown();
  }
};

// Walks one watcher through losing the network, regaining it and then reaching only a failing
// page. The list of changes has to gain one entry at each step and none in between.
TEST_F(NetworkReachabilityTest, TheStatusFlipsOnceWhenTheNetworkGoesAndBackWhenThePageAnswers) {
  LocalHttpServer page;
  page.Serve("/", "ok");
  // Set before the watcher is added, so that it starts out on a reachable network.
  platform::net::Reachability::SetOverride(platform::net::NetworkReachability::ReachableViaLocalAreaNetwork);
  auto* watcher = owner->AddComponent<CNetworkReachability>();
  watcher->NetworkAuthorityUrl = page.Url("/");
  std::vector<bool> changes;
  watcher->OnStatusChanged.AddListener(CListener<bool>(this, [&changes](bool online) { changes.push_back(online); }));
  EXPECT_TRUE(watcher->Status());

  platform::net::Reachability::SetOverride(platform::net::NetworkReachability::NotReachable);
  // One frame is enough to go offline, since an unreachable network needs no answer from the page.
  Frames(1);
  EXPECT_FALSE(watcher->Status());
  Frames(300);  // offline stays offline and says so once
  EXPECT_EQ(changes, std::vector<bool>{false});

  platform::net::Reachability::SetOverride(platform::net::NetworkReachability::ReachableViaCarrierDataNetwork);
  Frames(2 * 60 + 2);  // the next check starts within 2 s
  // Going online is different: the page has to answer first, so real time is given to the sockets
  // after the frames.
  RunUntil([&] { return watcher->Status(); });
  EXPECT_TRUE(watcher->Status());
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
  // Shows that the watcher really asked the page and did not rely on the reported network type.
  EXPECT_FALSE(page.Paths().empty());

  // A page that answers with an error is no connection.
  LocalHttpServer broken;
  broken.Serve("/", "no", 500);
  watcher->NetworkAuthorityUrl = broken.Url("/");
  // 602 frames, a little over ten seconds at 60 a second, leave room for the next check while
  // online.
  Frames(10 * 60 + 2);
  RunUntil([&] { return !watcher->Status(); });
  EXPECT_EQ(changes, (std::vector<bool>{false, true, false}));
}

}  // namespace
}  // namespace ZuvoEngine
