#pragma once
// The decorations that fly across the sky over the arena (a bomber, a fighter): at most three at
// once, one more at most every five real seconds, each on a straight line through the sky from
// one side of a 40-unit circle to the other. One passing near the camera's shake point shakes it.

#include <map>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "game/arena/CDataQueue.h"
#include "game/core/CConfigRecords.h"
#include "game/core/CResourceManager.h"
#include "platform/core/Component.h"

namespace Cobaltfern {

class CArenaEnvironment;
class CCameraController;

class CDynamicObject : public platform::Component, public IQueueComponent {
 public:
  // The point near which a passing decoration shakes the camera.
  glm::vec3 shakePosition{-3.0f, 0.0f, -8.0f};

  void Init(CArenaEnvironment* manager, const CConfigDynamicObject* config, int index);
  void Spawn(const glm::vec3& origin, const glm::vec3& destination, float speed);
  void UpdateObject();
  void OnEnqueue() override;
  void OnDequeue() override;

  const CConfigDynamicObject* Config() const { return config; }
  int Index() const { return index; }
  const glm::vec3& Position() const { return position; }
  const glm::vec3& Target() const { return target; }
  const glm::vec3& Direction() const { return direction; }
  float Speed() const { return speed; }

 private:
  void Arrive();

  CArenaEnvironment* manager = nullptr;
  glm::vec3 position{0.0f};
  glm::vec3 target{0.0f};
  glm::vec3 direction{0.0f};
  float speed = 0.0f;
  const CConfigDynamicObject* config = nullptr;
  int index = 0;
};

class CArenaEnvironment : public platform::Component {
 public:
  static constexpr int MaxActiveObjects = 3;
  static constexpr float SpawnDelay = 5.0f;
  static constexpr float PathRadius = 40.0f;

  void Init(CCameraController* cameraController);
  // The same with the decoration table named.
  void Init(CCameraController* cameraController, const CResourceManagerDynamicObject* table);
  // A decoration that reached its target; given back at the end of this frame's update.
  void Return(CDynamicObject* object);
  // Every flying decoration back into its queue.
  void Release();
  void Instantiate(EDynamicObject type, int count);
  const CConfigDynamicObject* GetConfig(EDynamicObject type) const;
  void Refresh(EArena /*arena*/) {}

  // Adds to the camera shake (a decoration passing near the shake point).
  void AddShake(float intensity);

  // The per-frame step: try to spawn, move every flying decoration, give back the arrived ones.
  void UpdateEnvironment();
  const std::vector<CDynamicObject*>& ActiveObjects() const { return activeObjects; }
  const CDynamicObjectQueue* GetPool(EDynamicObject type) const;

 protected:
  void OnUpdate() override { UpdateEnvironment(); }

 private:
  void TrySpawn();

  std::map<EDynamicObject, std::unique_ptr<CDynamicObjectQueue>> pool;
  std::vector<CDynamicObject*> activeObjects;
  std::vector<CDynamicObject*> releaseStack;
  std::vector<EDynamicObject> availableTypes;
  CCameraController* cameraController = nullptr;
  const CResourceManagerDynamicObject* table = nullptr;
  int index = 0;
  double lastSpawnTime = 0.0;
};

}  // namespace Cobaltfern
