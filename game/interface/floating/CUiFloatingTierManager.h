#pragma once
// Tier badges over the tanks and helicopters on the board between battles, of both teams
// (bosses never get one): a badge comes with every unit taken out of its pool and goes back with
// it, so a merge returns two badges and shows one for the new unit. The battle's start takes
// every badge back; they come again as the units are spawned on the next arena entry. While a
// menu blurs the background the badges fade out, and in again when the blur ends.

#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "game/core/Enums.h"
#include "game/interface/floating/CUiFloatingCanvas.h"
#include "game/interface/floating/FloatingFade.h"
#include "game/interface/floating/FloatingTypes.h"

namespace Cobaltfern {

class CArenaLevelController;
class CCameraController;
class CUiFloatingTierManager;
class CUiTierFast;
class CUnitBase;
class CUnitManager;

class CUiFloatingTier : public CUiFloatingCanvasFaded<EFloatingTierType> {
 public:
  // Set by the template builder.
  CUiTierFast* unitTier = nullptr;

  glm::vec3 positionOffset{0.0f, 1.3f, 0.5f};

  EFloatingTierType Type() const override { return EFloatingTierType::Player; }
  void InitObject(int index) override;
  // Binds the badge to the unit and shows the unit's tier.
  void Init(CUiFloatingTierManager* owner, CUnitBase* target);
  void UpdateObject() override;
  void OnEnqueue() override;
  void OnDequeue() override;
  // Fades in or out (in real time).
  void SetVisible(bool state) { Fade(state, true); }

  CUnitBase* Unit() const;

 protected:
  void OnDestroyed() override;

 private:
  CUiFloatingTierManager* manager = nullptr;
  platform::Ref<CUnitBase> unit;
};

class CUiFloatingTierManager : public CUiFloatingCanvasManager<EFloatingTierType, CUiFloatingTier> {
 public:
  static constexpr const char* ObjectName = "FloatingTierManager";
  static constexpr const char* TierTemplatePath = "Interface/Floating/Tier";
  static constexpr int TableCapacity = 50;

  static void RegisterTemplates();
  // Builds the manager on its own canvas under `parent` (the arena root).
  static void Build(platform::GameObject& parent);

  // The pool; the arena's unit manager and level controller and the gameplay root's camera,
  // whose blur switch it also listens to.
  void Init() override;
  void Init(CUnitManager* units, CArenaLevelController* level, CCameraController* camera);

  glm::vec3 ComputeScreenPosition(const glm::vec3& world) const {
    return FloatingFade::ScreenPoint(cameraController, world);
  }
  CUiFloatingTier* BadgeOf(const CUnitBase* target) const;
  int FiledBadges() const { return static_cast<int>(table.size()); }
  // Whether a unit's record type gets a badge.
  static bool HasBadge(EUnitType type) { return type == EUnitType::Tank || type == EUnitType::Helicopter; }

 protected:
  void OnDestroyed() override;

 private:
  void Listen(bool state);
  void OnBattleChanged(bool active);
  void OnUnitChanged(CUnitBase* target);
  void OnRendererBlurChanged(bool on);
  void ReturnBadge(int unitIndex);

  std::vector<std::pair<int, int>> table;
  platform::Ref<CUnitManager> unitManager;
  platform::Ref<CArenaLevelController> levelController;
  platform::Ref<CCameraController> camera;
  CCameraController* cameraController = nullptr;
};

}  // namespace Cobaltfern
