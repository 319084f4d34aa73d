#include "game/core/CTime.h"

#include "platform/core/Log.h"

namespace Cobaltfern {
namespace {

using namespace std::chrono;

// The first day of year 1 in the proleptic Gregorian calendar. Kept in days and seconds: in the
// clock's own nanoseconds it would not fit a 64-bit count.
constexpr sys_days kEpochDay = year{1} / January / 1;
constexpr sys_seconds kEpochSecond = kEpochDay;

}  // namespace

CTime::Clock::time_point CTime::GetTimeUtc() { return Clock::now(); }

std::int64_t CTime::GetTime() { return GetTime(GetTimeUtc()); }

std::int64_t CTime::GetDay() { return GetDay(GetTimeUtc()); }

std::int64_t CTime::GetTime(Clock::time_point utc) {
  return (floor<seconds>(utc) - kEpochSecond).count();
}

std::int64_t CTime::GetDay(Clock::time_point utc) {
  return (floor<days>(utc) - kEpochDay).count();
}

float CTime::GetDeltaTime() {
  if (frameDeltaSource == nullptr) {
    static bool reported = false;
    if (!reported) {
      reported = true;
      platform::Log::Error("CTime: no frame delta source is set; game time stands still");
    }
    return 0.0f;
  }
  return frameDeltaSource() * deltaTimeModifier;
}

float CTime::GetDeltaTimeModifier() { return deltaTimeModifier; }

void CTime::UpdateDeltaTimeModifier(float value) { deltaTimeModifier = value; }

void CTime::SetFrameDeltaSource(FrameDeltaSource source) { frameDeltaSource = source; }

}  // namespace Cobaltfern
