/*
 * Sets up the registries and the frame-time source that the arena and the other scenes rely on,
 * then names the scene to start from.
 */
#include "game/Game.h"

#include "game/arena/CArenaController.h"
#include "game/arena/battle/BattleScript.h"
#include "game/core/CBaseGame.h"
#include "game/core/CGameController.h"
#include "game/core/CGameStarter.h"
#include "game/core/CTime.h"
#include "platform/core/Time.h"
#include "platform/ui/UiScript.h"

namespace Cobaltfern {

void RegisterGame() {
  platform::ui::RegisterScriptTargets();
  // An address is handed over rather than a value, so CTime has a source to read from.
  CTime::SetFrameDeltaSource(&platform::Time::deltaTime);
  CBaseGame::RegisterTemplate();
  CGameController::RegisterTemplate();
  CGameStarter::RegisterScene();
  CArenaController::RegisterScene();
  RegisterBattleScript();
}

std::string FirstScene() { return "Start"; }

}  // namespace Cobaltfern
