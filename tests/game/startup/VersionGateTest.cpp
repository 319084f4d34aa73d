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

TEST(VersionGate, AComponentThatIsNoNumberIsInvalidAndLogged) {
  platform::LogCapture log;
  EXPECT_FALSE(CVersionScreen::IsVersionValid("1.0.0", "1a.0.0"));
  EXPECT_FALSE(CVersionScreen::IsVersionValid("x.0", "1.0.0"));
  EXPECT_EQ(log.Count(platform::LogLevel::Error, "not a whole number"), 2);
}

}  // namespace
}  // namespace Cobaltfern
