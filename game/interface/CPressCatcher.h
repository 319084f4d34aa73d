#pragma once
// Takes the presses that land on its object's graphic and does nothing with them, so nothing
// under it (the menus, the board) sees them: the loading screen's background and the tutorial
// overlay's catcher.

#include "platform/core/Component.h"
#include "platform/ui/EventSystem.h"

namespace Cobaltfern {

class CPressCatcher final : public platform::Component,
                            public platform::ui::IPointerDownHandler,
                            public platform::ui::IPointerClickHandler {
 public:
  void OnPointerDown(platform::ui::PointerEventData&) override {}
  void OnPointerClick(platform::ui::PointerEventData&) override {}
};

}  // namespace Cobaltfern
