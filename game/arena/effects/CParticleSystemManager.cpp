/*
 * Keeps a queue of ready effects for each kind and one shared list of those playing. Spawn moves
 * an effect from its queue to the list, and UpdateEffects moves finished ones back. Effects report
 * their end through Return, which only notes them on a stack, so the list is not changed while it
 * is being walked. Init must run before anything can be spawned.
 */
#include "game/arena/effects/CParticleSystemManager.h"

#include <algorithm>

#include "game/arena/effects/CParticleSystem.h"
#include "game/core/GameSound.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace Cobaltfern {

void CParticleSystemManager::Init(const CResourceManagerParticleSystem* pTable) {
  // Has to come before the pool is cleared: effects still playing are given back to the old queues
  // while those exist.
  Release();
  table = pTable;
  index = 0;
  pool.clear();
  if (table == nullptr) return;
  const auto records = table->GetAllConfigs();
  const std::size_t capacity = records.size() * ActiveItemsPerRecord;
  activeItems.reserve(capacity);
  releaseStack.reserve(capacity);
  for (const auto& record : records) {
    pool[record->Id()] = std::make_unique<CParticleSystemQueue>(SQueueRules::CapacityParticleSystem);
    Instantiate(record->Id(), SQueueRules::MadeAtSetUpParticleSystem);
  }
}

// New effects are parented to the manager and added to the queue of their kind. The index counts
// across all kinds, so no two effects made since the last Init share a number.
void CParticleSystemManager::Instantiate(EParticleSystem kind, int count) {
  const auto it = pool.find(kind);
  if (it == pool.end() || table == nullptr) return;
  const CConfigParticleSystem* record = table->GetConfig(kind, true);
  if (record == nullptr) return;
  for (int i = 0; i < count; ++i) {
    platform::GameObject* object = platform::Resources::Instantiate(record->Template(), &transform());
    CParticleSystem* effect = object != nullptr ? object->GetComponent<CParticleSystem>() : nullptr;
    // The first failure ends the batch, as the same template would fail again. Effects already
    // made stay in the queue, and an object without the effect component is destroyed so it is not
    // left under the manager.
    if (effect == nullptr) {
      platform::Log::Error("CParticleSystemManager: the template '{}' of {} made no effect", record->Template(), kind);
      if (object != nullptr) platform::World::Destroy(object);
      return;
    }
    effect->Init(this, record, index++);
    it->second->Add(effect);
  }
}

void CParticleSystemManager::Reserve(EParticleSystem kind, int count) {
  const auto it = pool.find(kind);
  if (it == pool.end()) return;
  CParticleSystemQueue& queue = *it->second;
  // Grows in fixed steps, so the total can end above count: with steps of 2, going from 3 to 6
  // would stop at 7.
  while (queue.AllItemsCount() < count) {
    const int before = queue.AllItemsCount();
    Instantiate(kind, SQueueRules::GrowParticleSystem);
    if (queue.AllItemsCount() == before) break;  // the template makes nothing (logged)
  }
  // Taken in queue order and given back in the same order, so the queue's order stays.
  cycling.clear();
  while (CParticleSystem* effect = queue.Dequeue()) cycling.push_back(effect);
  // Enqueued only after the queue has been emptied; giving each one back inside the loop above
  // would keep that loop running forever.
  for (CParticleSystem* effect : cycling) queue.Enqueue(effect);
  cycling.clear();
  // Summed over all kinds because both lists are shared by them. An effect is listed at most once,
  // so this room is enough when everything made is playing.
  std::size_t made = 0;
  for (const auto& entry : pool) made += static_cast<std::size_t>(entry.second->AllItemsCount());
  activeItems.reserve(made);
  releaseStack.reserve(made);
}

void CParticleSystemManager::Spawn(EParticleSystem kind, const glm::vec3& position) {
  Spawn(kind, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(1.0f));
}

void CParticleSystemManager::Spawn(EParticleSystem kind, const glm::vec3& position, const glm::quat& rotation,
                                   const glm::vec3& scale) {
  const auto it = pool.find(kind);
  // A kind without a queue is ignored before the sound below, so it is silent as well as
  // invisible.
  if (it == pool.end()) return;
  if (kind == EParticleSystem::BuyUnit) PlaySound(EAudio::Puff);
  if (it->second->IsEmpty()) Instantiate(kind, SQueueRules::GrowParticleSystem);
  CParticleSystem* effect = it->second->Dequeue();
  // Still null when the queue was empty and growing it made nothing; the spawn is then dropped.
  if (effect == nullptr) return;
  effect->Play(position, rotation, scale);
  activeItems.push_back(effect);
  // With the line when it is over, the log tells when and where each effect showed.
  platform::Log::Info("Effect {0} {1} at ({2:.2f}, {3:.2f}, {4:.2f}) in frame {5}", kind, effect->Index(), position.x,
                      position.y, position.z, platform::Time::frameCount());
}

void CParticleSystemManager::Return(CParticleSystem* effect) {
  if (effect != nullptr) releaseStack.push_back(effect);
}

void CParticleSystemManager::UpdateEffects() {
  // UpdateComponent may call Return, which leaves activeItems alone, so walking by index skips
  // nobody.
  for (std::size_t i = 0; i < activeItems.size(); ++i) activeItems[i]->UpdateComponent();
  while (!releaseStack.empty()) {
    CParticleSystem* effect = releaseStack.back();
    releaseStack.pop_back();
    const auto it = std::find(activeItems.begin(), activeItems.end(), effect);
    // An effect is given back only while it is listed, so a double report cannot put it into its
    // queue twice.
    if (it == activeItems.end()) continue;
    // Taken off the list before it is given back, so an effect waiting in its queue is no longer
    // updated.
    activeItems.erase(it);
    if (effect->Config() != nullptr) {
      platform::Log::Info("Effect {0} {1} over in frame {2}", effect->Config()->Id(), effect->Index(),
                          platform::Time::frameCount());
    }
    GiveBack(effect);
  }
}

// The queue is found through the effect's own record, so the caller need not know its kind.
void CParticleSystemManager::GiveBack(CParticleSystem* effect) {
  if (effect->Config() == nullptr) return;
  if (const auto it = pool.find(effect->Config()->Id()); it != pool.end()) it->second->Enqueue(effect);
}

// Ends all playing effects at once, without waiting for their emitters. Pending reports are
// dropped too, since the effects they name have just been given back.
void CParticleSystemManager::Release() {
  for (CParticleSystem* effect : activeItems) GiveBack(effect);
  activeItems.clear();
  releaseStack.clear();
}

// Null for a kind that the table did not contain at Init.
const CParticleSystemQueue* CParticleSystemManager::GetPool(EParticleSystem kind) const {
  const auto it = pool.find(kind);
  return it != pool.end() ? it->second.get() : nullptr;
}

}  // namespace Cobaltfern
