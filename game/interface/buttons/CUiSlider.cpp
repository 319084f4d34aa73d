/*
 * Turns a continuous slider into a two-state switch. A press records the value, every change after
 * it is checked against that record, and the release then either snaps to an end or flips. Each
 * change is passed on through OnValueChanged, which also drives the labels. Init has to run first,
 * since until then there is no slider to read or set.
 */
#include "game/interface/buttons/CUiSlider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CExtension.h"
#include "game/interface/buttons/CSliderSelectable.h"
#include "game/interface/buttons/CUiSliderClickArea.h"
#include "game/core/GameSound.h"
#include "platform/core/Log.h"

namespace Cobaltfern {
namespace {

// A value further than this from the one at the press counts as a drag.
constexpr float MoveTolerance = 0.00001f;

void ShowLabel(ZuvoEngine::CUiText& label, bool state) {
  if (platform::ui::Text* text = label.TextElement()) ZuvoEngine::CExtension::SetActiveObject(&text->gameObject(), state);
}

}  // namespace

void CUiSlider::Init(float initialValue) {
  if (inited) {
    SetValueNormalized(initialValue);
    return;
  }
  slider = gameObject().GetComponent<CSliderSelectable>();
  CSliderSelectable* s = slider.Get();
  if (s == nullptr) {
    platform::Log::Error("CUiSlider on {0} has no CSliderSelectable", gameObject().name());
    return;
  }
  // Set only once the slider is found, so an Init that failed can be tried again.
  inited = true;
  if (CUiSliderClickArea* area = clickArea.Get()) area->Init(this);
  if (enabledText.TextElement() != nullptr) enabledText.Init();
  if (disabledText.TextElement() != nullptr) disabledText.Init();
  // Set before the listeners are attached, so the stored value is not announced through
  // OnValueChanged as a change.
  SetValueNormalized(initialValue);

  OnValueChanged.AddListener({this, &CUiSlider::UpdateLabels});
  sliderListener = s->onValueChanged.AddListener([this](float value) { OnSliderValueChanged(value); });
  s->OnHandlePointerDown.AddListener({this, &CUiSlider::OnHandlePointerDown});
  s->OnHandlePointerUp.AddListener({this, &CUiSlider::OnHandlePointerUp});
}

void CUiSlider::SetValueNormalized(float value) {
  CSliderSelectable* s = slider.Get();
  if (s == nullptr) return;
  s->SetValue(std::clamp(value, 0.0f, 1.0f));
  // Called directly as well as through the event, because during Init the event is not connected
  // yet.
  UpdateLabels(s->value());
}

void CUiSlider::Swap() { SetValueNormalized(IsEnabled() ? 0.0f : 1.0f); }

bool CUiSlider::IsEnabled() const { return Value() > 0.5f; }

float CUiSlider::Value() const {
  const CSliderSelectable* s = slider.Get();
  return s != nullptr ? s->value() : 0.0f;
}

CSliderSelectable* CUiSlider::Slider() const { return slider.Get(); }

void CUiSlider::UpdateLabels(float value) {
  ShowLabel(enabledText, value > 0.5f);
  ShowLabel(disabledText, !(value > 0.5f));
}

void CUiSlider::OnSliderValueChanged(float value) {
  // Once up, the flag stays up until the next press: a drag from 0 to 0.3 and back to 0 still
  // counts as a drag and ends at 0 instead of flipping.
  if (std::abs(value - sliderValueOnStart) >= MoveTolerance) moved = true;
  OnValueChanged.Invoke(value);
}

void CUiSlider::OnHandlePointerDown(const platform::ui::PointerEventData& /*eventData*/) {
  PlaySound(EAudio::Click);
  sliderValueOnStart = Value();
  moved = false;
}

void CUiSlider::OnHandlePointerUp(const platform::ui::PointerEventData& /*eventData*/) {
  if (moved) {
    // A drag let go at 0.7 ends at 1, and one let go at exactly 0.5 ends at 0.
    SetValueNormalized(Value() > 0.5f ? 1.0f : 0.0f);
  } else {
    Swap();
  }
}

void CUiSlider::OnDestroyed() {
  OnValueChanged.RemoveAllListeners();
  if (CSliderSelectable* s = slider.Get()) {
    if (sliderListener != 0) s->onValueChanged.RemoveListener(sliderListener);
    // Only this switch's own handlers come off, since the slider's events may have other
    // listeners.
    s->OnHandlePointerDown.RemoveListener({this, &CUiSlider::OnHandlePointerDown});
    s->OnHandlePointerUp.RemoveListener({this, &CUiSlider::OnHandlePointerUp});
  }
  sliderListener = 0;
}

}  // namespace Cobaltfern
