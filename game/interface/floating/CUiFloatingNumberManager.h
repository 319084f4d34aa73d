#pragma once
// Damage numbers: a number rises from an enemy unit at every hit it takes (red for a critical
// hit, white for a normal one), one unit up with an ease-out over half a second, and goes back to
// its pool in the first late update after that. Hits on the player's units show none.

#include <glm/vec3.hpp>

#include "game/arena/units/SUnitDamage.h"
#include "game/interface/floating/CUiFloatingCanvas.h"
#include "game/interface/floating/FloatingFade.h"
#include "game/interface/floating/FloatingTypes.h"

namespace Cobaltfern {

class CCameraController;
class CUiFloatingNumberManager;
class CUiNumber;
class CUnitManager;

class CUiFloatingNumber : public CUiFloatingCanvasFaded<EFloatingNumberType> {
 public:
  static constexpr float Duration = 0.5f;
  static constexpr platform::Color CriticalColor{0.8f, 0.0f, 0.0f, 1.0f};
  static constexpr platform::Color NormalColor{1.0f, 1.0f, 1.0f, 1.0f};

  // Set by the template builder.
  EFloatingNumberType type = EFloatingNumberType::Damage;
  CUiNumber* label = nullptr;

  glm::vec3 positionOffset{0.0f, 1.0f, 0.0f};

  EFloatingNumberType Type() const override { return type; }
  // Starts the number for a hit: over the target with a random spread, coloured by its kind.
  void Init(CUiFloatingNumberManager* owner, const SDamageInfo& damage);
  void UpdateObject() override;
  void OnEnqueue() override;
  void OnDequeue() override;

  float Time() const { return time; }
  glm::vec3 OriginPosition() const { return originPosition; }
  // How far up the number is at `t` seconds (0 to 1, the top at Duration).
  static float Rise(float t) {
    const float u = 1.0f - 2.0f * t;
    return 1.0f - u * u;
  }

 private:
  CUiFloatingNumberManager* manager = nullptr;
  glm::vec3 originPosition{0.0f};
  float time = 0.0f;
};

class CUiFloatingNumberManager : public CUiFloatingCanvasManager<EFloatingNumberType, CUiFloatingNumber> {
 public:
  static constexpr const char* ObjectName = "FloatingNumberManager";
  static constexpr const char* DamageTemplatePath = "Interface/Floating/NumberDamage";

  static void RegisterTemplates();
  // Builds the manager on its own canvas under `parent` (the arena root).
  static void Build(platform::GameObject& parent);

  // The pool; the arena's unit manager and the gameplay root's camera.
  void Init() override;
  void Init(CUnitManager* units, CCameraController* camera);

  // A number asks to go back (at this frame's late update).
  void ReleaseNumber(CUiFloatingNumber* number) { Return(number); }

  glm::vec3 ComputeScreenPosition(const glm::vec3& world) const {
    return FloatingFade::ScreenPoint(cameraController, world);
  }

 protected:
  void OnDestroyed() override;

 private:
  void Listen(bool state);
  void OnUnitDamaged(const SDamageInfo& damage);

  platform::Ref<CUnitManager> unitManager;
  CCameraController* cameraController = nullptr;
};

}  // namespace Cobaltfern
