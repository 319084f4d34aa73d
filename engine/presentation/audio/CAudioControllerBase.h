#pragma once
// The audio component: plays sounds named by a game enumeration through pooled voices, routes
// them to the music or effects group of a mixer, keeps the mixer's three volumes (master, music,
// effects) in decibels behind a linear 0..1 interface, refuses sounds whose type is muted or that
// repeat inside their exclusive time window, and stops music or effects in bulk.
//
// Every refusal gives back the do-nothing handle, whose OnStoppedPlaying is raised in the next
// frame, so a caller waiting for the end of a sound is always answered. A sound that can play
// nothing (its configuration has no clip) is refused the same way. Main thread only.
//
// TConfig is a sound configuration (CConfigAudioClipFoundationBase<TEnum> or below).

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/CEvent.h"
#include "engine/core/CMath.h"
#include "engine/presentation/audio/CAudioSourcePool.h"
#include "engine/presentation/audio/CAudioSourceWrapper.h"
#include "engine/presentation/audio/CConfigAudioClipBase.h"
#include "engine/presentation/audio/EAudioType.h"
#include "engine/presentation/audio/IAudioSourceHandler.h"
#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "platform/core/Time.h"

namespace ZuvoEngine {

// The volume conversions, shared by every controller.
struct CAudioVolume {
  // -80 dB for exactly 0, else 20 log10(v).
  static float LinearToDecibels(float v) { return v == 0.0f ? -80.0f : 20.0f * std::log10(v); }
  static float DecibelsToLinear(float decibels) { return std::pow(10.0f, decibels / 20.0f); }
  // 0..1; a value that is no number counts as 0.
  static float ClampVolume(float v) { return std::isnan(v) ? 0.0f : CMath::Clamp01(v); }
};

template <class TEnum, class TConfig>
class CAudioControllerBase : public platform::Component {
 public:
  static constexpr const char* ExposedMasterGroupVolumeParameter = "MasterVolume";
  static constexpr const char* ExposedMusicGroupVolumeParameter = "MusicVolume";
  static constexpr const char* ExposedSfxGroupVolumeParameter = "SfxVolume";

  // Room for the last play of this many sounds with an exclusive time window, made with the
  // component, so a sound's first play (in a battle, say) allocates nothing.
  static constexpr std::size_t ExclusiveTimeWindowCapacity = 128;

  CAudioControllerBase() { exclusiveTimeWindowDb.reserve(ExclusiveTimeWindowCapacity); }

  // --- Editor fields ----------------------------------------------------------------------------
  std::shared_ptr<platform::audio::AudioMixer> mixer;
  platform::audio::AudioMixerGroup* musicGroup = nullptr;
  platform::audio::AudioMixerGroup* sfxGroup = nullptr;
  int poolSize = 0;
  // Where the pooled voices live; none: under this component's object.
  platform::Transform* poolHolder = nullptr;

  // Creates the source pool (once).
  virtual void Init() {
    if (audioSourcePool) return;
    platform::Transform* holder = poolHolder != nullptr ? poolHolder : &transform();
    audioSourcePool = std::make_unique<CAudioSourcePool>(holder, poolSize);
    const auto reserve = static_cast<std::size_t>(poolSize > 0 ? poolSize : 0);
    musicPlayingAudioSourcesDb.reserve(reserve);
    loopSoundsDb.reserve(reserve);
  }
  // The device's own volume, 0..1; a device at 0 mutes every sound.
  virtual float GetSystemVolume() const { return 1.0f; }
  // The configuration of a sound, or null.
  virtual const TConfig* GetAudioClip(TEnum id) const = 0;

  // --- Volumes (linear 0..1 over the mixer's decibels) -------------------------------------------
  void SetGlobalVolume(float v) { SetParameter(ExposedMasterGroupVolumeParameter, v); }
  void SetMusicVolume(float v) { SetParameter(ExposedMusicGroupVolumeParameter, v); }
  void SetSfxVolume(float v) { SetParameter(ExposedSfxGroupVolumeParameter, v); }
  float GetGlobalVolume() const { return GetParameter(ExposedMasterGroupVolumeParameter); }
  float GetMusicVolume() const { return GetParameter(ExposedMusicGroupVolumeParameter); }
  float GetSfxVolume() const { return GetParameter(ExposedSfxGroupVolumeParameter); }
  // Muting writes -80 dB; unmuting writes 0 dB (full volume, whatever it was before).
  void MuteAll(bool mute) { SetParameter(ExposedMasterGroupVolumeParameter, mute ? 0.0f : 1.0f); }
  void MuteAllMusic(bool mute) { SetParameter(ExposedMusicGroupVolumeParameter, mute ? 0.0f : 1.0f); }
  void MuteAllSfx(bool mute) { SetParameter(ExposedSfxGroupVolumeParameter, mute ? 0.0f : 1.0f); }

