/*
 * Runs a one-layer state machine whose states, parameters and sub-state machines are looked up by
 * name hash. Play and CrossFade both go through Enter, which switches the state, makes the exit
 * and enter calls and poses the object. Update then advances time, finishes a cross-fade, fires
 * the events passed and poses again. Behaviours and event receivers may call back into the
 * animator during any of this, so the code copies values, looks states up again and checks
 * current_ after such calls.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace platform {

// States are compared by this hash alone, so two names with the same hash count as one state. An
// empty name does not give 0, which is why SetSpeedParameter and SetStateMachine test for empty
// text themselves.
int Animator::StringToHash(std::string_view name) {
  // FNV-1a, folded to a positive int; 0 stays free for "no state".
  std::uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  const int value = static_cast<int>(h & 0x7fffffffu);
  return value == 0 && !name.empty() ? 1 : value;
}

AnimatorState& Animator::AddState(std::string name, float length, bool loop) {
  const int hash = StringToHash(name);
  // For a known name the length and loop flag change, while events, behaviours, speed and sample
  // function stay.
  for (AnimatorState& s : states_) {
    if (s.nameHash == hash) {
      s.length = length;
      s.loop = loop;
      return s;
    }
  }
  AnimatorState state;
  state.name = std::move(name);
  state.nameHash = hash;
  // Update divides by the length, so a new state given zero or less gets 1 second.
  state.length = length > 0.0f ? length : 1.0f;
  state.loop = loop;
  states_.push_back(std::move(state));
  // The first state becomes current without its enter call, which EnsureEntered makes on the first
  // Update.
  if (current_ == 0) current_ = hash;
  // The reference points into states_ and may dangle once another state is added.
  return states_.back();
}

bool Animator::AddEvent(std::string_view state, float normalizedTime, std::string function, int intParameter) {
  const int hash = StringToHash(state);
  for (AnimatorState& s : states_) {
    if (s.nameHash != hash) continue;
    s.events.push_back({normalizedTime, std::move(function), intParameter});
    return true;
  }
  Log::Error("Animator: no state '{}' for the event '{}'", state, function);
  return false;
}

AnimatorState* Animator::FindMutableState(std::string_view name) {
  const int hash = StringToHash(name);
  for (AnimatorState& s : states_) {
    if (s.nameHash == hash) return &s;
  }
  Log::Error("Animator on '{}': no state '{}'", gameObject().name(), name);
  return nullptr;
}

// The parameter starts at 1 because GetFloat gives 0 for an unknown one, which would freeze the
// state. A value set earlier is kept, as try_emplace does not overwrite.
bool Animator::SetSpeedParameter(std::string_view state, std::string parameter) {
  AnimatorState* s = FindMutableState(state);
  if (s == nullptr) return false;
  s->speedParameterHash = parameter.empty() ? 0 : StringToHash(parameter);
  s->speedParameter = std::move(parameter);
  // The controller's default for a speed parameter: plays forwards at the state's speed.
  if (s->speedParameterHash != 0) floats_.try_emplace(s->speedParameterHash, 1.0f);
  return true;
}

bool Animator::SetStateMachine(std::string_view state, std::string_view machine) {
  AnimatorState* s = FindMutableState(state);
  if (s == nullptr) return false;
  s->machineHash = machine.empty() ? 0 : StringToHash(machine);
  return true;
}

bool Animator::AddBehaviour(std::string_view state, std::shared_ptr<StateMachineBehaviour> behaviour) {
  AnimatorState* s = FindMutableState(state);
  if (s == nullptr || !behaviour) return false;
  s->behaviours.push_back(std::move(behaviour));
  return true;
}

// An empty machine name registers under 0, so the behaviour hears the states that sit in no named
// machine. It gets no machine enter or exit calls, since those are made for non-zero hashes.
void Animator::AddStateMachineBehaviour(std::string_view machine, std::shared_ptr<StateMachineBehaviour> behaviour) {
  if (!behaviour) return;
  const int hash = machine.empty() ? 0 : StringToHash(machine);
  for (MachineBehaviours& m : machines_) {
    if (m.machineHash == hash) {
      m.behaviours.push_back(std::move(behaviour));
      return;
    }
  }
  machines_.push_back({hash, {std::move(behaviour)}});
}

const AnimatorState* Animator::FindState(int hash) const {
  for (const AnimatorState& s : states_) {
    if (s.nameHash == hash) return &s;
  }
  return nullptr;
}

void Animator::SetEventReceiver(std::string function, std::function<void(int)> receiver) {
  receivers_[std::move(function)] = std::move(receiver);
}

void Animator::CrossFade(int stateHash, float normalizedTransitionDuration, int /*layer*/, float normalizedTime) {
  const AnimatorState* state = FindState(stateHash);
  if (state == nullptr) {
    Log::Warning("Animator on '{}': no state with hash {}", gameObject().name(), stateHash);
    return;
  }
  // The duration is a fraction of the target state's length: 0.25 into a 2 second state leaves 0.5
  // seconds. It is set before Enter so that behaviours called there already see IsInTransition as
  // true.
  transitionLeft_ = std::max(0.0f, normalizedTransitionDuration) * state->length;
  Enter(stateHash, normalizedTime, transitionLeft_ > 0.0f);
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer,
                         float normalizedTime) {
  CrossFade(StringToHash(stateName), normalizedTransitionDuration, layer, normalizedTime);
}

