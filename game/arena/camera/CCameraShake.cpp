/*
 * Keeps a decaying noise level and, while it is above zero, turns the target to angles sampled
 * from Perlin noise.
 */
#include "game/arena/camera/CCameraShake.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/math/Noise.h"

namespace Cobaltfern {

void CCameraShake::AddNoise(float intensity) { targetNoise = std::min(targetNoise + intensity, 1.0f); }

void CCameraShake::UpdateNoise() {
  if (!(targetNoise > 0.0f)) return;
  const float a = std::min(targetNoise, 0.4f);
  // Squaring softens weak shakes: level 0.2 gives 0.28, and 0.4 or more gives 1.12. From level 1
  // it takes 1.2 s to fall to 0.4, where the fading starts.
  const float amplitude = a * a * Amplitude;
  const float t = platform::Time::time() * Frequency;
  if (platform::GameObject* pivot = target.Get()) {
    pivot->transform().SetLocalEulerAngles({(2.0f * platform::Noise::Perlin(t, 0.0f) - 1.0f) * amplitude,
                                            (2.0f * platform::Noise::Perlin(0.0f, t) - 1.0f) * amplitude,
                                            (2.0f * platform::Noise::Perlin(t, t) - 1.0f) * amplitude});
  }
  targetNoise -= 0.5f * platform::Time::deltaTime();
}

}  // namespace Cobaltfern
