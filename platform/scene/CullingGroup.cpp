/*
 * Turns a view-projection matrix into six planes and keeps one visibility flag per sphere slot,
 * calling back only when a flag flips. Set the spheres before the count, since the count is
 * clamped to the table's size. Evaluation reads the caller's table afresh, so moved spheres are
 * picked up without setting them again.
 */
#include "platform/scene/CullingGroup.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "platform/scene/Camera.h"

namespace platform {

void CullingGroup::SetBoundingSpheres(std::span<const BoundingSphere> spheres) {
  spheres_ = spheres;
  count_ = std::min(count_, static_cast<int>(spheres_.size()));
}

void CullingGroup::SetBoundingSphereCount(int count) {
  // A count set before any spheres becomes 0, and a later, larger table does not raise it again.
  count_ = std::clamp(count, 0, static_cast<int>(spheres_.size()));
}

bool CullingGroup::IsVisible(int index) const {
  return index >= 0 && index < count_ && static_cast<std::size_t>(index) < visible_.size() &&
         visible_[static_cast<std::size_t>(index)];
}

Frustum::Frustum(const glm::mat4& viewProjection) {
  // The six planes from the rows of the matrix (Gribb and Hartmann).
  const glm::mat4 m = glm::transpose(viewProjection);
  // After the transpose m[i] is a row, so clip space's -w <= x becomes row 3 + row 0 >= 0 for
  // points inside.
  const glm::vec4 raw[6] = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
  for (int i = 0; i < 6; ++i) {
    const float length = glm::length(glm::vec3(raw[i]));
    planes_[i] = length > 0.0f ? raw[i] / length : glm::vec4(0.0f);
  }
}

bool Frustum::Touches(const BoundingSphere& sphere) const {
  for (const glm::vec4& p : planes_) {
    // A signed distance of -1 with radius 1 still passes, while -1.5 is outside and ends the test.
    if (glm::dot(glm::vec3(p), sphere.position) + p.w < -sphere.radius) return false;
  }
  return true;
}

bool CullingGroup::SphereInFrustum(const glm::mat4& viewProjection, const BoundingSphere& sphere) {
  return Frustum(viewProjection).Touches(sphere);
}

void CullingGroup::MoveState(int from, int to) {
  const auto size = static_cast<int>(visible_.size());
  if (from < 0 || to < 0 || from >= size || to >= size) return;
  visible_[static_cast<std::size_t>(to)] = visible_[static_cast<std::size_t>(from)];
  // The vacated slot starts hidden, so the next sphere put there is reported if visible.
  visible_[static_cast<std::size_t>(from)] = false;
}

void CullingGroup::Report(int index, bool visible) {
  const auto i = static_cast<std::size_t>(index);
  const bool was = visible_[i];
  if (was == visible) return;
  // Stored before the callback so that IsVisible already gives the new state inside it.
  visible_[i] = visible;
  if (onStateChanged) onStateChanged({index, visible, was});
}

void CullingGroup::Evaluate(const glm::mat4& viewProjection) {
  if (visible_.size() < spheres_.size()) visible_.resize(spheres_.size(), false);
  const Frustum frustum(viewProjection);
  for (int i = 0; i < count_; ++i) Report(i, frustum.Touches(spheres_[static_cast<std::size_t>(i)]));
  // Slots beyond the live count are hidden without a report.
  for (std::size_t i = static_cast<std::size_t>(count_); i < visible_.size(); ++i) visible_[i] = false;
}

void CullingGroup::Evaluate() {
  if (camera_ == nullptr) {
    if (visible_.size() < spheres_.size()) visible_.resize(spheres_.size(), false);
    for (int i = 0; i < count_; ++i) Report(i, false);
    return;
  }
  Evaluate(camera_->projectionMatrix() * camera_->worldToCameraMatrix());
}

}  // namespace platform
