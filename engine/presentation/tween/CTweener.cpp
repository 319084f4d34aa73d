/*
 * Plays tween assets on the component's object, one at a time, through clones it owns. Tween stops
 * the current animation, finds or makes the clone for the asset and starts it; menu events can
 * only pause or resume it.
 */
#include "engine/presentation/tween/CTweener.h"

#include "platform/core/Log.h"

namespace ZuvoEngine {

void CTweener::OnMenuOpenStart() {
  if (pauseTweenWhenMenuCloses) SetPause(false);
}

void CTweener::OnMenuCloseEnd() {
  if (pauseTweenWhenMenuCloses) SetPause(true);
}

void CTweener::Tween(std::function<void()> onComplete) { Tween(tween.get(), std::move(onComplete)); }

void CTweener::Tween(const CTween* asset, std::function<void()> onComplete) {
  // Stopped before anything else, so a tween that resets on end puts its property back before the
  // next one captures it: a scale pulse cut off at 1.05 returns to 1 first.
  Stop();
  if (asset == nullptr) {
    platform::Log::Error("CTweener on '{}' has no tween to play", gameObject().name());
    return;
  }
  CTween* instance = GetTweenInstance(*asset);
  actualTween = instance;
  instance->Tween(std::move(onComplete));
}

CTween* CTweener::GetTweenInstance(const CTween& asset) {
  const int id = asset.GetInstanceID();
  if (auto it = tweenInstanceDictionary.find(id); it != tweenInstanceDictionary.end()) return it->second.get();
  std::unique_ptr<CTween> clone = asset.Clone();
  CTween* instance = clone.get();
  instance->Init(this);
  tweenInstanceDictionary.emplace(id, std::move(clone));
  return instance;
}

void CTweener::Stop() {
  if (actualTween != nullptr && actualTween->IsTweening) actualTween->Stop();
}

void CTweener::SetPause(bool paused) {
  if (actualTween != nullptr) actualTween->SetPause(paused);
}

void CTweener::OnCreated() {
  if (autoActive) Tween();
}

void CTweener::OnEnabled() {
  if (autoActive) Tween();
}

void CTweener::OnDisabled() { Stop(); }

void CTweener::OnDestroyed() {
  Stop();
  // Stop passes over a paused tween, whose IsTweening is false; Destroy then kills what is left of
  // it in the runner.
  if (actualTween != nullptr) actualTween->Destroy();
}

}  // namespace ZuvoEngine
