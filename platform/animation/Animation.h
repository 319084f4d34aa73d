#pragma once
// The legacy animation component: named clips with a length, each played with a speed (+1
// forwards, -1 backwards), a wrap mode and a normalised time that can be set and sampled.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

namespace platform {

enum class WrapMode : std::uint8_t { Once, Loop, ClampForever };

struct AnimationClip {
  std::string name;
  float length = 1.0f;  // seconds
  // Poses the object at a normalised time in [0, 1] (optional).
  std::function<void(GameObject&, float)> sample;
};

// The playing state of one clip.
struct AnimationState {
  std::shared_ptr<const AnimationClip> clip;
  float speed = 1.0f;
  float normalizedTime = 0.0f;
  WrapMode wrapMode = WrapMode::Once;
  bool enabled = false;
  float length() const { return clip ? clip->length : 0.0f; }
};

class Animation : public Component {
 public:
  void AddClip(std::shared_ptr<const AnimationClip> clip);
  const AnimationClip* GetClip(std::string_view name) const;
  // The state of a clip, null when there is no such clip.
  AnimationState* operator[](std::string_view name);

  // Plays the clip from its current normalised time; false (logged) when there is no such clip.
  bool Play(std::string_view name);
  // Stops every clip (their states stay where they are).
  void Stop();
  bool isPlaying() const;
  // Poses the object with every enabled state at its normalised time now.
  void Sample();
  // Advances the enabled states by `seconds`.
  void Step(float seconds);

 protected:
  void OnUpdate() override;

 private:
  std::vector<AnimationState> states_;
};

}  // namespace platform
