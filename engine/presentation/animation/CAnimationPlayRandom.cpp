/*
 * Writes a randomly picked id into an animator parameter as states are entered or left. Each write
 * first passes Init, which hashes the parameter name on first use and tells whether there are ids
 * to pick from.
 */
#include "engine/presentation/animation/CAnimationPlayRandom.h"

#include "engine/core/CDebug.h"
#include "platform/core/Random.h"

namespace ZuvoEngine {

bool CAnimationPlayRandom::Init() {
  if (!inited) {
    // Set at the first call, so an empty list is logged once and a later change of the parameter
    // name has no effect, while ids is checked anew each time.
    inited = true;
    parameterHash = platform::Animator::StringToHash(parameter);
    if (ids.empty()) CEngineDebug::LogError("Idcka por generovaní na CAnimationPlayRandom nemuzou byt prazdna!");
  }
  // Without ids there is nothing to pick: the parameter keeps its value.
  return !ids.empty();
}

int CAnimationPlayRandom::PickId() const {
  // Needs a non-empty list; callers make sure of that through Init.
  return ids[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(ids.size())))];
}

void CAnimationPlayRandom::SetRandom(platform::Animator& animator) {
  if (!Init()) return;
  animator.SetInteger(parameterHash, PickId());
}

void CAnimationPlayRandom::OnStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
  SetRandom(animator);
}

void CAnimationPlayRandom::OnStateExit(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
  SetRandom(animator);
}

void CAnimationPlayRandom::OnStateMachineEnter(platform::Animator& animator, int) { SetRandom(animator); }

void CAnimationPlayRandom::OnStateMachineExit(platform::Animator& animator, int) { SetRandom(animator); }

void CAnimationPlayRandomBlend::OnStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
  if (!Init()) return;
  animator.SetFloat(parameterHash, static_cast<float>(PickId()));
}

}  // namespace ZuvoEngine
