#pragma once
// The settings button of the game's screens: a click plays the click sound and opens the
// settings menu over whatever is showing.

#include "engine/presentation/menu/IMenuPart.h"
#include "platform/core/Component.h"
#include "platform/ui/UiEvent.h"

namespace platform::ui {
class Button;
}

namespace Cobaltfern {

class CButtonSettings : public platform::Component, public ZuvoEngine::IMenuPartInit {
 public:
  // Takes the button of this object and wires its click.
  void InitMenuPart() override;
  void OnClick();

 protected:
  void OnDestroyed() override;

 private:
  platform::Ref<platform::ui::Button> button;
  platform::ui::ListenerId clickListener = 0;
};

}  // namespace Cobaltfern