  static float LinearToDecibels(float v) { return CAudioVolume::LinearToDecibels(v); }
  static float DecibelsToLinear(float decibels) { return CAudioVolume::DecibelsToLinear(decibels); }
  static float ClampVolume(float v) { return CAudioVolume::ClampVolume(v); }

  // --- Playing ------------------------------------------------------------------------------------
  // A duration override above 0 plays the whole clip in that many seconds; -1: none.
  IAudioSourceHandler* PlayClip(TEnum id, bool loop, float durationOverride) {
    return Play(id, nullptr, loop, durationOverride);
  }
  IAudioSourceHandler* PlayClip(TEnum id, EAudioState state, bool loop, float durationOverride) {
    return MarkState(PlayClip(id, loop, durationOverride), state);
  }
  // Placed in the world under `parent`.
  IAudioSourceHandler* PlayClip3D(TEnum id, platform::Transform* parent, bool loop, float durationOverride) {
    return Play(id, parent, loop, durationOverride, true);
  }
  IAudioSourceHandler* PlayClip3D(TEnum id, platform::Transform* parent, EAudioState state, bool loop,
                                  float durationOverride) {
    return MarkState(PlayClip3D(id, parent, loop, durationOverride), state);
  }

  // Whether a music (or untyped) sound with that id is playing.
  bool IsMusicPlaying(TEnum id) const {
    for (const auto& [handle, sound] : musicPlayingAudioSourcesDb) {
      if (sound == id) return true;
    }
    return false;
  }

  // Stop every music (effects) sound; persistent ones only when forced.
  void StopAllMusic(bool forcePersistent) { onAllMusicStopped.Invoke(forcePersistent); }
  void StopAllSfx(bool forcePersistent) { onAllSfxStopped.Invoke(forcePersistent); }
  void StopAll(bool forcePersistent) {
    StopAllMusic(forcePersistent);
    StopAllSfx(forcePersistent);
  }

  void PauseAudioListener(bool paused) { platform::audio::AudioListener::SetPause(paused); }

  void SetOverrideAudioClips(TEnum id, AudioClipList clips) {
    if (const TConfig* config = GetAudioClip(id)) config->SetOverrideAudioClips(std::move(clips));
  }

  // A free voice from the pool (none before Init).
  CAudioSourceWrapper* GetAudioSource() { return audioSourcePool ? audioSourcePool->GetAudioSource() : nullptr; }

  // Muted when the device, the master group or the type's group is at (about) 0.
  bool IsSoundTypeMuted(EAudioType type) const {
    if (CMath::Approx0(GetSystemVolume())) return true;
    if (CMath::Approx(GetGlobalVolume(), 0.0f, 0.01f)) return true;
    if (type == EAudioType::Sfx) return CMath::Approx(GetSfxVolume(), 0.0f, 0.01f);
    if (type == EAudioType::Music) return CMath::Approx(GetMusicVolume(), 0.0f, 0.01f);
    return false;
  }

  // The exclusive time window: at most one play per window; a refused play does not move it.
  bool CanBePlayed(const TConfig& config) {
    const float window = config.GetExclusiveTimeWindow();
    if (std::isnan(window)) return true;
    const float now = platform::Time::time();
    for (auto& [id, last] : exclusiveTimeWindowDb) {
      if (id != config.Id()) continue;
      if (now <= last + window) return false;
      last = now;
      return true;
    }
    exclusiveTimeWindowDb.emplace_back(config.Id(), now);
    return true;
  }

  CEmptyAudioSourceHandler* DummyHandler() { return &dummyHandler; }
  CAudioSourcePool* AudioSourcePool() const { return audioSourcePool.get(); }
  const std::vector<std::pair<CAudioSourceWrapper*, TEnum>>& MusicPlayingAudioSourcesDb() const {
    return musicPlayingAudioSourcesDb;
  }
  const std::vector<CAudioSourceWrapper*>& LoopSoundsDb() const { return loopSoundsDb; }
  std::size_t StopListenerCount() const { return onAllSfxStopped.ListenerCount() + onAllMusicStopped.ListenerCount(); }

 protected:
  void OnUpdate() override {
    // A caller waiting for the end of a sound that never played is answered now.
    dummyHandler.OnStoppedPlaying.Invoke(&dummyHandler);
    dummyHandler.OnStoppedPlaying.RemoveAllListeners();
  }

