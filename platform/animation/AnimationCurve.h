#pragma once
// Animation curves: a value over time through keyframes with tangents, evaluated as cubic
// Hermite segments between the keys and held at the first and last key outside them. Config
// assets carry curves as JSON:
//   {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 1}, ...]}
// (an omitted tangent is 0; an infinite tangent holds the segment at its left key, a step).

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace platform {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;   // slope arriving at the key
  float outTangent = 0.0f;  // slope leaving the key
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // From (t0, v0) to (t1, v1), flat at both ends.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float t0, float t1, float value);

  // The value at `time`: 0 without keys, the key's value with one.
  float Evaluate(float time) const;

  // Adds a key in time order (a key at the same time as another replaces it); its index.
  int AddKey(const Keyframe& key);
  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }

  // Reads `json` (as above) into `out`; false with the reason in `error` when it is not a
  // curve (keys out of time order are sorted, not refused).
  static bool FromJson(const nlohmann::json& json, AnimationCurve& out, std::string& error);

 private:
  std::vector<Keyframe> keys_;  // in time order
};

}  // namespace platform
