/*
 * Builds keyframe curves from code or JSON and computes their value at a time. The constructor
 * sorts the keys and AddKey inserts in place, and Evaluate depends on that order for its binary
 * search. FromJson checks each key before handing the list to the constructor, so a refused curve
 * leaves the caller's output as it was.
 */
#include "platform/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace platform {

// The sort is stable, so keys sharing a time keep their given order, which allows a jump: the
// segment before that time ends at the first of them and the one after it starts at the last.
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Equal times would divide by zero in the slope, so the curve becomes a single key holding v0.
  if (t0 == t1) return AnimationCurve({Keyframe{t0, v0, 0.0f, 0.0f}});
  const float slope = (v1 - v0) / (t1 - t0);
  return AnimationCurve({Keyframe{t0, v0, 0.0f, slope}, Keyframe{t1, v1, slope, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve({Keyframe{t0, v0, 0.0f, 0.0f}});
  return AnimationCurve({Keyframe{t0, v0, 0.0f, 0.0f}, Keyframe{t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({Keyframe{t0, value, 0.0f, 0.0f}, Keyframe{t1, value, 0.0f, 0.0f}});
}

// Finds the first key not earlier than the new one; an exact time match is overwritten, so the
// count grows only for a new time.
int AnimationCurve::AddKey(const Keyframe& key) {
  auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  if (it != keys_.end() && it->time == key.time) {
    *it = key;
  } else {
    it = keys_.insert(it, key);
  }
  return static_cast<int>(it - keys_.begin());
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  // The negated comparison also sends a NaN time to the first key's value.
  if (keys_.size() == 1 || !(time > keys_.front().time)) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The segment holding `time`: keys_[i - 1].time < time <= keys_[i].time.
  auto it = std::lower_bound(keys_.begin() + 1, keys_.end(), time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  const Keyframe& a = *(it - 1);
  const Keyframe& b = *it;
  const float span = b.time - a.time;
  if (span <= 0.0f) return b.value;
  // This must come before the blend, where an infinite tangent times a zero weight would give NaN.
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;  // a step
  // Position within the segment from 0 to 1. For Linear(0, 0, 2, 4) at time 1, s is 0.5, the
  // weights are 0.5, 0.125, 0.5 and -0.125, and the result is 0 + 0.5 + 2 - 0.5 = 2.
  const float s = (time - a.time) / span;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  // Tangents are slopes per unit of time while s runs over the whole segment, hence the factor
  // span.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

namespace {

// A number, or the texts "Infinity" and "-Infinity" that JSON has no literal for.
bool ReadNumber(const nlohmann::json& key, const char* name, float& out, std::string& error) {
  auto it = key.find(name);
  // A missing field is accepted and `out` keeps the Keyframe default of 0.
  if (it == key.end()) return true;
  if (it->is_number()) {
    out = it->get<float>();
    return true;
  }
  if (it->is_string()) {
    const auto& text = it->get_ref<const std::string&>();
    if (text == "Infinity" || text == "-Infinity") {
      out = text[0] == '-' ? -INFINITY : INFINITY;
      return true;
    }
  }
  error = std::string("the key's \"") + name + "\" is not a number";
  return false;
}

}  // namespace

bool AnimationCurve::FromJson(const nlohmann::json& json, AnimationCurve& out, std::string& error) {
  if (!json.is_object() || !json.contains("keys") || !json["keys"].is_array()) {
    error = "a curve needs an array \"keys\"";
    return false;
  }
  std::vector<Keyframe> keys;
  keys.reserve(json["keys"].size());
  for (const auto& k : json["keys"]) {
    if (!k.is_object()) {
      error = "a curve's key is not an object";
      return false;
    }
    Keyframe key;
    if (!ReadNumber(k, "time", key.time, error) || !ReadNumber(k, "value", key.value, error) ||
        !ReadNumber(k, "inTangent", key.inTangent, error) || !ReadNumber(k, "outTangent", key.outTangent, error)) {
      return false;
    }
    // ReadNumber lets infinity through for the sake of tangents, so times and values are checked
    // here; an infinite time would spoil the span arithmetic in Evaluate.
    if (!std::isfinite(key.time) || !std::isfinite(key.value)) {
      error = "a curve's key has no finite time and value";
      return false;
    }
    keys.push_back(key);
  }
  out = AnimationCurve(std::move(keys));
  return true;
}

}  // namespace platform
