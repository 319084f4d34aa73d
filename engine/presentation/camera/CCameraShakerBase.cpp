/*
 * Moves an object by summed noise offsets, each computed from the age of its impulse in unscaled
 * time, so slowing or pausing the game does not stretch a shake. Shake only stores an impulse; the
 * late update sums them, moves the object and removes the finished ones, as does reading the
 * current force.
 */
#include "engine/presentation/camera/CCameraShakerBase.h"

#include <algorithm>

#include "engine/core/CMath.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace ZuvoEngine {

bool SShakeImpulse::Offset(float time, glm::vec2& offset) const {
  const float elapsed = time - startTime;
  // A zero duration is over at age 0, before the division below; a NaN age also counts as over.
  if (!(elapsed < duration)) return false;
  const float p = elapsed / duration;
  // At p = 0.75 the clamp gives 0.5, so half the strength is left.
  const float fade = 1.0f - CMath::Clamp(2.0f * p - 1.0f, 0.0f, 1.0f);
  const float n = randomStart + p * shakeSpeed;
  offset = glm::vec2(2.0f * CMath::PerlinNoise(n, 0.0f) - 1.0f, 2.0f * CMath::PerlinNoise(0.0f, n) - 1.0f) * fade *
           magnitude;
  return true;
}

void CCameraShakerBase::OnCreated() {
  trans = &transform();
  impulses.reserve(25);
  originalPosition = trans->localPosition();
}

platform::Guid CCameraShakerBase::Shake(float duration, float shakeSpeed, float magnitude) {
  SShakeImpulse impulse;
  impulse.Guid = platform::Guid::NewGuid();
  impulse.duration = duration;
  impulse.startTime = platform::Time::unscaledTime();
  impulse.shakeSpeed = shakeSpeed;
  impulse.magnitude = magnitude;
  impulse.randomStart = platform::Random::Range(-1000.0f, 1000.0f);
  impulses.push_back(impulse);
  return impulse.Guid;
}

void CCameraShakerBase::StopShaker(const platform::Guid& guid) {
  for (auto it = impulses.rbegin(); it != impulses.rend(); ++it) {
    if (it->Guid == guid) {
      // A reverse iterator's base is one element further on, so the step brings it back to the
      // match.
      impulses.erase(std::next(it).base());
      return;
    }
  }
}

void CCameraShakerBase::StopAllShakes() { impulses.clear(); }

glm::vec2 CCameraShakerBase::Sum(float time) {
  glm::vec2 sum{0.0f};
  // Going backwards, an erase shifts only entries already visited.
  for (std::size_t i = impulses.size(); i-- > 0;) {
    glm::vec2 offset;
    if (impulses[i].Offset(time, offset)) {
      sum += offset;
    } else {
      impulses.erase(impulses.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  return sum;
}

glm::vec2 CCameraShakerBase::GetCurrentShakeForce() {
  const glm::vec2 sum = Sum(platform::Time::unscaledTime());
  return {sum.x * shakeAxsesModificator.x, sum.y * shakeAxsesModificator.y};
}

void CCameraShakerBase::OnLateUpdate() {
  if (trans == nullptr) return;
  const float dt = platform::Time::unscaledDeltaTime();
  // Read before Sum drops finished impulses: the frame that ends the last one still takes the
  // shake branch, with a zero sum.
  const bool had = !impulses.empty();
  glm::vec2 sum = Sum(platform::Time::unscaledTime());
  sum.x = CMath::Clamp(sum.x, -clamp.x, clamp.x);
  sum.y = CMath::Clamp(sum.y, -clamp.y, clamp.y);
  glm::vec3 position;
  if (had) {
    position = originalPosition + glm::vec3(sum, 0.0f);
  } else {
    const glm::vec3 current = trans->localPosition();
    // With dt = 0.02 a fifth of the gap closes; from 0.1 s up the cap stops an overshoot.
    position = current + (originalPosition - current) * std::min(1.0f, 10.0f * dt);
  }
  position *= shakeAxsesModificator;
  trans->SetLocalPosition(position);
  if (shakeRotation) {
    glm::vec3 euler = trans->localEulerAngles();
    euler.z = CMath::LerpAngle(euler.z, position.x * rotationModificator, 10.0f * dt);
    trans->SetLocalEulerAngles(euler);
  }
}

}  // namespace ZuvoEngine
