#pragma once
// The arena's words for headless scripts, and the board's object templates.
//
//   target `cell X Y`: the screen point of the board cell at grid position (X, Y) through the game
//   camera, so `down cell 0 0`, `move cell 1 0`, `up cell 1 0` drag as a finger would.
// Buying is done as a player does it, by pressing the arena menu's buttons (`tap ui PATH`).

namespace Cobaltfern {

void RegisterArenaScript();

}  // namespace Cobaltfern
