#pragma once
// The UI slider of the game's on/off switches: a plain slider that also tells its owner when the
// pointer presses and releases it.

#include "engine/core/CEvent.h"
#include "platform/ui/Slider.h"

namespace Cobaltfern {

class CSliderSelectable : public platform::ui::Slider {
 public:
  // After the slider's own handling of the press (which may move the value to the pointer).
  ZuvoEngine::CEvent<platform::ui::PointerEventData> OnHandlePointerDown;
  // After the selectable's handling of the release.
  ZuvoEngine::CEvent<platform::ui::PointerEventData> OnHandlePointerUp;

  void OnPointerDown(platform::ui::PointerEventData& eventData) override;
  void OnPointerUp(platform::ui::PointerEventData& eventData) override;

 protected:
  void OnDestroyed() override;
};

}  // namespace Cobaltfern
