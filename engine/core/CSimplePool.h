#pragma once
// A pool that hands out copies of one or more object templates, pre-creating some. Items handed
// out are not given back: their owners reuse them themselves.
//
// Copies are made by an IObjectInstatiator. The platform cannot clone a live object, so the
// default CBaseObjectInstantiator copies a template by running again the resources template
// (Resources::RegisterTemplate) it was made from: scene builders place pool templates with
// CBaseObjectInstantiator::CreateTemplate (or name the path of an existing object with
// RememberTemplate). A copy keeps the template's active flag, as a copy of the object would.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"

namespace ZuvoEngine {

// An item the pool hands out. Disable hides it and then calls `onComplete` (now or later).
class ISimplePoolable {
 public:
  virtual ~ISimplePoolable() = default;
  virtual void Enable() = 0;
  virtual void Disable(std::function<void()> onComplete) = 0;
};

// Called once on a copy when the pool makes it.
class ISimplePoolInitable {
 public:
  virtual ~ISimplePoolInitable() = default;
  virtual void PoolInit() = 0;
};

// Makes copies of templates.
class IObjectInstatiator {
 public:
  virtual ~IObjectInstatiator() = default;

  // A new copy of `pTemplate` under `pParent`; null when none can be made (logged).
  virtual platform::GameObject* InstantiateObject(const platform::GameObject& pTemplate,
                                                  platform::Transform* pParent) = 0;

  // The copy's T (the component matching the template's), or null.
  template <class T>
  T* Instantiate(const T& pTemplate, platform::Transform* pParent) {
    platform::GameObject* copy = InstantiateObject(pTemplate.gameObject(), pParent);
    return copy != nullptr ? copy->template GetComponent<T>() : nullptr;
  }
};

// Copies a template by instantiating the resources template it was made from.
class CBaseObjectInstantiator : public IObjectInstatiator {
 public:
  // Instantiates the resources template at `path` under `parent` and remembers it as a pool
  // template of that path. Null (logged) when no template is registered there.
  static platform::GameObject* CreateTemplate(const std::string& path, platform::Transform* parent = nullptr) {
    platform::GameObject* made = platform::Resources::Instantiate(path, parent);
    if (made == nullptr) {
      platform::Log::Error("No object template at '{}' for a pool template", path);
      return nullptr;
    }
    RememberTemplate(*made, path);
    return made;
  }

  // Names the resources path that copies of `pTemplate` are made from.
  static void RememberTemplate(const platform::GameObject& pTemplate, const std::string& path) {
    Paths()[pTemplate.GetInstanceID()] = path;
  }

  platform::GameObject* InstantiateObject(const platform::GameObject& pTemplate,
                                          platform::Transform* pParent) override {
    const auto& paths = Paths();
    const auto it = paths.find(pTemplate.GetInstanceID());
    if (it == paths.end()) {
      platform::Log::Error("'{}' was not made from an object template, so it can't be copied", pTemplate.name());
      return nullptr;
    }
    // Built inside one construction scope, so a copy of an inactive template gets no hooks
    // until it is activated.
    const platform::World::ConstructionScope scope;
    platform::GameObject* copy = platform::Resources::Instantiate(it->second, pParent);
    if (copy != nullptr && !pTemplate.activeSelf()) copy->SetActive(false);
    return copy;
  }

 private:
  // Template object (instance id) to its resources path; emptied with the world.
  static std::unordered_map<int, std::string>& Paths() {
    static std::unordered_map<int, std::string> paths;
    static const bool hooked = [] {
      platform::World::AddResetHook([] { Paths().clear(); });
      return true;
    }();
    (void)hooked;
    return paths;
  }
};

template <class T>
struct SSimplePoolItem {
  T* item = nullptr;
  bool isNewItem = false;
};

template <class T>
class CSimplePool {
  static_assert(std::is_base_of_v<platform::Component, T>, "pool items are components");
  static_assert(std::is_base_of_v<ISimplePoolable, T>, "pool items implement ISimplePoolable");

 public:
  // `parent` is the common parent of every copy; null puts copies under their template's parent.
  // Without an instantiator the pool uses a CBaseObjectInstantiator.
  CSimplePool(T* pTemplate, int initialPoolSize, platform::Transform* parent = nullptr,
              std::shared_ptr<IObjectInstatiator> objectInstatiator = nullptr)
      : mainParent(parent) {
    Init(std::vector<T*>{pTemplate}, initialPoolSize, std::move(objectInstatiator));
  }
  CSimplePool(const CSimplePool&) = delete;
  CSimplePool& operator=(const CSimplePool&) = delete;

  void Init(std::vector<T*> inputTemplates, int initialPoolSize,
            std::shared_ptr<IObjectInstatiator> objectInstatiator = nullptr) {
    objectInstantiator =
        objectInstatiator != nullptr ? std::move(objectInstatiator) : std::make_shared<CBaseObjectInstantiator>();
    templates.clear();
    rowsParentHolders.clear();
    for (T* t : inputTemplates) {
      if (t == nullptr) {
        platform::Log::Error("Simple pool was given an empty template; it is left out");
        continue;
      }
      t->gameObject().SetActive(false);
      templates.push_back(t);
      rowsParentHolders.push_back(mainParent != nullptr ? mainParent : t->transform().parent());
    }
    for (int i = 0; i < initialPoolSize; ++i) {
      T* row = GetNewRow();
      if (row == nullptr) break;
      row->Disable([this, row] { freeItems.push_back(SSimplePoolItem<T>{row, true}); });
    }
  }

  // A free item when there is one, else a new copy; enabled and listed as used. The item is
  // null only when no copy can be made (logged).
  SSimplePoolItem<T> Get() {
    SSimplePoolItem<T> result;
    if (!freeItems.empty()) {
      result = freeItems.front();
      freeItems.pop_front();
    } else {
      result = SSimplePoolItem<T>{GetNewRow(), true};
    }
    if (result.item == nullptr) return result;
    result.item->Enable();
    usedItems.push_back(result.item);
    return result;
  }

  const std::vector<T*>& UsedItems() const { return usedItems; }
  int FreeCount() const { return static_cast<int>(freeItems.size()); }

 private:
  T* GetNewRow() {
    if (templates.empty()) {
      platform::Log::Error("Simple pool has no template to copy");
      return nullptr;
    }
    const int index = platform::Random::Range(0, static_cast<int>(templates.size()));
    T* copy = objectInstantiator->Instantiate(*templates[static_cast<std::size_t>(index)],
                                              rowsParentHolders[static_cast<std::size_t>(index)]);
    if (copy == nullptr) {
      platform::Log::Error("Simple pool couldn't copy its template '{}'",
                           templates[static_cast<std::size_t>(index)]->gameObject().name());
      return nullptr;
    }
    if (auto* initable = dynamic_cast<ISimplePoolInitable*>(copy)) initable->PoolInit();
    return copy;
  }

  std::deque<SSimplePoolItem<T>> freeItems;
  std::vector<T*> templates;
  std::vector<platform::Transform*> rowsParentHolders;
  platform::Transform* mainParent = nullptr;
  std::shared_ptr<IObjectInstatiator> objectInstantiator;
  std::vector<T*> usedItems;
};

}  // namespace ZuvoEngine
