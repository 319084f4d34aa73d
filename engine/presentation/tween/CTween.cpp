/*
 * Provides the life cycle of a tween and turns JSON into tween assets. LoadTween caches what
 * MakeTween builds, and MakeTween picks a reader by class name. SimpleTween::Tween runs a kind's
 * virtual steps and configures the runner's handle; the runner's completion then leads through
 * Complete to the caller's callback. Init must come before Tween, because Target and the kinds'
 * steps need the owning tweener. IsTweening tells the owner whether there is something to stop.
 */
#include "engine/presentation/tween/CTween.h"

#include <map>

#include "engine/presentation/tween/CTweenKinds.h"
#include "engine/presentation/tween/CTweener.h"
#include "engine/presentation/tween/TweenFields.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace ZuvoEngine {
namespace {

int NextInstanceId() {
  static int next = 0;
  return ++next;
}

}  // namespace

CTween::CTween() : instanceId(NextInstanceId()) {}

// A copy takes a fresh id, and the assignment below leaves the id alone, so a clone does not share
// its asset's id. The tweener keys its clones by the id of the asset.
CTween::CTween(const CTween& other)
    : IsTweening(other.IsTweening), tweener(other.tweener), onComplete(other.onComplete), instanceId(NextInstanceId()) {}

CTween& CTween::operator=(const CTween& other) {
  IsTweening = other.IsTweening;
  tweener = other.tweener;
  onComplete = other.onComplete;
  return *this;
}

platform::GameObject* CTween::Target() const { return tweener != nullptr ? &tweener->gameObject() : nullptr; }

void CTween::Init(CTweener* pTweener) { tweener = pTweener; }

void CTween::Tween(std::function<void()> pOnComplete) {
  onComplete = std::move(pOnComplete);
  IsTweening = true;
}

void CTween::SetPause(bool paused) { IsTweening = !paused; }

void CTween::Complete() {
  IsTweening = false;
  // Moved out first: the callback may start this tween again with a new one.
  std::function<void()> callback = std::move(onComplete);
  onComplete = nullptr;
  if (callback) callback();
}

void CTween::Stop() { IsTweening = false; }

void CTween::Destroy() { onComplete = nullptr; }

// ---------------------------------------------------------------- SimpleTween

void SimpleTween::Tween(std::function<void()> pOnComplete) {
  CTween::Tween(std::move(pOnComplete));
  if (Target() == nullptr) {
    platform::Log::Error("{} was started before it belonged to a tweener", ClassName());
    // The base call has already raised the flag; it is lowered again so the owner does not take
    // this for a running tween.
    IsTweening = false;
    return;
  }
  // A runner tween this asset no longer controls (one left paused while its menu was closed and
  // the tweener was switched off) goes, instead of staying in the runner for good.
  if (tweener.IsActive()) tweener.Kill();
  // The order matters: the start value overwrites the property, so the original must be read
  // first, and CMoveTween also computes its start from it.
  CaptureOriginal();
  SetStartValue();
  platform::TweenHandle handle = StartTween();
  handle.SetDelay(Delay());
  if (HasEase()) handle.SetEase(TweenEase());
  handle.SetLoops(Loops(), LoopKind());
  handle.SetUpdate(IgnoreTimescale());
  // A clone made by GetTweenInstance lives in its tweener's dictionary, so the check on the owner
  // also tells whether `this` still exists when the runner finishes.
  const platform::Ref<CTweener> owner(CTween::tweener);
  handle.OnComplete([this, owner] {
    if (owner) Complete();
  });
  tweener = handle;
}

void SimpleTween::SetPause(bool paused) {
  CTween::SetPause(paused);
  if (!tweener.IsActive()) return;
  if (paused) {
    tweener.Pause();
  } else {
    tweener.Play();
  }
}

void SimpleTween::Complete() {
  // The reset comes before the callback, so a callback that starts this tween again captures the
  // original value and not the end value.
  if (ResetOnEnd()) Reset();
  CTween::Complete();
}

void SimpleTween::Stop() {
  CTween::Stop();
  tweener = {};
  if (ResetOnEnd()) Reset();
  platform::Tweens::Kill(Target());
}

void SimpleTween::Destroy() {
  CTween::Destroy();
  if (tweener.IsActive()) tweener.Kill();
  tweener = {};
}

void SimpleTween::ReadSimpleFields(const nlohmann::json& json, const std::string& origin) {
  TweenFields::Read(json, "timeSeconds", timeSeconds, origin);
  // Only negative input is corrected: -0.5 is logged and becomes 0, while 0 itself passes
  // silently.
  if (timeSeconds < 0.0f) {
    platform::Log::Error("Tween asset '{}': \"timeSeconds\" is negative; 0 is used", origin);
    timeSeconds = 0.0f;
  }
}

// ---------------------------------------------------------------- loading

std::unique_ptr<CTween> MakeTween(const nlohmann::json& json, const std::string& origin) {
  if (!json.is_object()) {
    platform::Log::Error("Tween asset '{}' is not an object", origin);
    return nullptr;
  }
  auto cls = json.find("class");
  if (cls == json.end() || !cls->is_string()) {
    platform::Log::Error("Tween asset '{}' names no class", origin);
    return nullptr;
  }
  using Reader = std::unique_ptr<CTween> (*)(const nlohmann::json&, const std::string&);
  static const std::map<std::string, Reader, std::less<>> readers = {
      {"CColorTween", &CColorTween::FromJson},
      {"CMaterialColorTween", &CMaterialColorTween::FromJson},
      {"CMoveTween", &CMoveTween::FromJson},
      {"CRotateTween", &CRotateTween::FromJson},
      {"CRotateTweenOneDimensional", &CRotateTweenOneDimensional::FromJson},
      {"CScaleTween", &CScaleTween::FromJson},
  };
  auto reader = readers.find(cls->get_ref<const std::string&>());
  if (reader == readers.end()) {
    platform::Log::Error("Tween asset '{}' names the unknown class '{}'", origin, cls->get_ref<const std::string&>());
    return nullptr;
  }
  return reader->second(json, origin);
}

std::shared_ptr<const CTween> LoadTween(const std::string& path) {
  static std::map<std::string, std::shared_ptr<const CTween>> cache;
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  auto json = platform::Resources::LoadJson(path);
  if (!json) {
    platform::Log::Error("Tween asset '{}' was not found", path);
    return nullptr;
  }
  std::shared_ptr<const CTween> asset = MakeTween(*json, path);
  // A failed parse is not stored, so the next call reads and logs again. A stored asset keeps one
  // id, which lets a tweener reuse its clone for it.
  if (asset) cache[path] = asset;
  return asset;
}

}  // namespace ZuvoEngine
