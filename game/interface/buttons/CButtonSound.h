#pragma once
// A sound for a game button: at part set-up it adds a callback to the CButtonOnClickAction of its
// object that plays audioToPlay on every click.

#include "engine/presentation/menu/IMenuPart.h"
#include "game/core/Enums.h"
#include "platform/core/Component.h"

namespace Cobaltfern {

class CButtonSound : public platform::Component, public ZuvoEngine::IMenuPartInit {
 public:
  EAudio audioToPlay = EAudio::Click;

  void InitMenuPart() override;

 private:
  bool added = false;
};

}  // namespace Cobaltfern
