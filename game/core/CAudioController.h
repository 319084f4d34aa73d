#pragma once
// The game's audio component on the game root: sounds by EAudio id, their configurations from
// the game root's resource table of audio clips.

#include "engine/presentation/audio/CAudioControllerBase.h"
#include "game/core/CConfigAudioClip.h"
#include "game/core/Enums.h"

namespace Cobaltfern {

class CResources;

class CAudioController : public ZuvoEngine::CAudioControllerBase<EAudio, CConfigAudioClip> {
 public:
  // The record of that id in the game root's audioClips table; a missing one is logged
  // ("Config with <id> is not present").
  const CConfigAudioClip* GetAudioClip(EAudio id) const override;

  // Where the records come from; none: the game root's resources (tests give their own).
  const CResources* resources = nullptr;
};

}  // namespace Cobaltfern
