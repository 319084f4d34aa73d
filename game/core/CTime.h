#pragma once
// Wall-clock time in the units the player record stores (whole seconds and whole days since
// 0001-01-01 00:00 UTC), and the game's frame time: the engine's scaled frame delta times the
// game-speed modifier, which the arena sets from the remote game speed.

#include <chrono>
#include <cstdint>

namespace Cobaltfern {

class CTime {
 public:
  using Clock = std::chrono::system_clock;
  // Gives the engine's scaled delta time of the current frame, in seconds.
  using FrameDeltaSource = float (*)();

  // The current UTC date and time.
  static Clock::time_point GetTimeUtc();
  // Whole seconds from 0001-01-01 00:00 UTC to now.
  static std::int64_t GetTime();
  // Whole days from 0001-01-01 00:00 UTC to now; the day changes at midnight UTC.
  static std::int64_t GetDay();
  // The same counts for a given instant.
  static std::int64_t GetTime(Clock::time_point utc);
  static std::int64_t GetDay(Clock::time_point utc);

  // The engine's scaled frame time of this frame x the game-speed modifier.
  static float GetDeltaTime();
  static float GetDeltaTimeModifier();
  static void UpdateDeltaTimeModifier(float value);

  // Where GetDeltaTime reads the engine's frame delta from; set once at start-up. Without a
  // source GetDeltaTime gives 0 and logs an error once.
  static void SetFrameDeltaSource(FrameDeltaSource source);

 private:
  static inline float deltaTimeModifier = 1.0f;
  static inline FrameDeltaSource frameDeltaSource = nullptr;
};

}  // namespace Cobaltfern
