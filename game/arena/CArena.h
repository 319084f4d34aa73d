#pragma once
// The root of the arena scene: finds every arena part among its children and initialises them
// in a fixed order, so each part may rely on the ones before it. The board generator builds the
// first board during its initialisation, so the navigation mesh stands before any unit exists.

#include "platform/core/Component.h"

namespace Cobaltfern {

class CArenaGenerator;
class CArenaGrid;
class CArenaLevelController;
class CArenaMovement;
class CArenaNavigationMesh;
class CCameraController;
class CParticleSystemManager;
class CProjectileManager;
class CUnitManager;
class CUiArenaTriggerManager;
class CUiFloatingHealthManager;
class CUiFloatingNumberManager;
class CUiFloatingTierManager;

class CArena : public platform::Component {
 public:
  // Order: navigation mesh, generator, grid, movement, unit manager, the effect and projectile
  // pools, level controller, the arena-enter triggers, then the health bars, tier badges and
  // damage numbers over the units.
  void Init();
  // Units and projectiles back to their pools, the cells emptied, the ambient loop faded out.
  void Release();

  CArenaGenerator* Generator = nullptr;
  CArenaNavigationMesh* NavigationMesh = nullptr;
  CArenaGrid* Grid = nullptr;
  CArenaMovement* Movement = nullptr;
  CUnitManager* UnitManager = nullptr;
  CParticleSystemManager* ParticleSystemManager = nullptr;
  CProjectileManager* ProjectileManager = nullptr;
  CArenaLevelController* LevelController = nullptr;
  CUiArenaTriggerManager* UiTriggerManager = nullptr;
  CUiFloatingHealthManager* FloatingHealthManager = nullptr;
  CUiFloatingTierManager* FloatingTierManager = nullptr;
  CUiFloatingNumberManager* FloatingNumberManager = nullptr;

  // The game camera of the gameplay root (null without one).
  CCameraController* CameraController() const;

  // Builds the arena scene's objects under `root`: the generator with its environment and sound,
  // the navigation mesh, the grid, the drag, the unit manager, the level controller, the
  // arena-enter triggers and the floating health bars, tier badges and damage numbers.
  static void Build(platform::GameObject& root);
};

}  // namespace Cobaltfern
