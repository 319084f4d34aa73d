/*
 * Assembles the arena and connects its parts. Build creates the objects; Init then finds their
 * components, stores them in the public pointers and initialises them, so Build has to run first.
 * Parts that must reach each other without knowing each other's type are joined here by function
 * hooks: the drag gets an effect hook, and the level controller gets hooks for the pools, effects
 * and camera shake. A part that is not found leaves its pointer null, and the steps that need it
 * are skipped.
 */
#include "game/arena/CArena.h"

#include "game/arena/CArenaLevelController.h"
#include "game/arena/CArenaMovement.h"
#include "game/arena/camera/CCameraController.h"
#include "game/arena/camera/CCameraShake.h"
#include "game/arena/effects/CParticleSystemManager.h"
#include "game/arena/projectiles/CProjectileManager.h"
#include "game/arena/grid/CArenaGrid.h"
#include "game/arena/scenery/CArenaEnvironment.h"
#include "game/arena/scenery/CArenaGenerator.h"
#include "game/arena/scenery/CArenaNavigationMesh.h"
#include "game/arena/units/CUnitManager.h"
#include "game/core/CBaseGame.h"
#include "game/core/CGameController.h"
#include "game/core/CResources.h"
#include "game/interface/floating/CUiFloatingHealthManager.h"
#include "game/interface/floating/CUiFloatingNumberManager.h"
#include "game/interface/floating/CUiFloatingTierManager.h"
#include "game/interface/triggers/CUiArenaTriggerManager.h"

