#pragma once
// Pools of small screen-space canvases that follow objects in the arena or on the interface
// (health bars, damage numbers, tier badges, the pointing hand).
//
// A manager owns one pool per kind. Every canvas it makes is numbered (Index, from 0, across all
// kinds of the manager) and stays an active object all its life: it shows and hides through its
// canvas group. The manager updates every canvas it handed out once a frame, in its late update
// after every other per-frame update, and only then takes back the canvases returned during the
// frame, so a canvas may ask to be returned from inside its own update.
//
// Nothing here allocates once the pools are warm: the free queues are rings sized to the canvases
// of their kind, the active and free sets are tables by Index, and the release queue keeps its
// room. A manager on its own canvas switches that canvas off while nothing of it is drawn, so the
// frame does not lay out and walk a pool that shows nothing (the badges in a battle, the bars and
// numbers between battles).

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/core/EnumTable.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"

namespace Cobaltfern {

template <class TKind>
class CUiFloatingCanvas : public platform::Component {
 public:
  // The canvas's number within its manager, set once when it is made.
  int Index = 0;

  // The kind of this canvas: it selects the canvas's pool.
  virtual TKind Type() const = 0;
  // Once, right after the canvas is made.
  virtual void InitObject(int index) { Index = index; }
  // Every frame while the canvas is handed out.
  virtual void UpdateObject() = 0;
  // The canvas has just gone into its free queue.
  virtual void OnEnqueue() = 0;
  // The canvas has just been taken out of it.
  virtual void OnDequeue() = 0;
  // Something of it may be on screen (shown, or still fading out).
  virtual bool IsDrawn() const { return true; }
};

// One kind of a manager: the object template of its canvas and how many copies are made at start.
struct SFloatingCanvasData {
  std::string Template;
  int Size = 0;
};

template <class TKind, class TCanvas>
class CUiFloatingCanvasManager : public platform::Component {
 public:
  static constexpr int ReleaseQueueCapacity = 50;
  static constexpr int ActiveCapacity = 50;
  // How many canvases an empty queue makes at once.
  static constexpr int GrowStep = 2;
  // After every other per-frame update, the camera's included, so the canvases see where
  // everything ended up in the frame.
  static constexpr int UpdateOrder = 20000;
  int ExecutionOrder() const override { return UpdateOrder; }

  // Set by the template builder: the kinds, in order.
  std::vector<SFloatingCanvasData> data;

  // Makes the pool and fills every kind's queue.
  virtual void Init() {
    DestroyCanvases();
    ownCanvas = gameObject().template GetComponent<platform::ui::Canvas>();
    pool = std::make_unique<CFloatingCanvasPool>();
    releaseQueue.clear();
    releaseQueue.reserve(ReleaseQueueCapacity);
    pool->activeObjects.reserve(ActiveCapacity);
    pool->objectSet.reserve(ActiveCapacity);
    for (const SFloatingCanvasData& entry : data) RegisterKind(entry.Template, entry.Size);
  }

  // A canvas of the kind, already shown by its OnDequeue; null (logged) for a kind without a pool.
  TCanvas* Spawn(TKind type) {
    if (!pool) return nullptr;
    CFloatingCanvasQueue* queue = pool->Queue(type);
    if (queue == nullptr) {
      platform::Log::Error("{} is unknown", type);
      return nullptr;
    }
    if (queue->Empty()) Make(*queue, GrowStep);
    if (queue->Empty()) return nullptr;  // logged: the template makes no canvas
    TCanvas* canvas = queue->Pop();
    if (ownCanvas != nullptr && !ownCanvas->enabled()) ownCanvas->SetEnabled(true);
    canvas->OnDequeue();
    SetFree(canvas->Index, false);
    SetActive(canvas->Index, canvas);
    return canvas;
  }

  // Queues the canvas's return: it goes back in this frame's late update. A canvas that is free
  // already (its owner kept it past a Release()) is refused at once, so it cannot be taken from
  // whoever is handed it next.
  void Return(TCanvas* canvas) {
    if (canvas == nullptr || !pool) return;
    if (IsFree(canvas->Index)) {
      platform::Log::Error("{} is already present", canvas->Type());
      return;
    }
    releaseQueue.push_back(canvas);
  }
  // The same for the active canvas with that number (nothing when there is none).
  void Return(int index) { Return(GetActiveObject(index)); }
  void Release(TCanvas* canvas) { Return(canvas); }

  // Gives every active canvas back at once, without waiting for the late update. The returns
  // queued in this frame are dropped with them: their canvases are free now, and one of them may
  // be handed out again before the late update, to an owner that must keep it.
  void Release() {
    if (!pool) return;
    for (std::size_t i = 0; i < pool->activeObjects.size(); ++i) {
      TCanvas* canvas = pool->activeObjects[i];
      if (canvas == nullptr) continue;
      pool->activeObjects[i] = nullptr;
      GiveBack(canvas, false);
    }
    pool->activeCount = 0;
    releaseQueue.clear();
  }

