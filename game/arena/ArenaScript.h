#pragma once
// The arena's words for headless scripts, and the board's object templates.
//
//   target `cell X Y`: the screen point of the board cell at grid position (X, Y) through the game
//   camera, so `down cell 0 0`, `move cell 1 0`, `up cell 1 0` drag as a finger would.
//   action `buy tank` / `buy helicopter`: what the arena menu's buy button does when the player
//   can pay: the price of the next unit, the unit added for the player, the bought count, the spend.

namespace Cobaltfern {

void RegisterArenaScript();

}  // namespace Cobaltfern
