/*
 * Forwards a sound id to the game root's audio controller, logs the outcome and hands back the
 * controller's handle.
 */
#include "game/core/GameSound.h"

#include "game/core/CAudioController.h"
#include "game/core/CBaseGame.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"

namespace Cobaltfern {

ZuvoEngine::IAudioSourceHandler* PlaySound(EAudio audio, bool loop) {
  if (audio == EAudio::None) return nullptr;
  CAudioController* controller = CBaseGame::IsNull() ? nullptr : CBaseGame::Instance()->AudioController();
  if (controller == nullptr) {
    platform::Log::Info("Sound {0} (no audio controller)", audio);
    return nullptr;
  }
  ZuvoEngine::IAudioSourceHandler* handle = controller->PlayClip(audio, loop, -1.0f);
  // A non-null handle does not prove playback; only a pooled source behind it does.
  if (SourceOf(handle) != nullptr) {
    // Dividing as double keeps the fraction: 592800 frames at a rate of 48000 would log 12.350 s.
    const double at = static_cast<double>(platform::audio::AudioSystem::FramesMixed()) / platform::audio::SampleRate;
    platform::Log::Info("Sound {0} at {1:.3f} s{2}", audio, at, loop ? ", looping" : "");
  } else {
    platform::Log::Info("Sound {0} (not played: muted, inside its time window or no clip)", audio);
  }
  return handle;
}

}  // namespace Cobaltfern
