/*
 * Feeds config texts to Init and checks the four forms of the value that come out. In these rows
 * the float is the integer divided by 100, so "250" gives 2.5, and a text that is no whole 32-bit
 * integer leaves a new value at 0.
 */
#include "engine/services/CRemoteConfigValue.h"

#include <gtest/gtest.h>

namespace ZuvoEngine {
namespace {

TEST(CRemoteConfigValueTest, ParsesTextsOfANewValue) {
  struct Case {
    const char* text;
    std::int32_t intValue;
    bool boolValue;
    float floatValue;
    const char* stringValue;
  };
  // "true" and "false" are rewritten to "1" and "0" in the string form too. Blanks around a number
  // and one leading plus pass, and 2147483648, one past the largest integer, gives 0 instead of
  // wrapping.
  const Case cases[] = {
      {"true", 1, true, 0.01f, "1"},
      {"false", 0, false, 0.0f, "0"},
      {"True", 0, false, 0.0f, "True"},  // the mapping is exact
      {"250", 250, false, 2.5f, "250"},
      {"1.5", 0, false, 0.0f, "1.5"},
      {"0.1.0", 0, false, 0.0f, "0.1.0"},
      {"5,15", 0, false, 0.0f, "5,15"},
      {" -7 ", -7, false, -0.07f, " -7 "},
      {"+12", 12, false, 0.12f, "+12"},
      {"2147483647", 2147483647, false, 21474836.47f, "2147483647"},
      {"2147483648", 0, false, 0.0f, "2147483648"},
      {"", 0, false, 0.0f, ""},
      {"+-1", 0, false, 0.0f, "+-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CRemoteConfigValue value;
    value.Init("Key", c.text);
    EXPECT_EQ(value.IntValue, c.intValue);
    EXPECT_EQ(value.BoolValue, c.boolValue);
    EXPECT_FLOAT_EQ(value.FloatValue, c.floatValue);
    EXPECT_EQ(value.StringValue, c.stringValue);
    EXPECT_EQ(value.StringKey, "Key");
  }
}

// The second Init replaces the string but not the number, and the float follows the kept integer:
// 120 / 100 = 1.2.
TEST(CRemoteConfigValueTest, AnUnparsableTextKeepsTheIntegerOfTheLastInit) {
  CRemoteConfigValue value;
  EXPECT_EQ(&value.Init("GameSpeed", "120"), &value);
  value.Init("GameSpeed", "fast");
  EXPECT_EQ(value.IntValue, 120);
  EXPECT_FLOAT_EQ(value.FloatValue, 1.2f);
  EXPECT_EQ(value.StringValue, "fast");
}

}  // namespace
}  // namespace ZuvoEngine
