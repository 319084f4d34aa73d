/*
 * Starts or stops a whole group of animations and reports the end of the group once. PlayAnim
 * starts the elements and hands them to a waiting routine, whose handle the caller keeps; StopAnim
 * needs that same handle. Null elements are skipped throughout.
 */
#include "engine/presentation/animation/CMenuAnimator.h"

namespace ZuvoEngine {

void CMenuAnimator::PlayAnim(platform::RoutineHandle& currentRoutine, platform::Component& host,
                             const std::function<void()>& onStart, std::function<void()> onEnd,
                             std::span<IAnimatedElement* const> elements, bool positive,
                             std::string_view animationName, std::optional<float> normalizedTime) {
  if (onStart) onStart();
  for (IAnimatedElement* element : elements) {
    if (element == nullptr) continue;
    if (positive) {
      element->Show(host, animationName, normalizedTime);
    } else {
      element->Hide(host, animationName);
    }
  }
  if (currentRoutine) host.StopRoutine(currentRoutine);
  currentRoutine = {};
  // The routine gets its own copy of the pointer list because it runs over later frames, when the
  // caller's span may be gone.
  currentRoutine = host.StartRoutine(WaitForElements({elements.begin(), elements.end()}, std::move(onEnd)));
}

void CMenuAnimator::StopAnim(platform::RoutineHandle& currentRoutine, platform::Component& host,
                             std::span<IAnimatedElement* const> elements) {
  for (IAnimatedElement* element : elements) {
    if (element != nullptr) element->Stop();
  }
  // Once its routine is stopped, that run's onEnd is no longer called.
  if (currentRoutine) host.StopRoutine(currentRoutine);
  currentRoutine = {};
}

bool CMenuAnimator::IsAnimPlaying(std::span<IAnimatedElement* const> elements) {
  for (const IAnimatedElement* element : elements) {
    if (element != nullptr && element->IsActive()) return true;
  }
  return false;
}

platform::Routine CMenuAnimator::WaitForElements(std::vector<IAnimatedElement*> elements, std::function<void()> onEnd) {
  // Waiting one by one still takes only as long as the slowest element: 1 s and 3 s end after
  // about 3 s.
  for (IAnimatedElement* element : elements) {
    while (element != nullptr && element->IsActive()) co_await platform::NextFrame{};
  }
  if (onEnd) onEnd();
}

}  // namespace ZuvoEngine
