/*
 * Implements the object registry behind weak handles, the transform hierarchy, and the thin object
 * and component calls that report changes to World. Each Object takes a registry slot with a
 * generation, and a handle resolves only while both match. Transforms store local values and cache
 * the world matrix and rotation; setters mark the object and everything below it out of date, and
 * the next read recomputes from the parents down. Changes of parent, activity or enabled state are
 * stored first and then passed to World.
 */
#include "platform/core/Object.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace platform {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 0;
};

// Freed slots are reused, last freed first, while instance ids keep counting up and are not handed
// out again.
struct Registry {
  std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 is never used
  std::vector<std::uint32_t> free;
  int nextInstanceId = 0;
};

Registry& Reg() {
  static Registry registry;
  return registry;
}

// Brings each angle into [0, 360): -90 becomes 270. A tiny negative angle plus 360 can round to
// exactly 360, which the last check turns into 0.
glm::vec3 WrapDegrees(glm::vec3 v) {
  for (int i = 0; i < 3; ++i) {
    float a = std::fmod(v[i], 360.0f);
    if (a < 0.0f) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    v[i] = a;
  }
  return v;
}

// Rotation order of the engine: z, then x, then y (y outermost).
glm::quat EulerToQuat(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& q) {
  // Inverse of y * x * z.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // In the matrix of y * x * z this element is minus the sine of x, so sx is sin(x).
  const float sx = -m[2][1];
  float x, y, z;
  // Within about 0.8 degrees of straight up or down, y and z turn about the same axis and only
  // their combination can be recovered. It all goes into y and z becomes 0: (90, 30, 10) comes
  // back as (90, 20, 0). Looking the other way the angles add instead, so y would be 40.
  if (sx > 0.9999f) {
    x = glm::half_pi<float>();
    y = std::atan2(m[1][0], m[0][0]);
    z = 0.0f;
  } else if (sx < -0.9999f) {
    x = -glm::half_pi<float>();
    y = std::atan2(-m[1][0], m[0][0]);
    z = 0.0f;
  } else {
    x = std::asin(sx);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  }
  return WrapDegrees(glm::degrees(glm::vec3(x, y, z)));
}

}  // namespace

// ---------------------------------------------------------------- Object

Object::Object() {
  Registry& r = Reg();
  if (!r.free.empty()) {
    slot_ = r.free.back();
    r.free.pop_back();
  } else {
    slot_ = static_cast<std::uint32_t>(r.slots.size());
    r.slots.emplace_back();
  }
  // Taken only now, because emplace_back may have moved the slots.
  Slot& s = r.slots[slot_];
  // A fresh slot gets generation 1, moves to 2 when its object is destroyed and to 3 when it is
  // reused, so a handle holding 1 does not resolve to the newcomer. Generation 0 is skipped
  // because Ref reads it as no target.
  generation_ = ++s.generation;
  if (generation_ == 0) generation_ = ++s.generation;
  s.object = this;
  instanceId_ = ++r.nextInstanceId;
}

Object::~Object() {
  Registry& r = Reg();
  Slot& s = r.slots[slot_];
  s.object = nullptr;
  ++s.generation;
  r.free.push_back(slot_);
}

Object* Object::Resolve(std::uint32_t slot, std::uint32_t generation) {
  const Registry& r = Reg();
  if (slot >= r.slots.size()) return nullptr;
  const Slot& s = r.slots[slot];
  return s.generation == generation ? s.object : nullptr;
}

// ---------------------------------------------------------------- Transform

void Transform::MarkDirty() {
  // Stopping early is right only when both flags are set: everything below is then out of date in
  // both as well. With just one set, children may still hold a clean value of the other kind.
  if (dirty_ && rotationDirty_) return;
  dirty_ = true;
  rotationDirty_ = true;
  for (Transform* child : children_) child->MarkDirty();
}

// With several children of the same name, a path that fails under the first is tried under the
// next, so "a/b" finds b under the second a if the first has none. Inactive children are found
// too.
Transform* Transform::Find(const std::string& name) const {
  const auto slash = name.find('/');
  const std::string head = name.substr(0, slash);
  for (Transform* child : children_) {
    if (child->gameObject().name() != head) continue;
    if (slash == std::string::npos) return child;
    if (Transform* found = child->Find(name.substr(slash + 1))) return found;
  }
  return nullptr;
}

