/*
 * Runs the opening and closing transitions of menus: some strategies compute alpha, scale or
 * position themselves on each update, others hand the motion to an animation clip or an animator.
 * A start hook finds the component to drive and sets the starting point, update hooks or the
 * playing animation move it on, and OpenRaw jumps straight to the open pose. For the clip and
 * animator kinds, IsOpened and IsClosed read the playback time. Found components and progress are
 * kept in the strategy object, so one object serves one menu at a time and Clone gives another its
 * own copy. A missing component or state is logged and does not hold the menu up.
 */
#include "engine/presentation/menu/CMenuStrategies.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CScreen.h"
#include "engine/presentation/menu/CMenuBase.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace ZuvoEngine {

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Progress over a duration as a fraction; a duration of 0 or less is over at once.
float Fraction(float progress, float duration) {
  // Written as a negated comparison so that a NaN duration also counts as over, and the division
  // below never sees zero. With a duration of 2, a progress of 0.5 gives 0.25 and a progress of 3
  // gives 1.
  if (!(duration > 0.0f)) return 1.0f;
  return Clamp01(progress / duration);
}

// Czech for a menu that has no CanvasGroup; serves both as the answer of IsValid and as the reason
// in the log.
constexpr const char* MissingCanvasGroup = "Na menu není CanvasGroup";

// Gives the problem as text, or nullopt when there is none. It only looks; Validate is the call
// that adds the component.
std::optional<std::string> CanvasGroupCheck(const CMenuBase& menu) {
  if (menu.gameObject().GetComponent<platform::ui::CanvasGroup>() == nullptr) return std::string(MissingCanvasGroup);
  return std::nullopt;
}

template <class T>
void AddIfMissing(CMenuBase& menu) {
  // The check keeps repeated calls from adding a second component.
  if (menu.gameObject().GetComponent<T>() == nullptr) menu.gameObject().AddComponent<T>();
}

// May return none after logging. Callers store the result as it is, since each Apply checks the
// group before using it.
platform::ui::CanvasGroup* TakeCanvasGroup(CMenuBase& menu, const char* strategy) {
  platform::ui::CanvasGroup* group = menu.GetCanvasGroup();
  if (group == nullptr) {
    platform::Log::Error("Menu '{0}' ({1}): {2}; it shows without fading", menu.gameObject().name(), strategy,
                         MissingCanvasGroup);
  }
  return group;
}

}  // namespace

// While the time scale is 0 the scaled delta is 0 too, so a transition in a paused game moves only
// with ignoreTimescale set.
float MenuStrategyDeltaTime(bool ignoreTimescale) {
  return ignoreTimescale ? platform::Time::unscaledDeltaTime() : platform::Time::deltaTime();
}

// ---------------------------------------------------------------- blend

std::unique_ptr<CMenuStrategyBase> CMenuStrategyBlend::Clone() const { return std::make_unique<CMenuStrategyBlend>(*this); }

std::optional<std::string> CMenuStrategyBlend::IsValid(const CMenuBase& menu) const { return CanvasGroupCheck(menu); }

void CMenuStrategyBlend::Validate(CMenuBase& menu) const { AddIfMissing<platform::ui::CanvasGroup>(menu); }

// Rejects zero, negative, NaN and infinite speeds, because with them alpha would stand still, run
// the wrong way or become unusable. The flag limits the error to one per strategy object although
// this runs on every update.
float CMenuStrategyBlend::EffectiveSpeed() {
  if (speed > 0.0f && std::isfinite(speed)) return speed;
  if (!speedWarned) {
    speedWarned = true;
    platform::Log::Error("Menu strategy CMenuStrategyBlend: speed {0} is not above 0; {1} is used", speed,
                         DefaultSpeed);
  }
  return DefaultSpeed;
}

// Alpha is counted in the strategy and only copied to the group, so the fade goes on to its end
// even when there is no group to show it.
void CMenuStrategyBlend::Apply() {
  if (platform::ui::CanvasGroup* group = canvasGroup.Get()) group->alpha = alpha;
}

// Alpha is left as it is: a menu reopened while its fade-out stood at 0.4 goes on from 0.4 instead
// of flashing to 0. The delay, however, is waited out again.
void CMenuStrategyBlend::OnStartOpening(CMenuBase& menu) {
  canvasGroup = TakeCanvasGroup(menu, ClassName());
  currentDelay = 0.0f;
  // Called only for its warning, so that a bad speed is reported at the start and not first after
  // the delay.
  EffectiveSpeed();
}

