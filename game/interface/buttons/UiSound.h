#pragma once
// The one way the game's buttons and sliders play their sounds. The audio controller is not part
// of the game yet, so this goes through the battle's stand-in; when the controller arrives, only
// UiSound.cpp changes (a one-shot clip: no loop, default duration).

#include "game/core/Enums.h"

namespace Cobaltfern {

// Plays `audio` once; None plays nothing.
void PlayUiSound(EAudio audio);

}  // namespace Cobaltfern
