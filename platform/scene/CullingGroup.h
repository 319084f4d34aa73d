#pragma once
// A culling group: a table of bounding spheres, owned by the caller, tested against a camera's
// view. `Evaluate` (once a frame) reports every live sphere whose visibility changed; a sphere is
// visible when it touches the camera's view frustum. The first evaluation reports every sphere
// that is visible (all start hidden).

#include <functional>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace platform {

class Camera;

struct BoundingSphere {
  glm::vec3 position{0.0f};
  float radius = 0.0f;
};

// The six planes of a view-projection matrix's frustum (OpenGL clip space), normalised once so
// that many spheres can be tested against one view cheaply.
struct Frustum {
  explicit Frustum(const glm::mat4& viewProjection);
  // True when the sphere touches the frustum.
  bool Touches(const BoundingSphere& sphere) const;

 private:
  // xyz: the unit inward normal, w: the offset; a degenerate plane is all zero and passes all.
  glm::vec4 planes_[6];
};

struct CullingGroupEvent {
  int index = 0;
  bool isVisible = false;
  bool wasVisible = false;
};

class CullingGroup {
 public:
  // Reads the first `count` spheres of `spheres`, which must outlive the group.
  void SetBoundingSpheres(std::span<const BoundingSphere> spheres);
  void SetBoundingSphereCount(int count);
  int BoundingSphereCount() const { return count_; }
  void SetTargetCamera(Camera* camera) { camera_ = camera; }
  Camera* TargetCamera() const { return camera_; }
  std::function<void(const CullingGroupEvent&)> onStateChanged;

  // Whether sphere `index` was visible at the last evaluation (false outside the live count).
  bool IsVisible(int index) const;
  // Carries the visibility of slot `from` over to slot `to` (a sphere moved between slots keeps
  // its state, without a report).
  void MoveState(int from, int to);
  // Tests the live spheres against the target camera (no camera: nothing is visible).
  void Evaluate();
  // The same against a view-projection matrix (tests, cameras of one's own).
  void Evaluate(const glm::mat4& viewProjection);

  // True when a sphere touches the frustum of `viewProjection` (OpenGL clip space).
  static bool SphereInFrustum(const glm::mat4& viewProjection, const BoundingSphere& sphere);

 private:
  void Report(int index, bool visible);
  std::span<const BoundingSphere> spheres_;
  int count_ = 0;
  Camera* camera_ = nullptr;
  std::vector<bool> visible_;
};

}  // namespace platform