void CMenuStrategyBlend::OnUpdateOpening(CMenuBase& /*menu*/) {
  const float dt = MenuStrategyDeltaTime(ignoreTimescale);
  // An update that still finds the delay unfinished only adds to it. With a delay of 0.5 and
  // updates of 0.25, two updates wait and the third is the first to raise alpha.
  if (currentDelay < delay) {
    currentDelay += dt;
    return;
  }
  alpha = Clamp01(alpha + dt * EffectiveSpeed());
  Apply();
}

void CMenuStrategyBlend::OnStartClosing(CMenuBase& menu) {
  // The group of the opening is used; a menu killed before it opened takes its group now.
  if (!canvasGroup) canvasGroup = TakeCanvasGroup(menu, ClassName());
}

// The delay applies to opening only; closing fades from the first update. At speed 4 with updates
// of 0.05, alpha drops by 0.2 each time, so a full fade takes about five.
void CMenuStrategyBlend::OnUpdateClosing(CMenuBase& /*menu*/) {
  alpha = Clamp01(alpha - MenuStrategyDeltaTime(ignoreTimescale) * EffectiveSpeed());
  Apply();
}

// Needs no start hook before it: it finds the group itself if none is held, and sets alpha to 1 so
// that a later close fades from full.
void CMenuStrategyBlend::OpenRaw(CMenuBase& menu) {
  if (!canvasGroup) canvasGroup = menu.GetCanvasGroup();
  alpha = 1.0f;
  Apply();
}

// ---------------------------------------------------------------- scale blend

std::unique_ptr<CMenuStrategyBase> CMenuStrategyScaleBlend::Clone() const {
  return std::make_unique<CMenuStrategyScaleBlend>(*this);
}

std::optional<std::string> CMenuStrategyScaleBlend::IsValid(const CMenuBase& menu) const {
  return CanvasGroupCheck(menu);
}

void CMenuStrategyScaleBlend::Validate(CMenuBase& menu) const { AddIfMissing<platform::ui::CanvasGroup>(menu); }

// Both curves are read at the same t, and group and rect are checked separately, so a menu without
// a CanvasGroup still scales.
void CMenuStrategyScaleBlend::Apply(const CMenuAnim& anim, float t) {
  if (platform::ui::CanvasGroup* group = canvasGroup.Get()) group->alpha = anim.alphaAnimCurve.Evaluate(t);
  if (platform::ui::RectTransform* rect = rectTransform.Get()) {
    const float s = anim.scaleAnimCurve.Evaluate(t);
    rect->transform().SetLocalScale({s, s, s});
  }
}

void CMenuStrategyScaleBlend::OnStartOpening(CMenuBase& menu) {
  canvasGroup = TakeCanvasGroup(menu, ClassName());
  rectTransform = menu.RootTransform();
  currentProgress = 0.0f;
}

void CMenuStrategyScaleBlend::OnUpdateOpening(CMenuBase& /*menu*/) {
  currentProgress += MenuStrategyDeltaTime(ignoreTimescale);
  Apply(openAnim, Fraction(currentProgress, openAnim.duration));
}

// Progress restarts for the close and takes nothing over from the opening. It starts slightly
// above 0, so the first update is already a little way into the close.
void CMenuStrategyScaleBlend::OnStartClosing(CMenuBase& menu) {
  if (!canvasGroup) canvasGroup = TakeCanvasGroup(menu, ClassName());
  if (!rectTransform) rectTransform = menu.RootTransform();
  currentProgress = 0.01f;
}

void CMenuStrategyScaleBlend::OnUpdateClosing(CMenuBase& /*menu*/) {
  currentProgress += MenuStrategyDeltaTime(ignoreTimescale);
  // The closing curves are read from 1 down to 0, so their value at 0 is the closed pose. With a
  // duration of 0.5 and a progress of 0.1, they are evaluated at 0.8.
  Apply(closeAnim, 1.0f - Fraction(currentProgress, closeAnim.duration));
}

void CMenuStrategyScaleBlend::OpenRaw(CMenuBase& menu) {
  if (!canvasGroup) canvasGroup = menu.GetCanvasGroup();
  if (!rectTransform) rectTransform = menu.RootTransform();
  // Progress is set to the full duration to match the pose applied below, as if the opening had
  // been played through.
  currentProgress = openAnim.duration;
  Apply(openAnim, 1.0f);
}

// ---------------------------------------------------------------- slide in

std::unique_ptr<CMenuStrategyBase> CMenuStrategySlideIn::Clone() const {
  return std::make_unique<CMenuStrategySlideIn>(*this);
}

std::optional<std::string> CMenuStrategySlideIn::IsValid(const CMenuBase& menu) const { return CanvasGroupCheck(menu); }

