// Bundles from a web server: a small server inside the test program on 127.0.0.1.
#include "engine/services/bundles/CBundleManager.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"
#include "tests/engine/services/bundles/BundleFixture.h"
#include "tests/support/LocalHttpServer.h"

namespace ZuvoEngine {
namespace {

using bundletest::BundleTest;
using bundletest::Descriptor;
using bundletest::MakeBundle;
using bundletest::ShopBundle;
using bundletest::ShopConfig;
using platform::LogCapture;
using platform::LogLevel;

// The path as the server sees it. The descriptor carries only the file name and the server's base
// address, so the version and platform folders are put in by the manager, and this constant has to
// match what it asks for.
constexpr const char* kPath = "/1.0/Android/shop.bundle";

// Frames until the request has ended; a web request is bounded by its time-out in real time.
bool RunUntilDoneReal(const CBundleManagerBase::CBundleRequest& request) {
  // Measured on the steady clock and not in frames, because the sockets work in real time however
  // fast the frames are run.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
  while (!request.isDone && std::chrono::steady_clock::now() < deadline) {
    platform::World::Frame();
    // The pause lets real time pass for the transfer; without it the loop would spin through
    // frames while the answer is still on its way.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return request.isDone;
}

// Loads the same bundle with two managers in turn. The first must fetch it and the second must
// find it in the cache, which the log line of each load and the server's list of requests both
// prove.
TEST_F(BundleTest, ARemoteBundleIsDownloadedOnceAcrossTwoLoads) {
  testing_support::LocalHttpServer server;
  const auto b = MakeBundle(ShopBundle(11));
  server.Serve(kPath, std::string(b.bytes.begin(), b.bytes.end()));
  const std::string url = "http://127.0.0.1:" + std::to_string(server.port());
  for (int load = 0; load < 2; ++load) {
    SetEngineSettings(true, false);  // a new run each time
    SetBundleList({Descriptor(1, "shop.bundle", b, url)});
    CBundleManager* manager = MakeManager();
    // A fresh capture for each load, so the count of one covers that load alone.
    LogCapture log;
    auto request = manager->LoadAllBundles();
    ASSERT_TRUE(RunUntilDoneReal(*request)) << load;
    EXPECT_FALSE(request->Failed()) << load;
    ASSERT_NE(manager->LoadItem<ShopConfig>({1, {"ConfigShop"}}), nullptr) << load;
    EXPECT_EQ(manager->LoadItem<ShopConfig>({1, {"ConfigShop"}})->price, 11);
    EXPECT_EQ(log.Count(LogLevel::Info, load == 0 ? "downloaded from http://127.0.0.1" : "opened from the cache"), 1) << load;
  }
  // One entry after two loads: the second one sent no request at all.
  EXPECT_EQ(server.Paths(), std::vector<std::string>{kPath});
}

TEST_F(BundleTest, RemoteFailuresAreRefusedWithTheirReason) {
  testing_support::LocalHttpServer server;
  const auto b = MakeBundle(ShopBundle());
  std::string damaged(b.bytes.begin(), b.bytes.end());
  // Flips a single bit and keeps the length. The descriptor is still made from the undamaged
  // bytes, so only the checksum can tell the two apart.
  damaged[5] ^= 0x04;
  server.Serve("/1.0/Android/damaged.bundle", damaged);
  // One byte over the limit, the smallest body that has to be turned away.
  server.Serve("/1.0/Android/huge.bundle", std::string(kMaxBundleBytes + 1, ' '));
  server.Serve("/1.0/Android/gone.bundle", "", 404);
  const std::string url = "http://127.0.0.1:" + std::to_string(server.port());
  struct Case {
    const char* filename;
    std::string serverUrl;
    EBundleLoadResult result;
    const char* logged;
  };
  // The two flags in the log tell the network failures apart: an answer with status 404 gives
  // False then True, while an oversized body and a port nobody listens on give True then False.
  const Case cases[] = {
      {"damaged.bundle", url, EBundleLoadResult::InvalidBundle, "refused: checksum"},
      {"huge.bundle", url, EBundleLoadResult::NetworkError, "e:'True | False"},
      {"gone.bundle", url, EBundleLoadResult::NetworkError, "e:'False | True"},
      {"shop.bundle", "http://127.0.0.1:" + std::to_string(testing_support::ClosedPort()), EBundleLoadResult::NetworkError,
       "e:'True | False"},
  };
  for (const Case& c : cases) {
    SetEngineSettings(true, false);
    SetBundleList({Descriptor(1, c.filename, b, c.serverUrl)});
    CBundleManager* manager = MakeManager();
    LogCapture log;
    auto request = manager->LoadAllBundles();
    ASSERT_TRUE(RunUntilDoneReal(*request)) << c.filename;
    EXPECT_TRUE(request->Failed()) << c.filename;
    EXPECT_EQ(request->BundlesToLoad[0]->Result(), c.result) << c.filename;
    EXPECT_TRUE(log.Contains(c.logged)) << c.filename;
    // A refused bundle must leave nothing behind, neither in the cache nor in memory, or a later
    // load could pick up the bad data.
    EXPECT_FALSE(manager->IsBundleCached(1)) << c.filename;
    EXPECT_FALSE(manager->IsBundleLoaded(1)) << c.filename;
  }
}

}  // namespace
}  // namespace ZuvoEngine