  // The active canvas with that number, or null.
  TCanvas* GetActiveObject(int index) const {
    if (!pool || index < 0 || index >= static_cast<int>(pool->activeObjects.size())) return nullptr;
    return pool->activeObjects[static_cast<std::size_t>(index)];
  }

  // Canvases handed out and not yet given back.
  int ActiveCount() const { return pool ? pool->activeCount : 0; }
  // Free canvases of a kind (-1 for a kind without a pool).
  int FreeCount(TKind type) const {
    const CFloatingCanvasQueue* queue = pool ? pool->Queue(type) : nullptr;
    return queue != nullptr ? queue->count : -1;
  }
  // Canvases made so far, of every kind (the next canvas's number).
  int CanvasCount() const { return pool ? pool->index : 0; }
  // Returns waiting for the late update.
  int PendingReturns() const { return static_cast<int>(releaseQueue.size()); }
  bool IsInitialised() const { return static_cast<bool>(pool); }
  // Whether the manager's own canvas is on (a manager without one always draws). While it is off
  // nothing of the pool reaches the screen, so canvases may skip placing themselves: the late
  // update after it is switched back on places them before the frame is drawn.
  bool CanvasShown() const { return ownCanvas == nullptr || ownCanvas->enabled(); }
  // Makes canvases of a kind until it holds `count` free ones (before a battle, so the battle's
  // frames make none). Nothing for a kind without a pool.
  void Reserve(TKind type, int count) {
    CFloatingCanvasQueue* queue = pool ? pool->Queue(type) : nullptr;
    if (queue != nullptr && queue->count < count) Make(*queue, count - queue->count);
  }

  // Every active canvas, by number (null where none is active); for the managers' walks.
  template <class F>
  void ForEachActive(F&& f) const {
    if (!pool) return;
    for (std::size_t i = 0; i < pool->activeObjects.size(); ++i) {
      if (TCanvas* canvas = pool->activeObjects[i]) f(canvas);
    }
  }

 protected:
  void OnLateUpdate() override {
    if (!pool) return;
    // By number; a canvas spawned from inside an update is updated from the next frame on when
    // its number lies behind the walk.
    for (std::size_t i = 0; i < pool->activeObjects.size(); ++i) {
      if (TCanvas* canvas = pool->activeObjects[i]) canvas->UpdateObject();
    }
    for (std::size_t i = 0; i < releaseQueue.size(); ++i) GiveBack(releaseQueue[i], true);
    releaseQueue.clear();
    if (ownCanvas != nullptr && ownCanvas->enabled() && pool->activeCount == 0 && NothingDrawn()) {
      ownCanvas->SetEnabled(false);
    }
  }

  void OnDestroyed() override { ReleaseCanvases(); }

 private:
  // A ring of free canvases in the order they went back.
  struct CFloatingCanvasQueue {
    std::vector<TCanvas*> ring;
    int head = 0;
    int count = 0;
    int made = 0;  // canvases of this kind made so far: the ring holds them all when all are back
    std::string template_;
    TCanvas* templateObject = nullptr;

    const std::string& Template() const { return template_; }
    bool Empty() const { return count == 0; }
    void Push(TCanvas* canvas) {
      if (count == static_cast<int>(ring.size())) Grow(std::max<int>(4, count * 2));
      ring[static_cast<std::size_t>((head + count) % static_cast<int>(ring.size()))] = canvas;
      ++count;
    }
    TCanvas* Pop() {
      TCanvas* canvas = ring[static_cast<std::size_t>(head)];
      head = (head + 1) % static_cast<int>(ring.size());
      --count;
      return canvas;
    }
    void Grow(int capacity) {
      if (capacity <= static_cast<int>(ring.size())) return;
      std::vector<TCanvas*> grown(static_cast<std::size_t>(capacity), nullptr);
      for (int i = 0; i < count; ++i) {
        grown[static_cast<std::size_t>(i)] = ring[static_cast<std::size_t>((head + i) % static_cast<int>(ring.size()))];
      }
      ring = std::move(grown);
      head = 0;
    }
  };

  struct CFloatingCanvasPool {
    // By kind value.
    std::vector<std::unique_ptr<CFloatingCanvasQueue>> collection;
    // By Index: free (in its queue) or not.
    std::vector<bool> objectSet;
    // By Index: the canvas when it is handed out.
    std::vector<TCanvas*> activeObjects;
    int activeCount = 0;
    int index = 0;
    // Every canvas made, by Index.
    std::vector<TCanvas*> all;

    CFloatingCanvasQueue* Queue(TKind type) const {
      const auto slot = static_cast<std::size_t>(type);
      if (static_cast<int>(type) < 0 || slot >= collection.size()) return nullptr;
      return collection[slot].get();
    }
  };

