/*
 * Dimming scales each graphic's current colour and keeps no copy of the original, so switching on
 * multiplies by the inverse.
 */
#include "engine/presentation/ui/CUiButtonInteractable.h"

#include <algorithm>

namespace ZuvoEngine {

void CUiButtonInteractable::Init() {
  if (isInited) return;
  isInited = true;
  std::vector<platform::ui::Graphic*> graphics;
  gameObject().GetComponentsInChildren<platform::ui::Graphic>(graphics);
  uiElements.assign(graphics.begin(), graphics.end());
  button = gameObject().GetComponent<platform::ui::Button>();
}

void CUiButtonInteractable::SetInteractable(bool state) {
  // This can be called before the start, so the elements are gathered here if needed.
  Init();
  // Without this, a second switch-off would dim again, 0.4 to 0.2.
  if (state == isInteractable) return;
  if (platform::ui::Button* b = button.Get(); affectButtonInteractibility && b != nullptr) b->SetInteractable(state);
  // With 0.5, a red of 0.8 becomes 0.4, and the factor 2 brings back 0.8.
  const float colorMod = state ? 1.0f / std::max(dissabledColorMod, 0.00001f) : dissabledColorMod;
  const float alphaMod = state ? 1.0f / std::max(dissabledAlphaMod, 0.00001f) : dissabledAlphaMod;
  for (const auto& ref : uiElements) {
    platform::ui::Graphic* graphic = ref.Get();
    if (graphic == nullptr) continue;
    platform::Color c = graphic->color();
    c.r *= colorMod;
    c.g *= colorMod;
    c.b *= colorMod;
    c.a = std::clamp(c.a * alphaMod, 0.0f, 1.0f);
    graphic->SetColor(c);
  }
  isInteractable = state;
}

}  // namespace ZuvoEngine
