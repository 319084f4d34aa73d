#pragma once
// Shakes the camera by turning its pivot with Perlin noise. The level rises with AddNoise (up to
// 1) and falls by 0.5 a second; only levels up to 0.4 change the amplitude, so a strong hit
// keeps the camera shaking at full amplitude for longer.

#include "game/arena/camera/CCameraComponent.h"
#include "platform/core/Object.h"

namespace Cobaltfern {

class CCameraShake : public CCameraComponent {
 public:
  static constexpr float Amplitude = 7.0f;
  static constexpr float Frequency = 3.0f;

  void AddNoise(float intensity);
  void UpdateComponent() override { UpdateNoise(); }
  float TargetNoise() const { return targetNoise; }

  // Editor data: the transform that is turned.
  platform::Ref<platform::GameObject> target;

 private:
  void UpdateNoise();
  float targetNoise = 0.0f;
};

}  // namespace Cobaltfern
