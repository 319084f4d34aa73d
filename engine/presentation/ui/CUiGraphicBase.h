#pragma once
// Plain wrappers of UI graphics that remember what they last wrote and touch the UI component
// only when a value really changes, for widgets that update images and labels every frame.

#include <cmath>

#include "platform/core/Component.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/RectTransform.h"

namespace ZuvoEngine {

class CUiGraphicBase {
 public:
  virtual ~CUiGraphicBase() = default;

  // The wrapped component's object and rectangle (null before set-up).
  platform::GameObject* SceneObject() const { return sceneObject.Get(); }
  platform::ui::RectTransform* RectTransform() const { return rectTransform.Get(); }

  // Two floats are equal when they differ by less than 0.00001.
  static bool IsFloatEqual(float a, float b) { return std::abs(a - b) < 0.00001f; }
  // Equal in colour: red, green and blue each within 0.00001 (alpha is not compared).
  static bool IsRGBEqual(const platform::Color& a, const platform::Color& b) {
    return IsFloatEqual(a.r, b.r) && IsFloatEqual(a.g, b.g) && IsFloatEqual(a.b, b.b);
  }

 protected:
  void BaseInit(platform::Component* component);

  platform::Ref<platform::GameObject> sceneObject;
  platform::Ref<platform::ui::RectTransform> rectTransform;
};

}  // namespace ZuvoEngine
