/*
 * Both ways of changing the box end in Toogle, which updates the icon before raising the event.
 */
#include "engine/presentation/ui/CUiCheckbox.h"

namespace ZuvoEngine {

void CUiCheckbox::Toogle() {
  isSelected = !isSelected;
  if (platform::ui::Image* image = indicatorImage.Get()) image->SetSprite(isSelected ? selectedIcon : nonSelectedIcon);
  OnCheckboxToggled.Invoke(isSelected);
}

void CUiCheckbox::SetState(bool state) {
  // Set to the opposite, so the flip lands on state.
  isSelected = !state;
  Toogle();
}

}  // namespace ZuvoEngine
