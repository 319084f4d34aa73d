#pragma once
// Where the arena's floating canvases draw and how many of each are made before the first
// battle: enough for a full board (12 player and 16 enemy cells, one boss) and for the damage
// numbers of a full fight in flight at once (a 12 against 16 battle has at most 9 numbers up at a
// time), so no battle frame makes a canvas. Every canvas of a pool that is switched on costs its
// frame a walk, shown or not, so the pools hold no more than that.

namespace Cobaltfern::FloatingLook {

// Over the arena, under the menus (10): badges, then bars, then numbers on top.
inline constexpr int TierSortingOrder = 2;
inline constexpr int HealthSortingOrder = 3;
inline constexpr int NumberSortingOrder = 4;

inline constexpr int PlayerUnits = 12;
inline constexpr int EnemyUnits = 16;
inline constexpr int BoardUnits = PlayerUnits + EnemyUnits;
inline constexpr int Bosses = 1;
inline constexpr int NumbersInFlight = 20;

}  // namespace Cobaltfern::FloatingLook
