#pragma once
// Sound: clips, a mixer with groups and exposed volume parameters in decibels, audio sources as
// components and one listener. Everything runs on the main thread: the frame loop mixes the
// frame's samples after the world's frame (AudioSystem::Mix) and hands them to the device (SDL's
// queue in a window, nothing headless) and to the optional WAV capture of --audio-out. A
// headless run mixes exactly the samples of its game time, so its output is the same for the
// same seed and script.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Object.h"

namespace platform::audio {

// The mix runs at 48 kHz, stereo.
constexpr int SampleRate = 48000;
constexpr int OutputChannels = 2;
// Volumes at or below this are silence.
constexpr float MinDecibels = -80.0f;

// Linear gain of a volume in decibels: 1 at 0 dB, 0 at -80 dB or below.
float DecibelsToGain(float decibels);

// Decoded sound: interleaved float frames (mono or stereo) at `frequency` frames a second.
class AudioClip {
 public:
  AudioClip(std::string name, std::vector<float> interleaved, int channels, int frequency);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Frames (one sample per channel each).
  std::size_t samples() const { return channels_ > 0 ? data_.size() / static_cast<std::size_t>(channels_) : 0; }
  // Seconds at pitch 1.
  float length() const;
  const std::vector<float>& data() const { return data_; }

 private:
  std::string name_;
  std::vector<float> data_;
  int channels_ = 1;
  int frequency_ = SampleRate;
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// The clip at a resources path ("Audio/Click": assets/Resources/Audio/Click.wav), decoded once
// and cached. Null, logged once with the path, when the file is absent or cannot be decoded.
AudioClipPtr LoadClip(const std::string& resourcesPath);
// Test seam: a clip given in memory for a path (nullptr removes it again).
void OverrideClip(const std::string& resourcesPath, AudioClipPtr clip);
void ClearClipCache();

class AudioMixer;

// One output group of a mixer. Its gain is its volume parameter's (when it has one) times its
// parent's.
class AudioMixerGroup {
 public:
  const std::string& name() const { return name_; }
  AudioMixerGroup* parent() const { return parent_; }
  AudioMixer& mixer() const { return *mixer_; }
  // Linear gain of the group and every group above it (0 at -80 dB or below).
  float Gain() const;

 private:
  friend class AudioMixer;
  std::string name_;
  std::string parameter_;  // the exposed volume parameter, empty when none
  AudioMixerGroup* parent_ = nullptr;
  AudioMixer* mixer_ = nullptr;
};

// A mixer asset: named groups in a tree and exposed float parameters (decibels) that set their
// volumes. A source without a group goes straight to the output.
class AudioMixer {
 public:
  struct GroupSpec {
    std::string name;
    std::string parent;     // empty: a root group
    std::string parameter;  // exposed volume parameter (dB, 0 at start), empty when none
  };
  explicit AudioMixer(const std::vector<GroupSpec>& groups);
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // False when no group exposes the parameter. Values below -80 dB are kept as -80 dB.
  bool SetFloat(const std::string& parameter, float decibels);
  bool GetFloat(const std::string& parameter, float& decibels) const;
  AudioMixerGroup* FindGroup(const std::string& name);

 private:
  friend class AudioMixerGroup;
  float ParameterGain(const std::string& parameter) const;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::vector<std::pair<std::string, float>> parameters_;
};

enum class AudioRolloffMode { Logarithmic, Linear };

// A voice: plays its clip (looped or once) at its volume and pitch (pitch resamples: 2 plays
// twice as fast, an octave up) into its output group. With spatialBlend above 0 it is placed in
// the world at its transform: panned by the listener's right axis and attenuated by distance
// (logarithmic: minDistance / distance past minDistance; linear: falling to 0 at maxDistance).
// A disabled source, or one on an inactive object, is silent and does not advance.
class AudioSource : public Component {
 public:
  ~AudioSource() override;

  AudioClipPtr clip;
  AudioMixerGroup* outputAudioMixerGroup = nullptr;
  bool loop = false;
  float volume = 1.0f;  // 0..1
  float pitch = 1.0f;   // above 0
  bool playOnAwake = false;
  bool spatialize = false;
  float spatialBlend = 0.0f;  // 0 flat, 1 fully placed in the world
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;

  // Starts the clip from its beginning (nothing without a clip).
  void Play();
  void Stop();
  // True from Play until Stop or the end of a clip that does not loop.
  bool isPlaying() const { return playing_; }
  // Playback position in seconds of the clip.
  float time() const;

 protected:
  void OnCreated() override;
  void OnEnabled() override;  // plays when playOnAwake
  void OnDestroyed() override;

 private:
  friend struct MixerAccess;
  bool playing_ = false;
  double position_ = 0.0;  // in clip frames
};

// The ears of the scene: on the main camera's object. Without an enabled listener, placed sources
// are heard as if at the listener's place (no pan, no attenuation).
class AudioListener : public Component {
 public:
  ~AudioListener() override;

  // While paused nothing is heard and no source advances.
  static void SetPause(bool paused);
  static bool pause();
  static AudioListener* Current();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
};

// The output side, driven by the frame loop.
namespace AudioSystem {

// Opens SDL's audio device (in a window). False with the reason when there is none; the game then
// mixes into nothing, as headless.
bool OpenDevice(std::string& error);
// Starts writing the whole run's mix to a WAV file (16-bit PCM, stereo, 48 kHz); false with the
// reason when the file cannot be written.
bool StartCapture(const std::string& path, std::string& error);
// Mixes the next `seconds` of sound (headless: exactly the frames of the run's game time so far;
// with a device: what keeps its queue filled) and sends it out.
void Mix(double seconds);
// Finishes the capture's file and closes the device.
void Shutdown();

// Frames mixed since start (for tests and the log).
std::uint64_t FramesMixed();
// Peak of the last mixed block, 0..1 (for tests).
float LastPeak();

}  // namespace AudioSystem

}  // namespace platform::audio
