#pragma once
// Shakes the object it sits on (usually a camera holder) with any number of overlapping
// Perlin-noise impulses. Each impulse keeps its full strength for the first half of its life and
// then fades linearly to nothing; their summed offset is clamped per axis. Without impulses the
// object eases back to where it stood at creation.

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Guid.h"

namespace ZuvoEngine {

struct SShakeImpulse {
  platform::Guid Guid;
  float duration = 0.0f;
  float startTime = 0.0f;  // unscaled time at creation
  float shakeSpeed = 0.0f;
  float magnitude = 0.0f;
  float randomStart = 0.0f;  // offset into the noise, in -1000..1000

  // The offset at unscaled time `time`; false when the impulse is over.
  bool Offset(float time, glm::vec2& offset) const;
};

class CCameraShakerBase : public platform::Component {
 public:
  bool shakeRotation = false;
  float rotationModificator = 100.0f;
  glm::vec3 shakeAxsesModificator{1.0f, 1.0f, 1.0f};
  glm::vec3 clamp{1.0f, 1.0f, 1.0f};

  // Adds an impulse starting now.
  platform::Guid Shake(float duration, float shakeSpeed, float magnitude);
  // Removes the last impulse with that id.
  void StopShaker(const platform::Guid& guid);
  void StopAllShakes();
  // The summed offset of the live impulses times the x and y factors; drops finished impulses.
  glm::vec2 GetCurrentShakeForce();

  const std::vector<SShakeImpulse>& Impulses() const { return impulses; }
  const glm::vec3& OriginalPosition() const { return originalPosition; }

  // After the other updates.
  int ExecutionOrder() const override { return 10000; }

 protected:
  void OnCreated() override;
  void OnLateUpdate() override;

 private:
  // Sums the live impulses (last to first), removing the finished ones.
  glm::vec2 Sum(float time);

  platform::Transform* trans = nullptr;
  std::vector<SShakeImpulse> impulses;
  glm::vec3 originalPosition{0.0f};
};

}  // namespace ZuvoEngine
