/*
 * Links the button on its own object to the menu manager once its menu sets up its parts. The
 * listener id doubles as the wired flag: nonzero means listening, and destruction takes the
 * listener off and zeroes it.
 */
#include "game/interface/buttons/CButtonSettings.h"

#include "game/core/CGameController.h"
#include "game/core/GameSound.h"
#include "game/interface/menus/CMenuManager.h"
#include "platform/core/Log.h"
#include "platform/ui/Selectable.h"

namespace Cobaltfern {

void CButtonSettings::InitMenuPart() {
  if (clickListener != 0) return;  // a part found by two menus is wired once
  button = gameObject().GetComponent<platform::ui::Button>();
  platform::ui::Button* b = button.Get();
  if (b == nullptr) {
    platform::Log::Error("CButtonSettings on {0} has no button", gameObject().name());
    return;
  }
  clickListener = b->onClick.AddListener([this] { OnClick(); });
}

void CButtonSettings::OnClick() {
  PlaySound(EAudio::Click);
  if (CGameController::IsNull()) return;
  if (CMenuManager* manager = CGameController::Instance()->MenuManager()) manager->OpenSettings();
}

void CButtonSettings::OnDestroyed() {
  // The listener captures a bare this, so it must not stay on a button that outlives this
  // component.
  if (platform::ui::Button* b = button.Get(); b != nullptr && clickListener != 0) b->onClick.RemoveListener(clickListener);
  clickListener = 0;
}

}  // namespace Cobaltfern
