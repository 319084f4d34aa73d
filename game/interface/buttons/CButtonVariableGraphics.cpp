/*
 * Moves a button's content between two fixed positions as the pointer presses and releases. Both
 * come from one capture in Init, which must run while the content is at rest.
 */
#include "game/interface/buttons/CButtonVariableGraphics.h"

#include "platform/ui/RectTransform.h"

namespace Cobaltfern {

void CButtonVariableGraphics::Init() {
  platform::ui::RectTransform* rect = content.Get();
  if (rect == nullptr) return;
  inited = true;
  originPosition = rect->anchoredPosition();
  // A rest position of (0, 10) gives a pressed one of (0, -6). Both are absolute, so repeated
  // presses cannot make the content drift.
  targetPosition = originPosition + glm::vec2(0.0f, -PressOffset);
}

void CButtonVariableGraphics::OnStart() {
  if (!inited) Init();
}

void CButtonVariableGraphics::OnPointerDown(platform::ui::PointerEventData& /*eventData*/) {
  if (!inited) Init();
  // Init leaves the flag down when no content is set.
  if (!inited) return;
  pressed = true;
  MoveContent(targetPosition);
}

void CButtonVariableGraphics::OnPointerUp(platform::ui::PointerEventData& /*eventData*/) {
  if (!inited) return;
  pressed = false;
  MoveContent(originPosition);
}

void CButtonVariableGraphics::OnDisabled() {
  if (!pressed) return;
  pressed = false;
  MoveContent(originPosition);
}

void CButtonVariableGraphics::MoveContent(glm::vec2 position) {
  if (platform::ui::RectTransform* rect = content.Get()) rect->SetAnchoredPosition(position);
}

}  // namespace Cobaltfern
