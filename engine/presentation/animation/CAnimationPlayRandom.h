#pragma once
// Animator state behaviours that pick a random animation variant: the animator parameter
// `parameter` gets one of `ids` at random. CAnimationPlayRandom sets it as an int parameter when
// its state or state machine is entered or left; CAnimationPlayRandomBlend as a float parameter
// (for blend trees) when its state is entered.

#include <string>
#include <vector>

#include "platform/animation/Animator.h"

namespace ZuvoEngine {

class CAnimationPlayRandom : public platform::StateMachineBehaviour {
 public:
  std::string parameter;
  std::vector<int> ids;
  bool inited = false;
  int parameterHash = 0;

  void OnStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
  void OnStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
  void OnStateMachineEnter(platform::Animator& animator, int stateMachinePathHash) override;
  void OnStateMachineExit(platform::Animator& animator, int stateMachinePathHash) override;

 protected:
  // The parameter's hash, once; false when there is no id to pick (logged at the first use).
  bool Init();
  int PickId() const;

 private:
  void SetRandom(platform::Animator& animator);
};

class CAnimationPlayRandomBlend : public CAnimationPlayRandom {
 public:
  void OnStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
  void OnStateExit(platform::Animator&, const platform::AnimatorStateInfo&, int) override {}
  void OnStateMachineEnter(platform::Animator&, int) override {}
  void OnStateMachineExit(platform::Animator&, int) override {}
};

}  // namespace ZuvoEngine
