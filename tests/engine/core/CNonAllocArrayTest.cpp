/*
 * Tests an array that does not grow unless asked: when it is full, the flag given to Add chooses
 * between refusing the item and doubling the room, and each outcome is logged. Clear resets the
 * count but keeps the room and the old values. Most tests start from a full array holding 0, 10,
 * 20 up to 90.
 */
#include "engine/core/CNonAllocArray.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/Log.h"

namespace ZuvoEngine {
namespace {

using platform::LogCapture;
using platform::LogLevel;

// Matched against the logged text, so these two must change together with the messages of the
// array.
constexpr const char* kRefused = "Nedostatek místa v poli - objekt bude discártnut";
constexpr const char* kResized = "Přeteklo pole - musí se resizovat";

CStructNonAllocArray<int> FullArrayOfTen() {
  CStructNonAllocArray<int> a(10);
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(a.Add(i * 10, false));
  return a;
}

TEST(CNonAllocArray, FullArrayRefusesWithoutResize) {
  auto a = FullArrayOfTen();
  LogCapture log;
  EXPECT_FALSE(a.Add(99, false));
  EXPECT_EQ(a.Count(), 10);
  EXPECT_EQ(a.MaxLenght(), 10);
  EXPECT_EQ(log.Count(LogLevel::Info, kRefused), 1);
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(CNonAllocArray, FullArrayDoublesWithResizeKeepingItems) {
  auto a = FullArrayOfTen();
  LogCapture log;
  EXPECT_TRUE(a.Add(100, true));
  EXPECT_TRUE(a.Add(110, true));
  // The first Add grows the room from 10 to 20 and the second fits, so one resize is logged for
  // two items.
  EXPECT_EQ(log.Count(LogLevel::Info, kResized), 1);
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(a.MaxLenght(), 20);
  ASSERT_EQ(a.Count(), 12);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(a[i], i * 10);
}

TEST(CNonAllocArray, ClearKeepsCapacityAndReusesSlots) {
  auto a = FullArrayOfTen();
  a.Add(100, true);
  a.Clear();
  EXPECT_EQ(a.Count(), 0);
  EXPECT_EQ(a.MaxLenght(), 20);
  EXPECT_EQ(a[3], 30);  // items are forgotten, not erased
  a.Add(7, false);
  EXPECT_EQ(a[0], 7);
  a[1] = 8;
  EXPECT_EQ(a.Item(1), 8);
}

TEST(CNonAllocArray, IndexOutsideCapacityThrowsInsteadOfCorrupting) {
  CStructNonAllocArray<int> a(2);
  // The limit is the room, not the count: slot 2 is the first one outside, while unused slots
  // inside can be read.
  EXPECT_THROW(a[2], std::out_of_range);
  EXPECT_THROW(a[-1], std::out_of_range);
}

TEST(CNonAllocArray, ArrayWithNoRoomStillGrows) {
  // Doubling zero would stay at zero, so growth from an empty array needs its own start.
  CStructNonAllocArray<int> a(0);
  EXPECT_FALSE(a.Add(1, false));
  EXPECT_TRUE(a.Add(1, true));
  EXPECT_TRUE(a.Add(2, true));
  EXPECT_EQ(a.MaxLenght(), 2);
  EXPECT_EQ(a[1], 2);
}

}  // namespace
}  // namespace ZuvoEngine
