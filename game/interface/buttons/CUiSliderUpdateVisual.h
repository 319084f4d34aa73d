#pragma once
// A picture that follows an on/off switch: image 1 of its multi-image while the switch is on,
// image 0 while it is off.

#include "engine/presentation/menu/IMenuPart.h"
#include "platform/core/Component.h"

namespace ZuvoEngine {
class CMultiImageBase;
}

namespace Cobaltfern {

class CUiSlider;

class CUiSliderUpdateVisual : public platform::Component, public ZuvoEngine::IMenuPartInit {
 public:
  // Set by the template builder.
  platform::Ref<CUiSlider> slider;
  platform::Ref<ZuvoEngine::CMultiImageBase> multiImage;

  // Shows the switch's state at once and follows every change.
  void InitMenuPart() override;

 protected:
  void OnDestroyed() override;

 private:
  void OnSliderValueChanged(float value);
  void Show(float value);

  bool listening = false;
};

}  // namespace Cobaltfern
