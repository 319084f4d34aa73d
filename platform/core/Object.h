#pragma once
// The object model: game objects with a transform, children and components, and handles
// that know when their target was destroyed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Routine.h"

namespace platform {

class Component;
class GameObject;
class Scene;
class World;

// Base of everything that can be destroyed: an instance id and a registry slot whose
// generation changes when the object goes away.
class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  int GetInstanceID() const { return instanceId_; }
  // Destroy was asked for (the object goes away at the end of the frame).
  bool IsDestroyRequested() const { return destroyRequested_; }

 protected:
  Object();

 private:
  template <class T>
  friend class Ref;
  friend class World;
  friend struct WorldImpl;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
  int instanceId_ = 0;
  bool destroyRequested_ = false;

 public:
  // Registry lookups for handles.
  static Object* Resolve(std::uint32_t slot, std::uint32_t generation);
};

// A weak handle: Get() is null once the target has been destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {  // NOLINT: handles convert from pointers like the engine's references do
    if (target != nullptr) {
      const Object* o = target;
      slot_ = o->slot_;
      generation_ = o->generation_;
    }
  }
  T* Get() const {
    if (generation_ == 0) return nullptr;
    return static_cast<T*>(Object::Resolve(slot_, generation_));
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }
  void Reset() { slot_ = 0; generation_ = 0; }

 private:
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

// Position, rotation and scale relative to the parent. World values are computed on demand.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<std::size_t>(index)); }
  Transform* Find(const std::string& name) const;  // a direct child by name, or a path "a/b/c"
  int GetSiblingIndex() const;
  void SetAsLastSibling();
  void SetAsFirstSibling();
  // Moves under a new parent (null: a root of its scene). With worldPositionStays the world pose is kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  bool IsChildOf(const Transform* other) const;

  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& r);
  void SetLocalScale(const glm::vec3& s);
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossyScale() const;
  glm::vec3 eulerAngles() const;  // degrees, each in [0, 360)
  void SetPosition(const glm::vec3& p);
  void SetRotation(const glm::quat& r);
  void SetEulerAngles(const glm::vec3& degrees);

  glm::vec3 forward() const;
  glm::vec3 right() const;
  glm::vec3 up() const;

  const glm::mat4& localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const;
  void Translate(const glm::vec3& delta);  // in world space
  void Rotate(const glm::vec3& eulerDegrees);  // about the local axes
  void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

 private:
  friend class GameObject;
  friend class World;
  friend struct WorldImpl;
  void MarkDirty();

  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  mutable glm::mat4 world_{1.0f};
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  // A clean transform's parent is clean too (each flag on its own), so marking an object dirty
  // stops at one that already is.
  mutable bool dirty_ = true;          // world_ is out of date
  mutable bool rotationDirty_ = true;  // worldRotation_ is out of date
};

// Behaviour attached to a game object, called by the frame loop through its hooks.
class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Components update in ascending order; equal orders in the order they were enabled.
  virtual int ExecutionOrder() const { return 0; }

  // Starts a routine on this component; its first step runs now. Refused (logged) on an inactive object.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // A word kept for a subsystem that classifies components by their dynamic type (the
  // interface's kinds): 0 until that subsystem sets it. The dynamic type of a component never
  // changes once it is made, so neither does a classification kept here.
  std::uint16_t typeTag() const { return typeTag_; }
  void SetTypeTag(std::uint16_t tag) const { typeTag_ = tag; }

 protected:
  Component() = default;

  // Engine hooks.
  virtual void OnCreated() {}   // once, when the object is first active
  virtual void OnEnabled() {}
  virtual void OnStart() {}     // once, before the first update
  // The defaults mark the component as having no such hook, so the world stops walking it for
  // that hook; an override does not call them.
  virtual void OnUpdate() { noUpdate_ = true; }
  virtual void OnLateUpdate() { noLateUpdate_ = true; }
  virtual void OnDisabled() {}
  virtual void OnDestroyed() {}  // only for components whose OnCreated ran
  virtual void OnFocus(bool /*hasFocus*/) {}
  virtual void OnPause(bool /*paused*/) {}
  virtual void OnQuit() {}

 private:
  friend class GameObject;
  friend class World;
  friend struct WorldImpl;
  friend struct HookAccess;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool registered_ = false;  // in the update list
  bool onEnabledCalled_ = false;
  bool noUpdate_ = false;      // its OnUpdate is the default
  bool noLateUpdate_ = false;  // its OnLateUpdate is the default
  mutable std::uint16_t typeTag_ = 0;
  std::uint64_t enableSequence_ = 0;
  int order_ = 0;
};

class GameObject final : public Object {
 public:
  // A new empty object: under `parent`, or a root of the scene being built or the active scene.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Scene* scene() const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (c->IsDestroyRequested()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }

  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
      if (c->IsDestroyRequested()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
  }

  // First T on this object or below it (depth first); inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (IsDestroyRequested() || (!includeInactive && !activeInHierarchy_)) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children()) {
      if (T* t = child->gameObject().template GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }

  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (IsDestroyRequested() || (!includeInactive && !activeInHierarchy_)) return;
    GetComponents<T>(out);
    for (Transform* child : transform_.children()) {
      child->gameObject().template GetComponentsInChildren<T>(out, includeInactive);
    }
  }

  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren<T>(out, includeInactive);
    return out;
  }

  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
      if (T* found = t->gameObject().template GetComponent<T>()) return found;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  friend struct WorldImpl;
  friend class Transform;
  explicit GameObject(std::string name);
  void Attach(std::unique_ptr<Component> component);

  std::string name_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  Scene* scene_ = nullptr;  // set on roots; children read their root's
  int layer_ = 0;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  std::size_t storeIndex_ = 0;
};

inline Transform& Component::transform() const { return owner_->transform(); }
inline bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

}  // namespace platform
