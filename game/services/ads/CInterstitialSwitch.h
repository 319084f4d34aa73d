#pragma once
// Turns interstitials on or off for the run from the remote value "InterestAd" (on when not 0),
// read once when the gameplay root initialises, after start-up fetched the remote values.

#include "platform/core/Component.h"

namespace Cobaltfern {

class CAdsManagerCobaltfern;

class CInterstitialSwitch : public platform::Component {
 public:
  // Sets the switch of the game's ads manager (when there is one).
  void Init();
  // The same for a given manager (tests, and the game root's own).
  static void Apply(CAdsManagerCobaltfern& ads);
};

}  // namespace Cobaltfern
