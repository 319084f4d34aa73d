/*
 * Looks up a sound's configuration by id, in the table set on the component or else in the game
 * root's; with neither, it logs an error and returns null.
 */
#include "game/core/CAudioController.h"

#include "game/core/CBaseGame.h"
#include "game/core/CResources.h"
#include "platform/core/Log.h"

namespace Cobaltfern {

const CConfigAudioClip* CAudioController::GetAudioClip(EAudio id) const {
  const CResources* table = resources;
  if (table == nullptr && !CBaseGame::IsNull()) table = CBaseGame::Instance()->Resources();
  if (table == nullptr) {
    platform::Log::Error("Config with {0} is not present", id);
    return nullptr;
  }
  return table->AudioClips().GetConfig(id);
}

}  // namespace Cobaltfern
