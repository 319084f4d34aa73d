#pragma once
// The battle's words for headless scripts, and the object templates of projectiles and effects.
//
//   A battle starts as a player starts it, with the arena menu's fight button (`tap ui PATH`).
//   action `close-wheel`: what the reward wheel's close button does: the plain reward and the
//   way back into the arena; it fails when no wheel is open.

namespace Cobaltfern {

void RegisterBattleScript();

}  // namespace Cobaltfern
