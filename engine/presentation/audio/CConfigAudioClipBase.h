#pragma once
// Sound configurations: one record per sound id with its routing type, alternative clips (one
// chosen at random for each play), volume and pitch ranges drawn on each play, and an optional
// exclusive time window (at most one play per window).
//
//   CConfigAudioClipFoundationBase<T>          the operations the audio controller calls
//   CConfigAudioClipUtilsBase<T, TClipSource>  the settings and Play
//   CConfigAudioClipBase<T>                    clips held directly, with run-time overrides
//
// Play draws from the global random generator in a fixed order, one draw each: the clip (only
// when there are several), the volume, the pitch (unless a duration override sets it), so a
// seeded run plays the same sounds and keeps the generator in step.

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/CConfig.h"
#include "engine/core/CMath.h"
#include "engine/presentation/audio/EAudioType.h"
#include "engine/presentation/audio/RangedFloat.h"
#include "platform/audio/Audio.h"
#include "platform/core/Random.h"

namespace ZuvoEngine {

using AudioClipList = std::vector<platform::audio::AudioClipPtr>;

template <class T>
class CConfigAudioClipFoundationBase : public CConfig<T> {
 public:
  // Clips that replace the record's own at run time. They are run-time state, not editor data,
  // so a record shared read-only through its table can still take them.
  virtual void SetOverrideAudioClips(AudioClipList clips) const = 0;
  virtual platform::audio::AudioClipPtr GetRandomClip() const = 0;
  virtual int GetTotalClips() const = 0;
  virtual AudioClipList GetClips() const = 0;
  virtual EAudioType GetAudioClipType() const = 0;
  // Sets up `source` for one play of this sound into `group` and starts it.
  virtual void Play(platform::audio::AudioSource& source, platform::audio::AudioMixerGroup* group, bool loop,
                    float durationOverride) const = 0;
  // Seconds; NaN when the sound has no window.
  virtual float GetExclusiveTimeWindow() const = 0;
};

template <class T, class TAudioClipsSource>
class CConfigAudioClipUtilsBase : public CConfigAudioClipFoundationBase<T> {
 public:
  EAudioType AudioClipType() const { return audioClipType; }
  const RangedFloat& Volume() const { return volume; }
  float ExclusiveTimeWindow() const { return exclusiveTimeWindow; }

  EAudioType GetAudioClipType() const override { return audioClipType; }
  float GetExclusiveTimeWindow() const override { return exclusiveTimeWindow; }

  void Play(platform::audio::AudioSource& source, platform::audio::AudioMixerGroup* group, bool loop,
            float durationOverride) const override {
    source.outputAudioMixerGroup = group;
    source.clip = this->GetRandomClip();
    source.volume = CMath::Clamp01(volume.Value());
    source.loop = loop;
    // A duration override plays the whole clip in exactly that time.
    if (durationOverride > 0.0f) {
      source.pitch = source.clip != nullptr ? source.clip->length() / durationOverride : 1.0f;
    } else {
      source.pitch = pitch.Value();
    }
    source.Play();
  }

  EAudioType audioClipType = EAudioType::None;
  std::vector<TAudioClipsSource> clips;
  RangedFloat volume{1.0f, 1.0f};
  RangedFloat pitch{1.0f, 1.0f};
  float exclusiveTimeWindow = std::numeric_limits<float>::quiet_NaN();
};

template <class T>
class CConfigAudioClipBase : public CConfigAudioClipUtilsBase<T, platform::audio::AudioClipPtr> {
 public:
  platform::audio::AudioClipPtr GetRandomClip() const override {
    const AudioClipList& list = this->clips;
    if (list.empty()) return nullptr;
    if (list.size() == 1) return list.front();
    return list[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(list.size())))];
  }
  int GetTotalClips() const override { return static_cast<int>(this->clips.size()); }
  AudioClipList GetClips() const override { return this->clips; }
  // The override clips when set, else the record's own.
  AudioClipList Clips() const { return overrideAudioClips.empty() ? GetClips() : overrideAudioClips; }
  void SetOverrideAudioClips(AudioClipList pClips) const override { overrideAudioClips = std::move(pClips); }

 protected:
  mutable AudioClipList overrideAudioClips;
};

}  // namespace ZuvoEngine
