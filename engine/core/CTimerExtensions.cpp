/*
 * Counts frame deltas in a coroutine to make delayed and repeated calls; Timer is the one-shot
 * case, starting Invoker with a count of 1 and returning the handle that StopTimer takes.
 */
#include "engine/core/CTimerExtensions.h"

#include <utility>

#include "platform/core/Time.h"

namespace ZuvoEngine {

platform::RoutineHandle CTimerExtensionsForComponent::Timer(platform::Component& component,
                                                            std::function<void()> pDelegate, float pDelay,
                                                            bool pUseTimeScale) {
  return component.StartRoutine(Invoker(std::move(pDelegate), pDelay, 1, 0.0f, pUseTimeScale, false));
}

void CTimerExtensionsForComponent::StopTimer(platform::Component& component, platform::RoutineHandle routine) {
  component.StopRoutine(routine);
}

platform::Routine CTimerExtensionsForComponent::Invoker(std::function<void()> pAction, float pDelay, int pCount,
                                                        float pPause, bool pUseTimeScale, bool pInfinite) {
  // One step per frame; time is counted from each frame's delta.
  float counter = 0.0f;
  // With a delay of 0.5 and deltas of 0.2 the counter reads 0.2, 0.4, 0.6, so the call comes after
  // three waits.
  while (counter < pDelay) {
    counter += GetDeltaTime(pUseTimeScale);
    co_await platform::NextFrame{};
  }
  if (pAction) pAction();
  counter = 0.0f;
  // The call above counts as the first, so a count of 1 ends at the check below.
  --pCount;

  for (;;) {
    if (pCount <= 0 && !pInfinite) co_return;
    if (counter < pPause) {
      counter += GetDeltaTime(pUseTimeScale);
    } else {
      --pCount;
      // Time past the pause is dropped, not carried into the next one.
      counter = 0.0f;
      if (pAction) pAction();
    }
    co_await platform::NextFrame{};
  }
}

float CTimerExtensionsForComponent::GetDeltaTime(bool pUseTimeScale) {
  return pUseTimeScale ? platform::Time::deltaTime() : platform::Time::unscaledDeltaTime();
}

}  // namespace ZuvoEngine
