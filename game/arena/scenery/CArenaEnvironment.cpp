/*
 * Pools flying decorations by type and sends them across the sky. Each UpdateEnvironment lets
 * TrySpawn launch one, moves those in flight and then returns the arrived ones to their queues. A
 * decoration that arrives calls Return, which only notes it in releaseStack, so activeObjects does
 * not change while it is being walked. Near its shake point a decoration feeds AddShake, which
 * passes the amount to the camera if there is one. Init must run first, or there are no types to
 * spawn.
 */
#include "game/arena/scenery/CArenaEnvironment.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/arena/camera/CCameraController.h"
#include "game/arena/camera/CCameraShake.h"
#include "game/core/CBaseGame.h"
#include "game/core/CResources.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/Random.h"

namespace Cobaltfern {

void CDynamicObject::Init(CArenaEnvironment* pManager, const CConfigDynamicObject* pConfig, int pIndex) {
  manager = pManager;
  config = pConfig;
  index = pIndex;
}

void CDynamicObject::Spawn(const glm::vec3& origin, const glm::vec3& destination, float pSpeed) {
  position = origin;
  target = destination;
  speed = pSpeed;
  const glm::vec3 delta = destination - origin;
  const float length = glm::length(delta);
  direction = length > 0.00001f ? delta / length : glm::vec3(0.0f);
  // Out of sight until the first update moves it onto its path.
  const float inf = std::numeric_limits<float>::infinity();
  transform().SetPosition({inf, inf, inf});
  // Paths from TrySpawn are level, so their direction is never parallel to the up vector, which
  // would leave the rotation undefined.
  if (direction != glm::vec3(0.0f)) transform().SetRotation(glm::quatLookAtLH(direction, glm::vec3(0, 1, 0)));
}

void CDynamicObject::UpdateObject() {
  const glm::vec3 remaining = target - position;
  // Within 2 units of the target counts as arrived; 4 is that distance squared.
  if (glm::dot(remaining, remaining) < 4.0f) {
    Arrive();
    return;
  }
  const float step = speed * platform::Time::deltaTime();
  // A long frame must not carry the decoration past its target: it would fly on for good.
  if (step >= glm::dot(remaining, direction)) {
    position = target;
    transform().SetPosition(position);
    Arrive();
    return;
  }
  position += direction * step;
  transform().SetPosition(position);

  // Taking the decoration's own height leaves only the horizontal distance, so a high pass shakes
  // as much as a low one.
  shakePosition.y = position.y;
  const glm::vec3 d = shakePosition - position;
  const float d2 = glm::dot(d, d);
  if (d2 < 400.0f && manager != nullptr) {
    // Falls from 1 at the shake point to 0 at 20 units. At 10 units d2 is 100, k is 0.75 and the
    // shake added is 0.5625 * 0.85, about 0.48 per second; the deltaTime factor keeps the total
    // from depending on the frame rate.
    const float k = 1.0f - d2 / 400.0f;
    manager->AddShake(k * k * platform::Time::deltaTime() * 0.85f);
  }
}

void CDynamicObject::Arrive() {
  if (manager != nullptr) manager->Return(this);
}

void CDynamicObject::OnEnqueue() {
  gameObject().SetActive(false);
  // Also clears the infinite position of a decoration that is released before its first update.
  transform().SetPosition(glm::vec3(0.0f));
  transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void CDynamicObject::OnDequeue() { gameObject().SetActive(true); }

void CArenaEnvironment::Init(CCameraController* pCameraController) {
  const CResources* resources = CBaseGame::IsNull() ? nullptr : CBaseGame::Instance()->Resources();
  Init(pCameraController, resources != nullptr ? &resources->DynamicObjects() : nullptr);
}

void CArenaEnvironment::Init(CCameraController* pCameraController, const CResourceManagerDynamicObject* pTable) {
  cameraController = pCameraController;
  table = pTable;
  index = 0;
  activeObjects.reserve(MaxActiveObjects);
  releaseStack.reserve(MaxActiveObjects);
  if (table == nullptr) return;
  for (const auto& config : table->GetAllConfigs()) {
    availableTypes.push_back(config->Id());
    pool[config->Id()] = std::make_unique<CDynamicObjectQueue>(SQueueRules::CapacityDynamicObject);
    Instantiate(config->Id(), SQueueRules::MadeAtSetUpDynamicObject);
  }
}

const CConfigDynamicObject* CArenaEnvironment::GetConfig(EDynamicObject type) const {
  return table != nullptr ? table->GetConfig(type) : nullptr;
}

const CDynamicObjectQueue* CArenaEnvironment::GetPool(EDynamicObject type) const {
  const auto it = pool.find(type);
  return it != pool.end() ? it->second.get() : nullptr;
}

void CArenaEnvironment::Instantiate(EDynamicObject type, int count) {
  const auto it = pool.find(type);
  if (it == pool.end()) return;
  const CConfigDynamicObject* config = GetConfig(type);
  if (config == nullptr) return;
  for (int i = 0; i < count; ++i) {
    platform::GameObject* object = platform::Resources::Instantiate(config->Template(), &transform());
    CDynamicObject* item = object != nullptr ? object->GetComponent<CDynamicObject>() : nullptr;
    if (item == nullptr) {
      platform::Log::Error("CArenaEnvironment: the template '{}' made no decoration", config->Template());
      return;
    }
    // The counter runs on across all types, so an index is unique among the decorations made since
    // Init.
    item->Init(this, config, index++);
    it->second->Add(item);
  }
}

void CArenaEnvironment::UpdateEnvironment() {
  TrySpawn();
  for (CDynamicObject* object : activeObjects) object->UpdateObject();
  while (!releaseStack.empty()) {
    CDynamicObject* object = releaseStack.back();
    releaseStack.pop_back();
    activeObjects.erase(std::remove(activeObjects.begin(), activeObjects.end(), object), activeObjects.end());
    if (object->Config() == nullptr) continue;
    if (const auto it = pool.find(object->Config()->Id()); it != pool.end()) it->second->Enqueue(object);
  }
}

void CArenaEnvironment::TrySpawn() {
  if (static_cast<int>(activeObjects.size()) >= MaxActiveObjects) return;
  const double now = platform::Time::realtimeSinceStartup();
  if (now - lastSpawnTime < SpawnDelay) return;
  // Stamped before the remaining checks, so an attempt that fails also waits the full delay. A
  // full sky returns earlier without stamping, so a place that frees up after the delay is filled
  // at once.
  lastSpawnTime = now;
  if (availableTypes.empty()) return;
  const EDynamicObject type =
      availableTypes[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(availableTypes.size())))];
  const auto it = pool.find(type);
  if (it == pool.end()) return;
  if (it->second->IsEmpty()) Instantiate(type, SQueueRules::GrowDynamicObject);
  const float a = glm::radians(platform::Random::Range(0.0f, 360.0f));
  const float spread = glm::radians(platform::Random::Range(-30.0f, 30.0f));
  const float h = platform::Random::Range(5.0f, 15.0f);
  const float speed = platform::Random::Range(10.0f, 15.0f);
  // The far end lies opposite the start, up to 30 degrees to either side: with a = 0 and a spread
  // of 30 it is at 210 degrees. That chord is about 77 units against 80 straight across, so a
  // crossing takes roughly 5 to 8 seconds at 10 to 15 units a second.
  const float b = a + glm::radians(180.0f) + spread;
  const glm::vec3 origin{PathRadius * std::cos(a), h, PathRadius * std::sin(a)};
  const glm::vec3 destination{PathRadius * std::cos(b), h, PathRadius * std::sin(b)};
  CDynamicObject* object = it->second->Dequeue();
  if (object == nullptr) return;
  object->Spawn(origin, destination, speed);
  activeObjects.push_back(object);
}

void CArenaEnvironment::Return(CDynamicObject* object) {
  if (object != nullptr) releaseStack.push_back(object);
}

void CArenaEnvironment::AddShake(float intensity) {
  if (cameraController != nullptr && cameraController->Shake != nullptr) cameraController->Shake->AddNoise(intensity);
}

void CArenaEnvironment::Release() {
  // With a zero stamp the next update may spawn at once, provided SpawnDelay seconds have passed
  // since startup.
  lastSpawnTime = 0.0;
  for (CDynamicObject* object : activeObjects) {
    if (object->Config() == nullptr) continue;
    if (const auto it = pool.find(object->Config()->Id()); it != pool.end()) it->second->Enqueue(object);
  }
  activeObjects.clear();
  // Must be emptied too: an arrived decoration still noted here would be put in its queue a second
  // time by the next update.
  releaseStack.clear();
}

}  // namespace Cobaltfern
