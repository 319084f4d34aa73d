/*
 * Plays a list of sprites on a UI image from a routine that shows a frame, waits out its time and
 * moves on. OnStart turns the designer's list of times into a map keyed by frame index, which the
 * routine looks up at each step. Stopping or disabling only clears isRunning, so the routine ends
 * once its current wait is over.
 */
#include "engine/presentation/animation/CImageFramesAnimator.h"

#include "platform/core/Log.h"
#include "platform/ui/Graphic.h"

namespace ZuvoEngine {

void CImageFramesAnimator::OnStart() {
  frameCount = static_cast<int>(frames.size());
  framesTime.clear();
  for (const SFrameTime& info : frameInfo) {
    if (!framesTime.emplace(info.frameId, info.frameTime).second) {
      platform::Log::Error("CImageFramesAnimator on '{}': frame {} has more than one time; the first is kept",
                           gameObject().name(), info.frameId);
    }
  }
  afterFirstStart = true;
  if (animateOnStart) StartAnimate();
}

void CImageFramesAnimator::OnEnabled() {
  // Until OnStart has counted the frames, enabling does nothing; later it restarts from frame 0,
  // whatever animateOnStart says.
  if (afterFirstStart) StartAnimate();
}

void CImageFramesAnimator::OnDisabled() { isRunning = false; }

void CImageFramesAnimator::StartAnimate() {
  if (isRunning) return;
  if (frameCount <= 0) {
    platform::Log::Error("CImageFramesAnimator on '{}' has no frames to show", gameObject().name());
    return;
  }
  currentFrame = 0;
  isRunning = true;
  // A routine of an earlier run that has not seen the stop yet would run beside the new one.
  if (routine_) StopRoutine(routine_);
  routine_ = StartRoutine(Animate());
}

void CImageFramesAnimator::StopAnimate() { isRunning = false; }

platform::Routine CImageFramesAnimator::Animate() {
  while (isRunning) {
    if (currentFrame < 0 || currentFrame >= frameCount || currentFrame >= static_cast<int>(frames.size())) {
      currentFrame = 0;
      if (frames.empty()) break;
    }
    if (platform::ui::Image* target = image.Get()) target->SetSprite(frames[static_cast<std::size_t>(currentFrame)]);
    auto it = framesTime.find(currentFrame);
    co_await platform::WaitSeconds{it != framesTime.end() ? it->second : frameDefaultTime};
    // With 4 frames, frame 3 is followed by (3 + 1) % 4 = 0.
    currentFrame = (currentFrame + 1) % frameCount;
  }
}

}  // namespace ZuvoEngine
