#pragma once
// A two-sprite check box with a toggled event.

#include "platform/core/Component.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiEvent.h"

namespace ZuvoEngine {

// An event with one bool argument, wired to screens like a button's click.
using CEventBool = platform::ui::UiEvent<bool>;

class CUiCheckbox : public platform::Component {
 public:
  platform::Ref<platform::ui::Image> indicatorImage;
  platform::Sprite selectedIcon;
  platform::Sprite nonSelectedIcon;
  CEventBool OnCheckboxToggled;

  // Flips the state, shows its icon and raises OnCheckboxToggled with it.
  virtual void Toogle();
  // Ends in `state`, showing its icon and raising the event even when the state was already so.
  void SetState(bool state);
  // The click handler wired to the box's button.
  void button_CheckBoxToogle() { Toogle(); }

  bool IsSelected() const { return isSelected; }

 private:
  bool isSelected = false;
};

}  // namespace ZuvoEngine
