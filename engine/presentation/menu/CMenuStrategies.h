#pragma once
// The engine library's menu strategies: an alpha fade, a fade with scale, a slide from below, a
// legacy clip played forwards and backwards, an animator state played forwards and backwards,
// and an animator with separate opening and closing states.
//
// The time-driven strategies step by the frame's scaled delta, or its unscaled delta with
// ignoreTimescale. What a strategy needs on the menu and does not find (a canvas group, an
// animation component, a clip or an animator state) is logged once and the strategy reports
// itself done, so a menu never waits for an animation that cannot play.

#include <memory>
#include <optional>
#include <string>

#include "engine/presentation/menu/CMenuStrategyBase.h"
#include "platform/animation/AnimationCurve.h"
#include "platform/core/Object.h"

namespace platform {
class Animation;
class Animator;
namespace ui {
class CanvasGroup;
class RectTransform;
}  // namespace ui
}  // namespace platform

namespace ZuvoEngine {

// The frame step of a strategy: unscaled with ignoreTimescale, else scaled.
float MenuStrategyDeltaTime(bool ignoreTimescale);

// Fades the menu's canvas group in and out at `speed` alpha units a second, after `delay`
// seconds when opening.
class CMenuStrategyBlend final : public CMenuStrategyBase {
 public:
  static constexpr float DefaultSpeed = 1.0f;

  float speed = DefaultSpeed;
  float delay = 0.0f;
  bool ignoreTimescale = false;
  platform::Ref<platform::ui::CanvasGroup> canvasGroup;
  float alpha = 0.0f;
  float currentDelay = 0.0f;

  std::unique_ptr<CMenuStrategyBase> Clone() const override;
  const char* ClassName() const override { return "CMenuStrategyBlend"; }
  bool IsOpened() const override { return alpha >= 1.0f; }
  bool IsClosed() const override { return alpha <= 0.0f; }
  std::optional<std::string> IsValid(const CMenuBase& menu) const override;
  void Validate(CMenuBase& menu) const override;
  void OnStartOpening(CMenuBase& menu) override;
  void OnUpdateOpening(CMenuBase& menu) override;
  void OnStartClosing(CMenuBase& menu) override;
  void OnUpdateClosing(CMenuBase& menu) override;
  void OpenRaw(CMenuBase& menu) override;

  // The speed the fade runs at: `speed`, or the default (logged once) when it is not above 0.
  float EffectiveSpeed();

 private:
  void Apply();
  bool speedWarned = false;
};

// Plays curves of alpha and uniform scale over a duration: forwards when opening, the closing
// curves from their end to their start when closing.
class CMenuStrategyScaleBlend final : public CMenuStrategyBase {
 public:
  struct CMenuAnim {
    platform::AnimationCurve scaleAnimCurve = platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    platform::AnimationCurve alphaAnimCurve = platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float duration = 0.25f;
  };

  CMenuAnim openAnim;
  CMenuAnim closeAnim;
  bool ignoreTimescale = false;
  platform::Ref<platform::ui::RectTransform> rectTransform;
  platform::Ref<platform::ui::CanvasGroup> canvasGroup;
  float currentProgress = 0.0f;

  std::unique_ptr<CMenuStrategyBase> Clone() const override;
  const char* ClassName() const override { return "CMenuStrategyScaleBlend"; }
  bool IsOpened() const override { return currentProgress >= openAnim.duration; }
  bool IsClosed() const override { return currentProgress >= closeAnim.duration; }
  std::optional<std::string> IsValid(const CMenuBase& menu) const override;
  void Validate(CMenuBase& menu) const override;
  void OnStartOpening(CMenuBase& menu) override;
  void OnUpdateOpening(CMenuBase& menu) override;
  void OnStartClosing(CMenuBase& menu) override;
  void OnUpdateClosing(CMenuBase& menu) override;
  void OpenRaw(CMenuBase& menu) override;

 private:
  void Apply(const CMenuAnim& anim, float t);
};

// Slides the menu's own rectangle up from one screen height below its rest position, and back.
class CMenuStrategySlideIn final : public CMenuStrategyBase {
 public:
  struct CAnimData {
    float duration = 0.2f;
    // 0: one screen height below, 1: at rest (above 1 overshoots).
    platform::AnimationCurve positionYMotionCurve = platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  };

  CAnimData openAnim;
  CAnimData closeAnim;
  bool ignoreTimescale = false;
  platform::Ref<platform::ui::RectTransform> rectTransform;
  float currentProgress = 0.0f;

