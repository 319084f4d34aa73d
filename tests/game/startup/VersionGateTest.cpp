/*
 * Checks the comparison of an application version with a required minimum, and the screen with the
 * store button. Unreadable input is treated differently on each side: a bad minimum lets the
 * application pass, while a bad application version is refused, and both are logged as errors. The
 * screen test counts the lines of a file in which opened addresses are recorded.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/core/CVersionScreen.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "support/WorldFixture.h"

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
  // For "-1" the reported component is empty because everything from the dash on is cut off as a
  // suffix first. Spaces are not trimmed, and 2147483648 is one more than a signed 32-bit integer
  // can hold.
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
    // A new capture for each case, so the expected count of 1 cannot include messages from earlier
    // cases.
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
  // Only "1a" and the empty string are reported as no whole number. The third version fails
  // because its component is too large, hence 2 here against 3 above.
  EXPECT_EQ(log.Count(platform::LogLevel::Error, "not a whole number"), 2);
}

class VersionScreenTest : public testsupport::WorldTest {};

TEST_F(VersionScreenTest, TheStoreButtonOpensTheStorePageUntilTheScreenIsGone) {
  const std::string opened = platform::Files::Join(platform::Files::PersistentDataPath(), "sdk/opened_urls.txt");
  // Lines from an earlier run would spoil the counts below, so the file starts out absent.
  platform::Files::Remove(opened);
  platform::GameObject* root = platform::GameObject::Create("Root");
  CVersionScreen* screen = CVersionScreen::Build(*root);
  screen->Init();
  EXPECT_FALSE(screen->gameObject().activeSelf());
  screen->SetState(true);
  platform::ui::Button* button = screen->button.Get();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->gameObject().name(), "ButtonUpdate");
  button->onClick.Invoke();
  // Each opened address adds one line, so the number of line breaks equals the number of times the
  // button took effect.
  const auto lines = [&opened] {
    const std::string text = platform::Files::ReadAllText(opened).value_or("");
    return std::count(text.begin(), text.end(), '\n');
  };
  const std::string first = platform::Files::ReadAllText(opened).value_or("");
  // Searching backwards from position 0 can only match at the very start, which makes this a test
  // for the prefix.
  EXPECT_EQ(first.rfind("http", 0), 0u) << first;
  EXPECT_EQ(lines(), 1);

  screen->RegisterEvents();  // registering again holds one listener, not two
  button->onClick.Invoke();
  EXPECT_EQ(lines(), 2);
  screen->UnregisterEvents();
  button->onClick.Invoke();
  EXPECT_EQ(lines(), 2);
  EXPECT_EQ(button->onClick.ListenerCount(), 0);
}

}  // namespace
}  // namespace Cobaltfern
