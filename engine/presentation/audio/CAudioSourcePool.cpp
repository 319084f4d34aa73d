#include "engine/presentation/audio/CAudioSourcePool.h"

#include <utility>

#include "platform/core/World.h"

namespace ZuvoEngine {

CAudioSourcePool::CAudioSourcePool(platform::Transform* pHolder, int initialSize) {
  if (pHolder != nullptr) holder = &pHolder->gameObject();
  lastUsedSourceIndex = 0;
  timer = platform::GameObject::Create(TimerObjectName, pHolder)->AddComponent<CTimer>();
  const int size = initialSize > 0 ? initialSize : 0;
  audioSources.reserve(static_cast<std::size_t>(size));
  for (int i = 0; i < size; ++i) AddSourceToPool();
}

CAudioSourceWrapper* CAudioSourcePool::CreateWrapper() {
  platform::GameObject* object = platform::GameObject::Create(CAudioSourceWrapper::DefaultObjectName, ParentPoolHolder());
  auto* wrapper = object->AddComponent<CAudioSourceWrapper>();
  wrapper->Init(this);
  return wrapper;
}

CAudioSourceWrapper* CAudioSourcePool::AddSourceToPool() {
  CAudioSourceWrapper* wrapper = CreateWrapper();
  audioSources.emplace_back(wrapper);
  return wrapper;
}

void CAudioSourcePool::AddToPool(int count, const std::function<void(CAudioSourceWrapper*)>& callback) {
  for (int i = 0; i < count; ++i) {
    CAudioSourceWrapper* wrapper = AddSourceToPool();
    if (callback) callback(wrapper);
  }
}

CAudioSourceWrapper* CAudioSourcePool::ReplaceNullSource(int index) {
  CAudioSourceWrapper* wrapper = CreateWrapper();
  audioSources[static_cast<std::size_t>(index)] = wrapper;
  return wrapper;
}

CAudioSourceWrapper* CAudioSourcePool::Take(int index) {
  CAudioSourceWrapper* wrapper = audioSources[static_cast<std::size_t>(index)].Get();
  wrapper->EnableAudioSource(true);
  lastUsedSourceIndex = index;
  return wrapper;
}

bool CAudioSourcePool::TryGetAudioSource(int start, int end, CAudioSourceWrapper*& wrapper) {
  wrapper = nullptr;
  if (start < 0) start = 0;
  if (end > Count()) end = Count();
  for (int i = start; i < end; ++i) {
    CAudioSourceWrapper* entry = audioSources[static_cast<std::size_t>(i)].Get();
    if (entry == nullptr || entry->Source() == nullptr) {
      // Destroyed from outside (with a parent it followed in 3D, say): a new one takes its place.
      // A wrapper whose source alone was destroyed leaves its object behind; it is removed too.
      if (entry != nullptr) platform::World::Destroy(&entry->gameObject());
      ReplaceNullSource(i);
      wrapper = Take(i);
      return true;
    }
    if (entry->IsUsed()) continue;
    wrapper = Take(i);
    return true;
  }
  return false;
}

CAudioSourceWrapper* CAudioSourcePool::GetAudioSource() {
  CAudioSourceWrapper* wrapper = nullptr;
  // From the one after the last handed out to the end, then from the start up to and including
  // the last one, which may be the only free wrapper.
  if (TryGetAudioSource(lastUsedSourceIndex + 1, Count(), wrapper)) return wrapper;
  if (TryGetAudioSource(0, lastUsedSourceIndex + 1, wrapper)) return wrapper;

  // Every wrapper is busy: grow, and hand out the first new one. The stored index is that
  // wrapper's, so the next search goes on with the other new ones.
  const int first = Count();
  AddToPool(additionalResize);
  return Take(first);
}

}  // namespace ZuvoEngine
