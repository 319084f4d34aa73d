#pragma once
// The game's one way to play a sound by id: through the game root's audio controller, as a
// one-shot or a loop with no duration override. Every request is logged: a sound a source took
// with the place in the output where it starts ("Sound ShotTank at 12.350 s"), so a capture of
// the mix (--audio-out) can be laid beside the log; one that did not play with why.

#include "engine/presentation/audio/CAudioSourceWrapper.h"
#include "game/core/Enums.h"

namespace Cobaltfern {

// The handle of the sound (the do-nothing handle when it did not play); null without a game root
// or without an id (None).
ZuvoEngine::IAudioSourceHandler* PlaySound(EAudio audio, bool loop = false);

// The pooled source behind a handle, or null (nothing played).
inline ZuvoEngine::CAudioSourceWrapper* SourceOf(ZuvoEngine::IAudioSourceHandler* handle) {
  return handle != nullptr ? handle->AsWrapper() : nullptr;
}

}  // namespace Cobaltfern
