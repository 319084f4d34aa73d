/*
 * Giving an object back runs in a loop through these types: CPoolIdBase asks its controller, the
 * controller finds the pool by id, and the pool calls OnReturnToPool on the same CPoolIdBase,
 * which passes the call to the components gathered by Init. Init therefore has to run before the
 * first return, or those components are not told. CReturnToPoolAfterTime is one of them and starts
 * this path itself once its time is up.
 */
#include "engine/core/CPoolRegistry.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace ZuvoEngine {

// ---- CResourcesPool

void CResourcesPool::Return(CPoolIdBase* pObject, bool pReturnToPoolHolderParent) {
  if (pObject == nullptr) {
    platform::Log::Warning("You are trying return null object to {}",
                           parentObject != nullptr ? parentObject->gameObject().name() : std::string());
    return;
  }
  // The insert tests and marks in one step. It comes before the callbacks, so a component that
  // returns the object again from its own OnReturnToPool ends here and the object is not listed
  // twice.
  if (!freeObjectsSet.insert(pObject->GetInstanceID()).second) return;  // already free
  pObject->OnReturnToPool();
  freeObjects.emplace_back(pObject);
  pObject->gameObject().SetActive(false);
  pObject->SetIsActive(false);
  if (pReturnToPoolHolderParent && parentObject != nullptr && pObject->transform().parent() != parentObject) {
    pObject->transform().SetParent(parentObject);
  }
}

bool CResourcesPool::IsFree(const CPoolIdBase& pObject) const {
  return freeObjectsSet.contains(pObject.GetInstanceID());
}

// ---- CPoolControllerBase

void CPoolControllerBase::Return(CPoolIdBase* pPoolId, bool pReturnToPoolHolderParent) {
  if (pPoolId == nullptr) {
    platform::Log::Info("Objekt který ničím nemá komponentu poolu");
    return;
  }
  const auto it = poolDatabase.find(pPoolId->GetId());
  if (it == poolDatabase.end()) {
    platform::Log::Info("Objekt není napoolovaný");
    return;
  }
  it->second.Return(pPoolId, pReturnToPoolHolderParent);
}

// ---- CPoolIdBase

void CPoolIdBase::OnStart() {
  if (!isInited) Init();
}

// A second call rebuilds the list and sends OnPoolInit again. The list is complete before the
// first OnPoolInit runs.
void CPoolIdBase::Init() {
  std::vector<IPoolable*> found;
  gameObject().GetComponentsInChildren<IPoolable>(found, true);
  poolables.clear();
  poolables.reserve(found.size());
  for (IPoolable* poolable : found) {
    // Every IPoolable found is a component of the object or below it.
    poolables.push_back(SPoolable{dynamic_cast<platform::Component*>(poolable), poolable});
  }
  for (const SPoolable& p : poolables) {
    if (p.component) p.poolable->OnPoolInit();
  }
  isInited = true;
}

void CPoolIdBase::OnReturnToPool() {
  // The reference is tested because a component may have been destroyed since Init; the raw
  // pointer beside it would not show that.
  for (const SPoolable& p : poolables) {
    if (p.component) p.poolable->OnReturnToPool();
  }
}

void CPoolIdBase::OnGetFromPool() {
  for (const SPoolable& p : poolables) {
    if (p.component) p.poolable->OnGetFromPool();
  }
}

void CPoolIdBase::ReturnToPool(bool pReturnToParent) {
  if (CPoolControllerBase* controller = GetPoolController()) controller->Return(this, pReturnToParent);
}

// ---- CReturnToPoolAfterTime

void CReturnToPoolAfterTime::OnStart() { Init(); }

void CReturnToPoolAfterTime::Init() { destroyTime = platform::Time::timeSinceLevelLoad() + destroyDelay; }

// DestroyObject depends on this lookup: until it has run, poolId is empty and an expired timer
// ends in the error branch.
void CReturnToPoolAfterTime::OnPoolInit() { poolId = gameObject().GetComponent<CPoolIdBase>(); }

void CReturnToPoolAfterTime::OnReturnToPool() { SetEnabled(true); }

void CReturnToPoolAfterTime::OnGetFromPool() { Init(); }

void CReturnToPoolAfterTime::OnUpdate() {
  if (platform::Time::timeSinceLevelLoad() >= destroyTime) DestroyObject();
}

void CReturnToPoolAfterTime::DestroyObject() {
  CPoolIdBase* id = poolId.Get();
  if (id == nullptr) {
    // Without an id there is no pool to go back to; stop asking every frame.
    platform::Log::Error("'{}' has no pool id to return to its pool with", gameObject().name());
    SetEnabled(false);
    return;
  }
  id->ReturnToPool(returnToParent);
}

}  // namespace ZuvoEngine
