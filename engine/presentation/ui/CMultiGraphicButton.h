#pragma once
// A button whose state colours fade every graphic under its target graphic, not just the one.

#include <vector>

#include "platform/ui/Selectable.h"

namespace ZuvoEngine {

class CMultiGraphicButton : public platform::ui::Button {
 public:
  const std::vector<platform::Ref<platform::ui::Graphic>>& GraphicTargets() const { return graphicTargets; }

 protected:
  void OnStart() override;
  // Every target graphic fades to the state's colour of the colour block (white for another
  // state) over the fade duration (at once when `instant`), in real time and with alpha. The
  // block's multiplier is not applied.
  void DoStateTransition(platform::ui::SelectionState state, bool instant) override;

 private:
  std::vector<platform::Ref<platform::ui::Graphic>> graphicTargets;
};

}  // namespace ZuvoEngine
