#pragma once
// The reasons the screen can be blocked for input. Several can hold at once; the screen is free
// only when none does.

#include <cstdint>

namespace Cobaltfern {

enum class EInputBlockType : std::int32_t {
  None = 0,
  Loading = 1,       // the transition panel covers or is leaving the screen
  UnitForFree = 2,   // the unit-for-free roulette
  RateUs = 3,        // never set in this game
  MoveUnit = 4,      // a unit is being dragged
  OpenWorld = 5,     // never set in this game
  OpenArena = 6,     // the boss introduction on entering the arena
  Background = 7,    // the battle-result background is sliding
  UnitOpening = 8,   // a new unit is being revealed
  ConnectionError = 9,  // never set in this game
  CrossPromo = 10,   // the cross-promotion menu
};

}  // namespace Cobaltfern
