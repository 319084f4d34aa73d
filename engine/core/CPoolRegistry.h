#pragma once
// Pool registry: identified objects (a CPoolIdBase on their root) go back to the pool of their
// id. A game defines its own id component and controller; pools are filled by the controller.

#include <string>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/CMath.h"
#include "platform/core/Component.h"

namespace ZuvoEngine {

class CPoolIdBase;

// Told when its object is made for a pool, given back and taken out again.
class IPoolable {
 public:
  virtual ~IPoolable() = default;
  virtual void OnPoolInit() = 0;
  virtual void OnReturnToPool() = 0;
  virtual void OnGetFromPool() = 0;
};

// The free objects of one id.
class CResourcesPool {
 public:
  explicit CResourcesPool(platform::Transform* pParentObject = nullptr) : parentObject(pParentObject) {}

  // Tells the object it is going back, lists it as free, deactivates it and, when asked, moves it
  // under the pool's holder. An object already free is ignored.
  void Return(CPoolIdBase* pObject, bool pReturnToPoolHolderParent);

  bool IsFree(const CPoolIdBase& pObject) const;
  int FreeCount() const { return static_cast<int>(freeObjects.size()); }
  platform::Transform* ParentObject() const { return parentObject; }

 private:
  std::vector<platform::Ref<CPoolIdBase>> freeObjects;
  // Instance ids of the free objects.
  std::unordered_set<int, IntDictionaryComparer, IntDictionaryComparer> freeObjectsSet;
  platform::Transform* parentObject = nullptr;
};

class CPoolControllerBase {
 public:
  virtual ~CPoolControllerBase() = default;

  // Gives the object back to the pool of its id; logs objects without a pool.
  void Return(CPoolIdBase* pPoolId, bool pReturnToPoolHolderParent);

 protected:
  bool logResize = true;
  std::unordered_map<int, CResourcesPool, IntDictionaryComparer, IntDictionaryComparer> poolDatabase;
};

// Identifies a pooled object and reaches the IPoolable components on it and below.
class CPoolIdBase : public platform::Component {
 public:
  virtual int GetPoolSize() const { return poolSize; }
  virtual int GetId() const = 0;
  virtual CPoolControllerBase* GetPoolController() const = 0;
  // The enumeration the id belongs to; none in the base.
  virtual const std::type_info* GetEnumType() const { return nullptr; }

  // Collects the IPoolable components (inactive ones included) and tells each it was made.
  void Init();
  void OnReturnToPool();
  void OnGetFromPool();
  // Back to the pool through this id's controller, when it has one.
  void ReturnToPool(bool pReturnToParent);
  void SetIsActive(bool pState) { isActive = pState; }

  bool CanReinit() const { return canReinit; }
  bool IsInited() const { return isInited; }
  bool IsActive() const { return isActive; }

 protected:
  void OnStart() override;

  int poolSize = 1;
  bool canReinit = false;

 private:
  struct SPoolable {
    platform::Ref<platform::Component> component;
    IPoolable* poolable = nullptr;
  };
  std::vector<SPoolable> poolables;
  bool isInited = false;
  bool isActive = false;
};

// Gives its object back to its pool a while after it was taken out.
class CReturnToPoolAfterTime : public platform::Component, public IPoolable {
 public:
  // Starts the countdown from now.
  void Init();

  void OnPoolInit() override;
  void OnReturnToPool() override;
  void OnGetFromPool() override;
  virtual void DestroyObject();

  void SetDeatroyDelay(float pDelay) { destroyDelay = pDelay; }
  void SetReturnToParent(bool pState) { returnToParent = pState; }
  float DestroyDelay() const { return destroyDelay; }

 protected:
  void OnStart() override;
  void OnUpdate() override;

  float destroyDelay = 3.0f;  // seconds of level time
  bool returnToParent = false;
  float destroyTime = 0.0f;
  platform::Ref<CPoolIdBase> poolId;
};

}  // namespace ZuvoEngine
