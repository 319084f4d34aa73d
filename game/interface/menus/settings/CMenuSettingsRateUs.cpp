/*
 * Connects a button to a handler that looks up the store address and passes it to the platform to
 * open.
 */
#include "game/interface/menus/settings/CMenuSettingsRateUs.h"

#include "engine/core/CZuvoEngine.h"
#include "game/interface/buttons/CButtonOnClickAction.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"

namespace Cobaltfern {

void CMenuSettingsRateUs::InitMenuPart() {
  // DoRateUs is static, so the action needs no pointer to this component.
  if (CButtonOnClickAction* button = rateUsButton.Get()) button->AddAction(&CMenuSettingsRateUs::DoRateUs);
}

void CMenuSettingsRateUs::DoRateUs() {
  const std::optional<std::string> url = ZuvoEngine::CZuvoEngine::GetStoreURL();
  if (!url) {
    platform::Log::Warning("Store page: this platform has no store page");
    return;
  }
  platform::Log::Info("Store page: {}", *url);
  platform::Application::OpenURL(*url);
}

}  // namespace Cobaltfern
