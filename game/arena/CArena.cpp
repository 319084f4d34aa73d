#include "game/arena/CArena.h"

#include "game/arena/CArenaLevelController.h"
#include "game/arena/CArenaMovement.h"
#include "game/arena/grid/CArenaGrid.h"
#include "game/arena/scenery/CArenaEnvironment.h"
#include "game/arena/scenery/CArenaGenerator.h"
#include "game/arena/scenery/CArenaNavigationMesh.h"
#include "game/arena/units/CUnitManager.h"
#include "game/core/CGameController.h"

namespace Cobaltfern {

void CArena::Build(platform::GameObject& root) {
  platform::GameObject* generator = platform::GameObject::Create("Generator", &root.transform());
  generator->AddComponent<CArenaGenerator>();
  generator->AddComponent<CArenaEnvironment>();
  generator->AddComponent<CArenaSound>();
  platform::GameObject::Create("NavigationMesh", &root.transform())->AddComponent<CArenaNavigationMesh>();
  platform::GameObject::Create("Grid", &root.transform())->AddComponent<CArenaGrid>();
  platform::GameObject::Create("Movement", &root.transform())->AddComponent<CArenaMovement>();
  platform::GameObject::Create("UnitManager", &root.transform())->AddComponent<CUnitManager>();
  platform::GameObject::Create("LevelController", &root.transform())->AddComponent<CArenaLevelController>();
}

CCameraController* CArena::CameraController() const {
  return CGameController::IsNull() ? nullptr : CGameController::Instance()->CameraController();
}

void CArena::Init() {
  const platform::GameObject& root = gameObject();
  Generator = root.GetComponentInChildren<CArenaGenerator>(true);
  NavigationMesh = root.GetComponentInChildren<CArenaNavigationMesh>(true);
  Grid = root.GetComponentInChildren<CArenaGrid>(true);
  Movement = root.GetComponentInChildren<CArenaMovement>(true);
  UnitManager = root.GetComponentInChildren<CUnitManager>(true);
  LevelController = root.GetComponentInChildren<CArenaLevelController>(true);

  if (NavigationMesh != nullptr) NavigationMesh->Init(this);
  if (Generator != nullptr) Generator->Init(this);
  if (Grid != nullptr) Grid->Init(this);
  if (Movement != nullptr) Movement->Init(this);
  if (UnitManager != nullptr) UnitManager->Init(this);
  if (LevelController != nullptr) LevelController->Init(this);
}

void CArena::Release() {
  if (Movement != nullptr) Movement->Release();
  if (UnitManager != nullptr) UnitManager->Release();
  if (LevelController != nullptr && LevelController->releaseProjectiles) LevelController->releaseProjectiles();
  if (Grid != nullptr) Grid->ReleaseUnits();
  if (Generator != nullptr && Generator->Sound() != nullptr) Generator->Sound()->Release();
}

}  // namespace Cobaltfern
