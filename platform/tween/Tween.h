#pragma once
// Tweens: values animated over time by the runner, stepped once a frame on the game clock.
//
// A tween moves one property from where it is when it starts (after its delay) to an end value
// over a duration, shaped by an ease, for one or more loops (restart, yoyo or incremental; -1
// loops for ever). Shortcut kinds animate transforms, rect transforms, canvas groups and
// graphics directly; `To` animates any value through a getter and a setter. A sequence places
// tweens, intervals and callbacks on one time line and plays them as one tween: the time line
// runs linearly (its parts keep their own eases), each part takes its start value when the time
// line first reaches it, and a restarting loop puts every part back to its start.
//
// Every tween has a target: the animated object (a transform tween's game object, the canvas
// group, the graphic) or, for getter and setter tweens, the object given with SetTarget. A tween
// whose target was destroyed is killed at its next step without completing. Kill(target) kills
// every tween of that target without completing it.
//
// Handles are small values that know when their tween went away: every call on a handle of a
// killed or finished tween does nothing (IsActive answers false). Records are pooled: once the
// pool is warm, creating a shortcut tween and stepping the runner allocate nothing; callbacks
// are stored when they are given, never copied per frame.
//
// Timing: tweens step after the components' update, by the frame's scaled delta (or its unscaled
// delta with SetUpdate(true)); a tween made before the step advances in the frame it was made.
// Headless runs use the fixed clock, so tweens are deterministic.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace platform {

class Object;
class Transform;
class AnimationCurve;
namespace ui {
class RectTransform;
class CanvasGroup;
class Graphic;
}  // namespace ui

// The ease of a tween: the usual set of Penner's curves. Unset takes the runner's default ease
// (OutQuad). The values are stable: assets store them by name (EaseName) or number.
enum class Ease : std::uint8_t {
  Unset = 0,
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};
inline constexpr int EaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The eased fraction of `t` in [0, 1] (back and elastic eases leave [0, 1] between the ends).
float EaseValue(Ease ease, float t);
// "Linear", "InOutQuad", ...; "Unset" for Unset.
std::string_view EaseName(Ease ease);
// The ease named `name` (as EaseName writes it); false when there is none.
bool EaseFromName(std::string_view name, Ease& out);

enum class LoopType : std::uint8_t {
  Restart,      // every loop starts again from the start value
  Yoyo,         // every second loop plays backwards
  Incremental,  // every loop adds the change once more
};

enum class RotateMode : std::uint8_t {
  Fast,           // each Euler angle turns the shortest way to the end angle
  FastBeyond360,  // each Euler angle turns by end - start, however far (with SetRelative: by end)
};

class TweenHandle {
 public:
  TweenHandle() = default;

  // Not killed and not finished.
  bool IsActive() const;
  // Active and not paused.
  bool IsPlaying() const;
  bool IsSequence() const;
  // Seconds of one loop (the sequence's time line for a sequence); with loops, of all loops
  // (-1 for endless loops). 0 for an inactive handle.
  float Duration(bool includeLoops = false) const;
  // Seconds played in the current loop (not counting the delay).
  float Elapsed() const;
  int CompletedLoops() const;

  // ---- settings (before the tween starts; they return the handle for chaining)
  TweenHandle& SetDelay(float seconds);
  TweenHandle& SetEase(Ease ease);
  // Eases by a curve over the normalised time (the curve's value at t is the eased fraction).
  TweenHandle& SetEase(std::shared_ptr<const AnimationCurve> curve);
  // loops: how many times to play (1 = once); -1 for ever.
  TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
  // true: steps by the unscaled delta (a time scale of 0 does not stop it).
  TweenHandle& SetUpdate(bool ignoreTimeScale);
  // The end value is an offset from the start value.
  TweenHandle& SetRelative(bool relative = true);
  // The object this tween belongs to: Kill(target) finds it, and it dies with the object.
  TweenHandle& SetTarget(const Object* target);
  // Runs once when the last loop ends (never for endless loops, never when killed).
  TweenHandle& OnComplete(std::function<void()> callback);
  // Runs once when the tween goes away for any reason: completed, killed, or its target destroyed.
  TweenHandle& OnKill(std::function<void()> callback);

