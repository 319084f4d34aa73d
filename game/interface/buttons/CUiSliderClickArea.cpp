/*
 * Passes clicks on its object to a switch, through the click dispatcher there.
 */
#include "game/interface/buttons/CUiSliderClickArea.h"

#include "game/interface/buttons/CButtonOnClickAction.h"
#include "game/interface/buttons/CUiSlider.h"
#include "game/core/GameSound.h"
#include "platform/core/Log.h"

namespace Cobaltfern {

void CUiSliderClickArea::Init(CUiSlider* owner) {
  // Stored before the wired check, so a second Init can point the area at another switch without
  // adding a second callback, which would flip twice a click.
  slider = owner;
  if (wired) return;
  if (!action) action = gameObject().GetComponent<CButtonOnClickAction>();
  CButtonOnClickAction* a = action.Get();
  if (a == nullptr) {
    platform::Log::Error("CUiSliderClickArea on {0} has no CButtonOnClickAction", gameObject().name());
    return;
  }
  wired = true;
  // The dispatcher offers no way to remove a callback, so this one checks that the area still
  // exists.
  a->AddAction([self = platform::Ref<CUiSliderClickArea>(this)] {
    if (CUiSliderClickArea* area = self.Get()) area->OnClick();
  });
}

void CUiSliderClickArea::OnClick() {
  if (CUiSlider* s = slider.Get()) s->Swap();
  PlaySound(EAudio::Click);
}

}  // namespace Cobaltfern