  std::unique_ptr<CMenuStrategyBase> Clone() const override;
  const char* ClassName() const override { return "CMenuStrategySlideIn"; }
  bool IsOpened() const override { return currentProgress >= openAnim.duration; }
  bool IsClosed() const override { return currentProgress >= closeAnim.duration; }
  std::optional<std::string> IsValid(const CMenuBase& menu) const override;
  void Validate(CMenuBase& menu) const override;
  void OnStartOpening(CMenuBase& menu) override;
  void OnUpdateOpening(CMenuBase& menu) override;
  void OnStartClosing(CMenuBase& menu) override;
  void OnUpdateClosing(CMenuBase& menu) override;
  void OpenRaw(CMenuBase& menu) override;

 private:
  void Apply(float b);
};

// One legacy clip: played forwards to open, backwards to close.
class CMenuStrategySimpleAnimation final : public CMenuStrategyBase {
 public:
  std::string animStateName = "Anim";
  platform::Ref<platform::Animation> anim;

  std::unique_ptr<CMenuStrategyBase> Clone() const override;
  const char* ClassName() const override { return "CMenuStrategySimpleAnimation"; }
  bool IsOpened() const override;
  bool IsClosed() const override;
  std::optional<std::string> IsValid(const CMenuBase& menu) const override;
  void Validate(CMenuBase& menu) const override;
  void OnStartOpening(CMenuBase& menu) override;
  void OnStopOpening(CMenuBase& menu) override;
  void OnStartClosing(CMenuBase& menu) override;
  void OnStopClosing(CMenuBase& menu) override;

 private:
  // The clip's state, or none (logged once) when the menu has no such clip.
  bool Begin(CMenuBase& menu, float speed, std::optional<float> normalizedTime);
  float NormalizedTime() const;
  bool missing = false;
};

// One animator state on layer 0 whose speed the controller multiplies by "SpeedMultiplicator":
// 1 to open, -1 to close.
class CMenuStrategySimpleAnimator final : public CMenuStrategyBase {
 public:
  static constexpr const char* SPEED_MULTIPLICATOR_PARAM = "SpeedMultiplicator";
  std::string AnimStateName = "Anim";
  platform::Ref<platform::Animator> anim;
  int animStateHash = 0;

  static int SpeedMultiplicatorHash();

  std::unique_ptr<CMenuStrategyBase> Clone() const override;
  const char* ClassName() const override { return "CMenuStrategySimpleAnimator"; }
  bool IsOpened() const override;
  bool IsClosed() const override;
  std::optional<std::string> IsValid(const CMenuBase& menu) const override;
  void Validate(CMenuBase& menu) const override;
  void OnStartOpening(CMenuBase& menu) override;
  void OnStopOpening(CMenuBase& menu) override;
  void OnStartClosing(CMenuBase& menu) override;
  void OnStopClosing(CMenuBase& menu) override;
  void OnEnable() override;

  std::string GetAnimatorMissingState(const std::string& stateName) const;

 private:
  bool Begin(CMenuBase& menu);
  bool missing = false;
};

// Separate opening and closing states on layer 0. An interrupted closing turns into an opening
// from the mirrored point, and the other way round.
class CMenuStrategyComplexAnimator final : public CMenuStrategyBase {
 public:
  std::string ClosingStateName = "Closing";
  std::string OpeningStateName = "Opening";
  platform::Ref<platform::Animator> anim;
  int closingStateHash = 0;
  int openingStateHash = 0;

  std::unique_ptr<CMenuStrategyBase> Clone() const override;
  const char* ClassName() const override { return "CMenuStrategyComplexAnimator"; }
  bool IsOpened() const override;
  bool IsClosed() const override;
  std::optional<std::string> IsValid(const CMenuBase& menu) const override;
  void Validate(CMenuBase& menu) const override;
  void OnStartOpening(CMenuBase& menu) override;
  void OnStopOpening(CMenuBase& menu) override;
  void OnStartClosing(CMenuBase& menu) override;
  void OnStopClosing(CMenuBase& menu) override;
  void OpenRaw(CMenuBase& menu) override;
  void OnEnable() override;

  std::string GetAnimatorMissingState(const std::string& stateName) const;

 private:
  // Plays `to` from the mirrored point of `from` when that state is playing, else from 0.
  bool Begin(CMenuBase& menu, int from, int to);
  bool missing = false;
};

}  // namespace ZuvoEngine
