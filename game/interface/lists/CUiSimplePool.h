#pragma once
// A small pool of UI items made from an object template under one parent: items are made ahead
// (the preload) or when none is free, and never destroyed. An item hears when it is taken
// (OnCollect) and given back (OnRecycle); a free item given back again is not queued twice.

#include <algorithm>
#include <deque>
#include <string>
#include <utility>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace Cobaltfern {

// What a pooled item does (implemented by a scene component).
class IUiSimplePoolObject {
 public:
  virtual ~IUiSimplePoolObject() = default;
  // Once, when the item is made.
  virtual void Init() = 0;
  // Taken from the pool.
  virtual void OnCollect() = 0;
  // Given back to the pool.
  virtual void OnRecycle() = 0;
  // Its place in the list's content.
  virtual void SetLocalPosition(const glm::vec3& position) = 0;
};

template <class T>
class CUiSimplePool {
 public:
  // `templatePath`: the item's object template; the items are made under `parent`.
  CUiSimplePool(std::string templatePath, platform::Transform* parent, int preloadInstances)
      : template_(std::move(templatePath)), parent(parent) {
    for (int i = 0; i < preloadInstances; ++i) CreateInstance();
  }

  const std::string& Template() const { return template_; }

  // A free item, or a new one when none is free; null only when the template makes none (logged).
  T* Get() {
    if (pool.empty() && !CreateInstance()) return nullptr;
    T* item = pool.front();
    pool.pop_front();
    item->OnCollect();
    return item;
  }

  void Return(T* item) {
    if (item == nullptr) return;
    item->OnRecycle();
    if (std::find(pool.begin(), pool.end(), item) == pool.end()) pool.push_back(item);
  }

  int FreeCount() const { return static_cast<int>(pool.size()); }
  int MadeCount() const { return made; }

 private:
  bool CreateInstance() {
    platform::GameObject* object = platform::Resources::Instantiate(template_, parent);
    T* item = object != nullptr ? object->GetComponent<T>() : nullptr;
    if (item == nullptr) {
      platform::Log::Error("CUiSimplePool: the template '{}' makes no item", template_);
      return false;
    }
    item->Init();
    pool.push_back(item);
    ++made;
    return true;
  }

  std::string template_;
  platform::Transform* parent = nullptr;
  std::deque<T*> pool;
  int made = 0;
};

}  // namespace Cobaltfern
