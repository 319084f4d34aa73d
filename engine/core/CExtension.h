#pragma once
// Component and object switches that write only when the value changes.

#include <vector>

#include "platform/core/Component.h"

namespace platform::ui {
class Canvas;
class CanvasGroup;
}  // namespace platform::ui

namespace ZuvoEngine {

class CExtension {
 public:
  CExtension() = delete;

  // Sets the component's enabled flag only when it differs. A null component is logged.
  static void SetActiveBehaviour(platform::Component* component, bool state);
  // Sets the object's active flag only when it differs. A null object is logged.
  static void SetActiveObject(platform::GameObject* object, bool state);
  static float ToFloat(bool value) { return value ? 1.0f : 0.0f; }
  // On: alpha 1, interactable, blocking rays. Off: alpha 0, neither. Always written.
  static void SetEnableCanvas(platform::ui::CanvasGroup* group, bool state);
  // The root canvas of the nearest canvas above the component (or that canvas when it is the root).
  static platform::ui::Canvas* GetRootCanvas(const platform::Component* component);

  // Scratch list with room for one component, for lookups that must not allocate.
  static std::vector<platform::Component*> tempComponents;
};

}  // namespace ZuvoEngine