  // ---- control
  void Pause();
  void Play();
  // Removes the tween; with complete, it first goes to its end (callbacks included).
  void Kill(bool complete = false);
  // Goes to the end at once: the end values, the completion callback, then the tween goes away.
  // Does nothing for endless loops.
  void Complete();

  // ---- sequences (on a sequence handle, before it starts; a tween placed in a sequence is
  // played by it and no longer on its own)
  TweenHandle& Append(TweenHandle tween);
  // Starts with the last tween appended or inserted.
  TweenHandle& Join(TweenHandle tween);
  TweenHandle& Insert(float atSeconds, TweenHandle tween);
  TweenHandle& AppendInterval(float seconds);
  // Delays everything placed so far by `seconds`.
  TweenHandle& PrependInterval(float seconds);
  TweenHandle& AppendCallback(std::function<void()> callback);
  TweenHandle& InsertCallback(float atSeconds, std::function<void()> callback);

  bool operator==(const TweenHandle& other) const = default;
  explicit operator bool() const { return IsActive(); }

 private:
  friend class Tweens;
  friend struct TweenAccess;
  TweenHandle(std::uint32_t slot, std::uint32_t generation) : slot_(slot), generation_(generation) {}
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;  // 0: no tween
};

// The runner.
class Tweens {
 public:
  // ---- values through a getter and a setter (tag them with SetTarget)
  static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
  static TweenHandle To(std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter,
                        const glm::vec2& end, float duration);
  static TweenHandle To(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                        const glm::vec3& end, float duration);
  // Four components: colours (glm::vec4 is the platform's Color).
  static TweenHandle To(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
                        const glm::vec4& end, float duration);

  // ---- transforms (the target is the transform's game object)
  static TweenHandle LocalMove(Transform& transform, const glm::vec3& end, float duration);
  // World position; for a UI element under an overlay canvas that is a point on the screen.
  static TweenHandle Move(Transform& transform, const glm::vec3& end, float duration);
  // World rotation to Euler angles in degrees.
  static TweenHandle Rotate(Transform& transform, const glm::vec3& endEuler, float duration,
                            RotateMode mode = RotateMode::Fast);
  static TweenHandle Scale(Transform& transform, const glm::vec3& end, float duration);
  static TweenHandle Scale(Transform& transform, float end, float duration);
  // Shakes the local scale towards start + punch and back, `vibrato` swings a second, each
  // swing back passing the start by `elasticity` (0..1) of the swing out; ends where it started.
  static TweenHandle PunchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10,
                                float elasticity = 1.0f);

  // ---- UI
  static TweenHandle AnchorPos(ui::RectTransform& rect, const glm::vec2& end, float duration);
  static TweenHandle Fade(ui::CanvasGroup& group, float endAlpha, float duration);
  static TweenHandle Fade(ui::Graphic& graphic, float endAlpha, float duration);
  static TweenHandle Colour(ui::Graphic& graphic, const glm::vec4& end, float duration);

  // ---- sequences
  static TweenHandle Sequence();

  // ---- by target (the tweens placed in sequences are the sequence's, not found here)
  // Kills every tween of `target`; returns how many. With complete they end first.
  static int Kill(const Object* target, bool complete = false);
  static int Complete(const Object* target);
  static int Pause(const Object* target);
  static int Play(const Object* target);
  static bool IsTweening(const Object* target);
  // Kills every tween (no callbacks but OnKill).
  static void KillAll();

  // The ease of tweens that set none (OutQuad unless changed).
  static Ease DefaultEase();
  static void SetDefaultEase(Ease ease);

  // Tweens alive (sequences count once, their parts not).
  static int ActiveCount();
  // Makes room for `count` tweens, so the first frames allocate nothing either.
  static void Reserve(int count);

  // Steps every tween: the frame calls this after the components' update. Nothing to do costs
  // nothing.
  static void Update();
  // Steps every tween by the given deltas (Update passes the frame's).
  static void Step(float scaledDelta, float unscaledDelta);
  // Kills every tween without callbacks and empties the pool's bookkeeping (a new world).
  static void Clear();
};

}  // namespace platform
