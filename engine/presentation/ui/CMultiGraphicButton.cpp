/*
 * Gathers the graphics below the target graphic once at start, then sends each state change to all
 * of them as a colour fade. Graphics added later are not in the list.
 */
#include "engine/presentation/ui/CMultiGraphicButton.h"

namespace ZuvoEngine {

void CMultiGraphicButton::OnStart() {
  if (platform::ui::Graphic* target = targetGraphic()) {
    std::vector<platform::ui::Graphic*> graphics;
    target->gameObject().GetComponentsInChildren<platform::ui::Graphic>(graphics);
    graphicTargets.assign(graphics.begin(), graphics.end());
  }
  // The base start comes last, so a state transition made during it would already find the list
  // filled.
  platform::ui::Button::OnStart();
}

// The base version is not called, so this fade is the whole visible effect of a state change.
void CMultiGraphicButton::DoStateTransition(platform::ui::SelectionState state, bool instant) {
  const platform::ui::ColorBlock& block = colors();
  platform::Color color = platform::Colors::White;
  switch (state) {
    case platform::ui::SelectionState::Normal: color = block.normalColor; break;
    case platform::ui::SelectionState::Highlighted: color = block.highlightedColor; break;
    case platform::ui::SelectionState::Pressed: color = block.pressedColor; break;
    case platform::ui::SelectionState::Selected: color = block.selectedColor; break;
    case platform::ui::SelectionState::Disabled: color = block.disabledColor; break;
  }
  const float duration = instant ? 0.0f : block.fadeDuration;
  for (const auto& ref : graphicTargets) {
    if (platform::ui::Graphic* graphic = ref.Get()) graphic->CrossFadeColor(color, duration, true, true);
  }
}

}  // namespace ZuvoEngine
