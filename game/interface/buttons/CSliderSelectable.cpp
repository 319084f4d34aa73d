/*
 * Passes each press and release to the base handling first and raises its own event afterwards, so
 * a listener reads the value as the press left it.
 */
#include "game/interface/buttons/CSliderSelectable.h"

namespace Cobaltfern {

void CSliderSelectable::OnPointerDown(platform::ui::PointerEventData& eventData) {
  Slider::OnPointerDown(eventData);
  OnHandlePointerDown.Invoke(eventData);
}

void CSliderSelectable::OnPointerUp(platform::ui::PointerEventData& eventData) {
  Selectable::OnPointerUp(eventData);
  OnHandlePointerUp.Invoke(eventData);
}

void CSliderSelectable::OnDestroyed() {
  OnHandlePointerDown.RemoveAllListeners();
  OnHandlePointerUp.RemoveAllListeners();
  Slider::OnDestroyed();
}

}  // namespace Cobaltfern
