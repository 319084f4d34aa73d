#pragma once
// The settings menu's store-page button. The desktop has no store app: the address is logged
// and handed to the platform's opener, which records it and opens nothing.

#include "engine/presentation/menu/IMenuPart.h"
#include "platform/core/Component.h"

namespace Cobaltfern {

class CButtonOnClickAction;

class CMenuSettingsRateUs : public platform::Component, public ZuvoEngine::IMenuPartInit {
 public:
  // Set by the template builder.
  platform::Ref<CButtonOnClickAction> rateUsButton;

  // Wires the button to DoRateUs.
  void InitMenuPart() override;
  // Logs "Store page: <address>" and opens the game's store page for the running platform.
  static void DoRateUs();
};

}  // namespace Cobaltfern