void CMenuStrategySlideIn::Validate(CMenuBase& menu) const { AddIfMissing<platform::ui::CanvasGroup>(menu); }

// With a height of 1000, b = 0.25 puts the menu at y = -750 and b = 1.1 at y = 100. The height is
// read on each call, so a changed screen size takes effect at the next update. Local x and z are
// overwritten with 0.
void CMenuStrategySlideIn::Apply(float b) {
  platform::ui::RectTransform* rect = rectTransform.Get();
  if (rect == nullptr) return;
  const float height = static_cast<float>(CScreen::height());
  // From (0, -H, 0) to (0, 0, 0) by b, unclamped: a curve above 1 overshoots.
  rect->transform().SetLocalPosition({0.0f, -height * (1.0f - b), 0.0f});
}

void CMenuStrategySlideIn::OnStartOpening(CMenuBase& menu) {
  rectTransform = menu.MenuRect();
  currentProgress = 0.0f;
}

void CMenuStrategySlideIn::OnUpdateOpening(CMenuBase& /*menu*/) {
  currentProgress += MenuStrategyDeltaTime(ignoreTimescale);
  Apply(openAnim.positionYMotionCurve.Evaluate(Fraction(currentProgress, openAnim.duration)));
}

void CMenuStrategySlideIn::OnStartClosing(CMenuBase& menu) {
  if (!rectTransform) rectTransform = menu.MenuRect();
  currentProgress = 0.0f;
}

// Runs the closing curve backwards, like the scale blend: its value at 1 is where the close begins
// and its value at 0 is where the menu ends up.
void CMenuStrategySlideIn::OnUpdateClosing(CMenuBase& /*menu*/) {
  currentProgress += MenuStrategyDeltaTime(ignoreTimescale);
  Apply(closeAnim.positionYMotionCurve.Evaluate(1.0f - Fraction(currentProgress, closeAnim.duration)));
}

void CMenuStrategySlideIn::OpenRaw(CMenuBase& menu) {
  if (!rectTransform) rectTransform = menu.MenuRect();
  currentProgress = openAnim.duration;
  Apply(openAnim.positionYMotionCurve.Evaluate(1.0f));
}

// ---------------------------------------------------------------- legacy clip

std::unique_ptr<CMenuStrategyBase> CMenuStrategySimpleAnimation::Clone() const {
  return std::make_unique<CMenuStrategySimpleAnimation>(*this);
}

std::optional<std::string> CMenuStrategySimpleAnimation::IsValid(const CMenuBase& /*menu*/) const {
  return std::nullopt;
}

void CMenuStrategySimpleAnimation::Validate(CMenuBase& menu) const { AddIfMissing<platform::Animation>(menu); }

// A missing component or state reads as 0, which on its own would mean closed and never opened;
// the missing flag in the two tests below is what lets an opening without a clip finish.
float CMenuStrategySimpleAnimation::NormalizedTime() const {
  platform::Animation* animation = anim.Get();
  if (animation == nullptr) return 0.0f;
  const platform::AnimationState* state = (*animation)[animStateName];
  return state != nullptr ? state->normalizedTime : 0.0f;
}

bool CMenuStrategySimpleAnimation::IsOpened() const { return missing || NormalizedTime() >= 1.0f; }
bool CMenuStrategySimpleAnimation::IsClosed() const { return missing || NormalizedTime() <= 0.0f; }

// Returns false when there is nothing to play; both finish tests then answer true. The error is
// logged only when the flag changes, so repeated openings do not repeat it, while a successful
// start arms it again.
bool CMenuStrategySimpleAnimation::Begin(CMenuBase& menu, float speed, std::optional<float> normalizedTime) {
  anim = menu.gameObject().GetComponent<platform::Animation>();
  platform::Animation* animation = anim.Get();
  platform::AnimationState* state = animation != nullptr ? (*animation)[animStateName] : nullptr;
  if (state == nullptr) {
    if (!missing) {
      platform::Log::Error("Menu '{0}' (CMenuStrategySimpleAnimation): no animation clip '{1}'; it shows at once",
                           menu.gameObject().name(), animStateName);
    }
    missing = true;
    return false;
  }
  missing = false;
  if (!animation->enabled()) animation->SetEnabled(true);
  animation->Play(animStateName);
  state->speed = speed;
  // Closing passes 1 here because it plays backwards and needs to start at the end of the clip.
  // Opening passes nothing and keeps the time the state has after Play.
  if (normalizedTime) state->normalizedTime = *normalizedTime;
  // The finish tests compare the time with 1 and 0, so the clip has to hold at its ends; a looping
  // clip would wrap past them.
  state->wrapMode = platform::WrapMode::ClampForever;
  // Poses the menu at the chosen time at once, so it is not seen in its old pose until the
  // animation next advances.
  animation->Sample();
  return true;
}

