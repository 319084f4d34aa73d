/*
 * Switches between game systems, of which at most one is active. LoadGameSystem starts
 * ProcessGameSystem, directly or once the transition panel covers the screen. That routine loads
 * missing scenes, turns the old system off, turns the new one on, then tells listeners and the
 * caller. The two sides meet through registration: a system in a loaded scene registers itself on
 * waking, so the routine looks it up only after loading.
 */
#include "game/core/CGameSystemManager.h"

#include "game/core/CGameController.h"
#include "game/interface/CGameScreen.h"
#include "game/interface/menus/CMenuManager.h"

#include <memory>
#include <stdexcept>

#include "game/core/CBaseGame.h"
#include "game/core/CResources.h"
#include "game/core/CSceneManager.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace Cobaltfern {
namespace {

// Null when the game root or its resources are missing; callers then skip the scene work.
const CConfigGameSystem* SystemConfig(EGameSystemType type) {
  CBaseGame* game = CBaseGame::Instance();
  if (game == nullptr || game->Resources() == nullptr) return nullptr;
  return game->Resources()->GameSystems().GetConfig(type);
}

CSceneManager* Scenes() {
  CBaseGame* game = CBaseGame::Instance();
  return game != nullptr ? game->SceneManager() : nullptr;
}

}  // namespace

void CGameSystemManager::Init() {
  gameSystems.clear();
  loadedSystems.clear();
  if (!CGameController::IsNull()) {
    gameScreen = CGameController::Instance()->GameScreen();
    menuManager = CGameController::Instance()->MenuManager();
  }
}

// An entry whose reference has gone empty does not block a new system of that type. The system is
// stored before its Init runs, so Init can already find it through the manager.
void CGameSystemManager::Register(CGameSystem* gameSystem) {
  const EGameSystemType type = gameSystem->Type();
  if (auto it = gameSystems.find(type); it != gameSystems.end() && it->second) {
    throw std::invalid_argument(fmt::format("A game system of type {} is already registered", type));
  }
  gameSystems[type] = gameSystem;
  gameSystem->Init();
}

// Forgetting the type in both tables makes the next switch to it load its scenes again.
void CGameSystemManager::Unregister(EGameSystemType type) {
  gameSystems.erase(type);
  loadedSystems.erase(type);
  const CConfigGameSystem* config = SystemConfig(type);
  CSceneManager* scenes = Scenes();
  if (config == nullptr || scenes == nullptr) return;
  for (const auto& scene : config->Scenes()) scenes->UnloadScene(scene->Id());
}

void CGameSystemManager::LoadGameSystem(EGameSystemType type, bool transition, std::function<void()> onComplete) {
  if (type == activeSystem) return;
  if (!transition || gameScreen == nullptr) {
    if (transition) platform::Log::Warning("Game system switch to {}: no game screen, switching without the transition", type);
    StartRoutine(ProcessGameSystem(type, std::move(onComplete)));
    return;
  }
  // The panel covers the screen; then every menu closes at once, the systems switch behind the
  // panel, and it slides away while the completion runs.
  gameScreen->ShowTransition([this, type, onComplete = std::move(onComplete)]() mutable {
    // Runs only once the panel covers the screen, so the player does not see the menus vanish.
    if (menuManager != nullptr) menuManager->KillAllMenus();
    StartRoutine(ProcessGameSystem(type, [this, onComplete = std::move(onComplete)] {
      if (gameScreen != nullptr) gameScreen->HideTransition(nullptr);
      if (onComplete) onComplete();
    }));
  });
}

void CGameSystemManager::SetScenesState(EGameSystemType type, bool state) {
  const CConfigGameSystem* config = SystemConfig(type);
  CSceneManager* scenes = Scenes();
  if (config == nullptr || scenes == nullptr) return;
  for (const auto& scene : config->Scenes()) scenes->SetSceneState(scene->Id(), state);
}

platform::Routine CGameSystemManager::ProcessGameSystem(EGameSystemType type, std::function<void()> onComplete) {
  if (!IsLoaded(type)) {
    const CConfigGameSystem* config = SystemConfig(type);
    CSceneManager* scenes = Scenes();
    if (config != nullptr && scenes != nullptr) {
      // Shared, so a load finishing after this routine was stopped writes nowhere dangerous.
      auto completed = std::make_shared<int>(0);
      // With three scenes, loads start on three successive frames and the loop below waits until
      // the counter reads 3; with none, it passes at once.
      const int count = static_cast<int>(config->Scenes().size());
      for (const auto& scene : config->Scenes()) {
        scenes->LoadSceneAsync(scene->Id(), [completed] { ++*completed; });
        co_await platform::EndOfFrame{};
      }
      while (*completed < count) co_await platform::NextFrame{};
    }
    // Marked loaded even when there is no configuration, so later switches do not try again.
    loadedSystems.insert(type);
  }
  // The old type is kept in a local because activeSystem is cleared before its scenes are switched
  // off. Disable comes first, while the scene objects are still on.
  if (auto it = gameSystems.find(activeSystem); it != gameSystems.end() && it->second) {
    const EGameSystemType previous = activeSystem;
    it->second->Disable();
    activeSystem = EGameSystemType::None;
    SetScenesState(previous, false);
  }
  // The mirror order: scenes go on before Enable, so the hooks run on active objects. If no system
  // registered under this type, activeSystem stays None.
  if (auto it = gameSystems.find(type); it != gameSystems.end() && it->second) {
    SetScenesState(type, true);
    it->second->Enable();
    activeSystem = type;
  }
  // Runs after the old scenes are off. Listeners are then told the requested type even if nothing
  // became active, and they hear it before the completion runs.
  platform::Resources::UnloadUnusedAssets();
  platform::Log::Info("{} game system {}", type, activeSystem == type ? "active" : "has no system; none active");
  OnGameSystemChanged.Invoke(type);
  if (onComplete) onComplete();
}

void CGameSystemManager::UnloadAssets(std::function<void()> onComplete) {
  StartRoutine(UnloadAssetsRoutine(std::move(onComplete)));
}

// With TryCollectGarbage returning false, the loop breaks on its first pass, so the completion
// comes one frame after the unload.
platform::Routine CGameSystemManager::UnloadAssetsRoutine(std::function<void()> onComplete) {
  platform::Resources::UnloadUnusedAssets();
  co_await platform::NextFrame{};
  for (int i = 0; i < 10; ++i) {
    if (!TryCollectGarbage()) break;
    co_await platform::NextFrame{};
  }
  if (onComplete) onComplete();
}

bool CGameSystemManager::TryCollectGarbage() { return false; }  // nothing is collected incrementally here

// Works from a copy, because Unregister erases from loadedSystems and would invalidate the
// iterator of a loop over it.
void CGameSystemManager::Release() {
  std::vector<EGameSystemType> types;
  for (EGameSystemType t : loadedSystems) types.push_back(t);
  for (EGameSystemType t : types) Unregister(t);
}

void CGameSystemManager::OnDestroyed() { OnGameSystemChanged.RemoveAllListeners(); }

}  // namespace Cobaltfern
