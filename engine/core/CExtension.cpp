/*
 * Null-tolerant helpers that switch components, objects and canvas groups and find a root canvas.
 * The switches log a null argument and return, while the canvas lookup answers null without
 * logging.
 */
#include "engine/core/CExtension.h"

#include "platform/ui/Canvas.h"

#include "platform/core/Log.h"

namespace ZuvoEngine {

namespace {
std::vector<platform::Component*> MakeTempComponents() {
  std::vector<platform::Component*> list;
  // Reserving needs a statement, so a function builds the list for the static's initializer. The
  // list starts empty; only its capacity is one.
  list.reserve(1);
  return list;
}
}  // namespace

std::vector<platform::Component*> CExtension::tempComponents = MakeTempComponents();

void CExtension::SetActiveBehaviour(platform::Component* component, bool state) {
  if (component == nullptr) {
    platform::Log::Error("SetActiveBehaviour was given no component");
    return;
  }
  if (component->enabled() != state) component->SetEnabled(state);
}

void CExtension::SetActiveObject(platform::GameObject* object, bool state) {
  if (object == nullptr) {
    platform::Log::Error("SetActiveObject was given no object");
    return;
  }
  if (object->activeSelf() != state) object->SetActive(state);
}

void CExtension::SetEnableCanvas(platform::ui::CanvasGroup* group, bool state) {
  if (group == nullptr) {
    platform::Log::Error("CExtension.SetEnableCanvas: no canvas group given");
    return;
  }
  // Only these three fields change, so a group switched off is hidden and takes no input while its
  // object's active flag stays as it was.
  group->alpha = state ? 1.0f : 0.0f;
  group->interactable = state;
  group->blocksRaycasts = state;
}

platform::ui::Canvas* CExtension::GetRootCanvas(const platform::Component* component) {
  if (component == nullptr) return nullptr;
  auto* canvas = component->gameObject().GetComponentInParent<platform::ui::Canvas>();
  if (canvas == nullptr) return nullptr;
  platform::ui::Canvas* root = canvas->rootCanvas();
  // Falls back to the found canvas when it reports no root, so null means there was no component
  // or no canvas.
  return root != nullptr ? root : canvas;
}

}  // namespace ZuvoEngine
