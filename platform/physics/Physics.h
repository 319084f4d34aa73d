#pragma once
// Ray casts against colliders on layers. Colliders are components; a ray cast sees the enabled
// colliders of active objects whose layer is in the mask, nearest first.

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Object.h"

namespace platform {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The plane through `point` with `normal`.
struct Plane {
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  float distance = 0.0f;  // signed distance of the origin along the normal, negated
  Plane() = default;
  Plane(glm::vec3 n, glm::vec3 point);
  // The distance along the ray to the plane, when the ray meets it in front of its origin.
  std::optional<float> Raycast(const Ray& ray) const;
};

class Collider;

struct RaycastHit {
  Collider* collider = nullptr;
  glm::vec3 point{0.0f};
  float distance = 0.0f;
  GameObject& gameObject() const;
};

class Collider : public Component {
 public:
  ~Collider() override;
  // Distance along the ray to this collider, when hit within maxDistance.
  virtual std::optional<float> Intersect(const Ray& ray, float maxDistance) const = 0;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
};

// An oriented box in the object's space: centre and size, scaled and turned with the transform.
class BoxCollider : public Collider {
 public:
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
  std::optional<float> Intersect(const Ray& ray, float maxDistance) const override;
};

class SphereCollider : public Collider {
 public:
  glm::vec3 center{0.0f};
  float radius = 0.5f;
  std::optional<float> Intersect(const Ray& ray, float maxDistance) const override;
};

namespace Physics {

inline constexpr int AllLayers = -1;

// Gravity for ballistic flights (metres per second squared).
glm::vec3 gravity();

// The nearest hit within maxDistance among colliders whose layer bit is in layerMask.
std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = 1e9f, int layerMask = AllLayers);
// Every hit, nearest first (into `out`, which is cleared).
void RaycastAll(const Ray& ray, std::vector<RaycastHit>& out, float maxDistance = 1e9f, int layerMask = AllLayers);

}  // namespace Physics

}  // namespace platform
