#pragma once
// Crosshairs: a controller switches between several crosshairs (each made of parts), widens
// them with weapon spread, blends their colour and the opacity of their special graphics, and
// keeps them hidden while any caller blocks them.

#include <map>
#include <set>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/render/RenderTypes.h"

namespace platform::ui {
class CanvasGroup;
class Graphic;
class RectTransform;
}  // namespace platform::ui

namespace ZuvoEngine {

class CCrosshairBase;

class CCrosshairPart : public platform::Component {
 public:
  platform::ui::CanvasGroup* canvasGroup = nullptr;
  platform::ui::Graphic* graphics = nullptr;
  bool updatePos = true;
  bool updateScale = false;
  float scaleMod = 0.0f;
  platform::ui::RectTransform* rect = nullptr;

  // Records the rest position and the right direction.
  void Init();
  void UpdatePart(const CCrosshairBase& crosshair, float size, const platform::Color& color, float alpha);

  const glm::vec3& DefaultPosition() const { return defaultPosition; }

 private:
  glm::vec3 defaultPosition{0.0f};
  glm::vec3 rightDir{1.0f, 0.0f, 0.0f};
};

class CCrosshairBase : public platform::Component {
 public:
  std::vector<CCrosshairPart*> parts;
  float visualSpreadModificator = 5.0f;
  platform::Color defaultColor{1.0f};
  float min = 0.0f;

  virtual int GetCrosshairType() const = 0;
  // Shows or hides the crosshair's object.
  virtual void SetActiveState(bool active);

  void Init();
  void UpdateParts(float size, const platform::Color& color, float alpha);
  void SetMinSpread(float value) { min = value * 50.0f; }
  float GetSpread() const { return visualSpreadModificator; }
  const platform::Color& DefaultColor() const { return defaultColor; }
};

class CCrosshairControllerBase : public platform::Component {
 public:
  std::vector<CCrosshairBase*> crosshairs;
  float lerpSpeed = 7.0f;
  float maxRecoil = 25.0f;
  float sizeModificator = 1.0f;

  // A registered type hides the current crosshair and shows the new one; any other type hides
  // the current one, which stays current.
  void EnableCrosshair(int type);
  void SetSpread(float spread);
  void SetColor(const platform::Color& color) { targetColor = color; }
  void EnableSpecialGraphics(bool on) { targetAlpha = on ? 1.0f : 0.0f; }
  // Showing is refused while any blocker is set; nothing without a current crosshair.
  virtual void SetCrossharActive(bool active);
  // true removes the blocker, false adds it; then the current crosshair shows when no blocker is
  // left and hides otherwise.
  void SetCanActivate(bool can, const platform::Object* blocker);
  void LogBlockers() const;

  // One GUI pass: size, colour and alpha move toward their targets and the parts follow.
  void GuiPass(float frameTime);

  CCrosshairBase* CurrentActive() const { return currentActive; }
  float TargetSize() const { return targetSize; }
  float CurrentSize() const { return currentSize; }
  std::size_t Blockers() const { return crosshairBlockers.size(); }

 protected:
  void OnCreated() override;
  // The platform has no separate GUI pass: it runs once a frame, after the other updates.
  void OnLateUpdate() override;
  int ExecutionOrder() const override { return 10000; }

 private:
  void Init();

  std::map<int, CCrosshairBase*> crosshairsDb;
  std::set<const platform::Object*> crosshairBlockers;
  bool isInited = false;
  float targetSize = 0.0f;
  float currentSize = 0.0f;
  platform::Color targetColor{1.0f};
  platform::Color currentColor{1.0f};
  float targetAlpha = 0.0f;
  float currentAlpha = 0.0f;
  CCrosshairBase* currentActive = nullptr;
};

}  // namespace ZuvoEngine
