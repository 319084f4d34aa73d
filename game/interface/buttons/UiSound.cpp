#include "game/interface/buttons/UiSound.h"

#include "game/core/CAudioController.h"
#include "game/core/CBaseGame.h"
#include "platform/core/Log.h"

namespace Cobaltfern {

void PlayUiSound(EAudio audio) {
  if (audio == EAudio::None) return;
  platform::Log::Info("Sound {0}", audio);
  if (CBaseGame::IsNull()) return;
  if (CAudioController* controller = CBaseGame::Instance()->AudioController()) controller->PlayClip(audio, false, -1.0f);
}

}  // namespace Cobaltfern
