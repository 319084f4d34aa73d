/*
 * Ties the arena to the life of a game system. RegisterScene stores a recipe that builds the
 * controller with the arena root below it; Init then sets the game speed and initialises that
 * root, and Enable and Disable open and empty the board. Init must run before Enable, because it
 * finds the arena pointer that the other two test and use.
 */
#include "game/arena/CArenaController.h"

#include <algorithm>

#include "game/arena/ArenaScript.h"
#include "game/arena/CArena.h"
#include "game/arena/CArenaLevelController.h"
#include "game/arena/camera/CCameraController.h"
#include "game/arena/camera/CCameraMovement.h"
#include "game/arena/grid/CArenaGrid.h"
#include "game/arena/scenery/ArenaTemplates.h"
#include "game/arena/units/UnitTemplates.h"
#include "game/core/CBaseGame.h"
#include "game/core/CGameController.h"
#include "game/core/CRemoteConfigCobaltfern.h"
#include "game/core/CTime.h"
#include "game/services/CFirebase.h"
#include "platform/core/World.h"

namespace Cobaltfern {
namespace {

// Falls back to the built-in default when the base game, Firebase, its remote config or the value
// itself is absent, so the caller gets a number in each case.
int RemoteGameSpeed() {
  if (!CBaseGame::IsNull()) {
    if (CFirebase* fb = CBaseGame::Instance()->Firebase(); fb != nullptr && fb->RemoteConfig) {
      if (auto value = fb->RemoteConfig->GetValue(ERemoteConfigKey::GameSpeed)) return value->IntValue;
    }
  }
  return CRemoteConfigCobaltfern::DefaultValue(ERemoteConfigKey::GameSpeed).IntValue;
}

}  // namespace

void CArenaController::RegisterScene() {
  CArenaGrid::RegisterTemplate();
  RegisterArenaTemplates();
  RegisterUnitTemplates();
  RegisterArenaScript();
  // The function runs when the scene is loaded, not now. The arena root is a child of the
  // controller's object, which is how Init finds it by searching the children.
  platform::World::RegisterScene("Arena", [](platform::Scene&) {
    platform::GameObject* root = platform::GameObject::Create("Arena");
    root->AddComponent<CArenaController>();
    platform::GameObject* arenaObject = platform::GameObject::Create("ArenaRoot", &root->transform());
    arenaObject->AddComponent<CArena>();
    CArena::Build(*arenaObject);
  });
}

void CArenaController::Init() {
  CGameSystem::Init();
  // The percentage is limited first and then made a factor: a remote 150 becomes 130 and gives
  // 1.3, while 50 becomes 70 and gives 0.7.
  const int speed = std::clamp(RemoteGameSpeed(), GameSpeedMin, GameSpeedMax);
  CTime::UpdateDeltaTimeModifier(static_cast<float>(speed) / 100.0f);
  arena = gameObject().GetComponentInChildren<CArena>(true);
  if (arena != nullptr) arena->Init();
}

void CArenaController::Enable() {
  CGameSystem::Enable();
  CCameraController* camera = CGameController::IsNull() ? nullptr : CGameController::Instance()->CameraController();
  if (camera != nullptr && camera->Movement != nullptr) {
    // The forced command is added before the level controller starts, since that adds camera moves
    // of its own while opening the arena.
    camera->Movement->AddCommand(SCameraCommand(ECameraPosition::Arena, ECameraMovement::Force));
  }
  if (arena != nullptr && arena->LevelController != nullptr) arena->LevelController->Enable();
}

void CArenaController::Disable() {
  CGameSystem::Disable();
  if (arena != nullptr) arena->Release();
}

}  // namespace Cobaltfern
