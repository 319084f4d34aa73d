#pragma once
// Dims every graphic on its object and below by multipliers while switched off, and brings the
// colours back when switched on; can carry the button's interactable flag along.

#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace ZuvoEngine {

class CUiButtonInteractable : public platform::Component {
 public:
  float dissabledColorMod = 0.5f;
  float dissabledAlphaMod = 1.0f;
  bool affectButtonInteractibility = true;

  // Nothing when the state is unchanged. Off: red, green and blue times dissabledColorMod and
  // alpha times dissabledAlphaMod; on: divided by them (at least 0.00001); alpha kept in 0..1.
  void SetInteractable(bool state);
  // Switches to the other state: an editor convenience (its editor name, TEST, is the test
  // framework's macro here).
  void TestToggle() { SetInteractable(!isInteractable); }

  bool IsInteractable() const { return isInteractable; }

 protected:
  void OnStart() override { Init(); }

 private:
  void Init();

  std::vector<platform::Ref<platform::ui::Graphic>> uiElements;
  platform::Ref<platform::ui::Button> button;
  bool isInited = false;
  bool isInteractable = true;
};

}  // namespace ZuvoEngine
