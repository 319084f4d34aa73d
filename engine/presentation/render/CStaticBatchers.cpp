/*
 * Gathers live scene objects from lists and hands them to the engine's static batching, keeping
 * references to the resulting batches. Init leads to the derived Bake, which resolves its
 * references and passes plain pointers to the shared Combine, where the tag filter runs. Batchers
 * start either through InitAll, which searches the loaded scenes, or through a
 * CStaticBatcherScene, which walks its own list.
 */
#include "engine/presentation/render/CStaticBatchers.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/StaticBatching.h"

namespace ZuvoEngine {

void CStaticBatcherBase::Init() { Bake(); }

bool CStaticBatcherBase::IsMeshForBake(const platform::Transform* object) const {
  return object != nullptr && !object->gameObject().CompareTag(TAG);
}

void CStaticBatcherBase::InitAll() {
  for (CStaticBatcherBase* batcher : platform::World::FindObjectsOfType<CStaticBatcherBase>(false)) {
    if (batcher->gameObject().activeInHierarchy()) batcher->Init();
  }
}

// Adds to batches without clearing it, so the results of several calls from one Bake are all kept.
// Of five entries with one null and one tagged, three are combined.
void CStaticBatcherBase::Combine(const std::vector<platform::GameObject*>& list) {
  std::vector<platform::GameObject*> baked;
  baked.reserve(list.size());
  for (platform::GameObject* object : list) {
    if (object != nullptr && IsMeshForBake(&object->transform())) baked.push_back(object);
  }
  for (platform::GameObject* batch : platform::StaticBatching::Combine(baked, gameObject())) batches.emplace_back(batch);
}

void CStaticBatcher::Bake() {
  if (objects.empty()) {
    platform::Log::Error("Nejsou data pro static batching. (Nutne nacist scenu a stisknout button REFRESH ALL)");
    return;
  }
  std::vector<platform::GameObject*> list;
  list.reserve(objects.size());
  // Missing objects are skipped here, so a list of nothing but missing ones still reaches Combine,
  // empty.
  for (const auto& object : objects) {
    if (platform::GameObject* o = object.Get()) list.push_back(o);
  }
  Combine(list);
}

void CStaticBatcher::AddObjects(const std::vector<platform::GameObject*>& list) {
  for (platform::GameObject* object : list) objects.emplace_back(object);
}

bool CStaticBatcher::ClearNulls() {
  std::vector<platform::Ref<platform::GameObject>> kept;
  kept.reserve(objects.size());
  for (const auto& object : objects) {
    platform::GameObject* o = object.Get();
    // An object waiting for its destruction still resolves, so it is tested separately. Five
    // entries with two dropped leave three; the sizes differ and the result is true.
    if (o != nullptr && !o->IsDestroyRequested()) kept.push_back(object);
  }
  if (kept.size() == objects.size()) return false;
  objects = std::move(kept);
  return true;
}

void CStaticBatcherAutomatic::Bake() {
  if (batcherData.empty()) {
    platform::Log::Error("Autamoatic static batcher je prázdný!");
    return;
  }
  for (const CBatcherData& group : batcherData) {
    std::vector<platform::GameObject*> list;
    list.reserve(group.gameObjects.size());
    for (const auto& object : group.gameObjects) {
      if (platform::GameObject* o = object.Get()) list.push_back(o);
    }
    Combine(list);
  }
}

void CStaticBatcherScene::Init() {
  for (const auto& batcher : staticBatchers) {
    // Unlike InitAll, this does not ask whether the batcher's object is active.
    if (CStaticBatcherBase* b = batcher.Get()) {
      b->Init();
    } else {
      platform::Log::Error("Na {} je null batcher", gameObject().name());
    }
  }
}

void CStaticBatcherScene::Validate() const {
  for (const auto& batcher : staticBatchers) {
    if (!batcher) platform::Log::Error("Na {} je null batcher", gameObject().name());
  }
}

}  // namespace ZuvoEngine
