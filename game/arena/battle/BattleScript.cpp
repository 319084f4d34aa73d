#include "game/arena/battle/BattleScript.h"

#include <string>
#include <vector>

#include "game/arena/CArenaLevelController.h"
#include "game/interface/menus/wheel/CMenuArenaWheel.h"
#include "game/arena/effects/ParticleTemplates.h"
#include "game/arena/projectiles/ProjectileTemplates.h"
#include "platform/core/World.h"
#include "platform/runner/Script.h"

namespace Cobaltfern {
namespace {

bool Fight(const std::vector<std::string>& /*args*/, std::string& error) {
  CArenaLevelController* level = platform::World::FindObjectOfType<CArenaLevelController>();
  if (level == nullptr) {
    error = "the arena is not loaded";
    return false;
  }
  if (level->IsBattleActive()) {
    error = "a battle is already running";
    return false;
  }
  if (!level->TryStartBattle()) {
    error = "no player unit on the board";
    return false;
  }
  return true;
}

bool CloseWheel(const std::vector<std::string>& /*args*/, std::string& error) {
  CMenuArenaWheel* wheel = platform::World::FindObjectOfType<CMenuArenaWheel>();
  if (wheel == nullptr || !wheel->IsActive()) {
    error = "no reward wheel is open";
    return false;
  }
  wheel->DiscardReward();
  return true;
}

}  // namespace

void RegisterBattleScript() {
  RegisterProjectileTemplates();
  RegisterParticleTemplates();
  platform::Script::RegisterAction("fight", 0, Fight);
  platform::Script::RegisterAction("close-wheel", 0, CloseWheel);
}

}  // namespace Cobaltfern
