#pragma once
// The battle's object templates (projectiles and effects). Scripts have no battle words of their
// own: a battle starts and its reward wheel closes as a player does it, with the arena menu's
// fight button and the wheel's buttons (`tap ui MenuArena/ButtonFight`,
// `tap ui MenuArenaWheel/ButtonClose`).

namespace Cobaltfern {

void RegisterBattleScript();

}  // namespace Cobaltfern
