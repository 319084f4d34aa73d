/*
 * Forwards an interface sound to the game-wide PlaySound, keeping no state.
 */
#include "game/interface/buttons/UiSound.h"

#include "game/core/GameSound.h"

namespace Cobaltfern {

void PlayUiSound(EAudio audio) { PlaySound(audio); }

}  // namespace Cobaltfern
