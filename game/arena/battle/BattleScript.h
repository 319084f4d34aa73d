#pragma once
// The battle's words for headless scripts, and the object templates of projectiles and effects.
//
//   action `fight`: what the arena menu's fight button does (the level controller's
//   TryStartBattle); it fails when no battle can start (no player unit, or a battle runs).
//   action `close-wheel`: what the reward wheel's close button does: the plain reward and the
//   way back into the arena; it fails when no wheel is open.

namespace Cobaltfern {

void RegisterBattleScript();

}  // namespace Cobaltfern