// Roots are counted among their scene's roots, and a root without a scene gives 0.
int Transform::GetSiblingIndex() const {
  if (parent_ == nullptr) {
    if (Scene* scene = owner_.scene()) {
      const auto& roots = scene->GetRootGameObjects();
      return static_cast<int>(std::find(roots.begin(), roots.end(), &owner_) - roots.begin());
    }
    return 0;
  }
  const auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetAsLastSibling() {
  if (parent_ == nullptr) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  siblings.push_back(this);
}

void Transform::SetAsFirstSibling() {
  if (parent_ == nullptr) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  siblings.insert(siblings.begin(), this);
}

// A transform counts as a child of itself, which is how SetParent also refuses to put an object
// under itself.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    if (t == other) return true;
  }
  return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent != nullptr && parent->IsChildOf(this)) return;  // would make a cycle
  // The world pose and the old scene are read before the links change, since all of them are
  // worked out through the current parents.
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  const glm::vec3 worldScale = lossyScale();
  Scene* oldScene = owner_.scene();

  if (parent_ != nullptr) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_ != nullptr) parent_->children_.push_back(this);
  // A child belongs to its new parent's scene. An object that becomes a root stays in its old
  // scene, or goes where World puts new roots if it had none.
  Scene* newScene = parent_ != nullptr ? parent_->owner_.scene() : (oldScene != nullptr ? oldScene : World::SceneForNewRoots());
  World::OnRootChanged(&owner_, oldScene, parent_ == nullptr ? newScene : nullptr);
  // Only a root's scene_ is kept up to date; scene() climbs to the root, so a child's own value is
  // not read.
  if (parent_ == nullptr) owner_.scene_ = newScene;

  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const glm::vec3 parentScale = parent_ != nullptr ? parent_->lossyScale() : glm::vec3(1.0f);
    // World scale 2 under a parent scale of 4 gives local scale 0.5. The floor keeps a parent
    // scale of zero from dividing by zero.
    localScale_ = worldScale / glm::max(parentScale, glm::vec3(1e-6f));
  }
  MarkDirty();
  // Under other ancestors the object may be active or inactive where it was not before.
  World::OnActiveChanged(&owner_);
}

void Transform::SetLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& r) {
  localRotation_ = glm::normalize(r);
  MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
  localScale_ = s;
  MarkDirty();
}

glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

const glm::mat4& Transform::localToWorldMatrix() const {
  if (dirty_) {
    // Translation * rotation * scale, written out: the rotation's columns scaled, the position
    // last (the two products it stands for only add zeros and multiply by ones).
    glm::mat4 local = glm::mat4_cast(localRotation_);
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    local[3] = glm::vec4(localPosition_, 1.0f);
    // Asking the parent brings its matrix up to date first, which keeps the rule that a clean
    // transform has a clean parent.
    world_ = parent_ != nullptr ? parent_->localToWorldMatrix() * local : local;
    dirty_ = false;
  }
  return world_;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

glm::quat Transform::rotation() const {
  if (rotationDirty_) {
    // The parent's first, so a clean transform never has a dirty parent. The product is taken
    // from the object up, as it always was: a product of the parent's kept value would round
    // otherwise.
    if (parent_ != nullptr) parent_->rotation();
    glm::quat r = localRotation_;
    for (const Transform* p = parent_; p != nullptr; p = p->parent_) r = p->localRotation_ * r;
    worldRotation_ = r;
    rotationDirty_ = false;
  }
  return worldRotation_;
}

// Multiplies the scales axis by axis and leaves rotations out, so under rotated parents with
// uneven scale it only approximates the true world scale.
glm::vec3 Transform::lossyScale() const {
  glm::vec3 s = localScale_;
  for (const Transform* p = parent_; p != nullptr; p = p->parent_) s *= p->localScale_;
  return s;
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }

void Transform::SetPosition(const glm::vec3& p) {
  localPosition_ = parent_ != nullptr ? glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(p, 1.0f)) : p;
  MarkDirty();
}

void Transform::SetRotation(const glm::quat& r) {
  // World rotation is parent * local, so the local one is the parent's inverse times r.
  // Normalizing stops rounding errors from building up.
  localRotation_ = parent_ != nullptr ? glm::normalize(glm::inverse(parent_->rotation()) * r) : glm::normalize(r);
  MarkDirty();
}

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }

void Transform::Translate(const glm::vec3& delta) { SetPosition(position() + delta); }

// Multiplying on the right applies the new turn in the object's own axes; on the left it would
// turn about the parent's.
void Transform::Rotate(const glm::vec3& eulerDegrees) { SetLocalRotation(localRotation_ * EulerToQuat(eulerDegrees)); }

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  const glm::vec3 dir = target - position();
  // A target closer than a millionth of a unit gives no usable direction, so the rotation is left
  // alone. The left-handed form below points +z at the target, matching forward().
  if (glm::dot(dir, dir) < 1e-12f) return;
  SetRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

// Members are destroyed in reverse order of declaration, so the components go while the transform
// and name still exist.
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
  auto* object = new GameObject(std::move(name));
  World::OnObjectCreated(object, parent);
  return object;
}

Scene* GameObject::scene() const {
  const Transform* t = &transform_;
  while (t->parent() != nullptr) t = t->parent();
  return t->gameObject().scene_;
}

// Sets only the object's own flag; activeInHierarchy_ is not touched here.
void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  World::OnActiveChanged(this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  component->owner_ = this;
  Component* raw = component.get();
  components_.push_back(std::move(component));
  // World is told last, when the component already has its owner and can be found by GetComponent,
  // so code run from here can use both.
  World::OnComponentAttached(raw);
}

// ---------------------------------------------------------------- Component

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  World::OnEnabledChanged(this);
}

RoutineHandle Component::StartRoutine(Routine routine) { return World::StartRoutine(this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle handle) { World::StopRoutine(this, handle); }
void Component::StopAllRoutines() { World::StopAllRoutines(this); }

}  // namespace platform
