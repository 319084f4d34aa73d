#pragma once
// Loads, unloads and tracks the game's scenes by id, and keeps each loaded scene's root objects
// so a whole scene can be switched off without unloading it.

#include <functional>
#include <map>
#include <set>
#include <vector>

#include "game/core/Enums.h"
#include "platform/core/Object.h"

namespace Cobaltfern {

class CConfigScene;

class CSceneManager : public platform::Component {
 public:
  // The base scene counts as already open; this manager never loads it.
  void Init();
  // Loads the scene additively over the coming frames; at once `onComplete` when already loaded.
  void LoadSceneAsync(ESceneId sceneId, std::function<void()> onComplete);
  // Loads the scene additively in one step.
  void LoadScene(ESceneId sceneId);
  // Records a loaded scene and its root objects (a second record for one id is an error).
  void OnSceneLoaded(ESceneId sceneId);
  bool IsSceneLoaded(ESceneId sceneId) const { return loadedScenes.count(sceneId) != 0; }
  const CConfigScene* GetConfigScene(ESceneId sceneId) const;
  // Switches every root object of the scene on or off.
  void SetSceneState(ESceneId sceneId, bool state);
  // Forgets the scene and starts unloading it (not awaited).
  void UnloadScene(ESceneId sceneId);
  // Forgets every scene, loads the blank scene alone and frees unused assets.
  void Release();

 private:
  platform::Routine LoadRoutine(ESceneId sceneId, std::function<void()> onComplete);

  std::set<ESceneId> loadedScenes;
  std::map<ESceneId, std::vector<platform::Ref<platform::GameObject>>> sceneRoots;
};

}  // namespace Cobaltfern
