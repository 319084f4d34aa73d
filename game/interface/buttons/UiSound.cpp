#include "game/interface/buttons/UiSound.h"

#include "game/arena/units/CBattleAudio.h"

namespace Cobaltfern {

void PlayUiSound(EAudio audio) { CBattleAudio::PlayOnce(audio); }

}  // namespace Cobaltfern
