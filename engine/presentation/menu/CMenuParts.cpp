#include "engine/presentation/menu/CMenuParts.h"

#include "engine/core/CExtension.h"

namespace ZuvoEngine {

void CMenuAutoDisableButton::OnCreated() { button = gameObject().GetComponent<platform::ui::Button>(); }

void CMenuAutoDisableButton::SetInteractable(bool state) {
  // The menu may tell the part before its own creation hook ran (a part under an inactive object).
  if (!button) button = gameObject().GetComponent<platform::ui::Button>();
  if (platform::ui::Button* b = button.Get(); b != nullptr && b->interactable() != state) b->SetInteractable(state);
}

void CUiMenuAutoDisableObject::InitMenuPart() {
  go = &gameObject();
  CExtension::SetActiveObject(go.Get(), false);
}

void CUiMenuAutoDisableObject::OnMenuOpenStart() {
  if (platform::GameObject* object = go.Get()) CExtension::SetActiveObject(object, true);
}

void CUiMenuAutoDisableObject::OnMenuCloseEnd() {
  if (platform::GameObject* object = go.Get()) CExtension::SetActiveObject(object, false);
}

}  // namespace ZuvoEngine