void CMenuStrategySimpleAnimation::OnStartOpening(CMenuBase& menu) { Begin(menu, 1.0f, std::nullopt); }

void CMenuStrategySimpleAnimation::OnStopOpening(CMenuBase& /*menu*/) {
  if (platform::Animation* animation = anim.Get()) {
    animation->Stop();
    animation->SetEnabled(false);
  }
}

void CMenuStrategySimpleAnimation::OnStartClosing(CMenuBase& menu) { Begin(menu, -1.0f, 1.0f); }

void CMenuStrategySimpleAnimation::OnStopClosing(CMenuBase& /*menu*/) {
  if (platform::Animation* animation = anim.Get()) animation->SetEnabled(false);
}

// ---------------------------------------------------------------- animator, one state

int CMenuStrategySimpleAnimator::SpeedMultiplicatorHash() {
  static const int hash = platform::Animator::StringToHash(SPEED_MULTIPLICATOR_PARAM);
  return hash;
}

std::unique_ptr<CMenuStrategyBase> CMenuStrategySimpleAnimator::Clone() const {
  auto clone = std::make_unique<CMenuStrategySimpleAnimator>(*this);
  // The hash is derived from the state name, so it is computed again for the copy, which is then
  // right even if OnEnable never ran on the source.
  clone->OnEnable();
  return clone;
}

void CMenuStrategySimpleAnimator::OnEnable() { animStateHash = platform::Animator::StringToHash(AnimStateName); }

std::optional<std::string> CMenuStrategySimpleAnimator::IsValid(const CMenuBase& /*menu*/) const {
  return std::nullopt;
}

void CMenuStrategySimpleAnimator::Validate(CMenuBase& menu) const { AddIfMissing<platform::Animator>(menu); }

std::string CMenuStrategySimpleAnimator::GetAnimatorMissingState(const std::string& stateName) const {
  return "V animátoru není state " + stateName;
}

bool CMenuStrategySimpleAnimator::IsOpened() const {
  if (missing) return true;
  const platform::Animator* animator = anim.Get();
  return animator == nullptr || animator->normalizedTime() >= 1.0f;
}

bool CMenuStrategySimpleAnimator::IsClosed() const {
  if (missing) return true;
  const platform::Animator* animator = anim.Get();
  return animator == nullptr || animator->normalizedTime() <= 0.0f;
}

// Checks for the state before anything plays, since the start hooks use the animator unchecked
// once this returns true. As with the clip, the error is logged once until a start succeeds.
bool CMenuStrategySimpleAnimator::Begin(CMenuBase& menu) {
  anim = menu.gameObject().GetComponent<platform::Animator>();
  platform::Animator* animator = anim.Get();
  if (animator == nullptr || !animator->HasState(animStateHash)) {
    if (!missing) {
      platform::Log::Error("Menu '{0}' (CMenuStrategySimpleAnimator): {1}; it shows at once", menu.gameObject().name(),
                           animator == nullptr ? std::string("no animator") : GetAnimatorMissingState(AnimStateName));
    }
    missing = true;
    return false;
  }
  missing = false;
  if (!animator->enabled()) animator->SetEnabled(true);
  return true;
}

void CMenuStrategySimpleAnimator::OnStartOpening(CMenuBase& menu) {
  if (!Begin(menu)) return;
  platform::Animator* animator = anim.Get();
  animator->SetFloat(SPEED_MULTIPLICATOR_PARAM, 1.0f);
  animator->Play(animStateHash, 0, 0.0f);
  // Poses the state now.
  animator->Update(0.0f);
}

void CMenuStrategySimpleAnimator::OnStopOpening(CMenuBase& /*menu*/) {
  if (platform::Animator* animator = anim.Get()) animator->SetEnabled(false);
}

void CMenuStrategySimpleAnimator::OnStartClosing(CMenuBase& menu) {
  if (!Begin(menu)) return;
  platform::Animator* animator = anim.Get();
  // One state serves both directions; only the sign of this parameter differs, so the state in the
  // animator must take its speed from it.
  animator->SetFloat(SPEED_MULTIPLICATOR_PARAM, -1.0f);
  // Runs backwards from where the state is, or from its end.
  const float from = animator->currentStateHash() == animStateHash ? animator->normalizedTime() : 1.0f;
  // The time can have run past the end while the menu was opening. Without the cap, a state at 1.3
  // would first play back 0.3 of a length with nothing to see.
  animator->Play(animStateHash, 0, std::min(from, 1.0f));
  animator->Update(0.0f);
}