  void OnDestroyed() override {
    onAllSfxStopped.RemoveAllListeners();
    onAllMusicStopped.RemoveAllListeners();
    // Voices that outlive the controller must not report back to it.
    if (audioSourcePool) {
      for (int i = 0; i < audioSourcePool->Count(); ++i) {
        if (CAudioSourceWrapper* wrapper = audioSourcePool->At(i)) wrapper->ForgetCleanupCompletion();
      }
    }
    musicPlayingAudioSourcesDb.clear();
    loopSoundsDb.clear();
  }

 private:
  IAudioSourceHandler* Play(TEnum id, platform::Transform* parent, bool loop, float durationOverride,
                            bool placed = false) {
    const TConfig* config = GetAudioClip(id);
    if (config == nullptr) return &dummyHandler;
    if (!loop && IsSoundTypeMuted(config->GetAudioClipType())) return &dummyHandler;
    // Nothing to play: no voice is taken, so none is left waiting for an end that never comes.
    if (config->GetTotalClips() <= 0) return &dummyHandler;
    if (!CanBePlayed(*config)) return &dummyHandler;
    CAudioSourceWrapper* wrapper = GetAudioSource();
    if (wrapper == nullptr) return &dummyHandler;
    if (placed) wrapper->Set3DMode(parent, static_cast<int>(id));
    return PlayOnAudioSource(id, *config, *wrapper, loop, durationOverride);
  }

  IAudioSourceHandler* PlayOnAudioSource(TEnum id, const TConfig& config, CAudioSourceWrapper& wrapper, bool loop,
                                         float durationOverride) {
    const EAudioType type = config.GetAudioClipType();
    wrapper.SetCurrentlyPlaying(type);
    platform::audio::AudioMixerGroup* group = nullptr;
    if (type == EAudioType::Sfx) {
      group = sfxGroup;
      onAllSfxStopped.AddListener({&wrapper, &CAudioSourceWrapper::StopWhilePlayingSfx});
    } else {
      group = musicGroup;
      musicPlayingAudioSourcesDb.emplace_back(&wrapper, id);
      onAllMusicStopped.AddListener({&wrapper, &CAudioSourceWrapper::StopWhilePlayingMusic});
    }
    if (loop) loopSoundsDb.push_back(&wrapper);

    config.Play(*wrapper.Source(), group, loop, durationOverride);
    if (!wrapper.IsUsed()) {
      // The configuration gave no clip (an empty entry): undo the book-keeping and free the voice.
      CleanupOnStopPlaying(&wrapper);
      wrapper.ReleaseUnplayed();
      return &dummyHandler;
    }
    wrapper.SetMaxRecommendedVolume();
    wrapper.CleanupAfterClipEnds(durationOverride, [this](CAudioSourceWrapper* w) { CleanupOnStopPlaying(w); });
    return &wrapper;
  }

  void CleanupOnStopPlaying(CAudioSourceWrapper* wrapper) {
    std::erase_if(musicPlayingAudioSourcesDb, [wrapper](const auto& entry) { return entry.first == wrapper; });
    std::erase(loopSoundsDb, wrapper);
    onAllSfxStopped.RemoveListener({wrapper, &CAudioSourceWrapper::StopWhilePlayingSfx});
    onAllMusicStopped.RemoveListener({wrapper, &CAudioSourceWrapper::StopWhilePlayingMusic});
  }

  static IAudioSourceHandler* MarkState(IAudioSourceHandler* handler, EAudioState state) {
    if (CAudioSourceWrapper* wrapper = handler->AsWrapper()) wrapper->SetIsPersistent(state == EAudioState::Persistent);
    return handler;
  }

  void SetParameter(const char* parameter, float v) {
    if (mixer) mixer->SetFloat(parameter, LinearToDecibels(ClampVolume(v)));
  }
  float GetParameter(const char* parameter) const {
    float decibels = 0.0f;
    if (mixer) mixer->GetFloat(parameter, decibels);
    return DecibelsToLinear(decibels);
  }

  std::unique_ptr<CAudioSourcePool> audioSourcePool;
  CEmptyAudioSourceHandler dummyHandler;
  std::vector<std::pair<CAudioSourceWrapper*, TEnum>> musicPlayingAudioSourcesDb;
  std::vector<CAudioSourceWrapper*> loopSoundsDb;
  // The time of the last play of each sound with a window (a few dozen at most: searched in line).
  std::vector<std::pair<TEnum, float>> exclusiveTimeWindowDb;
  CEvent<bool> onAllSfxStopped;
  CEvent<bool> onAllMusicStopped;
};

}  // namespace ZuvoEngine
