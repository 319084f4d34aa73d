/*
 * Keeps a two-image picture in step with a switch by listening to its value event. The first
 * picture comes from reading the value directly, since the switch raises no event for its initial
 * one.
 */
#include "game/interface/buttons/CUiSliderUpdateVisual.h"

#include "engine/presentation/ui/CMultiImageBase.h"
#include "game/interface/buttons/CUiSlider.h"
#include "platform/core/Log.h"

namespace Cobaltfern {

void CUiSliderUpdateVisual::InitMenuPart() {
  CUiSlider* s = slider.Get();
  if (s == nullptr) {
    platform::Log::Error("CUiSliderUpdateVisual on {0} has no slider", gameObject().name());
    return;
  }
  // A part set up twice listens once but still refreshes its picture.
  if (!listening) {
    s->OnValueChanged.AddListener({this, &CUiSliderUpdateVisual::OnSliderValueChanged});
    listening = true;
  }
  Show(s->Value());
}

void CUiSliderUpdateVisual::OnSliderValueChanged(float value) { Show(value); }

void CUiSliderUpdateVisual::Show(float value) {
  // The same threshold as the switch's own: exactly 0.5 is off and shows image 0.
  if (ZuvoEngine::CMultiImageBase* image = multiImage.Get()) image->SetImage(value > 0.5f ? 1 : 0);
}

void CUiSliderUpdateVisual::OnDestroyed() {
  if (!listening) return;
  listening = false;
  if (CUiSlider* s = slider.Get()) s->OnValueChanged.RemoveListener({this, &CUiSliderUpdateVisual::OnSliderValueChanged});
}

}  // namespace Cobaltfern
