#pragma once
// A hint that pulses while its menu is open: the tweener plays its default tween from open start
// and stops at close end.

#include "game/interface/buttons/CTapToContinueBase.h"

namespace ZuvoEngine {
class CTweener;
}

namespace Cobaltfern {

class CTapToContinuePulse : public CTapToContinueBase {
 public:
  // Set by the template builder.
  platform::Ref<ZuvoEngine::CTweener> pulseTween;

  void OnMenuOpenStart() override;
  void OnMenuCloseEnd() override;
};

}  // namespace Cobaltfern