void Animator::Play(int stateHash, int /*layer*/, float normalizedTime) {
  if (FindState(stateHash) == nullptr) {
    Log::Warning("Animator on '{}': no state with hash {}", gameObject().name(), stateHash);
    return;
  }
  transitionLeft_ = 0.0f;
  Enter(stateHash, normalizedTime, false);
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  Play(StringToHash(stateName), layer, normalizedTime);
}

// Switches the current state and makes the calls that go with it. Play sends the old state's exit
// before the new state's enter; a cross-fade sends the enter now and parks the exit in
// exitPending_ until Update ends the fade.
void Animator::Enter(int hash, float normalizedTime, bool crossFade) {
  const int old = current_;
  const float oldTime = normalizedTime_;
  const bool oldEntered = entered_;
  const AnimatorState* target = FindState(hash);
  const int machine = target != nullptr ? target->machineHash : 0;
  // A cross-fade cut short by this one: the state it was leaving is left now.
  if (exitPending_ != 0) {
    const int pending = exitPending_;
    // Cleared before the call, so a behaviour that switches state from its exit does not cause the
    // same exit to be sent twice.
    exitPending_ = 0;
    CallExit(pending, exitPendingTime_, machine);
  }
  previous_ = current_;
  current_ = hash;
  normalizedTime_ = normalizedTime < 0.0f ? 0.0f : normalizedTime;
  entered_ = true;
  int fromMachine = -1;  // nothing was playing: the state's machine is entered too
  // A state that was current but had not had its enter call gets no exit call either.
  if (oldEntered && old != 0) {
    const AnimatorState* left = FindState(old);
    fromMachine = left != nullptr ? left->machineHash : 0;
    if (crossFade) {
      exitPending_ = old;
      // The exit reports the time at which the state was left, since its time no longer advances
      // during the fade.
      exitPendingTime_ = oldTime;
    } else {
      CallExit(old, oldTime, machine);
    }
  }
  CallEnter(hash, fromMachine);
  // A behaviour may have switched the state again; pose only the state still playing.
  if (current_ != hash) return;
  if (const AnimatorState* s = FindState(hash); s != nullptr && s->sample) s->sample(gameObject(), normalizedTime_);
}

AnimatorStateInfo Animator::Info(const AnimatorState& state, float normalizedTime) const {
  return {state.nameHash, normalizedTime, state.length, StateSpeed(state)};
}

template <class Fn>
void Animator::ForBehaviours(int hash, int machine, Fn&& fn) {
  // By index and looked up again each time: a behaviour may add states or behaviours.
  for (std::size_t i = 0;; ++i) {
    const AnimatorState* s = FindState(hash);
    if (s == nullptr || i >= s->behaviours.size()) break;
    // The copied pointer keeps the behaviour alive during its call even if the call changes the
    // vector holding it.
    std::shared_ptr<StateMachineBehaviour> b = s->behaviours[i];
    fn(*b);
  }
  // The state's own behaviours run first, then those of its machine.
  for (std::size_t i = 0;; ++i) {
    auto it = std::find_if(machines_.begin(), machines_.end(),
                           [&](const MachineBehaviours& m) { return m.machineHash == machine; });
    if (it == machines_.end() || i >= it->behaviours.size()) break;
    std::shared_ptr<StateMachineBehaviour> b = it->behaviours[i];
    fn(*b);
  }
}

void Animator::CallEnter(int hash, int fromMachine) {
  const AnimatorState* s = FindState(hash);
  if (s == nullptr) return;
  if (s->behaviours.empty() && machines_.empty()) return;
  // Hash and info are copied now because a behaviour may add a state and move states_, leaving `s`
  // dangling.
  const int machine = s->machineHash;
  const AnimatorStateInfo info = Info(*s, normalizedTime_);
  // Moving between two states of the same machine makes no machine calls. A fromMachine of -1
  // matches no stored hash, as hashes are not negative.
  if (machine != 0 && machine != fromMachine) {
    ForBehaviours(hash, machine, [&](StateMachineBehaviour& b) { b.OnStateMachineEnter(*this, machine); });
  }
  ForBehaviours(hash, machine, [&](StateMachineBehaviour& b) { b.OnStateEnter(*this, info, 0); });
}

