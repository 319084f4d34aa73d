#pragma once
// The running world: every object, the loaded scenes, the update list, routines and the frame.
//
// A frame runs: main-thread queue, starts, updates, routines, late updates, render, end-of-frame
// routines, one pending additive scene load, deferred destruction.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace platform {

class World {
 public:
  using SceneBuilder = std::function<void(Scene&)>;

  // ---- objects
  // Destroys a game object (with its children) or a component at the end of the frame.
  static void Destroy(Object* object);
  // Destroys at once (tests, shutdown).
  static void DestroyImmediate(Object* object);
  static void DontDestroyOnLoad(GameObject* object);

  // Every active component of type T in the loaded scenes, in scene and hierarchy order.
  template <class T>
  static void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) {
    for (Scene* scene : LoadedScenes()) {
      for (GameObject* root : scene->GetRootGameObjects()) {
        if (root->IsDestroyRequested()) continue;
        root->GetComponentsInChildren<T>(out, includeInactive);
      }
    }
  }
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    FindObjectsOfType<T>(out, includeInactive);
    return out;
  }
  template <class T>
  static T* FindObjectOfType(bool includeInactive = false) {
    for (Scene* scene : LoadedScenes()) {
      for (GameObject* root : scene->GetRootGameObjects()) {
        if (root->IsDestroyRequested()) continue;
        if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
      }
    }
    return nullptr;
  }
  // The first object with the tag in the loaded scenes (active only).
  static GameObject* FindWithTag(const std::string& tag);

  // ---- scenes
  static void RegisterScene(const std::string& name, SceneBuilder builder);
  static bool HasScene(const std::string& name);
  // Loads at once. Not additive: every loaded scene but the persistent one is unloaded first.
  static Scene* LoadScene(const std::string& name, bool additive = false);
  // Loads additively at the end of a frame (one load per frame).
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static bool UnloadScene(const std::string& name);
  static Scene* GetScene(const std::string& name);
  static Scene* ActiveScene();
  static void SetActiveScene(Scene* scene);
  // The loaded scenes, the persistent one last.
  static std::vector<Scene*> LoadedScenes();

  // ---- templates in construction
  // While a scope lives, new objects and components get no hooks; when the outermost scope ends,
  // every object made in it is activated as one hierarchy (created and enabled hooks, depth first).
  class ConstructionScope {
   public:
    ConstructionScope();
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
  };

  // ---- the frame
  static void Frame(const std::function<void()>& render = {});
  static void SendFocus(bool hasFocus);
  static void SendPause(bool paused);
  static void SendQuit();
  // Destroys every object and scene (the end of a run).
  static void Shutdown();
  // A new empty world: everything destroyed, registries kept (tests).
  static void Reset();
  // Runs before every Reset, so per-type statics can go back to their start.
  static void AddResetHook(std::function<void()> hook);

  // Number of live routines (tests).
  static int RoutineCount();

  // ---- used by GameObject and Component
  static void OnObjectCreated(GameObject* object, Transform* parent);
  static void OnComponentAttached(Component* component);
  static void OnActiveChanged(GameObject* object);
  static void OnEnabledChanged(Component* component);
  static RoutineHandle StartRoutine(Component* owner, Routine routine);
  static void StopRoutine(Component* owner, RoutineHandle handle);
  static void StopAllRoutines(Component* owner);
  static void OnRootChanged(GameObject* object, Scene* from, Scene* to);
  static Scene* SceneForNewRoots();
};

}  // namespace platform
