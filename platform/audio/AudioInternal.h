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

  static bool& Playing(AudioSource& s) { return s.playing_; }
  static double& Position(AudioSource& s) { return s.position_; }
};

}  // namespace platform::audio
