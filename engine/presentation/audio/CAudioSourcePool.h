#pragma once
// The audio controller's reusable voices: wrappers on objects "AudioSourcePooledObject" under
// one holder, handed out in rotation from the last one given, grown by 5 when every one is busy
// and never shrunk. All wrappers share one timer ("AudioSourcePoolSharedTimer" under the holder)
// for their end-of-clip clean-up. A pooled object destroyed from outside is replaced by a new
// one the next time a search meets its place.

#include <functional>
#include <vector>

#include "engine/core/CTimer.h"
#include "engine/presentation/audio/CAudioSourceWrapper.h"
#include "platform/core/Object.h"

namespace ZuvoEngine {

class CAudioSourcePool {
 public:
  static constexpr int additionalResize = 5;
  static constexpr const char* TimerObjectName = "AudioSourcePoolSharedTimer";

  // Creates the timer object and `initialSize` wrappers under `holder`.
  CAudioSourcePool(platform::Transform* holder, int initialSize);
  CAudioSourcePool(const CAudioSourcePool&) = delete;
  CAudioSourcePool& operator=(const CAudioSourcePool&) = delete;

  // Null once the holder's object is gone.
  platform::Transform* ParentPoolHolder() const { return holder ? &holder->transform() : nullptr; }
  CTimer* Timer() const { return timer.Get(); }

  // A free wrapper with its source enabled (it counts as in use once a clip is set).
  CAudioSourceWrapper* GetAudioSource();
  // Searches [start, end) for a free wrapper; a missing entry is replaced and taken.
  bool TryGetAudioSource(int start, int end, CAudioSourceWrapper*& wrapper);

  CAudioSourceWrapper* AddSourceToPool();
  void AddToPool(int count, const std::function<void(CAudioSourceWrapper*)>& callback = {});
  CAudioSourceWrapper* ReplaceNullSource(int index);

  int Count() const { return static_cast<int>(audioSources.size()); }
  // The wrapper at `index`, or null when it was destroyed.
  CAudioSourceWrapper* At(int index) const { return audioSources[static_cast<std::size_t>(index)].Get(); }
  int LastUsedSourceIndex() const { return lastUsedSourceIndex; }

 private:
  CAudioSourceWrapper* CreateWrapper();
  CAudioSourceWrapper* Take(int index);

  platform::Ref<platform::GameObject> holder;
  platform::Ref<CTimer> timer;
  std::vector<platform::Ref<CAudioSourceWrapper>> audioSources;
  int lastUsedSourceIndex = 0;
};

}  // namespace ZuvoEngine
