#include "game/Game.h"

#include "game/arena/CArenaController.h"
#include "game/core/CBaseGame.h"
#include "game/core/CGameController.h"
#include "game/core/CGameStarter.h"

namespace Cobaltfern {

void RegisterGame() {
  CBaseGame::RegisterTemplate();
  CGameController::RegisterTemplate();
  CGameStarter::RegisterScene();
  CArenaController::RegisterScene();
}

std::string FirstScene() { return "Start"; }

}  // namespace Cobaltfern
