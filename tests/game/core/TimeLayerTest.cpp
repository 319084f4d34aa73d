/*
 * Checks how CTime turns UTC instants into day and second counts from 0001-01-01, how it scales
 * the frame delta, and which slots and bits CLayer and CLayerMask use. The calendar tests build
 * fixed instants with Utc, so their results do not depend on when they run; one test reads the
 * wall clock and brackets it between two readings. The frame source and the speed modifier are
 * static state of CTime, so the tests that change them share a fixture that puts both back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "game/core/CLayer.h"
#include "game/core/CTime.h"
#include "platform/core/Log.h"

namespace Cobaltfern {
namespace {

using namespace std::chrono;

CTime::Clock::time_point Utc(year_month_day date, hours h = hours{0}, minutes m = minutes{0},
                             seconds s = seconds{0}, milliseconds ms = milliseconds{0}) {
  return sys_days{date} + h + m + s + ms;
}

// The 1969 instant lies 1 ms before 1970. Rounding toward zero from there would give 719162 *
// 86400, but the expected value is one less, so the count has to round down.
TEST(CTime, CountsWholeSecondsAndDaysFromTheFirstDayOfYearOne) {
  // 1970-01-01 is day 719162 of the proleptic Gregorian calendar counted from 0001-01-01.
  EXPECT_EQ(CTime::GetDay(Utc(1970y / January / 1)), 719162);
  EXPECT_EQ(CTime::GetTime(Utc(1970y / January / 1)), 719162LL * 86400);
  EXPECT_EQ(CTime::GetDay(Utc(2000y / January / 1)), 730119);
  EXPECT_EQ(CTime::GetTime(Utc(2000y / January / 1)), 63082281600LL);
  // Instants before the clock's own epoch count the same way.
  EXPECT_EQ(CTime::GetTime(Utc(1969y / December / 31, 23h, 59min, 59s, 999ms)),
            719162LL * 86400 - 1);
}

TEST(CTime, TruncatesWithinASecondAndChangesDayAtUtcMidnight) {
  const auto d = 2024y / February / 29;
  EXPECT_EQ(CTime::GetTime(Utc(d, 12h, 0min, 7s, 1ms)), CTime::GetTime(Utc(d, 12h, 0min, 7s, 999ms)));
  EXPECT_EQ(CTime::GetTime(Utc(d, 12h, 0min, 8s)) - CTime::GetTime(Utc(d, 12h, 0min, 7s, 999ms)), 1);

  const auto lastMoment = Utc(d, 23h, 59min, 59s, 999ms);
  EXPECT_EQ(CTime::GetDay(Utc(d)), CTime::GetDay(lastMoment));
  EXPECT_EQ(CTime::GetDay(Utc(2024y / March / 1)), CTime::GetDay(lastMoment) + 1);
}

TEST(CTime, NowIsTheWallClockInUtc) {
  const std::int64_t before = CTime::GetTime(system_clock::now());
  const std::int64_t now = CTime::GetTime();
  const std::int64_t day = CTime::GetDay();
  const std::int64_t after = CTime::GetTime(system_clock::now());
  EXPECT_LE(before, now);
  EXPECT_LE(now, after);
  // If midnight passes between the two outer readings, day and now may belong to different dates,
  // so the comparison is made only when both fall on one day.
  if (before / 86400 == after / 86400) {
    EXPECT_EQ(day, now / 86400);
  }
}

class CTimeDelta : public ::testing::Test {
 protected:
  static float TwentyMilliseconds() { return 0.02f; }
  void TearDown() override {
    CTime::UpdateDeltaTimeModifier(1.0f);
    CTime::SetFrameDeltaSource(nullptr);
  }
};

TEST_F(CTimeDelta, ScalesTheFrameDeltaByTheGameSpeed) {
  EXPECT_EQ(CTime::GetDeltaTimeModifier(), 1.0f);
  CTime::SetFrameDeltaSource(&TwentyMilliseconds);
  EXPECT_FLOAT_EQ(CTime::GetDeltaTime(), 0.02f);
  CTime::UpdateDeltaTimeModifier(1.3f);
  EXPECT_EQ(CTime::GetDeltaTimeModifier(), 1.3f);
  EXPECT_NEAR(CTime::GetDeltaTime(), 0.026f, 1e-7f);
  // The new modifier replaces the old one: 0.02 * 0.7 = 0.014, where compounding with 1.3 would
  // give 0.0182.
  CTime::UpdateDeltaTimeModifier(0.7f);
  EXPECT_NEAR(CTime::GetDeltaTime(), 0.014f, 1e-7f);
}

// At most one report is accepted, not exactly one, because an earlier test in the same process may
// already have used up the single report.
TEST_F(CTimeDelta, WithoutASourceTimeStandsStillAndSaysSo) {
  platform::LogCapture log;
  CTime::UpdateDeltaTimeModifier(1.3f);
  EXPECT_EQ(CTime::GetDeltaTime(), 0.0f);
  EXPECT_EQ(CTime::GetDeltaTime(), 0.0f);
  // Reported once per run, not once per frame.
  EXPECT_LE(log.Count(platform::LogLevel::Error, "no frame delta source"), 1);
}

TEST(CLayer, BuiltInLayersKeepTheEngineSlots) {
  EXPECT_EQ(CLayer::Default, 0);
  EXPECT_EQ(CLayer::TransparentFX, 1);
  EXPECT_EQ(CLayer::IgnoreRaycast, 2);
  EXPECT_EQ(CLayer::Water, 4);
  EXPECT_EQ(CLayer::UI, 5);
  EXPECT_EQ(NameToLayer("Ignore Raycast"), CLayer::IgnoreRaycast);
  EXPECT_EQ(NameToLayer("IgnoreRaycast"), -1);
  EXPECT_EQ(NameToLayer("unit"), -1);
}

TEST(CLayer, GameLayersAreDistinctUserSlotsAndMasksSelectOnlyThem) {
  EXPECT_GE(CLayer::Unit, 8);
  EXPECT_GE(CLayer::Grid, 8);
  EXPECT_LT(CLayer::Grid, 32);
  EXPECT_NE(CLayer::Unit, CLayer::Grid);

  EXPECT_EQ(CLayerMask::Units, 1 << CLayer::Unit);
  EXPECT_EQ(CLayerMask::Grid, 1 << CLayer::Grid);
  EXPECT_EQ(CLayerMask::Ui, 1 << CLayer::UI);
  EXPECT_EQ(CLayerMask::Interactable, CLayerMask::Grid);
  EXPECT_EQ(CLayerMask::Units & CLayerMask::Grid, 0);
  EXPECT_EQ(CLayerMask::Ui & (CLayerMask::Units | CLayerMask::Grid), 0);
  // 1u keeps the shift into bit 31 unsigned. As an int32 that bit is a negative number, hence the
  // comparison is "not 0" and not "greater than 0".
  for (std::int32_t layer = 0; layer < 32; ++layer) {
    EXPECT_NE(CLayerMask::All & static_cast<std::int32_t>(1u << layer), 0) << layer;
  }
}

}  // namespace
}  // namespace Cobaltfern
