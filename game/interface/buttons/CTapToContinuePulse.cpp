/*
 * Ties a tweener to the menu's opening and closing; with no tweener set, both steps do nothing.
 */
#include "game/interface/buttons/CTapToContinuePulse.h"

#include "engine/presentation/tween/CTweener.h"

namespace Cobaltfern {

void CTapToContinuePulse::OnMenuOpenStart() {
  if (ZuvoEngine::CTweener* tweener = pulseTween.Get()) tweener->Tween();
}

void CTapToContinuePulse::OnMenuCloseEnd() {
  if (ZuvoEngine::CTweener* tweener = pulseTween.Get()) tweener->Stop();
}

}  // namespace Cobaltfern
