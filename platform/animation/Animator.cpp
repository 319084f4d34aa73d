#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace platform {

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
  state.length = length > 0.0f ? length : 1.0f;
  state.loop = loop;
  states_.push_back(std::move(state));
  if (current_ == 0) current_ = hash;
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
  Enter(stateHash, normalizedTime);
  transitionLeft_ = std::max(0.0f, normalizedTransitionDuration) * state->length;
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
  Enter(stateHash, normalizedTime);
  transitionLeft_ = 0.0f;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  Play(StringToHash(stateName), layer, normalizedTime);
}

void Animator::Enter(int hash, float normalizedTime) {
  previous_ = current_;
  current_ = hash;
  normalizedTime_ = normalizedTime < 0.0f ? 0.0f : normalizedTime;
  if (const AnimatorState* s = FindState(hash); s != nullptr && s->sample) s->sample(gameObject(), normalizedTime_);
}

void Animator::SetFloat(std::string_view name, float value) { floats_[StringToHash(name)] = value; }
float Animator::GetFloat(std::string_view name) const {
  auto it = floats_.find(StringToHash(name));
  return it == floats_.end() ? 0.0f : it->second;
}
void Animator::SetInteger(std::string_view name, int value) { integers_[StringToHash(name)] = value; }
int Animator::GetInteger(std::string_view name) const {
  auto it = integers_.find(StringToHash(name));
  return it == integers_.end() ? 0 : it->second;
}

void Animator::FireEvents(const AnimatorState& state, float from, float to) {
  if (state.events.empty() || to <= from) return;
  // Events repeat every cycle of a looping state.
  for (const AnimationEvent& e : state.events) {
    const float first = std::floor(from - e.normalizedTime) + 1.0f + e.normalizedTime;
    for (float t = first; t <= to; t += 1.0f) {
      if (t <= from) continue;
      if (!state.loop && t > 1.0f) break;
      auto it = receivers_.find(e.function);
      if (it != receivers_.end() && it->second) it->second(e.intParameter);
      if (!state.loop) break;
    }
  }
}

void Animator::Update(float seconds) {
  const AnimatorState* state = FindState(current_);
  if (state == nullptr) return;
  const float step = seconds * speed;
  if (transitionLeft_ > 0.0f) transitionLeft_ = std::max(0.0f, transitionLeft_ - std::abs(step));
  const float from = normalizedTime_;
  float to = from + step / state->length;
  if (!state->loop) to = std::min(to, 1.0f);
  normalizedTime_ = std::max(0.0f, to);
  const int hash = current_;
  FireEvents(*state, from, normalizedTime_);
  // An event may have switched the state; pose only the state still playing.
  if (current_ == hash && state->sample) {
    const float cycle = state->loop ? normalizedTime_ - std::floor(normalizedTime_) : normalizedTime_;
    state->sample(gameObject(), cycle);
  }
}

void Animator::OnEnabled() {}

void Animator::OnUpdate() { Update(Time::deltaTime()); }

}  // namespace platform
