/*
 * Tests mesh bounds against a camera's frustum and measures their depth along the view. The
 * constructor derives six world-space planes once; each query then places a bounding sphere with
 * the model matrix and compares it with those planes or the view axis. Empty bounds bypass the
 * sphere.
 */
#include "platform/render/ViewVolume.h"

#include <algorithm>
#include <cmath>

namespace platform {

ViewVolume::ViewVolume(const glm::mat4& view, const glm::mat4& projection) : view_(view) {
  // The planes of the clip volume -w <= x, y, z <= w, taken back into world space.
  const glm::mat4 m = glm::transpose(projection * view);
  planes_ = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
  for (glm::vec4& p : planes_) {
    const float length = glm::length(glm::vec3(p));
    // Unit normals make the plane test a distance in world units, comparable with a radius; the
    // guard avoids dividing by zero.
    if (length > 0.0f) p /= length;
  }
}

bool ViewVolume::IsEmpty(const Bounds& bounds) { return bounds.min == bounds.max; }

ViewVolume::Sphere ViewVolume::WorldSphere(const Bounds& bounds, const glm::mat4& model) {
  const glm::vec3 center = glm::vec3(model * glm::vec4(bounds.Center(), 1.0f));
  // The largest axis scale applies to the whole radius: scales 1, 2 and 3 turn a radius of 2 into
  // 6.
  const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                glm::length(glm::vec3(model[2]))});
  return {center, 0.5f * glm::length(bounds.Size()) * scale};
}

bool ViewVolume::Sees(const Bounds& bounds, const glm::mat4& model) const {
  if (IsEmpty(bounds)) return true;
  const Sphere s = WorldSphere(bounds, model);
  // A NaN centre would fail every comparison below and so count as seen.
  if (!std::isfinite(s.center.x) || !std::isfinite(s.center.y) || !std::isfinite(s.center.z)) return false;
  for (const glm::vec4& p : planes_) {
    if (glm::dot(glm::vec3(p), s.center) + p.w < -s.radius) return false;
  }
  return true;
}

float ViewVolume::NearDepth(const Bounds& bounds, const glm::mat4& model) const {
  if (IsEmpty(bounds)) return -(view_ * model[3]).z;
  const Sphere s = WorldSphere(bounds, model);
  return -(view_ * glm::vec4(s.center, 1.0f)).z - s.radius;
}

float ViewVolume::CenterDepth(const Bounds& bounds, const glm::mat4& model) const {
  const glm::vec3 c = IsEmpty(bounds) ? glm::vec3(model[3]) : glm::vec3(model * glm::vec4(bounds.Center(), 1.0f));
  return -(view_ * glm::vec4(c, 1.0f)).z;
}

}  // namespace platform
