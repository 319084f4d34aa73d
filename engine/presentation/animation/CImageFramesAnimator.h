#pragma once
// A flip-book for a UI image: shows its sprites one after another, each for its own time (or the
// default time), looping from the last back to the first.

#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Texture.h"

namespace platform::ui {
class Image;
}

namespace ZuvoEngine {

class CImageFramesAnimator : public platform::Component {
 public:
  struct SFrameTime {
    int frameId = 0;
    float frameTime = 0.0f;  // seconds
  };

  platform::Ref<platform::ui::Image> image;
  std::vector<platform::Sprite> frames;
  std::vector<SFrameTime> frameInfo;
  float frameDefaultTime = 0.0f;
  bool animateOnStart = true;
  std::unordered_map<int, float> framesTime;
  bool isRunning = false;
  bool afterFirstStart = false;
  int frameCount = 0;
  int currentFrame = 0;

  // From the first frame, unless already running.
  void StartAnimate();
  // The routine ends at its next step.
  void StopAnimate();

 protected:
  void OnStart() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  platform::Routine Animate();
  platform::RoutineHandle routine_;
};

}  // namespace ZuvoEngine
