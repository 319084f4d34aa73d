#pragma once
// Tween assets: one small animation of the object a CTweener sits on (a pulse, a bounce, a spin,
// a colour flash), configured as a JSON asset (assets/Resources/Configs/Tweens/<name>.json) and
// played by the tweener on a private clone, so run-time state never touches the shared asset.
//
// The asset names its class; fields left out keep their defaults:
//   { "class": "CScaleTween", "timeSeconds": 0.6, "startScale": [1, 1, 1], "endScale": [1.1, 1.1, 1],
//     "ease": "InOutQuad", "repeatCount": -1, "pingPong": true, "resetOnEnd": true }
// Colours are [r, g, b, a] in 0..1, vectors [x, y, z], angles in degrees, eases by name.

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/tween/Tween.h"

namespace platform {
class GameObject;
}

namespace ZuvoEngine {

class CTweener;

class CTween {
 public:
  virtual ~CTween() = default;

  // A private copy with the asset's fields (and a new instance id).
  virtual std::unique_ptr<CTween> Clone() const = 0;
  virtual const char* ClassName() const = 0;
  // Unique per asset and per clone for the run.
  int GetInstanceID() const { return instanceId; }
  // The tweener's scene object.
  platform::GameObject* Target() const;

  virtual void Init(CTweener* pTweener);
  virtual void Tween(std::function<void()> pOnComplete);
  virtual void SetPause(bool paused);
  virtual void Complete();
  virtual void Stop();
  virtual void Destroy();
  virtual void Reset() {}

  bool IsTweening = false;
  CTweener* tweener = nullptr;
  std::function<void()> onComplete;

 protected:
  CTween();
  CTween(const CTween& other);
  CTween& operator=(const CTween& other);

 private:
  int instanceId = 0;
};

// A tween asset that drives one tween of the runner on the tweener's object.
class SimpleTween : public CTween {
 public:
  virtual float Delay() const { return 0.0f; }
  virtual float TimeSeconds() const { return timeSeconds; }
  virtual bool IgnoreTimescale() const { return true; }
  virtual bool ResetOnEnd() const { return true; }

  // Captures the property, sets the start value and starts the runner's tween to the end value.
  void Tween(std::function<void()> pOnComplete) override;
  void SetPause(bool paused) override;
  // From the runner when a finite tween ends.
  void Complete() override;
  // Ends the animation without its callback; every runner tween of the object is killed.
  void Stop() override;
  // Also ends a runner tween still left (a paused one), as nothing controls it any more.
  void Destroy() override;

  float timeSeconds = 0.6f;
  // The runner's tween while one plays. (CTween::tweener is the owner.)
  platform::TweenHandle tweener;

 protected:
  SimpleTween() = default;
  SimpleTween(const SimpleTween&) = default;
  SimpleTween& operator=(const SimpleTween&) = default;

  // The kind's steps: keep the current value, set the start value, start the runner's tween
  // (delay, ease, loops, time and completion are set on it by Tween).
  virtual void CaptureOriginal() = 0;
  virtual void SetStartValue() = 0;
  virtual platform::TweenHandle StartTween() = 0;
  // The loops the runner's tween plays (-1: endless) and how.
  virtual int Loops() const = 0;
  virtual platform::LoopType LoopKind() const = 0;
  // Whether the kind sets an ease (the rotation keeps the runner's default).
  virtual bool HasEase() const { return true; }
  virtual platform::Ease TweenEase() const { return platform::Ease::Linear; }

  // Fields read from an asset's JSON (the kinds read their own after these).
  void ReadSimpleFields(const nlohmann::json& json, const std::string& origin);
};

// Reads a tween asset by resources path ("Configs/Tweens/ClaimPulse"). Null (logged) when it is
// missing, names no known class or does not parse. Cached per path.
std::shared_ptr<const CTween> LoadTween(const std::string& path);
// The same from JSON already read; `origin` names it in log lines.
std::unique_ptr<CTween> MakeTween(const nlohmann::json& json, const std::string& origin);

}  // namespace ZuvoEngine