  void RegisterKind(const std::string& path, int size) {
    platform::GameObject* object = platform::Resources::Instantiate(path, &transform());
    TCanvas* templateCanvas = object != nullptr ? object->GetComponent<TCanvas>() : nullptr;
    if (templateCanvas == nullptr) {
      platform::Log::Error("The floating canvas template '{}' makes no canvas", path);
      if (object != nullptr) object->SetActive(false);
      return;
    }
    // The template itself is never shown: copies are made beside it.
    object->SetActive(false);
    const TKind type = templateCanvas->Type();
    const int slot = static_cast<int>(type);
    if (slot < 0) {
      platform::Log::Error("{} is unknown", type);
      return;
    }
    if (slot >= static_cast<int>(pool->collection.size())) pool->collection.resize(static_cast<std::size_t>(slot) + 1);
    auto queue = std::make_unique<CFloatingCanvasQueue>();
    queue->template_ = path;
    queue->templateObject = templateCanvas;
    queue->Grow(std::max(size, 1));
    Make(*queue, std::max(size, 0));
    pool->collection[static_cast<std::size_t>(slot)] = std::move(queue);
  }

  void Make(CFloatingCanvasQueue& queue, int count) {
    platform::Transform* parent = queue.templateObject != nullptr ? queue.templateObject->transform().parent() : &transform();
    // Room for every canvas of the kind, handed out or not, so that giving them back (at the
    // battle's start, say) never grows the ring inside a frame.
    queue.Grow(std::max(queue.made + count, queue.count + count));
    for (int i = 0; i < count; ++i) {
      platform::GameObject* object = platform::Resources::Instantiate(queue.Template(), parent);
      TCanvas* canvas = object != nullptr ? object->GetComponent<TCanvas>() : nullptr;
      if (canvas == nullptr) {
        platform::Log::Error("The floating canvas template '{}' makes no canvas", queue.Template());
        return;
      }
      canvas->InitObject(pool->index);
      object->SetActive(true);
      const auto slot = static_cast<std::size_t>(pool->index);
      if (pool->activeObjects.size() <= slot) pool->activeObjects.resize(slot + 1, nullptr);
      if (pool->objectSet.size() <= slot) pool->objectSet.resize(slot + 1, false);
      pool->all.push_back(canvas);
      ++queue.made;
      queue.Push(canvas);
      canvas->OnEnqueue();
      SetFree(canvas->Index, true);
      ++pool->index;
    }
  }

  void GiveBack(TCanvas* canvas, bool removeFromActive) {
    if (IsFree(canvas->Index)) {
      platform::Log::Error("{} is already present", canvas->Type());
      return;
    }
    if (removeFromActive && GetActiveObject(canvas->Index) == canvas) SetActive(canvas->Index, nullptr);
    CFloatingCanvasQueue* queue = pool->Queue(canvas->Type());
    if (queue == nullptr) {
      platform::Log::Error("{} is unknown", canvas->Type());
      return;
    }
    queue->Push(canvas);
    canvas->OnEnqueue();
    SetFree(canvas->Index, true);
  }

  bool NothingDrawn() const {
    for (const TCanvas* canvas : pool->all) {
      if (canvas->IsDrawn()) return false;
    }
    return true;
  }

  bool IsFree(int index) const {
    return index >= 0 && index < static_cast<int>(pool->objectSet.size()) && pool->objectSet[static_cast<std::size_t>(index)];
  }
  void SetFree(int index, bool state) {
    if (index >= 0 && index < static_cast<int>(pool->objectSet.size())) pool->objectSet[static_cast<std::size_t>(index)] = state;
  }
  void SetActive(int index, TCanvas* canvas) {
    if (index < 0 || index >= static_cast<int>(pool->activeObjects.size())) return;
    TCanvas*& slot = pool->activeObjects[static_cast<std::size_t>(index)];
    if (slot == nullptr && canvas != nullptr) ++pool->activeCount;
    if (slot != nullptr && canvas == nullptr) --pool->activeCount;
    slot = canvas;
  }

  // A second Init starts afresh: the canvases and templates of the first go away.
  void DestroyCanvases() {
    if (pool) {
      for (TCanvas* canvas : pool->all) platform::World::Destroy(&canvas->gameObject());
      for (const auto& queue : pool->collection) {
        if (queue && queue->templateObject != nullptr) platform::World::Destroy(&queue->templateObject->gameObject());
      }
    }
    ReleaseCanvases();
  }

  // The pool goes with the manager; its canvases are objects of the scene and go with it.
  void ReleaseCanvases() {
    releaseQueue.clear();
    pool.reset();
  }

  std::vector<TCanvas*> releaseQueue;
  std::unique_ptr<CFloatingCanvasPool> pool;
  platform::ui::Canvas* ownCanvas = nullptr;
};

}  // namespace Cobaltfern
