/*
 * Points the wrapper's two references at a component's object and rectangle, or empties both when
 * there is no component.
 */
#include "engine/presentation/ui/CUiGraphicBase.h"

namespace ZuvoEngine {

void CUiGraphicBase::BaseInit(platform::Component* component) {
  if (component == nullptr) {
    sceneObject.Reset();
    rectTransform.Reset();
    return;
  }
  sceneObject = &component->gameObject();
  rectTransform = &platform::ui::EnsureRectTransform(component->gameObject());
}

}  // namespace ZuvoEngine
