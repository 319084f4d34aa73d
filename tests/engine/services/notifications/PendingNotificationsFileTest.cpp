/*
 * Checks how pending notifications are read back from their file and how a stored time becomes a
 * moment on the system clock. The file tests write JSON text by hand to the serializer's own path,
 * deserialize it, and compare both the surviving entries and the captured error lines. One bad
 * number costs only its own notification, while nesting that is too deep refuses the whole file.
 * The last test needs no file and feeds the fire time calculation with ordinary and extreme
 * values.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/services/notifications/CAndroidLocalNotificationDispatcher.h"
#include "engine/services/notifications/CLocalNotificationSerializer.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"

namespace ZuvoEngine {
namespace {

using Marblewharves::CLocalNotificationSerializer;
namespace Files = platform::Files;

class PendingNotificationsFileTest : public ::testing::Test {
 protected:
  // Removed before the test as well as after it, since the path is the serializer's fixed one and
  // a file left by an interrupted run would otherwise be read.
  void SetUp() override { Files::Remove(CLocalNotificationSerializer::FilePath()); }
  void TearDown() override { Files::Remove(CLocalNotificationSerializer::FilePath()); }

  // Id and time are pasted in as raw JSON, not as numbers, so that a case can hold a float, a
  // quoted string or a value no integer type could carry.
  static std::string Entry(const std::string& id, const std::string& time) {
    return R"({"Id":)" + id + R"(,"Title":"T","Body":"B","SmallIconName":"s","LargeIconName":"l","TriggerEpochTime":)" +
           time + "}";
  }
  // The assertion needs a function returning void, and its failure leaves only this function, not
  // the test that called it.
  static void Write(const std::string& text) {
    ASSERT_TRUE(Files::WriteAllText(CLocalNotificationSerializer::FilePath(), text));
  }
};

TEST_F(PendingNotificationsFileTest, ANumberOutOfRangeDropsItsNotificationWithALogLineAndKeepsTheOthers) {
  struct Case {
    const char* id;
    const char* time;
    const char* logged;  // nullptr: kept
  };
  // An id must fit 32 signed bits: -2147483648 is the lowest and is kept, 2147483648 is one above
  // the highest and is dropped. Each logged text repeats the offending value, which makes it
  // unique to its case.
  const Case cases[] = {
      {"2", "1700000000", nullptr},
      {"3.0", "1.7e9", nullptr},  // whole numbers written as floats read as they stand
      {"-2147483648", "0", nullptr},
      {"1e20", "1700000000", R"("Id" 1e+20 is not a whole number)"},
      {"2147483648", "1700000000", R"("Id" 2147483648 is not a whole number)"},
      {"2.5", "1700000000", R"("Id" 2.5 is not a whole number)"},
      {R"("4")", "1700000000", R"("Id" "4" is not a whole number)"},
      {"5", "1e300", R"("TriggerEpochTime" 1e+300 is not a whole number)"},
      {"6", "-1e300", R"("TriggerEpochTime" -1e+300 is not a whole number)"},
      {"7", "18446744073709551615", R"("TriggerEpochTime" 18446744073709551615 is not a whole number)"},
      // Within 64 bits but beyond any moment the system clock can stand for.
      {"8", "9223372036854775807", R"("TriggerEpochTime" 9223372036854775807 is not a whole number)"},
  };
  std::string text = R"({"notifications":[)";
  // Every entry but the last is followed by a comma, found by comparing addresses; a trailing
  // comma would make the whole text invalid JSON.
  for (const Case& c : cases) text += Entry(c.id, c.time) + (&c == &cases[std::size(cases) - 1] ? "" : ",");
  text += "]}";
  Write(text);

  platform::LogCapture log;
  const auto loaded = CLocalNotificationSerializer().Deserialize();
  ASSERT_TRUE(loaded.has_value());
  std::vector<std::pair<int, std::int64_t>> kept;
  for (const auto& n : *loaded) kept.emplace_back(n.Id(), n.TriggerEpochTime());
  // The survivors keep the order of the file, and 3.0 with 1.7e9 comes out as the integers 3 and
  // 1700000000.
  EXPECT_EQ(kept, (std::vector<std::pair<int, std::int64_t>>{
                      {2, 1700000000}, {3, 1700000000}, {std::numeric_limits<std::int32_t>::min(), 0}}));
  int dropped = 0;
  for (const Case& c : cases) {
    if (c.logged == nullptr) continue;
    ++dropped;
    SCOPED_TRACE(c.logged);
    EXPECT_EQ(log.Count(platform::LogLevel::Error, c.logged), 1);
  }
  // Eight of the eleven entries are dropped, so eight such lines in all means that no kept entry
  // was reported too.
  EXPECT_EQ(log.Count(platform::LogLevel::Error, "is dropped"), dropped);
}

TEST_F(PendingNotificationsFileTest, AFileNestedTooDeepIsRefusedWithOneErrorAndLoadsNothing) {
  // The first text is balanced and the second never closes its braces. Both must end in the same
  // single error, so the depth limit has to strike before the missing end is noticed.
  for (const std::string& text : {R"({"notifications":)" + std::string(100000, '[') + std::string(100000, ']') + "}",
                                  std::string(100000, '{')}) {
    Write(text);
    platform::LogCapture log;
    EXPECT_FALSE(CLocalNotificationSerializer().Deserialize().has_value());
    EXPECT_EQ(log.Count(platform::LogLevel::Error, "nested deeper than 64 levels"), 1);
  }
}

// The result is now plus the trigger time minus the current epoch time, both in seconds: 1000 -
// 940 puts it 60 seconds ahead, and the reverse 60 seconds back.
TEST(NotificationFireTime, IsNowPlusTheDelayAndHeldWithinTheClock) {
  using Clock = std::chrono::system_clock;
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
  const Clock::time_point now = Clock::now();
  EXPECT_EQ(CAndroidLocalNotificationDispatcher::FireTime(now, 1000, 940), now + std::chrono::seconds(60));
  EXPECT_EQ(CAndroidLocalNotificationDispatcher::FireTime(now, 940, 1000), now - std::chrono::seconds(60));
  EXPECT_EQ(CAndroidLocalNotificationDispatcher::FireTime(now, kMax, 1700000000), Clock::time_point::max());
  // Here the subtraction itself would overflow 64 bits, as the largest value minus -1 has no
  // representation; in the case above the difference fits, but is too many seconds for the clock.
  // Both are held at the latest moment.
  EXPECT_EQ(CAndroidLocalNotificationDispatcher::FireTime(now, kMax, -1), Clock::time_point::max());
  // The same overflow downwards, held at the earliest moment.
  EXPECT_EQ(CAndroidLocalNotificationDispatcher::FireTime(now, kMin, 1700000000), Clock::time_point::min());
  // 300 years on: beyond the clock's nanoseconds.
  EXPECT_EQ(CAndroidLocalNotificationDispatcher::FireTime(now, 1700000000 + 300LL * 365 * 86400, 1700000000),
            Clock::time_point::max());
}

}  // namespace
}  // namespace ZuvoEngine
