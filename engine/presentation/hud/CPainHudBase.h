#pragma once
// The damage heads-up display: tints the screen when the player is hit, can pulse it while
// health is low, and shows for each attacker an arrow on the screen's edge ring that points
// toward it and fades out.

#include <map>
#include <optional>
#include <vector>

#include "engine/core/CSimplePool.h"
#include "platform/core/Component.h"
#include "platform/render/RenderTypes.h"

namespace platform::ui {
class Image;
class RectTransform;
}  // namespace platform::ui

namespace ZuvoEngine {

class CPainHudBase : public platform::Component {
 public:
  class CArrow {
   public:
    platform::ui::RectTransform* rect = nullptr;
    platform::ui::Image* img = nullptr;
    std::optional<float> angle;
    platform::GameObject* gObject = nullptr;
  };
  struct SInflictor {
    platform::Ref<platform::GameObject> Transform;
    CArrow* Arrow = nullptr;
    float DamageTime = 0.0f;
  };
  struct SInflictorInfo {
    SInflictor Inflictor;
    int Id = 0;
  };

  float painIntensity = 0.2f;
  float painSpeed = 0.4f;
  platform::ui::Image* painImage = nullptr;
  float arrowVisibleDuration = 1.5f;
  float arrowShakeDuration = 0.125f;
  // The arrow's template (made from a resources template, so it can be copied) and the parent of
  // new arrows.
  platform::ui::RectTransform* arrowTemplate = nullptr;
  platform::ui::RectTransform* arrowHolder = nullptr;
  int initialPoolSize = 5;
  platform::Color painColor{0.8f, 0.0f, 0.0f, 0.0f};
  platform::Color flashInvisibleColor{1.0f, 0.0f, 0.0f, 0.0f};
  float lowHealthPushIntensityModificator = 1.0f;

  // The transform of the camera the arrows are relative to.
  virtual platform::Transform* GetActiveCamera() = 0;

  void HudDamageApply(platform::Transform* attacker, float damage, bool bloodEffect);
  void DoBloodEffect(float damage);
  void SetLowHealthPulseLoop(bool on) { doLowHealthPulseLoop = on; }
  void HudDamageStop();

  // The arrow angle (degrees) for an attacker at `local` in the camera's space: 0 straight ahead,
  // -90 to the right, -180 behind.
  static float ArrowAngle(const glm::vec3& local);

  const std::map<int, SInflictor>& Inflictors() const { return inflictors; }
  std::size_t FreeArrows() const { return freeArrows.size(); }
  const platform::Color& ArrowColor() const { return arrowColor; }

  int ExecutionOrder() const override { return 10000; }
  ~CPainHudBase() override;

 protected:
  void OnCreated() override;
  // After the other updates: arrows, then the flash.
  void OnLateUpdate() override;

 private:
  void Init();
  // The first free arrow, or a new copy of the template; null when none can be made.
  CArrow* GetArrow(bool show);
  // A new copy of the template; null when none can be made (no template, or one without an image).
  CArrow* MakeArrow();
  void ReturnArrow(CArrow* arrow);

  std::map<int, SInflictor> inflictors;
  platform::Color arrowColor{0.8f, 0.0f, 0.0f, 0.0f};
  std::vector<CArrow*> freeArrows;
  std::vector<SInflictorInfo> arrowsToRemove;
  bool doLowHealthPulseLoop = false;
  bool isInited = false;
  std::vector<std::unique_ptr<CArrow>> arrows;  // every arrow made, free or shown
  CBaseObjectInstantiator instantiator;
};

}  // namespace ZuvoEngine
