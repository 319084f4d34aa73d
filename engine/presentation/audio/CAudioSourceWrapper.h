#pragma once
// One pooled voice of the audio controller and the handle of the sound it plays. It wraps an
// audio source on its own object ("AudioSourcePooledObject" under the pool's holder), can fade
// its volume in or out, follow a parent in 3D, be marked persistent (immune to stop-all requests
// that are not forced), and cleans itself up when its clip ends: it stops, forgets its clip,
// raises OnStoppedPlaying and is free for the next sound. It is in use exactly while its source
// has a clip.
//
// Fades step once a frame in the wrapper's update (no routine is started, so a fade allocates
// nothing). The end-of-clip clean-up waits on the pool's shared timer in unscaled time for the
// clip's length at the source's pitch; a clean-up that comes earlier (a stop) cancels it, so a
// wrapper that is reused is never stopped by the timer of its previous sound.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/presentation/audio/EAudioType.h"
#include "engine/presentation/audio/IAudioSourceHandler.h"
#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "platform/core/Guid.h"

namespace ZuvoEngine {

class CAudioSourcePool;
class CTimer;

class CAudioSourceWrapper final : public platform::Component, public IAudioSourceHandler {
 public:
  static constexpr const char* DefaultObjectName = "AudioSourcePooledObject";

  CAudioSourceWrapper* AsWrapper() override { return this; }

  // Keeps the pool, moves under its holder and adds the audio source (disabled, flat, not
  // playing on awake).
  void Init(CAudioSourcePool* pool);

  platform::audio::AudioSource* Source() const;
  EAudioType CurrentlyPlaying() const { return currentlyPlaying; }
  void SetCurrentlyPlaying(EAudioType type) { currentlyPlaying = type; }
  float CurrentMaxRecommendedVolume() const { return currentMaxRecommendedVolume; }
  bool IsPersistent() const { return isPersistent; }
  // True while the source has a clip.
  bool IsUsed() const;
  bool IsFading() const { return fade.kind != FadeKind::None; }

  // Enables or disables the source only when the state changes.
  void EnableAudioSource(bool on);

  void StopPlaying();
  // Stop-all listeners: stop when playing that type and either forced or not persistent.
  void StopWhilePlayingMusic(bool forcePersistent);
  void StopWhilePlayingSfx(bool forcePersistent);

  // Keeps `completion` for the next clean-up and, unless the source loops, schedules the
  // clean-up after `duration` seconds (above 0), else after the clip's length at its pitch, in
  // unscaled time. Looped sounds are cleaned up only by a stop.
  void CleanupAfterClipEnds(float duration, std::function<void(CAudioSourceWrapper*)> completion);

  // From 0 up to `target` (NaN: the current volume) over `duration` seconds of game time.
  void FadeIn(float duration, float target, std::function<void()> completion = {});
  // From the current volume down to `target` over `duration` seconds of game time.
  // A duration of 0 or less sets the target at once (and runs the completion).
  void FadeOut(float duration, float target, std::function<void()> completion = {});
  void StopFades();

  // Spatialised and fully placed, under `parent` at its origin, named "<parent>:<soundId>".
  void Set3DMode(platform::Transform* parent, int soundIdNumber);
  // These change the source only while it is spatialised.
  CAudioSourceWrapper* SetMinDistance(float distance);
  CAudioSourceWrapper* SetMaxDistance(float distance);
  CAudioSourceWrapper* SetRolloff(platform::audio::AudioRolloffMode mode);
  // While spatialised: under `parent` keeping the world position and named after it; with none,
  // back under the holder with the default name.
  void SetParentTransform(platform::Transform* parent);

  void SetMaxRecommendedVolume();
  void SetIsPersistent(bool on) { isPersistent = on; }
  void SetName(const std::string& name);

  // The clean-up of Algorithms: only while in use. Public for the pool's timer and tests.
  void DoCleanUp();
  // Forgets the pending clean-up completion without running it (the controller going away).
  void ForgetCleanupCompletion() { onCleanupComplete = nullptr; }
  // The pool is going away; the wrapper keeps its holder and the shared timer, which outlive it.
  void ForgetPool() { audioSourcePool = nullptr; }
  CAudioSourcePool* Pool() const { return audioSourcePool; }
  // Gives back a wrapper that was taken but got no clip to play: free again at once, with no
  // event (nothing played).
  void ReleaseUnplayed();
  // Scheduled end-of-clip clean-up, if any (tests).
  const std::optional<platform::Guid>& CleanupTimer() const { return cleanupTimer; }

 protected:
  void OnUpdate() override;
  void OnDestroyed() override;

 private:
  enum class FadeKind { None, In, Out };
  struct SFade {
    FadeKind kind = FadeKind::None;
    float target = 0.0f;
    float step = 0.0f;  // volume per second
    int startFrame = -1;
    std::function<void()> completion;
  };

  // Back to a flat voice under the holder (after a 3D sound).
  void ResetPlacement();
  void StepFade();
  void EndFade();
  void CancelCleanupTimer();

  platform::Ref<platform::audio::AudioSource> source;
  EAudioType currentlyPlaying = EAudioType::None;
  float currentMaxRecommendedVolume = 1.0f;
  std::string defaultName = DefaultObjectName;
  CAudioSourcePool* audioSourcePool = nullptr;
  // Taken from the pool at Init: they are objects of their own and may outlive it.
  platform::Ref<platform::GameObject> holder;
  platform::Ref<CTimer> sharedTimer;
  SFade fade;
  std::function<void(CAudioSourceWrapper*)> onCleanupComplete;
  std::optional<platform::Guid> cleanupTimer;
  bool isPersistent = false;
  bool cleaningUp = false;
  std::uint32_t plays = 0;  // clean-ups so far: which of this wrapper's sounds is the current one

  friend class CPlayingSound;
};

// A sound someone holds on to (a unit's engine loop, the arena's ambience): the wrapper that took
// it and which of its sounds it was. Once that sound has ended (its clip ran out, a stop-all
// took it) the hold is empty, even though the wrapper may be playing another sound by then, so
// a late fade or stop never reaches someone else's sound.
class CPlayingSound {
 public:
  CPlayingSound() = default;
  // Holds the wrapper's current sound; nothing for null or a wrapper with nothing playing.
  explicit CPlayingSound(CAudioSourceWrapper* wrapper);
  // The wrapper while it still plays the held sound, else null.
  CAudioSourceWrapper* Get() const;
  void Reset() { *this = CPlayingSound(); }

 private:
  platform::Ref<CAudioSourceWrapper> wrapper;
  std::uint32_t play = 0;
};

}  // namespace ZuvoEngine
