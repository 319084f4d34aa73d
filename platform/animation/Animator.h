#pragma once
// The animator: a set of named states, one playing at a time, with cross-fades, float and
// integer parameters, normalised time and events fired by name when a state's time passes them.
// What a state shows is the model's business: a state may carry a sample function that poses the
// object at a normalised time.

#include <functional>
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

struct AnimatorState {
  std::string name;
  int nameHash = 0;
  float length = 1.0f;  // seconds at speed 1
  bool loop = true;
  std::vector<AnimationEvent> events;
  // Poses the object at a normalised time in [0, 1] of one cycle (optional).
  std::function<void(GameObject&, float)> sample;
};

class Animator : public Component {
 public:
  // The hash of a state or parameter name, the same for the whole run (never 0 for a non-empty name).
  static int StringToHash(std::string_view name);

  // Adds (or replaces) a state. The first state added is the default state.
  AnimatorState& AddState(std::string name, float length = 1.0f, bool loop = true);
  // Adds an event to a state; false (logged) when the state does not exist.
  bool AddEvent(std::string_view state, float normalizedTime, std::string function, int intParameter = 0);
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

  // Advances the animator by `seconds` x speed: time, transitions and events.
  void Update(float seconds);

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
  void Enter(int hash, float normalizedTime);
  void FireEvents(const AnimatorState& state, float from, float to);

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
