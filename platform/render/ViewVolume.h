#pragma once
// What a camera sees, for the renderer's ordering of draws: the view frustum as six planes, and
// the depth of a mesh's bounds along the view. Opaque draws go front to back (near depth), so
// the depth test rejects what lies behind before it is shaded; draws wholly outside the frustum
// are skipped.

#include <array>

#include <glm/glm.hpp>

#include "platform/render/RenderTypes.h"

namespace platform {

class ViewVolume {
 public:
  // `view` looks down its -z axis (as the renderer's cameras do).
  ViewVolume(const glm::mat4& view, const glm::mat4& projection);

  // False when the bounding sphere of `bounds`, placed by `model`, lies wholly outside the
  // frustum. Empty bounds (a mesh whose bounds were never computed) count as seen.
  bool Sees(const Bounds& bounds, const glm::mat4& model) const;
  // The distance along the view direction to the nearest point of that sphere (negative when it
  // reaches behind the camera): the key of front-to-back order.
  float NearDepth(const Bounds& bounds, const glm::mat4& model) const;
  // The distance along the view direction to the bounds' centre (back-to-front for blending).
  float CenterDepth(const Bounds& bounds, const glm::mat4& model) const;

 private:
  struct Sphere {
    glm::vec3 center;
    float radius;
  };
  static bool IsEmpty(const Bounds& bounds);
  static Sphere WorldSphere(const Bounds& bounds, const glm::mat4& model);

  glm::mat4 view_;
  std::array<glm::vec4, 6> planes_{};  // inside where dot(plane.xyz, p) + plane.w >= 0, normalised
};

}  // namespace platform
