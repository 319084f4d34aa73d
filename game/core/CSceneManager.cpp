/*
 * Keeps two records per scene: the set of loaded ids, and the root objects used to switch a scene
 * on or off. Both load paths end in OnSceneLoaded, which fills the two together, while UnloadScene
 * and Release clear them before asking the engine to act.
 */
#include "game/core/CSceneManager.h"

#include <stdexcept>

#include "engine/core/CSingleton.h"
#include "game/core/CBaseGame.h"
#include "game/core/CResources.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace Cobaltfern {

// Base gets no root list, so SetSceneState does nothing for it.
void CSceneManager::Init() { loadedScenes.insert(ESceneId::Base); }

const CConfigScene* CSceneManager::GetConfigScene(ESceneId sceneId) const {
  CBaseGame* game = CBaseGame::Instance();
  if (game == nullptr || game->Resources() == nullptr) return nullptr;
  return game->Resources()->Scenes().GetConfig(sceneId);
}

void CSceneManager::LoadSceneAsync(ESceneId sceneId, std::function<void()> onComplete) {
  if (IsSceneLoaded(sceneId)) {
    if (onComplete) onComplete();
    return;
  }
  // The callback is moved into the routine, since it has to outlive this call.
  StartRoutine(LoadRoutine(sceneId, std::move(onComplete)));
}

platform::Routine CSceneManager::LoadRoutine(ESceneId sceneId, std::function<void()> onComplete) {
  const CConfigScene* config = GetConfigScene(sceneId);
  if (config == nullptr) co_return;
  auto operation = platform::World::LoadSceneAsync(config->SceneName());
  // The first check is in the frame the load started.
  while (!operation->isDone) co_await platform::NextFrame{};
  // Recorded before the callback runs, so onComplete already finds the scene loaded and can switch
  // its roots.
  OnSceneLoaded(sceneId);
  if (onComplete) onComplete();
  co_await platform::NextFrame{};
}

void CSceneManager::LoadScene(ESceneId sceneId) {
  if (IsSceneLoaded(sceneId)) return;
  const CConfigScene* config = GetConfigScene(sceneId);
  if (config == nullptr) return;
  platform::World::LoadScene(config->SceneName(), true);
  OnSceneLoaded(sceneId);
}

void CSceneManager::OnSceneLoaded(ESceneId sceneId) {
  const CConfigScene* config = GetConfigScene(sceneId);
  // Thrown before anything changes, so the first record stays intact.
  if (sceneRoots.count(sceneId) != 0) {
    throw std::logic_error(fmt::format("Scene {} is already recorded as loaded", sceneId));
  }
  loadedScenes.insert(sceneId);
  // The entry is made even when no configuration or scene is found, so a second record for the id
  // is still caught.
  auto& roots = sceneRoots[sceneId];
  roots.reserve(10);
  if (config == nullptr) return;
  if (platform::Scene* scene = platform::World::GetScene(config->SceneName())) {
    for (platform::GameObject* root : scene->GetRootGameObjects()) roots.emplace_back(root);
  }
}

void CSceneManager::SetSceneState(ESceneId sceneId, bool state) {
  auto it = sceneRoots.find(sceneId);
  if (it == sceneRoots.end()) return;
  for (auto& root : it->second) {
    // A root whose reference no longer resolves is skipped.
    if (platform::GameObject* o = root.Get()) o->SetActive(state);
  }
}

void CSceneManager::UnloadScene(ESceneId sceneId) {
  if (!IsSceneLoaded(sceneId)) return;
  // From here the id counts as not loaded, although the engine may still be unloading the scene.
  loadedScenes.erase(sceneId);
  sceneRoots.erase(sceneId);
  if (const CConfigScene* config = GetConfigScene(sceneId)) platform::World::UnloadScene(config->SceneName());
}

void CSceneManager::Release() {
  loadedScenes.clear();
  sceneRoots.clear();
  // Passing false replaces the open scenes, where LoadScene passes true to add one. Blank itself
  // is not recorded as loaded.
  if (const CConfigScene* config = GetConfigScene(ESceneId::Blank)) platform::World::LoadScene(config->SceneName(), false);
}

}  // namespace Cobaltfern
