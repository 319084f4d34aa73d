/*
 * Checks how JSON numbers become the version config's integers: a whole value within 32 bits is
 * taken, and anything else must throw.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <stdexcept>

#include "engine/core/CConfigVersion.h"

namespace ZuvoEngine {
namespace {

TEST(CConfigVersion, BuildNumbersAreWholeNumbersWithin32BitsAndAnythingElseIsNoValidAsset) {
  CConfigVersion config;
  // 3.0 is a floating-point number in JSON but a whole one, so it is stored as 3 and shows up in
  // FullVersion.
  from_json(nlohmann::json::parse(R"({"version": "1.4.0", "buildNumber": 27, "androidBundleVersion": 3.0})"), config);
  EXPECT_EQ(config.buildNumber, 27);
  EXPECT_EQ(config.FullVersion(), "1.4.0 (3)");
  EXPECT_EQ(config.iOsBundleVersion, 0);  // absent

  for (const char* text : {R"({"buildNumber": 1e20})", R"({"androidBundleVersion": 2147483648})",
                           R"({"iOsBundleVersion": 1.5})", R"({"buildNumber": "7"})"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(from_json(nlohmann::json::parse(text), config), std::exception);
  }
}

}  // namespace
}  // namespace ZuvoEngine
