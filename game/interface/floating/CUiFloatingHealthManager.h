#pragma once
// Health bars over every unit in a battle: a bar per unit when the battle starts (the player's,
// the enemy's and the boss's look apart), back to the pool when its unit dies, the rest when the
// battle ends. A bar hangs over its unit's health anchor and shows its health share; the slider
// is written only when that share changed.

#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "game/interface/floating/CUiFloatingCanvas.h"
#include "game/interface/floating/FloatingFade.h"
#include "game/interface/floating/FloatingTypes.h"

namespace platform::ui {
class Slider;
}

namespace Cobaltfern {

class CArena;
class CArenaLevelController;
class CCameraController;
class CUiFloatingHealthManager;
class CUnitBase;
class CUnitManager;

class CUiFloatingHealth : public CUiFloatingCanvasFaded<EFloatingHealthType> {
 public:
  // Set by the template builder.
  EFloatingHealthType type = EFloatingHealthType::None;
  platform::ui::Slider* slider = nullptr;

  glm::vec3 positionOffset{0.0f, 1.3f, 0.5f};

  EFloatingHealthType Type() const override { return type; }
  void Init(CUiFloatingHealthManager* owner, CUnitBase* target);
  void UpdateObject() override;
  void OnEnqueue() override;
  void OnDequeue() override;

  CUnitBase* Unit() const;
  float CurrentHealth() const { return currentHealth; }

 private:
  CUiFloatingHealthManager* manager = nullptr;
  platform::Ref<CUnitBase> unit;
  float currentHealth = -1.0f;
};

class CUiFloatingHealthManager : public CUiFloatingCanvasManager<EFloatingHealthType, CUiFloatingHealth> {
 public:
  static constexpr const char* ObjectName = "FloatingHealthManager";
  static constexpr const char* PlayerTemplatePath = "Interface/Floating/HealthPlayer";
  static constexpr const char* EnemyTemplatePath = "Interface/Floating/HealthEnemy";
  static constexpr const char* BossTemplatePath = "Interface/Floating/HealthBoss";
  static constexpr int TableCapacity = 50;

  static void RegisterTemplates();
  // Builds the manager on its own canvas under `parent` (the arena root).
  static void Build(platform::GameObject& parent);

  // The pool; the arena's unit manager and level controller and the gameplay root's camera.
  void Init() override;
  // The same with the parts given (tests).
  void Init(CUnitManager* units, CArenaLevelController* level, CCameraController* camera);

  glm::vec3 ComputeScreenPosition(const glm::vec3& world) const {
    return FloatingFade::ScreenPoint(cameraController, world);
  }
  // The bar of a unit, or null.
  CUiFloatingHealth* BarOf(const CUnitBase* target) const;
  int FiledBars() const { return static_cast<int>(table.size()); }

 protected:
  void OnDestroyed() override;

 private:
  void Listen(bool state);
  void OnBattleChanged(bool active);
  void OnUnitDeath(CUnitBase* target);
  void SpawnBar(CUnitBase* target);

  // Unit running number to bar number; a full board is 28 entries, so a flat list serves.
  std::vector<std::pair<int, int>> table;
  platform::Ref<CUnitManager> unitManager;
  platform::Ref<CArenaLevelController> levelController;
  CCameraController* cameraController = nullptr;
};

}  // namespace Cobaltfern