namespace Cobaltfern {

// Only creates objects and adds components; the links between them are made later in Init. The
// generator, environment and sound share one object, while the other parts created directly here
// get a child each.
void CArena::Build(platform::GameObject& root) {
  platform::GameObject* generator = platform::GameObject::Create("Generator", &root.transform());
  generator->AddComponent<CArenaGenerator>();
  generator->AddComponent<CArenaEnvironment>();
  generator->AddComponent<CArenaSound>();
  platform::GameObject::Create("NavigationMesh", &root.transform())->AddComponent<CArenaNavigationMesh>();
  platform::GameObject::Create("Grid", &root.transform())->AddComponent<CArenaGrid>();
  platform::GameObject::Create("Movement", &root.transform())->AddComponent<CArenaMovement>();
  platform::GameObject::Create("UnitManager", &root.transform())->AddComponent<CUnitManager>();
  platform::GameObject::Create("Effects", &root.transform())->AddComponent<CParticleSystemManager>();
  platform::GameObject::Create("Projectiles", &root.transform())->AddComponent<CProjectileManager>();
  platform::GameObject::Create("LevelController", &root.transform())->AddComponent<CArenaLevelController>();
  CUiArenaTriggerManager::Build(root);
  // The templates of the three floating displays are registered before their managers are built,
  // so they are known by the time anything asks for one.
  CUiFloatingHealthManager::RegisterTemplates();
  CUiFloatingTierManager::RegisterTemplates();
  CUiFloatingNumberManager::RegisterTemplates();
  CUiFloatingHealthManager::Build(root);
  CUiFloatingTierManager::Build(root);
  CUiFloatingNumberManager::Build(root);
}

// Asks the game controller at each call instead of keeping a pointer, because the camera belongs
// to the gameplay root and not to this scene.
CCameraController* CArena::CameraController() const {
  return CGameController::IsNull() ? nullptr : CGameController::Instance()->CameraController();
}

void CArena::Init() {
  const platform::GameObject& root = gameObject();
  // All the pointers are filled before the first part is initialised. Each part receives this
  // arena and may read a sibling's pointer from it during its own Init, even a sibling whose turn
  // comes later. The argument true also finds parts on inactive objects.
  Generator = root.GetComponentInChildren<CArenaGenerator>(true);
  NavigationMesh = root.GetComponentInChildren<CArenaNavigationMesh>(true);
  Grid = root.GetComponentInChildren<CArenaGrid>(true);
  Movement = root.GetComponentInChildren<CArenaMovement>(true);
  UnitManager = root.GetComponentInChildren<CUnitManager>(true);
  LevelController = root.GetComponentInChildren<CArenaLevelController>(true);
  ParticleSystemManager = root.GetComponentInChildren<CParticleSystemManager>(true);
  ProjectileManager = root.GetComponentInChildren<CProjectileManager>(true);
  UiTriggerManager = root.GetComponentInChildren<CUiArenaTriggerManager>(true);
  FloatingHealthManager = root.GetComponentInChildren<CUiFloatingHealthManager>(true);
  FloatingTierManager = root.GetComponentInChildren<CUiFloatingTierManager>(true);
  FloatingNumberManager = root.GetComponentInChildren<CUiFloatingNumberManager>(true);

  if (NavigationMesh != nullptr) NavigationMesh->Init(this);
  if (Generator != nullptr) Generator->Init(this);
  if (Grid != nullptr) Grid->Init(this);
  if (Movement != nullptr) Movement->Init(this);
  if (UnitManager != nullptr) UnitManager->Init(this);
  // Without the base game there are no resource tables; the pools below are then initialised with
  // null in place of a table.
  const CResources* resources = CBaseGame::IsNull() ? nullptr : CBaseGame::Instance()->Resources();
  if (ParticleSystemManager != nullptr) ParticleSystemManager->Init(resources != nullptr ? &resources->ParticleSystems() : nullptr);
  // The projectile pool takes the effect pool as an argument, so it comes after it, and it is
  // given its arena before its own Init runs.
  if (ProjectileManager != nullptr) {
    ProjectileManager->SetArena(this);
    ProjectileManager->Init(resources != nullptr ? &resources->Projectiles() : nullptr, ParticleSystemManager);
  }
  // The hook captures the pool's pointer directly, so it may be called only while the effect pool
  // exists. Without a pool it is left unset.
  if (Movement != nullptr && ParticleSystemManager != nullptr) {
    CParticleSystemManager* effects = ParticleSystemManager;
    Movement->playEffect = [effects](EParticleSystem kind, glm::vec3 position) { effects->Spawn(kind, position); };
  }
  // The hooks are set before the level controller's Init, which adds those for scenery, camera,
  // menus and screen.
  if (LevelController != nullptr) {
    // The battle's pools and the camera shake, for the entry and the result sequences.
    if (CProjectileManager* projectiles = ProjectileManager) {
      LevelController->releaseProjectiles = [projectiles] { projectiles->Release(); };
    }
    if (CParticleSystemManager* effects = ParticleSystemManager) {
      LevelController->releaseEffects = [effects] { effects->Release(); };
      LevelController->playEffect = [effects](EParticleSystem kind, const glm::vec3& position) { effects->Spawn(kind, position); };
    }
    // The camera is looked up once, here: if the gameplay root has no camera with a shake at this
    // moment, addShake is left as it was.
    if (CCameraController* camera = CameraController(); camera != nullptr && camera->Shake != nullptr) {
      CCameraShake* shake = camera->Shake;
      LevelController->addShake = [shake](float intensity) { shake->AddNoise(intensity); };
    }
    LevelController->Init(this);
  }
  if (UiTriggerManager != nullptr) UiTriggerManager->Init(this);
  if (FloatingHealthManager != nullptr) FloatingHealthManager->Init();
  if (FloatingTierManager != nullptr) FloatingTierManager->Init();
  if (FloatingNumberManager != nullptr) FloatingNumberManager->Init();
}

// Units go back before the grid forgets them, the same order the level controller's Enable uses.
// Running effects are not released here; that happens at the next Enable.
void CArena::Release() {
  if (Movement != nullptr) Movement->Release();
  if (UnitManager != nullptr) UnitManager->Release();
  // The projectiles are released through the hook set in Init, so this step needs both the level
  // controller and that hook.
  if (LevelController != nullptr && LevelController->releaseProjectiles) LevelController->releaseProjectiles();
  if (Grid != nullptr) Grid->ReleaseUnits();
  if (Generator != nullptr && Generator->Sound() != nullptr) Generator->Sound()->Release();
}

}  // namespace Cobaltfern
