#pragma once
// An on/off switch drawn as a slider: a tap flips it, a drag snaps to the nearer end on release.
// Its two labels show which state it is in (the enabled label above 0.5, the disabled one at or
// below), and a separate click area beside it flips it as well.
//
// The owner calls Init with the stored value before its menu sets up its parts, so the parts that
// follow the switch (CUiSliderUpdateVisual) see that value at once.

#include "engine/core/CEvent.h"
#include "engine/presentation/ui/CUiText.h"
#include "platform/core/Component.h"
#include "platform/ui/UiEvent.h"

namespace platform::ui {
struct PointerEventData;
}

namespace Cobaltfern {

class CSliderSelectable;
class CUiSliderClickArea;

class CUiSlider : public platform::Component {
 public:
  // Set by the template builder.
  platform::Ref<CUiSliderClickArea> clickArea;
  ZuvoEngine::CUiText enabledText;
  ZuvoEngine::CUiText disabledText;

  // Raised with the value whenever the slider's value changes.
  ZuvoEngine::CEvent<float> OnValueChanged;

  // Takes the slider of this object, hands the click area this switch, sets up the labels, shows
  // `initialValue` and starts listening to the slider. A second call only sets the value.
  void Init(float initialValue);
  // The slider's value becomes clamp01(value), and the labels follow.
  void SetValueNormalized(float value);
  // Off when it was on (above 0.5), else on.
  void Swap();

  // The value is above 0.5.
  bool IsEnabled() const;
  float Value() const;
  CSliderSelectable* Slider() const;
  bool Moved() const { return moved; }

 protected:
  void OnDestroyed() override;

 private:
  void UpdateLabels(float value);
  void OnSliderValueChanged(float value);
  void OnHandlePointerDown(const platform::ui::PointerEventData& eventData);
  void OnHandlePointerUp(const platform::ui::PointerEventData& eventData);

  platform::Ref<CSliderSelectable> slider;
  float sliderValueOnStart = 0.0f;
  bool moved = false;
  bool inited = false;
  platform::ui::ListenerId sliderListener = 0;
};

}  // namespace Cobaltfern
