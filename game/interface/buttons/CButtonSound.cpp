#include "game/interface/buttons/CButtonSound.h"

#include "game/interface/buttons/CButtonOnClickAction.h"
#include "game/core/GameSound.h"
#include "platform/core/Log.h"

namespace Cobaltfern {

void CButtonSound::InitMenuPart() {
  if (added) return;  // a part found by two menus plays its sound once a click
  auto* action = gameObject().GetComponent<CButtonOnClickAction>();
  if (action == nullptr) {
    platform::Log::Error("CButtonSound on {0} has no CButtonOnClickAction", gameObject().name());
    return;
  }
  added = true;
  // The sound as it is set at the click; nothing once this component is gone.
  action->AddAction([self = platform::Ref<CButtonSound>(this)] {
    if (CButtonSound* sound = self.Get()) PlaySound(sound->audioToPlay);
  });
}

}  // namespace Cobaltfern
