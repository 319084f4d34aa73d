#pragma once
// The one way the game's buttons and sliders play their sounds: a one-shot clip (no loop, no
// duration override) through the game root's audio controller. Each request is logged as
// "Sound <id>", as the battle's sounds are, so a run's log lists what was asked for and when.

#include "game/core/Enums.h"

namespace Cobaltfern {

// Plays `audio` once; None plays nothing, and without a game root there is only the log line.
void PlayUiSound(EAudio audio);

}  // namespace Cobaltfern
