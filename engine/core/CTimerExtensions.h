#pragma once
// Delayed and repeating calls run as a routine on any component; the menus use them for short
// waits. The routine dies with the component's object (deactivation or destruction) without
// calling anything further.

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace ZuvoEngine {

class CTimerExtensionsForComponent {
 public:
  CTimerExtensionsForComponent() = delete;

  // Calls `pDelegate` once after `pDelay` seconds (scaled or unscaled). With a delay of 0 the call
  // happens inside this function. The handle stops it through StopTimer; an empty handle when
  // the component is inactive (the platform logs that).
  static platform::RoutineHandle Timer(platform::Component& component, std::function<void()> pDelegate,
                                       float pDelay, bool pUseTimeScale = true);
  static void StopTimer(platform::Component& component, platform::RoutineHandle routine);

  // The routine body: waits `pDelay`, calls `pAction`, then calls it again every `pPause`
  // seconds until `pCount` calls in all have been made, or for ever when `pInfinite`.
  static platform::Routine Invoker(std::function<void()> pAction, float pDelay, int pCount, float pPause,
                                   bool pUseTimeScale, bool pInfinite);

  // This frame's scaled delta time when true, else the unscaled one.
  static float GetDeltaTime(bool pUseTimeScale);
};

}  // namespace ZuvoEngine
