/*
 * Runs one pooled AudioSource from the moment it is handed out until it is free again. A set clip
 * marks the voice as busy; the shared timer, a direct stop and the bulk stops all end in
 * DoCleanUp, which reports the end and then clears the clip. Fades are stepped from OnUpdate and
 * dropped by a clean-up. A play counter lets CPlayingSound tell its own sound from a later one on
 * the same voice.
 */
#include "engine/presentation/audio/CAudioSourceWrapper.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/core/CExtension.h"
#include "engine/core/CMath.h"
#include "engine/core/CTimer.h"
#include "engine/presentation/audio/CAudioSourcePool.h"
#include "platform/core/Time.h"

namespace ZuvoEngine {

using platform::audio::AudioSource;

void CAudioSourceWrapper::Init(CAudioSourcePool* pool) {
  // Kept before anything renames the object, so that clean-up can restore it.
  defaultName = gameObject().name();
  audioSourcePool = pool;
  if (pool != nullptr) {
    sharedTimer = pool->Timer();
    if (platform::Transform* parent = pool->ParentPoolHolder()) {
      holder = &parent->gameObject();
      transform().SetParent(parent, false);
    }
  }
  AudioSource* added = gameObject().AddComponent<AudioSource>();
  added->playOnAwake = false;
  added->spatialize = false;
  added->spatialBlend = 0.0f;
  // Stays off until the pool hands the voice out.
  added->SetEnabled(false);
  source = added;
}

AudioSource* CAudioSourceWrapper::Source() const { return source.Get(); }

// The pool skips voices for which this is true. It is false once the source is destroyed, so
// DoCleanUp then does nothing.
bool CAudioSourceWrapper::IsUsed() const {
  const AudioSource* s = source.Get();
  return s != nullptr && s->clip != nullptr;
}

void CAudioSourceWrapper::EnableAudioSource(bool on) {
  if (AudioSource* s = source.Get()) CExtension::SetActiveBehaviour(s, on);
}

void CAudioSourceWrapper::StopPlaying() { DoCleanUp(); }

void CAudioSourceWrapper::StopWhilePlayingMusic(bool forcePersistent) {
  if (currentlyPlaying == EAudioType::Music && (forcePersistent || !isPersistent)) DoCleanUp();
}

void CAudioSourceWrapper::StopWhilePlayingSfx(bool forcePersistent) {
  if (currentlyPlaying == EAudioType::Sfx && (forcePersistent || !isPersistent)) DoCleanUp();
}

void CAudioSourceWrapper::CleanupAfterClipEnds(float duration, std::function<void(CAudioSourceWrapper*)> completion) {
  // Stored before the early returns, because a looping sound gets no timer and still has to report
  // when it is stopped.
  onCleanupComplete = std::move(completion);
  CancelCleanupTimer();
  AudioSource* s = source.Get();
  if (!IsUsed() || s->loop) return;
  CTimer* timer = sharedTimer.Get();
  if (timer == nullptr) return;
  // The clip lasts its length divided by the pitch it plays at. A duration override sets the
  // pitch so that the clip lasts exactly that long.
  float delay = duration;
  // Written as a negation so that -1, 0 and NaN all mean no override. A 3 s clip at pitch 1.5 is
  // cleaned up after 2 s; a pitch near 0 falls back to the plain length instead of dividing by it.
  if (!(duration > 0.0f)) {
    const float pitch = CMath::Abs(s->pitch);
    delay = pitch > 0.000001f ? s->clip->length() / pitch : s->clip->length();
  }
  // The timer is shared and can outlive this wrapper, so the callback holds a reference that reads
  // null after destruction.
  const platform::Ref<CAudioSourceWrapper> self(this);
  cleanupTimer = timer->AddTimer(
      [self] {
        if (CAudioSourceWrapper* wrapper = self.Get()) {
          // The timer has just fired; dropping its handle first keeps DoCleanUp from trying to
          // stop it.
          wrapper->cleanupTimer.reset();
          wrapper->DoCleanUp();
        }
      },
      delay, false);
}

void CAudioSourceWrapper::CancelCleanupTimer() {
  if (!cleanupTimer) return;
  if (CTimer* timer = sharedTimer.Get()) timer->StopTimer(cleanupTimer);
  cleanupTimer.reset();
}

void CAudioSourceWrapper::FadeIn(float duration, float target, std::function<void()> completion) {
  StopFades();
  AudioSource* s = source.Get();
  if (s == nullptr) {
    if (completion) completion();
    return;
  }
  // A NaN target means the present volume, so it must be read before the volume is set to 0 below.
  const float to = std::isnan(target) ? s->volume : CMath::Clamp01(target);
  fade.kind = FadeKind::In;
  fade.target = to;
  fade.completion = std::move(completion);
  fade.startFrame = platform::Time::frameCount();
  s->volume = 0.0f;
  // A fade of no length (or a negative one) would step by an infinite amount: it ends at once.
  if (!(duration > 0.0f)) {
    EndFade();
    return;
  }
  // Volume per second, counted from silence: a target of 0.8 over 2 s gives 0.4, or 0.04 in a 0.1
  // s frame.
  fade.step = to / duration;
  StepFade();
}

void CAudioSourceWrapper::FadeOut(float duration, float target, std::function<void()> completion) {
  StopFades();
  AudioSource* s = source.Get();
  if (s == nullptr) {
    if (completion) completion();
    return;
  }
  fade.kind = FadeKind::Out;
  // A fade-out ends in silence when it is given no usable target.
  fade.target = std::isfinite(target) ? CMath::Clamp01(target) : 0.0f;
  fade.completion = std::move(completion);
  fade.startFrame = platform::Time::frameCount();
  if (!(duration > 0.0f)) {
    EndFade();
    return;
  }
  fade.step = s->volume / duration;
  StepFade();
}

// The step that reaches the target only clamps to it; the next one finds no distance left and
// calls EndFade. The completion therefore runs one step after the volume has arrived.
void CAudioSourceWrapper::StepFade() {
  AudioSource* s = source.Get();
  if (s == nullptr) {
    EndFade();
    return;
  }
  const float dt = platform::Time::deltaTime();
  if (fade.kind == FadeKind::In && s->volume < fade.target) {
    s->volume = CMath::Min(s->volume + fade.step * dt, fade.target);
    return;
  }
  if (fade.kind == FadeKind::Out && s->volume > fade.target) {
    s->volume = CMath::Max(s->volume - fade.step * dt, fade.target);
    return;
  }
  EndFade();
}

void CAudioSourceWrapper::EndFade() {
  if (AudioSource* s = source.Get()) s->volume = fade.target;
  // Moved out and the state reset before the call, so the completion may start another fade
  // without having it wiped.
  std::function<void()> completion = std::move(fade.completion);
  fade = SFade{};
  if (completion) completion();
}

// The completion is dropped without being called: a fade that is replaced or cut off by a clean-up
// never reports.
void CAudioSourceWrapper::StopFades() {
  fade.kind = FadeKind::None;
  fade.completion = nullptr;
}

void CAudioSourceWrapper::OnUpdate() {
  // A fade takes its first step in the frame it starts and one more each later frame.
  if (fade.kind != FadeKind::None && fade.startFrame != platform::Time::frameCount()) StepFade();
}

// Must follow Init. The spatialize flag set here is also the mark that the distance setters,
// SetParentTransform and ResetPlacement test. Without a parent the voice stays where it hangs but
// still becomes spatial.
void CAudioSourceWrapper::Set3DMode(platform::Transform* parent, int soundIdNumber) {
  AudioSource* s = source.Get();
  if (s == nullptr) return;
  s->spatialize = true;
  s->spatialBlend = 1.0f;
  if (parent != nullptr) {
    transform().SetParent(parent, false);
    // A parent named Door and sound 12 give "Door:12".
    gameObject().SetName(fmt::format("{0}:{1}", parent->gameObject().name(), soundIdNumber));
  }
  transform().SetLocalPosition(glm::vec3(0.0f));
  transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// Ignored for a sound that is not spatial; returns the wrapper either way so that calls can be
// chained.
CAudioSourceWrapper* CAudioSourceWrapper::SetMinDistance(float distance) {
  AudioSource* s = source.Get();
  if (s != nullptr && s->spatialize) s->minDistance = distance;
  return this;
}

CAudioSourceWrapper* CAudioSourceWrapper::SetMaxDistance(float distance) {
  AudioSource* s = source.Get();
  if (s != nullptr && s->spatialize) s->maxDistance = distance;
  return this;
}

CAudioSourceWrapper* CAudioSourceWrapper::SetRolloff(platform::audio::AudioRolloffMode mode) {
  AudioSource* s = source.Get();
  if (s != nullptr && s->spatialize) s->rolloffMode = mode;
  return this;
}

void CAudioSourceWrapper::SetParentTransform(platform::Transform* parent) {
  AudioSource* s = source.Get();
  if (s == nullptr || !s->spatialize) return;
  if (parent != nullptr) {
    transform().SetParent(parent, true);
    gameObject().SetName(parent->gameObject().name());
  } else {
    if (holder) transform().SetParent(&holder->transform(), true);
    if (gameObject().name() != defaultName) gameObject().SetName(defaultName);
  }
}

// Takes the volume as it is at the call, so it belongs after the configuration has played the clip
// and before any fade changes it.
void CAudioSourceWrapper::SetMaxRecommendedVolume() {
  if (AudioSource* s = source.Get()) currentMaxRecommendedVolume = s->volume;
}

void CAudioSourceWrapper::SetName(const std::string& name) { gameObject().SetName(name); }

// Undoes Set3DMode before the voice is reused. The flag is cleared with the rest, so a second call
// returns at once.
void CAudioSourceWrapper::ResetPlacement() {
  AudioSource* s = source.Get();
  if (s == nullptr || !s->spatialize) return;
  s->minDistance = 1.0f;
  s->maxDistance = 500.0f;
  s->rolloffMode = platform::audio::AudioRolloffMode::Logarithmic;
  if (holder) transform().SetParent(&holder->transform(), false);
  transform().SetLocalPosition(glm::vec3(0.0f));
  s->spatialize = false;
  s->spatialBlend = 0.0f;
}

void CAudioSourceWrapper::DoCleanUp() {
  // A listener of OnStoppedPlaying that stops this wrapper again is already inside this clean-up.
  if (!IsUsed() || cleaningUp) return;
  // Clears the flag on every way out of the clean-up.
  struct Guard {
    bool& flag;
    explicit Guard(bool& f) : flag(f) { flag = true; }
    ~Guard() { flag = false; }
  } guard(cleaningUp);

  StopFades();
  CancelCleanupTimer();
  ResetPlacement();

  if (onCleanupComplete) {
    // Taken out of the member first, so that it runs once even if the wrapper is destroyed later.
    // The clip is still set here and during OnStoppedPlaying, which keeps the pool from giving
    // this voice to a sound started by a callback.
    std::function<void(CAudioSourceWrapper*)> completion = std::move(onCleanupComplete);
    onCleanupComplete = nullptr;
    completion(this);
  }

  OnStoppedPlaying.Invoke(this);
  OnStoppedPlaying.RemoveAllListeners();

  // Fetched again because a callback may have destroyed the source.
  if (AudioSource* still = source.Get()) {
    still->Stop();
    still->clip = nullptr;
    CExtension::SetActiveBehaviour(still, false);
  }
  if (gameObject().name() != defaultName) gameObject().SetName(defaultName);
  currentlyPlaying = EAudioType::None;
  // The next sound on this wrapper chooses again; a persistent mark does not carry over to it.
  isPersistent = false;
  // Ends every CPlayingSound made for this sound: one that stored 4 no longer matches 5, even when
  // the voice is already playing another clip.
  ++plays;
}

CPlayingSound::CPlayingSound(CAudioSourceWrapper* w) {
  // Made from an idle voice it stays empty, and Get returns null.
  if (w == nullptr || !w->IsUsed()) return;
  wrapper = w;
  play = w->plays;
}

CAudioSourceWrapper* CPlayingSound::Get() const {
  CAudioSourceWrapper* w = wrapper.Get();
  return w != nullptr && w->plays == play && w->IsUsed() ? w : nullptr;
}

// For a voice handed out that never received a clip, which DoCleanUp would skip. The completion is
// dropped, not called, so the caller undoes its own book-keeping, as the controller does just
// before.
void CAudioSourceWrapper::ReleaseUnplayed() {
  if (IsUsed()) return;
  StopFades();
  CancelCleanupTimer();
  onCleanupComplete = nullptr;
  ResetPlacement();
  if (gameObject().name() != defaultName) gameObject().SetName(defaultName);
  EnableAudioSource(false);
  currentlyPlaying = EAudioType::None;
  isPersistent = false;
}

void CAudioSourceWrapper::OnDestroyed() {
  OnStoppedPlaying.RemoveAllListeners();
  StopFades();
  CancelCleanupTimer();
  // Lets the controller remove its raw pointers to this wrapper before they dangle. Listeners of
  // OnStoppedPlaying are removed above and are not told.
  if (onCleanupComplete) {
    std::function<void(CAudioSourceWrapper*)> completion = std::move(onCleanupComplete);
    onCleanupComplete = nullptr;
    completion(this);
  }
}

}  // namespace ZuvoEngine
