#pragma once
// Shows or hides a group of animated elements together and waits, on a host component, until
// all of them have finished. The elements are the game's own: anything that can play a named
// show or hide animation and say whether it still plays.

#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace ZuvoEngine {

class CMenuAnimator {
 public:
  class IAnimatedElement {
   public:
    virtual ~IAnimatedElement() = default;
    virtual bool IsActive() const = 0;
    virtual void Show(platform::Component& host, std::string_view animationName,
                      std::optional<float> normalizedTime = std::nullopt) = 0;
    virtual void Hide(platform::Component& host, std::string_view animationName) = 0;
    virtual void Stop() = 0;
  };

  CMenuAnimator() = delete;

  // Runs `onStart`, shows (positive) or hides every element, and starts on `host` the routine
  // that runs `onEnd` once every element is done; the routine goes into `currentRoutine`, a
  // routine stored there before is stopped. The elements must live until the routine ends.
  static void PlayAnim(platform::RoutineHandle& currentRoutine, platform::Component& host,
                       const std::function<void()>& onStart, std::function<void()> onEnd,
                       std::span<IAnimatedElement* const> elements, bool positive, std::string_view animationName,
                       std::optional<float> normalizedTime = std::nullopt);
  // Stops every element and the stored routine.
  static void StopAnim(platform::RoutineHandle& currentRoutine, platform::Component& host,
                       std::span<IAnimatedElement* const> elements);
  static bool IsAnimPlaying(std::span<IAnimatedElement* const> elements);

 private:
  static platform::Routine WaitForElements(std::vector<IAnimatedElement*> elements, std::function<void()> onEnd);
};

}  // namespace ZuvoEngine
