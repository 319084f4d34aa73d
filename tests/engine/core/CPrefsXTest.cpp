/*
 * Covers two separate things: integers and booleans kept in the platform's preferences, and the
 * route an error message takes. Booleans share the integer storage, and a write the platform
 * refuses is reported to the caller and logged. Errors go to the platform log until a logger is
 * installed, which then receives them instead.
 */
#include "engine/core/CPrefsX.h"

#include <gtest/gtest.h>

#include "engine/core/CDebug.h"
#include "engine/core/CPlatform.h"
#include "platform/core/Log.h"
#include "platform/io/Prefs.h"

namespace ZuvoEngine {
namespace {

class CPrefsXTest : public ::testing::Test {
 protected:
  // The store is static and shared by the tests, so each one starts from empty.
  void SetUp() override { platform::Prefs::DeleteAll(); }
  void TearDown() override {
    // The switch is static too. A test that stops halfway could leave it on and make later writes
    // fail.
    platform::Prefs::SetFailWrites(false);
    platform::Prefs::DeleteAll();
  }
};

TEST_F(CPrefsXTest, IntsAndBoolsRoundTrip) {
  EXPECT_EQ(CPrefsX::GetInt("n", 42), 42);
  EXPECT_TRUE(CPrefsX::SetInt("n", -3));
  EXPECT_EQ(CPrefsX::GetInt("n", 42), -3);

  EXPECT_FALSE(CPrefsX::GetBool("b"));
  EXPECT_TRUE(CPrefsX::SetBool("b", true));
  EXPECT_TRUE(CPrefsX::GetBool("b"));
  // A boolean is kept as 1 or 0 under its own key, so it can be read as an integer; the 0 stored
  // below wins over the default 5.
  EXPECT_EQ(CPrefsX::GetInt("b", 0), 1);
  EXPECT_TRUE(CPrefsX::SetBool("b", false));
  EXPECT_EQ(CPrefsX::GetInt("b", 5), 0);
}

TEST_F(CPrefsXTest, BoolIsTrueOnlyForOne) {
  // Just the value 1 reads as true. The usual C++ rule, where any nonzero number is true, does not
  // apply.
  CPrefsX::SetInt("b", 2);
  EXPECT_FALSE(CPrefsX::GetBool("b"));
  CPrefsX::SetInt("b", -1);
  EXPECT_FALSE(CPrefsX::GetBool("b"));
}

TEST_F(CPrefsXTest, RefusedWriteReportsFalseAndKeepsOldValue) {
  CPrefsX::SetInt("n", 1);
  platform::Prefs::SetFailWrites(true);
  platform::LogCapture log;
  EXPECT_FALSE(CPrefsX::SetInt("n", 2));
  EXPECT_FALSE(CPrefsX::SetBool("b", true));
  // Two writes were refused, but the search is for the quoted key, so the one for "b" does not
  // count.
  EXPECT_EQ(log.Count(platform::LogLevel::Warning, "\"n\""), 1);
  platform::Prefs::SetFailWrites(false);
  EXPECT_EQ(CPrefsX::GetInt("n", 0), 1);
  EXPECT_FALSE(CPrefsX::GetBool("b"));
}

// Keeps the last message only; a second Log call overwrites it.
struct RecordingLogger : CLogger<ELogCategory> {
  std::string message;
  ELogLevel level = ELogLevel::None;
  std::string context;
  void Log(const std::string& m, ELogLevel l, ELogCategory, std::string_view c, bool) override {
    message = m;
    level = l;
    context = c;
  }
};

TEST(CDebug, ErrorsGoToThePlatformLogUntilALoggerIsInstalled) {
  platform::LogCapture log;
  CDebugBase<ELogCategory>::LogError("Could not resolve all Firebase dependencies: x");
  CEngineDebug::LogError("broken", "Canvas");
  EXPECT_EQ(log.Count(platform::LogLevel::Error, "Could not resolve all Firebase dependencies: x"), 1);
  EXPECT_EQ(log.Count(platform::LogLevel::Error, "Canvas"), 1);

  RecordingLogger logger;
  CDebugBase<ELogCategory>::Logger = &logger;
  CDebugBase<ELogCategory>::LogError("to logger", ELogCategory::None, "Unit");
  // The static pointer refers to a local object, so it must be cleared before that object goes out
  // of scope.
  CDebugBase<ELogCategory>::Logger = nullptr;
  EXPECT_EQ(logger.message, "to logger");
  EXPECT_EQ(logger.level, ELogLevel::Error);
  EXPECT_EQ(logger.context, "Unit");
  // Still the two earlier lines: with a logger installed the message no longer reaches the
  // platform log.
  EXPECT_EQ(log.Lines().size(), 2u);
}

// Checked while compiling, so building these tests for another platform stops here.
static_assert(CPlatform::Platform() == EPlatform::Android && CPlatform::IsMobileDevice() &&
              !CPlatform::IsEditor() && !CPlatform::IsLinux() && !CPlatform::IsStandaloneOrEditor());

}  // namespace
}  // namespace ZuvoEngine
