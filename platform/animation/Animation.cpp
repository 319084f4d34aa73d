/*
 * Keeps one playing state per clip name and moves the enabled ones forward each frame. OnUpdate
 * passes the frame time to Step, which turns seconds into normalised time, applies the wrap mode
 * and lets the clip pose the object. Play leaves a single state enabled, while a caller can enable
 * more through the pointer from operator[], and Step and Sample then run them in the order they
 * were added.
 */
#include "platform/animation/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace platform {

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip) {
  if (!clip) return;
  // A clip with a known name swaps the clip alone, so the state keeps its speed, time, wrap mode
  // and enabled flag.
  for (AnimationState& s : states_) {
    if (s.clip->name == clip->name) {
      s.clip = std::move(clip);
      return;
    }
  }
  AnimationState state;
  state.clip = std::move(clip);
  states_.push_back(std::move(state));
}

const AnimationClip* Animation::GetClip(std::string_view name) const {
  for (const AnimationState& s : states_) {
    if (s.clip->name == name) return s.clip.get();
  }
  return nullptr;
}

// The pointer leads into states_, so adding a clip with a new name may leave it dangling.
AnimationState* Animation::operator[](std::string_view name) {
  for (AnimationState& s : states_) {
    if (s.clip->name == name) return &s;
  }
  return nullptr;
}

bool Animation::Play(std::string_view name) {
  AnimationState* state = (*this)[name];
  if (state == nullptr) {
    Log::Warning("Animation on '{}': no clip '{}'", gameObject().name(), name);
    return false;
  }
  for (AnimationState& s : states_) s.enabled = false;
  state->enabled = true;
  return true;
}

void Animation::Stop() {
  for (AnimationState& s : states_) s.enabled = false;
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.enabled; });
}

void Animation::Sample() {
  for (AnimationState& s : states_) {
    if (s.enabled && s.clip->sample) s.clip->sample(gameObject(), std::clamp(s.normalizedTime, 0.0f, 1.0f));
  }
}

void Animation::Step(float seconds) {
  for (AnimationState& s : states_) {
    if (!s.enabled) continue;
    const float length = s.clip->length > 0.0f ? s.clip->length : 1.0f;
    s.normalizedTime += seconds * s.speed / length;
    switch (s.wrapMode) {
      case WrapMode::Loop:
        // Subtracting the floor wraps both ways: 1.25 becomes 0.25 and, played backwards, -0.25
        // becomes 0.75.
        s.normalizedTime -= std::floor(s.normalizedTime);
        break;
      case WrapMode::ClampForever:
        s.normalizedTime = std::clamp(s.normalizedTime, 0.0f, 1.0f);
        break;
      case WrapMode::Once:
        // The clip is posed exactly at its end before the state is disabled and rewound to 0. To
        // play backwards with Once, set the time to 1 first, since a negative step from 0 ends at
        // once.
        if (s.normalizedTime > 1.0f || s.normalizedTime < 0.0f) {
          s.normalizedTime = std::clamp(s.normalizedTime, 0.0f, 1.0f);
          if (s.clip->sample) s.clip->sample(gameObject(), s.normalizedTime);
          s.enabled = false;
          s.normalizedTime = 0.0f;
          continue;
        }
        break;
    }
    if (s.clip->sample) s.clip->sample(gameObject(), s.normalizedTime);
  }
}

void Animation::OnUpdate() { Step(Time::deltaTime()); }

}  // namespace platform
