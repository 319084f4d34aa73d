#pragma once
// Inside the audio module: the registry of sources the mixer walks.

#include <vector>

#include "platform/audio/Audio.h"

namespace platform::audio {

struct MixerAccess {
  // Every source whose object has come alive, in a vector reserved up front so registering
  // does not allocate in a frame until more than its capacity exist.
  static std::vector<AudioSource*>& Sources();
  static void Register(AudioSource* source);
  static void Unregister(AudioSource* source);

  // Adds `frames` frames of the source to the interleaved stereo block `out`, advancing it; its
  // gains glide to the targets over the first `ramp` frames.
  static void MixSource(AudioSource& source, float* out, int frames, float targetLeft, float targetRight, int ramp);
  static bool& FreshGain(AudioSource& s) { return s.freshGain_; }
  static float& GainLeft(AudioSource& s) { return s.gainLeft_; }
  static float& GainRight(AudioSource& s) { return s.gainRight_; }
};

// The left and right gains of a source heard by the listener (its volume, its group's gain and
// where it is), each 0 or more.
void SourceGains(const AudioSource& source, const AudioListener* listener, float& left, float& right);

}  // namespace platform::audio