void Animator::CallExit(int hash, float normalizedTime, int toMachine) {
  const AnimatorState* s = FindState(hash);
  if (s == nullptr) return;
  if (s->behaviours.empty() && machines_.empty()) return;
  const int machine = s->machineHash;
  const AnimatorStateInfo info = Info(*s, normalizedTime);
  // The reverse of CallEnter: the state is left first, then its machine.
  ForBehaviours(hash, machine, [&](StateMachineBehaviour& b) { b.OnStateExit(*this, info, 0); });
  if (machine != 0 && machine != toMachine) {
    ForBehaviours(hash, machine, [&](StateMachineBehaviour& b) { b.OnStateMachineExit(*this, machine); });
  }
}

void Animator::EnsureEntered() {
  if (entered_ || current_ == 0) return;
  // Set before the call, so that a behaviour which plays another state from its enter call still
  // gets the exit call for this one.
  entered_ = true;
  CallEnter(current_, -1);
}

float Animator::StateSpeed(const AnimatorState& state) const {
  const float parameter = state.speedParameterHash != 0 ? GetFloat(state.speedParameterHash) : 1.0f;
  return state.speed * parameter;
}

float Animator::CurrentStateSpeed() const {
  const AnimatorState* state = FindState(current_);
  return state != nullptr ? speed * StateSpeed(*state) : speed;
}

void Animator::SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
float Animator::GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
void Animator::SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
int Animator::GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }

void Animator::SetFloat(int hash, float value) { floats_[hash] = value; }
float Animator::GetFloat(int hash) const {
  auto it = floats_.find(hash);
  return it == floats_.end() ? 0.0f : it->second;
}
void Animator::SetInteger(int hash, int value) { integers_[hash] = value; }
int Animator::GetInteger(int hash) const {
  auto it = integers_.find(hash);
  return it == integers_.end() ? 0 : it->second;
}

// Fires events in the half-open range after `from` up to and including `to`, so consecutive steps
// do not fire one twice. Backward steps fire none.
void Animator::FireEvents(const AnimatorState& state, float from, float to) {
  if (state.events.empty() || to <= from) return;
  // Events repeat every cycle of a looping state.
  for (const AnimationEvent& e : state.events) {
    // The first repeat of the event after `from`. For an event at 0.25 and a step from 0.9 to 1.3,
    // floor(0.65) is 0 and the result is 1.25, which fires.
    const float first = std::floor(from - e.normalizedTime) + 1.0f + e.normalizedTime;
    for (float t = first; t <= to; t += 1.0f) {
      // Rounding can put the first repeat on or before `from`, where the previous step already
      // covered it.
      if (t <= from) continue;
      if (!state.loop && t > 1.0f) break;
      auto it = receivers_.find(e.function);
      if (it != receivers_.end() && it->second) it->second(e.intParameter);
      if (!state.loop) break;
    }
  }
}

// Advances the current state; the order matters, as a finished fade sends its exit before time
// moves and events fire before the pose.
void Animator::Update(float seconds) {
  EnsureEntered();
  const AnimatorState* state = FindState(current_);
  if (state == nullptr) return;
  // Still in seconds, scaled by all speeds: 0.1 s at a state speed of 2 gives 0.2, which in a 2
  // second state is 0.1 of a cycle.
  const float step = seconds * speed * StateSpeed(*state);
  if (transitionLeft_ > 0.0f) {
    // The absolute value lets a fade into a backward state run out too. At speed 0 the fade stands
    // still.
    transitionLeft_ = std::max(0.0f, transitionLeft_ - std::abs(step));
    if (transitionLeft_ <= 0.0f && exitPending_ != 0) {
      const int pending = exitPending_;
      const int hash = current_;
      exitPending_ = 0;
      CallExit(pending, exitPendingTime_, state->machineHash);
      // Looked up again because the exit call may have added states and moved the vector.
      state = FindState(current_);
      if (state == nullptr || current_ != hash) return;  // a behaviour switched the state
    }
  }
  const float from = normalizedTime_;
  float to = from + step / state->length;
  if (!state->loop) to = std::min(to, 1.0f);
  // Adds the whole cycles needed to come back above zero: -0.25 becomes 0.75.
  if (state->loop && to < 0.0f) to += std::ceil(-to);  // a looping state played backwards wraps
  normalizedTime_ = std::max(0.0f, to);
  const int hash = current_;
  FireEvents(*state, from, normalizedTime_);
  // An event may have switched the state; pose only the state still playing.
  if (current_ == hash && state->sample) {
    // A looping state's time keeps counting cycles, so the sample gets just the fraction: 2.25
    // poses at 0.25.
    const float cycle = state->loop ? normalizedTime_ - std::floor(normalizedTime_) : normalizedTime_;
    state->sample(gameObject(), cycle);
  }
}

void Animator::OnEnabled() {}

void Animator::OnUpdate() { Update(Time::deltaTime()); }

}  // namespace platform
