/*
 * Keeps projectiles in one queue per kind and lends them out: Fire takes one from its queue,
 * launches it and adds it to activeProjectiles, and UpdateProjectiles moves that list each frame.
 * An exploded projectile only leaves its index in releaseQueue through Return; the end of the
 * update takes it off the list, and GiveBack puts it in the queue of its record's kind. Init must
 * come first, since a kind without a queue can neither be fired nor reserved.
 */
#include "game/arena/projectiles/CProjectileManager.h"

#include <algorithm>

#include "game/arena/projectiles/CProjectile.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"

namespace Cobaltfern {

CProjectileManager::CProjectileManager() {
  activeProjectiles.reserve(ListCapacity);
  releaseQueue.reserve(ListCapacity);
}

CProjectileManager::~CProjectileManager() = default;

void CProjectileManager::Init(const CResourceManagerProjectile* pTable, CParticleSystemManager* particles) {
  // Runs while the old queues still stand, because GiveBack looks them up; after pool.clear() the
  // flying projectiles would have no queue to return to.
  Release();
  table = pTable;
  particleSystemManager = particles;
  pool.clear();
  if (table == nullptr) return;
  for (const auto& record : table->GetAllConfigs()) {
    pool[record->Id()] = std::make_unique<CProjectileQueue>(SQueueRules::CapacityProjectile);
    Instantiate(record->Id(), SQueueRules::MadeAtSetUpProjectile);
  }
}

void CProjectileManager::Instantiate(EProjectile kind, int count) {
  const auto it = pool.find(kind);
  if (it == pool.end() || table == nullptr) return;
  const CConfigProjectile* record = table->GetConfig(kind, true);
  if (record == nullptr) return;
  for (int i = 0; i < count; ++i) {
    platform::GameObject* object = platform::Resources::Instantiate(record->Template(), &transform());
    CProjectile* projectile = object != nullptr ? object->GetComponent<CProjectile>() : nullptr;
    if (projectile == nullptr) {
      platform::Log::Error("CProjectileManager: the template '{}' of {} made no projectile", record->Template(), kind);
      if (object != nullptr) platform::World::Destroy(object);
      return;
    }
    // The count is read before Add, so a kind's projectiles are numbered 0, 1, 2 and so on above
    // kind * ProjectileIndexFactor. UpdateProjectiles finds a projectile by this number alone, so
    // a kind may not hold more than ProjectileIndexFactor of them, or its numbers run into the
    // next kind's.
    projectile->Init(this, record, static_cast<int>(kind) * SQueueRules::ProjectileIndexFactor + it->second->AllItemsCount());
    it->second->Add(projectile);
  }
}

void CProjectileManager::Reserve(EProjectile kind, int count) {
  const auto it = pool.find(kind);
  if (it == pool.end()) return;
  while (it->second->AllItemsCount() < count) {
    const int before = it->second->AllItemsCount();
    Instantiate(kind, SQueueRules::GrowProjectile);
    if (it->second->AllItemsCount() == before) break;  // the template makes nothing (logged)
  }
  // Both lists are shared by all kinds, so they need room for the sum over every queue, not just
  // the one that grew.
  std::size_t made = 0;
  for (const auto& entry : pool) made += static_cast<std::size_t>(entry.second->AllItemsCount());
  activeProjectiles.reserve(made);
  releaseQueue.reserve(made);
}

CProjectile* CProjectileManager::GetProjectile(EProjectile kind) {
  const auto it = pool.find(kind);
  if (it == pool.end()) return nullptr;
  if (it->second->IsEmpty()) Instantiate(kind, SQueueRules::GrowProjectile);
  return it->second->Dequeue();
}

CProjectile* CProjectileManager::Fire(EProjectile kind, CUnitBase* shooter, CUnitBase* target) {
  CProjectile* projectile = GetProjectile(kind);
  if (projectile == nullptr) return nullptr;
  projectile->Fire(shooter, target);
  projectile->UpdateProjectile();
  // Listed even when it exploded at once: its return is already queued and finds it here at the
  // end of the next update; an exploded projectile is never updated again.
  activeProjectiles.push_back(projectile);
  return projectile;
}

void CProjectileManager::Return(CProjectile* projectile) {
  if (projectile != nullptr) releaseQueue.push_back(projectile->Index());
}

void CProjectileManager::UpdateProjectiles() {
  // Walks backwards so that a projectile fired during the walk lands behind i and is not moved
  // twice in the frame, as Fire has already moved it. The bound is checked again because an update
  // may empty the list through Release.
  for (std::size_t i = activeProjectiles.size(); i-- > 0;) {
    if (i < activeProjectiles.size()) activeProjectiles[i]->UpdateProjectile();
  }
  if (releaseQueue.empty()) return;
  for (const int index : releaseQueue) {
    const auto it = std::find_if(activeProjectiles.begin(), activeProjectiles.end(),
                                 [index](const CProjectile* p) { return p->Index() == index; });
    // An index queued twice matches only once, so its projectile goes back to its queue a single
    // time.
    if (it == activeProjectiles.end()) continue;
    CProjectile* projectile = *it;
    activeProjectiles.erase(it);
    GiveBack(projectile);
  }
  releaseQueue.clear();
}

void CProjectileManager::GiveBack(CProjectile* projectile) {
  if (projectile->Config() == nullptr) return;
  if (const auto it = pool.find(projectile->Config()->Id()); it != pool.end()) it->second->Enqueue(projectile);
}

void CProjectileManager::Release() {
  for (CProjectile* projectile : activeProjectiles) GiveBack(projectile);
  activeProjectiles.clear();
  releaseQueue.clear();
}

const CProjectileQueue* CProjectileManager::GetPool(EProjectile kind) const {
  const auto it = pool.find(kind);
  return it != pool.end() ? it->second.get() : nullptr;
}

}  // namespace Cobaltfern
