/*
 * Checks web requests, host lookups and reachability without leaving the machine: the requests go
 * to a small HTTP server inside the test, and the names and network states that would depend on
 * the network come from overrides. A request starts on Get and runs by itself while the test
 * waits, aborts it or lets it go out of scope, and its result, code and error are read once it is
 * done. The overrides are static state shared by the whole process, so each test that sets one
 * also clears it.
 */
#include "platform/net/WebRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/net/Dns.h"
#include "platform/net/Reachability.h"
#include "support/LocalHttpServer.h"

namespace platform::net {
namespace {

using namespace std::chrono_literals;
using testing_support::ClosedPort;
using testing_support::LocalHttpServer;

// Waits two seconds longer than the request's own timeout, so the request should end by itself
// first: a timeout of 5 s gives a wait of 7000 ms. A wait that runs out fails the test but still
// returns the request.
WebRequest GetAndWait(const std::string& url, WebRequestOptions options = {}) {
  WebRequest request = WebRequest::Get(url, options);
  EXPECT_TRUE(request.WaitDone(std::chrono::milliseconds(static_cast<int>(options.timeoutSeconds * 1000) + 2000)));
  return request;
}

TEST(WebRequestTest, OutcomesAgainstALocalServer) {
  LocalHttpServer server;
  server.Serve("/ok", "{\"status\": true}");
  server.Serve("/empty", "", 204);
  server.Serve("/missing", "no", 404);
  server.Serve("/large", std::string(5000, 'x'));
  const std::string closed = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/";

  struct Case {
    std::string url;
    WebResult result;
    long code;
    std::size_t bytes;
    std::string errorPart;
  };
  // The /ok body is 16 bytes long. A 404 counts as an error yet keeps its two-byte body, while
  // /large, with 5000 bytes against a limit of 1000, fails although the server answered 200.
  const Case cases[] = {
      {server.Url("/ok"), WebResult::Success, 200, 16, ""},
      {server.Url("/empty"), WebResult::Success, 204, 0, ""},
      {server.Url("/missing"), WebResult::ProtocolError, 404, 2, "404"},
      {server.Url("/large"), WebResult::DataProcessingError, 200, 0, "larger than 1000 bytes"},
      {closed, WebResult::ConnectionError, 0, 0, ""},
      {"file:///etc/passwd", WebResult::ConnectionError, 0, 0, "only http and https"},
      {"ftp://127.0.0.1/", WebResult::ConnectionError, 0, 0, "only http and https"},
  };
  WebRequestOptions options;
  options.timeoutSeconds = 5.0f;
  options.maxBytes = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    WebRequest request = GetAndWait(c.url, options);
    ASSERT_TRUE(request.IsDone());
    EXPECT_EQ(request.Result(), c.result);
    EXPECT_EQ(request.ResponseCode(), c.code);
    // How much of an oversized body had arrived when the limit ended it is left open, so the 0 in
    // that row is not compared.
    if (c.result != WebResult::DataProcessingError) {
      EXPECT_EQ(request.DownloadedBytes(), c.bytes);
    }
    EXPECT_EQ(request.Error().empty(), c.result == WebResult::Success) << request.Error();
    EXPECT_NE(request.Error().find(c.errorPart), std::string::npos) << request.Error();
  }
  EXPECT_EQ(GetAndWait(server.Url("/ok")).Text(), "{\"status\": true}");
}

TEST(WebRequestTest, ASlowServerTimesOutInRealTime) {
  LocalHttpServer server;
  server.Serve("/slow", "late", 200, 900ms);
  WebRequestOptions options;
  options.timeoutSeconds = 0.3f;
  const auto start = std::chrono::steady_clock::now();
  WebRequest request = WebRequest::Get(server.Url("/slow"), options);
  EXPECT_FALSE(request.IsDone());
  EXPECT_FALSE(request.Expired());
  // The wait of 800 ms ends before the server's answer at 900 ms, so only the 300 ms timeout can
  // finish the request in time.
  ASSERT_TRUE(request.WaitDone(800ms));
  EXPECT_GT(std::chrono::steady_clock::now() - start, 250ms);
  EXPECT_EQ(request.Result(), WebResult::ConnectionError);
  EXPECT_FALSE(request.Error().empty());
}

TEST(WebRequestTest, AbortAndReleaseEndARunningRequest) {
  LocalHttpServer server;
  server.Serve("/slow", "late", 200, 600ms);
  WebRequestOptions options;
  options.timeoutSeconds = 5.0f;
  WebRequest request = WebRequest::Get(server.Url("/slow"), options);
  request.Abort();
  // Shorter than the server's 600 ms delay and the 5 s timeout, so neither can be what ended the
  // request.
  ASSERT_TRUE(request.WaitDone(500ms));
  EXPECT_EQ(request.Result(), WebResult::ConnectionError);
  EXPECT_EQ(request.Error(), "Request aborted");
  {
    WebRequest released = WebRequest::Get(server.Url("/slow"), options);
  }  // released while running: aborted, and the server's late answer reaches nobody
}

TEST(WebRequestTest, TlsPeersAreVerified) {
  // A plain-text server spoken to over TLS fails the handshake: nothing falls back to plain text.
  LocalHttpServer server;
  server.Serve("/ok", "x");
  WebRequestOptions options;
  options.timeoutSeconds = 3.0f;
  WebRequest request = GetAndWait("https://127.0.0.1:" + std::to_string(server.port()) + "/ok", options);
  EXPECT_EQ(request.Result(), WebResult::ConnectionError);
  // The server saw no path at all, so the request was not repeated in plain text after the failed
  // handshake.
  EXPECT_TRUE(server.Paths().empty());
}

// Polls for at most 500 times 10 ms, about 5 s, and then returns the lookup whether or not it is
// done; the caller has to check.
template <class Lookup>
Lookup WaitLookup(Lookup lookup) {
  for (int i = 0; i < 500 && !lookup.IsDone(); ++i) std::this_thread::sleep_for(10ms);
  return lookup;
}

TEST(DnsTest, ResolvesNumericAndLocalNamesAndTakesAnOverride) {
  const HostLookup numeric = WaitLookup(Dns::Resolve("127.0.0.1"));
  ASSERT_TRUE(numeric.Succeeded()) << numeric.Error();
  EXPECT_EQ(numeric.Addresses().front(), "127.0.0.1");
  EXPECT_FALSE(WaitLookup(Dns::Resolve("")).Succeeded());

  Dns::SetOverride([](std::string_view host) -> std::optional<std::vector<std::string>> {
    if (host == "game.example") return std::vector<std::string>{"10.1.2.3"};
    if (host.empty()) return std::vector<std::string>{"192.168.1.5"};
    return std::nullopt;
  });
  const HostLookup known = Dns::Resolve("game.example");
  const HostLookup unknown = Dns::Resolve("nothing.example");
  const HostLookup own = Dns::ResolveOwnHost();
  // Cleared before the assertions, since a failed ASSERT leaves the test at once and would keep
  // the override for later tests. The lookups already hold their answers: none is waited for.
  Dns::SetOverride(nullptr);
  ASSERT_TRUE(known.IsDone());
  EXPECT_EQ(known.Addresses(), std::vector<std::string>{"10.1.2.3"});
  EXPECT_FALSE(unknown.Succeeded());
  EXPECT_FALSE(unknown.Error().empty());
  EXPECT_EQ(own.Addresses(), std::vector<std::string>{"192.168.1.5"});
}

TEST(ReachabilityTest, TheOverrideWinsAndClears) {
  Reachability::SetOverride(NetworkReachability::NotReachable);
  EXPECT_EQ(Reachability::Current(), NetworkReachability::NotReachable);
  Reachability::SetOverride(NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_EQ(Reachability::Current(), NetworkReachability::ReachableViaCarrierDataNetwork);
  Reachability::SetOverride(std::nullopt);
  // Compared with a fresh reading and not a fixed value, as the machine's real state can be
  // anything.
  EXPECT_EQ(Reachability::Current(), Reachability::ReadInterfaces());
}

}  // namespace
}  // namespace platform::net
