#pragma once
// Pooled object queues.
//
// Everything in the arena that appears and vanishes many times per battle (battle units,
// projectiles, particle effects, flying decorations) is made once and reused. A pool owner keeps
// one queue per record id and follows the rules below; the queue itself only keeps the free
// items in first-in-first-out order and the list of every item ever made.
//
// Owner rules (every owner: unit manager, projectile manager, particle manager, environment):
//   1. Set-up: for every record of the kind, a queue of SQueueRules::Capacity*, filed under the
//      record id, and SQueueRules::MadeAtSetUp* items made at once.
//   2. Make n items: instantiate the record's template n times under the owner's object,
//      initialise each with (owner, record, item index) and Add it.
//   3. Take: an id without a queue gives none; when IsEmpty, make SQueueRules::Grow* items first
//      (a fixed step: units 2, projectiles 2, effects 1, decorations 1); then Dequeue.
//   4. Give back: Enqueue into the queue of the item's record id. Items that finish during the
//      owner's update are collected and given back at the end of the owner's update, so the lists
//      the owner walks never change under it. Emptying the arena gives back every item in use;
//      no item is destroyed while its owner lives.
//
// Items are components owned by their objects (children of the owner); the queue holds plain
// pointers and never owns or destroys them. Taking and giving back allocate nothing once the
// queue has room for every item (it grows like a vector when more items are made).

#include <cstddef>
#include <vector>

namespace Cobaltfern {

// A pooled item.
class IQueueComponent {
 public:
  virtual ~IQueueComponent() = default;
  // The item has just been put into the free queue (when first made and whenever given back):
  // it hides itself and resets its state.
  virtual void OnEnqueue() = 0;
  // The item has just been taken out: it shows itself.
  virtual void OnDequeue() = 0;
};

// Capacities and steps of the four pools.
struct SQueueRules {
  static constexpr int CapacityUnit = 10;
  static constexpr int CapacityUnitBoss = 1;
  static constexpr int MadeAtSetUpUnit = 1;
  static constexpr int GrowUnit = 2;

  static constexpr int CapacityProjectile = 3;
  static constexpr int MadeAtSetUpProjectile = 3;
  static constexpr int GrowProjectile = 2;
  // Item index of a projectile: kind value x 10000 + AllItemsCount before the item is added.
  static constexpr int ProjectileIndexFactor = 10000;

  static constexpr int CapacityParticleSystem = 2;
  static constexpr int MadeAtSetUpParticleSystem = 2;
  static constexpr int GrowParticleSystem = 1;

  static constexpr int CapacityDynamicObject = 2;
  static constexpr int MadeAtSetUpDynamicObject = 2;
  static constexpr int GrowDynamicObject = 1;
};

// T implements IQueueComponent (checked where the queue's operations are used, so the concrete
// queues below can be declared with their item types still incomplete).
template <class T>
class CDataQueue {
 public:
  // `size` is the initial capacity of both containers, not a limit.
  explicit CDataQueue(int size) {
    const std::size_t n = size > 0 ? static_cast<std::size_t>(size) : 1u;
    ring.resize(n, nullptr);
    items.reserve(n);
  }
  virtual ~CDataQueue() = default;
  CDataQueue(const CDataQueue&) = delete;
  CDataQueue& operator=(const CDataQueue&) = delete;
  CDataQueue(CDataQueue&&) noexcept = default;
  CDataQueue& operator=(CDataQueue&&) noexcept = default;

  // Every item ever added, free and in use.
  int AllItemsCount() const { return static_cast<int>(items.size()); }
  // No free item.
  bool IsEmpty() const { return count == 0; }
  // Number of free items.
  int AvailableCount() const { return static_cast<int>(count); }
  const std::vector<T*>& Items() const { return items; }

  // A newly made item: OnEnqueue, then listed in `items`, then free. The free queue keeps room
  // for every item made, so giving items back never allocates.
  void Add(T* item) {
    if (item == nullptr) return;
    static_cast<IQueueComponent*>(item)->OnEnqueue();
    items.push_back(item);
    while (ring.size() < items.size()) Grow();
    Push(item);
  }

  // Gives an item back: OnEnqueue, then free. No check that it is in use or ours.
  void Enqueue(T* item) {
    if (item == nullptr) return;
    static_cast<IQueueComponent*>(item)->OnEnqueue();
    Push(item);
  }

  // The oldest free item (after its OnDequeue), or null when none is free (nothing is called).
  T* Dequeue() {
    if (count == 0) return nullptr;
    T* item = ring[head];
    ring[head] = nullptr;
    head = (head + 1) % ring.size();
    --count;
    static_cast<IQueueComponent*>(item)->OnDequeue();
    return item;
  }

 private:
  void Push(T* item) {
    if (count == ring.size()) Grow();
    ring[(head + count) % ring.size()] = item;
    ++count;
  }
  void Grow() {
    std::vector<T*> bigger(ring.size() * 2, nullptr);
    for (std::size_t i = 0; i < count; ++i) bigger[i] = ring[(head + i) % ring.size()];
    ring.swap(bigger);
    head = 0;
  }

  // availableItems: a ring buffer in first-in-first-out order.
  std::vector<T*> ring;
  std::size_t head = 0;
  std::size_t count = 0;
  std::vector<T*> items;
};

class CUnitBase;
class CProjectile;
class CParticleSystem;
class CDynamicObject;

// Battle units, owned by the unit manager.
class CUnitQueue : public CDataQueue<CUnitBase> {
 public:
  explicit CUnitQueue(int size) : CDataQueue(size) {}
};

// Projectiles, owned by the projectile manager.
class CProjectileQueue : public CDataQueue<CProjectile> {
 public:
  explicit CProjectileQueue(int size) : CDataQueue(size) {}
};

// The game's pooled particle effects, owned by the particle manager.
class CParticleSystemQueue : public CDataQueue<CParticleSystem> {
 public:
  explicit CParticleSystemQueue(int size) : CDataQueue(size) {}
};

// Flying decorations, owned by the arena environment.
class CDynamicObjectQueue : public CDataQueue<CDynamicObject> {
 public:
  explicit CDynamicObjectQueue(int size) : CDataQueue(size) {}
};

}  // namespace Cobaltfern
