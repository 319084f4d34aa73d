#pragma once
// Keeps the registered game systems, loads a system's scenes the first time it is switched to,
// switches scene roots off and on, and announces every switch.

#include <functional>
#include <map>
#include <set>

#include "engine/core/CEvent.h"
#include "game/core/CGameSystem.h"
#include "game/core/Enums.h"
#include "platform/core/Object.h"

namespace Cobaltfern {

class CGameScreen;
class CMenuManager;

class CGameSystemManager : public platform::Component {
 public:
  void Init();
  // Adds the system under its type (a second one of a type throws), then runs its Init.
  void Register(CGameSystem* gameSystem);
  // Removes the system and unloads the scenes of its record.
  void Unregister(EGameSystemType type);
  // Switches to `type`; nothing (and no completion) when it is already active. With `transition`
  // the game screen's panel covers the switch, every menu is killed behind it, and the
  // completion runs as the panel starts to slide away (input stays blocked until it is gone).
  void LoadGameSystem(EGameSystemType type, bool transition, std::function<void()> onComplete);

  template <class T>
  T* TryGetController() const {
    for (const auto& [type, system] : gameSystems) {
      if (auto* t = dynamic_cast<T*>(system.Get())) return t;
    }
    return nullptr;
  }

  bool IsLoaded(EGameSystemType type) const { return loadedSystems.count(type) != 0; }
  EGameSystemType ActiveSystem() const { return activeSystem; }
  // Frees unused assets, then runs up to 10 collection slices, one a frame; then `onComplete`.
  void UnloadAssets(std::function<void()> onComplete);
  // One collection slice; true while more work remains.
  bool TryCollectGarbage();
  void Release();

  ZuvoEngine::CEvent<EGameSystemType> OnGameSystemChanged;

 protected:
  void OnDestroyed() override;

 private:
  platform::Routine ProcessGameSystem(EGameSystemType type, std::function<void()> onComplete);
  platform::Routine UnloadAssetsRoutine(std::function<void()> onComplete);
  void SetScenesState(EGameSystemType type, bool state);

  std::map<EGameSystemType, platform::Ref<CGameSystem>> gameSystems;
  std::set<EGameSystemType> loadedSystems;
  EGameSystemType activeSystem = EGameSystemType::None;
  CGameScreen* gameScreen = nullptr;
  CMenuManager* menuManager = nullptr;
};

}  // namespace Cobaltfern
