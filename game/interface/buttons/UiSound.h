#pragma once
// The one way the game's buttons and sliders play their sounds: a one-shot clip (no loop, no
// duration override) through the game root's audio controller, as every sound of the game
// (game/core/GameSound.h).

#include "game/core/Enums.h"

namespace Cobaltfern {

// Plays `audio` once; None plays nothing, and without a game root there is only the log line.
void PlayUiSound(EAudio audio);

}  // namespace Cobaltfern
