#pragma once
// The handle of a sound started by the audio controller: either a pooled CAudioSourceWrapper or
// the do-nothing CEmptyAudioSourceHandler given back when nothing was played. Both raise
// OnStoppedPlaying with themselves when the sound ends (the empty one in the frame after it was
// handed out). A caller that wants to stop or fade its sound asks AsWrapper() first.

#include "engine/core/CEvent.h"

namespace ZuvoEngine {

class CAudioSourceWrapper;

class IAudioSourceHandler {
 public:
  virtual ~IAudioSourceHandler() = default;
  IAudioSourceHandler(const IAudioSourceHandler&) = delete;
  IAudioSourceHandler& operator=(const IAudioSourceHandler&) = delete;

  // The pooled wrapper behind this handle; null for the empty handler.
  virtual CAudioSourceWrapper* AsWrapper() { return nullptr; }

  CEvent<IAudioSourceHandler*> OnStoppedPlaying;

 protected:
  IAudioSourceHandler() = default;
};

// The handle of a sound that was never played (no configuration, muted, refused by its time
// window, no free source). The controller raises its event once a frame and then empties it.
class CEmptyAudioSourceHandler final : public IAudioSourceHandler {};

}  // namespace ZuvoEngine
