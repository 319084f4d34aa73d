#pragma once
// Scene components of which exactly one exists. Any code reaches the one instance through
// T::Instance(), which adopts a component already in the loaded scenes or builds one from the
// class's description (an object template or a new empty object), then runs its Init once.
//
// A singleton class describes itself with an optional static function:
//
//   static CSingletonAttribute SingletonAttribute() { return {"Singletons/_BaseGame", true}; }
//
// A class without it is built as a new empty object that does not survive scene loads.
//
// The per-type state goes back to its start at World::Reset, so tests stay independent.

#include <concepts>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/CTypeName.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"

namespace ZuvoEngine {

// How a singleton is built when none is found in the loaded scenes.
struct CSingletonAttribute {
  // Resources path of the object template; empty: a new empty object.
  std::string name;
  // Asset bundle that holds the template (used only with bundledName).
  int bundleId = 0;
  // Asset name of the template inside the bundle; empty: the template comes from the resources.
  std::string bundledName;
  // The object survives scene loads (only when built here, not when adopted from a scene).
  bool persistant = false;

  CSingletonAttribute() = default;
  CSingletonAttribute(std::string pName, bool pPersistant = false, int pBundleId = 0, std::string pBundledName = {})
      : name(std::move(pName)), bundleId(pBundleId), bundledName(std::move(pBundledName)), persistant(pPersistant) {}
};

// The asset-bundle manager (engine/services/bundles). No singleton of this game names a bundle.
class CBundleManager;
// A new object from the template item `name` of bundle `bundleId`; null (logged) when there is none.
platform::GameObject* InstantiateBundledTemplate(CBundleManager* manager, int bundleId, const std::string& name);

template <class T>
concept HasSingletonAttribute = requires {
  { T::SingletonAttribute() } -> std::convertible_to<CSingletonAttribute>;
};

template <class T>
class CSingleton : public platform::Component {
 public:
  // The one instance; adopted or built on first use. Null after the application quit, or when
  // building failed (the next call tries again).
  static T* Instance() {
    State& s = Ensure();
    // A handle whose target went away without its destroy hook (never activated) frees the slot.
    if (s.instantiated && !s.instance) s.instantiated = false;
    if (!s.instantiated && !s.destroyed) CreateInstance(nullptr);
    return s.instance.Get();
  }

  // True when there is no live instance; never creates one.
  static bool IsNull() { return !Ensure().instance; }

  // Adopts the instance from the loaded scenes or builds it; then runs Init once.
  // `pBundleManager` is needed only for a template held in an asset bundle.
  static T* CreateInstance(CBundleManager* pBundleManager = nullptr) {
    State& s = Ensure();
    if (s.destroyed || s.instantiated) return s.instance.Get();

    std::vector<T*> found = platform::World::FindObjectsOfType<T>();
    if (!found.empty()) {
      Adopt(found);
    } else if (!Build(pBundleManager)) {
      return nullptr;
    }
    static_cast<CSingleton*>(s.instance.Get())->Init();
    s.isInitialized = true;
    return s.instance.Get();
  }

  static bool Instantiated() { return Ensure().instantiated; }
  static bool IsInitialized() { return Ensure().isInitialized; }
  static bool Destroyed() { return Ensure().destroyed; }

  // The attribute the class gives itself, or the default (new empty object, not persistent).
  static CSingletonAttribute Attribute() {
    if constexpr (HasSingletonAttribute<T>) {
      return T::SingletonAttribute();
    } else {
      return {};
    }
  }

 protected:
  CSingleton() = default;

  // Set-up, once per creation, after the instance is stored. Overrides call the base first.
  virtual void Init() {}
  // Runs when the instance has been adopted or built, before Init.
  virtual void OnInstanceCreated() {}

  // A component made while another object holds the instance destroys its own object.
  void OnCreated() override {
    State& s = Ensure();
    T* current = s.instance.Get();
    if (current != nullptr && !current->IsDestroyRequested() && &current->gameObject() != &gameObject()) {
      platform::Log::Error("Nalezen duplicitní singleton {} - mažu se!", TypeFullName<T>());
      platform::World::Destroy(&gameObject());
    }
  }

  // Only the stored instance frees the slot; a destroyed duplicate changes nothing.
  void OnDestroyed() override {
    State& s = Ensure();
    if (s.instance.Get() == static_cast<T*>(this)) {
      s.instantiated = false;
      s.instance.Reset();
    }
  }

  // From the quit on, Instance() answers null and builds nothing.
  void OnQuit() override {
    State& s = Ensure();
    s.destroyed = true;
    s.instantiated = false;
    s.instance.Reset();
  }

 private:
  struct State {
    platform::Ref<T> instance;
    bool instantiated = false;
    bool isInitialized = false;
    bool destroyed = false;
    bool resetHookAdded = false;
  };

  static State& Ensure() {
    static State state;
    if (!state.resetHookAdded) {
      state.resetHookAdded = true;
      platform::World::AddResetHook([] {
        state.instance.Reset();
        state.instantiated = false;
        state.isInitialized = false;
        state.destroyed = false;
      });
    }
    return state;
  }

  static void Adopt(const std::vector<T*>& found) {
    State& s = Ensure();
    T* first = found.front();
    if (found.size() > 1) {
      platform::Log::Warning(
          "There is more than one instance of Singleton of type \"{}\". Keeping the first one. Destroying the "
          "others.",
          TypeFullName<T>());
      for (std::size_t i = 1; i < found.size(); ++i) {
        // A second component on the kept object goes alone; the object itself stays.
        if (&found[i]->gameObject() == &first->gameObject()) {
          platform::World::Destroy(found[i]);
        } else {
          platform::World::Destroy(&found[i]->gameObject());
        }
      }
    }
    s.instance = first;
    first->gameObject().SetActive(true);
    // Marked before the hook, so a hook that asks for Instance() gets this one.
    s.instantiated = true;
    s.destroyed = false;
    static_cast<CSingleton*>(first)->OnInstanceCreated();
  }

  static bool Build(CBundleManager* pBundleManager) {
    State& s = Ensure();
    s.destroyed = false;
    const CSingletonAttribute attribute = Attribute();
    platform::GameObject* object = nullptr;
    if (attribute.name.empty()) {
      object = platform::GameObject::Create(std::string(TypeSimpleName<T>()));
    } else if (attribute.bundledName.empty()) {
      object = platform::Resources::Instantiate(attribute.name);
      if (object == nullptr) {
        platform::Log::Error("Singleton {}: there is no object template at the resources path \"{}\"",
                             TypeFullName<T>(), attribute.name);
        return false;
      }
    } else if (pBundleManager != nullptr) {
      object = InstantiateBundledTemplate(pBundleManager, attribute.bundleId, attribute.bundledName);
      if (object == nullptr) {
        platform::Log::Error("Singleton {}: the template \"{}\" of asset bundle {} can't be loaded from the bundle",
                             TypeFullName<T>(), attribute.bundledName, attribute.bundleId);
        return false;
      }
    } else {
      platform::Log::Error("Singleton {}: the template \"{}\" of asset bundle {} can't be loaded without a bundle manager",
                           TypeFullName<T>(), attribute.bundledName, attribute.bundleId);
      return false;
    }
    if (!s.instance) {
      T* component = object->GetComponent<T>();
      if (component == nullptr) component = object->AddComponent<T>();
      s.instance = component;
    }
    s.instantiated = true;
    static_cast<CSingleton*>(s.instance.Get())->OnInstanceCreated();
    if (attribute.persistant) platform::World::DontDestroyOnLoad(object);
    return true;
  }
};

}  // namespace ZuvoEngine
