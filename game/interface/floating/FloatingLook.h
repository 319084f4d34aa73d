#pragma once
// Where the arena's floating canvases draw and how many of each are made before the first
// battle: enough for a full board (12 player and 16 enemy cells) and for the damage numbers of a
// full fight in flight at once, so no battle frame makes a canvas.

namespace Cobaltfern::FloatingLook {

// Over the arena, under the menus (10): badges, then bars, then numbers on top.
inline constexpr int TierSortingOrder = 2;
inline constexpr int HealthSortingOrder = 3;
inline constexpr int NumberSortingOrder = 4;

inline constexpr int PlayerUnits = 12;
inline constexpr int EnemyUnits = 16;
inline constexpr int BoardUnits = PlayerUnits + EnemyUnits;
inline constexpr int Bosses = 2;
inline constexpr int NumbersInFlight = 48;

}  // namespace Cobaltfern::FloatingLook
