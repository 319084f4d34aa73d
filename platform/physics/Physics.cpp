/*
 * Answers ray casts by testing every registered collider in turn. Colliders enter one shared list
 * when enabled and leave it when disabled or destroyed; a cast filters that list by state and
 * layer, then asks each collider's Intersect for a distance and keeps the nearest or sorts them
 * all. Distances are in world units as long as the ray's direction has unit length.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace platform {
namespace {

std::vector<Collider*>& Colliders() {
  static std::vector<Collider*> colliders;
  return colliders;
}

// The range check comes before the shift, which is undefined for a negative layer or one of 32 and
// above. A mask of 5 (bits 0 and 2) passes layers 0 and 2; AllLayers, -1, has every bit set.
bool Hittable(const Collider* c, int layerMask) {
  if (!c->isActiveAndEnabled() || c->IsDestroyRequested()) return false;
  const int layer = c->gameObject().layer();
  return layer >= 0 && layer < 32 && (static_cast<std::uint32_t>(layerMask) & (1u << layer)) != 0;
}

}  // namespace

GameObject& RaycastHit::gameObject() const { return collider->gameObject(); }

// The normal is declared first and so is ready when the distance is computed from it. An up-facing
// plane through (0, 3, 0) gets distance -3. `n` must not be zero.
Plane::Plane(glm::vec3 n, glm::vec3 point) : normal(glm::normalize(n)), distance(-glm::dot(normal, point)) {}

std::optional<float> Plane::Raycast(const Ray& ray) const {
  const float denom = glm::dot(normal, ray.direction);
  // A ray parallel to the plane reports no hit, even when it lies in it.
  if (std::abs(denom) < 1e-8f) return std::nullopt;
  const float t = -(glm::dot(normal, ray.origin) + distance) / denom;
  if (t < 0.0f) return std::nullopt;
  return t;
}

// Removes the entry here too, so the list holds no dangling pointer if the collider dies without
// being disabled first.
Collider::~Collider() {
  auto& list = Colliders();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Collider::OnEnabled() {
  auto& list = Colliders();
  // A duplicate entry would show up as two hits in RaycastAll.
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Collider::OnDisabled() {
  auto& list = Colliders();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::optional<float> BoxCollider::Intersect(const Ray& ray, float maxDistance) const {
  // Slab test in the box's own space; distances scale back through the transform.
  const glm::mat4 toLocal = transform().worldToLocalMatrix();
  const glm::vec3 o = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f)) - center;
  // With w = 0 the translation does not apply: a direction is turned and scaled but not moved.
  const glm::vec3 d = glm::vec3(toLocal * glm::vec4(ray.direction, 0.0f));
  const glm::vec3 half = size * 0.5f;
  float tMin = 0.0f;
  float tMax = std::numeric_limits<float>::max();
  for (int i = 0; i < 3; ++i) {
    // Parallel to this pair of faces: the ray either misses for good or this axis sets no limit.
    if (std::abs(d[i]) < 1e-12f) {
      if (o[i] < -half[i] || o[i] > half[i]) return std::nullopt;
      continue;
    }
    float t1 = (-half[i] - o[i]) / d[i];
    float t2 = (half[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    // Starting from 0 rejects boxes behind the ray and gives 0 when the origin is inside. A unit
    // box 5 ahead is entered at 4.5 and left at 5.5.
    tMin = std::max(tMin, t1);
    tMax = std::min(tMax, t2);
    if (tMin > tMax) return std::nullopt;
  }
  // The local direction is not unit length when the object is scaled; the parameter is the same.
  if (tMin > maxDistance) return std::nullopt;
  return tMin;
}

std::optional<float> SphereCollider::Intersect(const Ray& ray, float maxDistance) const {
  const glm::vec3 scale = transform().lossyScale();
  // The largest axis scale applies, so a stretched object still has a round collider that covers
  // its longest axis.
  const float r = radius * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
  const glm::vec3 c = transform().TransformPoint(center);
  const glm::vec3 oc = ray.origin - c;
  // The quadratic leaves out its leading factor, which is 1 only for a unit direction. Radius 0.5
  // at 5 ahead: b = -5, cc = 24.75, disc = 0.25, so t = 4.5.
  const float b = glm::dot(oc, ray.direction);
  const float cc = glm::dot(oc, oc) - r * r;
  const float disc = b * b - cc;
  if (disc < 0.0f) return std::nullopt;
  const float s = std::sqrt(disc);
  float t = -b - s;
  // From inside the sphere the near root is negative, so the exit point is reported, unlike the
  // box's 0.
  if (t < 0.0f) t = -b + s;
  if (t < 0.0f || t > maxDistance) return std::nullopt;
  return t;
}

glm::vec3 Physics::gravity() { return {0.0f, -9.81f, 0.0f}; }

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
  std::optional<RaycastHit> best;
  for (Collider* c : Colliders()) {
    if (!Hittable(c, layerMask)) continue;
    // The strict comparison keeps the collider registered first on a tie.
    if (auto t = c->Intersect(ray, maxDistance); t && (!best || *t < best->distance)) {
      best = RaycastHit{c, ray.GetPoint(*t), *t};
    }
  }
  return best;
}

void Physics::RaycastAll(const Ray& ray, std::vector<RaycastHit>& out, float maxDistance, int layerMask) {
  out.clear();
  for (Collider* c : Colliders()) {
    if (!Hittable(c, layerMask)) continue;
    if (auto t = c->Intersect(ray, maxDistance)) out.push_back({c, ray.GetPoint(*t), *t});
  }
  // The sort is not stable, so hits at equal distance come in no fixed order.
  std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

}  // namespace platform