void CMenuStrategySimpleAnimator::OnStopClosing(CMenuBase& /*menu*/) {
  if (platform::Animator* animator = anim.Get()) animator->SetEnabled(false);
}

// ---------------------------------------------------------------- animator, two states

std::unique_ptr<CMenuStrategyBase> CMenuStrategyComplexAnimator::Clone() const {
  auto clone = std::make_unique<CMenuStrategyComplexAnimator>(*this);
  clone->OnEnable();
  return clone;
}

void CMenuStrategyComplexAnimator::OnEnable() {
  closingStateHash = platform::Animator::StringToHash(ClosingStateName);
  openingStateHash = platform::Animator::StringToHash(OpeningStateName);
}

std::optional<std::string> CMenuStrategyComplexAnimator::IsValid(const CMenuBase& /*menu*/) const {
  return std::nullopt;
}

void CMenuStrategyComplexAnimator::Validate(CMenuBase& menu) const { AddIfMissing<platform::Animator>(menu); }

std::string CMenuStrategyComplexAnimator::GetAnimatorMissingState(const std::string& stateName) const {
  return "V animátoru není state " + stateName;
}

bool CMenuStrategyComplexAnimator::IsOpened() const {
  if (missing) return true;
  const platform::Animator* animator = anim.Get();
  if (animator == nullptr) return true;
  // The state has to be checked as well as the time: a finished closing state also stands at 1 or
  // more and would otherwise pass for an opened menu.
  return animator->currentStateHash() == openingStateHash && animator->normalizedTime() >= 1.0f;
}

bool CMenuStrategyComplexAnimator::IsClosed() const {
  if (missing) return true;
  const platform::Animator* animator = anim.Get();
  if (animator == nullptr) return true;
  return animator->currentStateHash() == closingStateHash && animator->normalizedTime() >= 1.0f;
}

// Plays the state `to`, entering it part-way when the opposite state `from` was interrupted. Both
// states are required even though one is played, because the other is needed for the way back.
bool CMenuStrategyComplexAnimator::Begin(CMenuBase& menu, int from, int to) {
  anim = menu.gameObject().GetComponent<platform::Animator>();
  platform::Animator* animator = anim.Get();
  const bool hasStates = animator != nullptr && animator->HasState(openingStateHash) && animator->HasState(closingStateHash);
  if (!hasStates) {
    if (!missing) {
      std::string what = "no animator";
      if (animator != nullptr) {
        // Names one state only: when both are absent it is the opening one.
        what = GetAnimatorMissingState(animator->HasState(openingStateHash) ? ClosingStateName : OpeningStateName);
      }
      platform::Log::Error("Menu '{0}' (CMenuStrategyComplexAnimator): {1}; it shows at once", menu.gameObject().name(),
                           what);
    }
    missing = true;
    return false;
  }
  missing = false;
  if (!animator->enabled()) animator->SetEnabled(true);
  float n = 0.0f;
  // Mirrors the time left by the opposite state: a closing stopped at 0.3 makes the opening start
  // at 0.7. A finished state, at 1 or beyond, gives 0, so the new one plays in full, as it does
  // when some other state was current.
  if (animator->currentStateHash() == from) n = 1.0f - Clamp01(animator->normalizedTime());
  animator->Play(to, 0, n);
  animator->Update(0.0f);
  return true;
}

void CMenuStrategyComplexAnimator::OnStartOpening(CMenuBase& menu) { Begin(menu, closingStateHash, openingStateHash); }

void CMenuStrategyComplexAnimator::OnStartClosing(CMenuBase& menu) { Begin(menu, openingStateHash, closingStateHash); }

void CMenuStrategyComplexAnimator::OnStopOpening(CMenuBase& /*menu*/) {
  if (platform::Animator* animator = anim.Get()) animator->SetEnabled(false);
}

void CMenuStrategyComplexAnimator::OnStopClosing(CMenuBase& /*menu*/) {
  if (platform::Animator* animator = anim.Get()) animator->SetEnabled(false);
}

// Poses the end of the opening state without playing it. Only that state is needed here, and if it
// is absent the menu stays as it is with no log.
void CMenuStrategyComplexAnimator::OpenRaw(CMenuBase& menu) {
  anim = menu.gameObject().GetComponent<platform::Animator>();
  platform::Animator* animator = anim.Get();
  if (animator == nullptr || !animator->HasState(openingStateHash)) return;
  animator->Play(openingStateHash, 0, 1.0f);
  animator->Update(0.0f);
}

}  // namespace ZuvoEngine
