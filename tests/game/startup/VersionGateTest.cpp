#include <gtest/gtest.h>

#include "game/core/CVersionScreen.h"
#include "platform/core/Log.h"

namespace Cobaltfern {
namespace {

TEST(VersionGate, ComparesComponentsAsNumbersOverTheMinimumsComponents) {
  struct Case {
    const char* min;
    const char* app;
    bool valid;
  };
  const Case cases[] = {
      {"1.9.5", "1.10.0", true},  {"1.0.0", "1.0.0", true},   {"1.0.0", "0.9.9", false},
      {"0.1.0", "0.1.0", true},   {"0.1.0", "2.0.3", true},   {"1.2.0", "1.2.0.7", true},
      {"1.0.1", "1.0.0", false},  {"2.0.0", "1.99.99", false},
      // A pre-release or build suffix is set aside; missing components count as 0.
      {"1.0.0", "1.0.0-rc", true}, {"1.0.0", "1.0", true},     {"1.0.1", "1.0", false},
      {"0.1.0", "0.1.0+build7", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CVersionScreen::IsVersionValid(c.min, c.app), c.valid) << c.min << " vs " << c.app;
  }
}

TEST(VersionGate, AMinimumThatIsNoVersionIsLoggedAndIgnored) {
  // A typo on the console must not stop every player at start: the check is skipped.
  struct Case {
    const char* min;
    const char* reason;
  };
  const Case cases[] = {
      {"abc", "version component 'abc' is not a whole number"},
      {"", "version component '' is not a whole number"},
      {"-1", "version component '' is not a whole number"},
      {"99999999999.0", "version component '99999999999' is too large"},
      {"1.2147483648.0", "version component '2147483648' is too large"},
      {"x.0", "version component 'x' is not a whole number"},
      {"1..0", "version component '' is not a whole number"},
      {" 1.0.0", "version component ' 1' is not a whole number"},
      {"1.0.0 ", "version component '0 ' is not a whole number"},
      {"0x1.0", "version component '0x1' is not a whole number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.min);
    platform::LogCapture log;
    EXPECT_TRUE(CVersionScreen::IsVersionValid(c.min, "0.1.0"));
    EXPECT_EQ(log.Count(platform::LogLevel::Error, c.reason), 1);
    EXPECT_EQ(log.Count(platform::LogLevel::Error, "the version check is skipped"), 1);
  }
  // The largest component that is a version still gates.
  EXPECT_FALSE(CVersionScreen::IsVersionValid("2147483647.0.0", "99.0.0"));
}

TEST(VersionGate, AnApplicationVersionThatIsNoVersionCountsAsTooOldAndIsLogged) {
  platform::LogCapture log;
  EXPECT_FALSE(CVersionScreen::IsVersionValid("1.0.0", "1a.0.0"));
  EXPECT_FALSE(CVersionScreen::IsVersionValid("0.1.0", ""));
  EXPECT_FALSE(CVersionScreen::IsVersionValid("0.1.0", "0.99999999999.0"));
  EXPECT_EQ(log.Count(platform::LogLevel::Error, "counts as too old"), 3);
  EXPECT_EQ(log.Count(platform::LogLevel::Error, "not a whole number"), 2);
}

}  // namespace
}  // namespace Cobaltfern
