#pragma once
// The area beside an on/off switch (its caption) that flips the switch when clicked.

#include "platform/core/Component.h"

namespace Cobaltfern {

class CButtonOnClickAction;
class CUiSlider;

class CUiSliderClickArea : public platform::Component {
 public:
  // Set by the template builder; none: the one on this object.
  platform::Ref<CButtonOnClickAction> action;

  // Called by the switch: a click flips `owner`. Wired once.
  void Init(CUiSlider* owner);
  // Flips the switch, then plays the click sound.
  void OnClick();

  CUiSlider* Slider() const { return slider.Get(); }

 private:
  platform::Ref<CUiSlider> slider;
  bool wired = false;
};

}  // namespace Cobaltfern
