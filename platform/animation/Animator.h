#pragma once
// The animator: a set of named states, one playing at a time, with cross-fades, float and
// integer parameters, normalised time and events fired by name when a state's time passes them.
// What a state shows is the model's business: a state may carry a sample function that poses the
// object at a normalised time.
//
// A state plays at the animator's speed x its own speed x its speed parameter (a float parameter
// named by the state; -1 plays it backwards). States may sit in a named sub-state machine, and
// state behaviours (on a state, or on a sub-state machine for all its states) hear when a state is
// entered and left and when the sub-state machine is entered and left.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"

namespace platform {

// An event placed on a state: when the state's normalised time passes `normalizedTime`, the
// receiver registered under `function` is called with `intParameter`.
struct AnimationEvent {
  float normalizedTime = 0.0f;
  std::string function;
  int intParameter = 0;
};

class Animator;
class StateMachineBehaviour;

struct AnimatorState {
  std::string name;
  int nameHash = 0;
  float length = 1.0f;  // seconds at speed 1
  bool loop = true;
  float speed = 1.0f;
  // The float parameter that multiplies the speed (empty: none).
  std::string speedParameter;
  int speedParameterHash = 0;
  // The sub-state machine holding the state (0: the layer's own machine).
  int machineHash = 0;
  std::vector<AnimationEvent> events;
  std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;
  // Poses the object at a normalised time in [0, 1] of one cycle (optional).
  std::function<void(GameObject&, float)> sample;
};

// What a state behaviour is told about the state.
struct AnimatorStateInfo {
  int nameHash = 0;
  float normalizedTime = 0.0f;
  float length = 0.0f;
  float speed = 1.0f;  // the state's speed with its parameter
};

// Script placed on animator states. A state's behaviours hear its enter and exit; a sub-state
// machine's behaviours hear those of every state in it and the machine's own enter and exit.
// Enter runs when the state starts (at a cross-fade's start); exit when it is left (at the end
// of a cross-fade away from it, or at once when another state is played).
class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
  virtual void OnStateMachineEnter(Animator& /*animator*/, int /*stateMachinePathHash*/) {}
  virtual void OnStateMachineExit(Animator& /*animator*/, int /*stateMachinePathHash*/) {}
};

class Animator : public Component {
 public:
  // The hash of a state or parameter name, the same for the whole run (never 0 for a non-empty name).
  static int StringToHash(std::string_view name);

  // Adds (or replaces) a state. The first state added is the default state.
  AnimatorState& AddState(std::string name, float length = 1.0f, bool loop = true);
  // Adds an event to a state; false (logged) when the state does not exist.
  bool AddEvent(std::string_view state, float normalizedTime, std::string function, int intParameter = 0);
  // The state's speed multiplier parameter; false (logged) when the state does not exist.
  bool SetSpeedParameter(std::string_view state, std::string parameter);
  // Puts a state into a named sub-state machine.
  bool SetStateMachine(std::string_view state, std::string_view machine);
  // Places a behaviour on a state, or on a sub-state machine (for all its states).
  bool AddBehaviour(std::string_view state, std::shared_ptr<StateMachineBehaviour> behaviour);
  void AddStateMachineBehaviour(std::string_view machine, std::shared_ptr<StateMachineBehaviour> behaviour);
  const AnimatorState* FindState(int hash) const;
  bool HasState(int hash) const { return FindState(hash) != nullptr; }

  // Receivers of animation events by function name (the engine calls methods by name).
  void SetEventReceiver(std::string function, std::function<void(int)> receiver);

  // Cross-fades to the state over `normalizedTransitionDuration` of the new state's length,
  // starting it at `normalizedTime` (negative: from 0). Unknown states are logged and ignored.
  void CrossFade(int stateHash, float normalizedTransitionDuration, int layer = 0, float normalizedTime = -1.0f);
  void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = 0,
                 float normalizedTime = -1.0f);
  // Switches at once to the state at `normalizedTime` (negative: from 0).
  void Play(int stateHash, int layer = 0, float normalizedTime = -1.0f);
  void Play(std::string_view stateName, int layer = 0, float normalizedTime = -1.0f);

  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  // By the parameter's hash (StringToHash of its name).
  void SetFloat(int hash, float value);
  float GetFloat(int hash) const;
  void SetInteger(int hash, int value);
  int GetInteger(int hash) const;

  // Advances the animator by `seconds` x speed: time, transitions and events. A state played
  // backwards stops at 0 (a looping one wraps).
  void Update(float seconds);
  // The speed the current state plays at: speed x the state's speed x its speed parameter.
  float CurrentStateSpeed() const;

  // The state playing (the target of a cross-fade once it started), 0 before any state.
  int currentStateHash() const { return current_; }
  // Time in the current state in cycles: 0.5 is half way through the first cycle, 1.5 through
  // the second (looping states keep counting; others stop at 1).
  float normalizedTime() const { return normalizedTime_; }
  bool IsInTransition() const { return transitionLeft_ > 0.0f; }
  int previousStateHash() const { return previous_; }

  float speed = 1.0f;

 protected:
  void OnEnabled() override;
  void OnUpdate() override;

 private:
  void Enter(int hash, float normalizedTime, bool crossFade);
  void FireEvents(const AnimatorState& state, float from, float to);
  AnimatorState* FindMutableState(std::string_view name);
  float StateSpeed(const AnimatorState& state) const;
  AnimatorStateInfo Info(const AnimatorState& state, float normalizedTime) const;
  // Behaviour calls for entering and leaving a state (and its sub-state machine when it changes).
  void CallEnter(int hash, int fromMachine);
  void CallExit(int hash, float normalizedTime, int toMachine);
  void EnsureEntered();
  template <class Fn>
  void ForBehaviours(int hash, int machine, Fn&& fn);

  struct MachineBehaviours {
    int machineHash = 0;
    std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;
  };
  std::vector<MachineBehaviours> machines_;
  bool entered_ = false;       // the current state has had its enter call
  int exitPending_ = 0;        // the state a cross-fade is leaving, told when the fade ends
  float exitPendingTime_ = 0.0f;

  std::vector<AnimatorState> states_;
  std::unordered_map<int, float> floats_;
  std::unordered_map<int, int> integers_;
  std::unordered_map<std::string, std::function<void(int)>> receivers_;
  int current_ = 0;
  int previous_ = 0;
  float normalizedTime_ = 0.0f;
  float transitionLeft_ = 0.0f;  // seconds
};

}  // namespace platform
