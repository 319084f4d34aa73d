#pragma once
// Scenes own root objects. Scenes are built by registered builders, loaded by name (alone or
// additively, at once or at the end of a frame) and unloaded by name.

#include <functional>
#include <string>
#include <vector>

namespace platform {

class GameObject;

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  bool isLoaded() const { return loaded_; }
  const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }

 private:
  friend class World;
  friend struct WorldImpl;
  friend class GameObject;
  friend class Transform;
  std::string name_;
  bool loaded_ = false;
  std::vector<GameObject*> roots_;
};

// The state of a scene load asked for at the end of the frame.
struct AsyncOperation {
  bool isDone = false;
  float progress = 0.0f;
};

}  // namespace platform
