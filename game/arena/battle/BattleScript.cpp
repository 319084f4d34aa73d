#include "game/arena/battle/BattleScript.h"

#include <string>
#include <vector>

#include "game/interface/menus/wheel/CMenuArenaWheel.h"
#include "game/arena/effects/ParticleTemplates.h"
#include "game/arena/projectiles/ProjectileTemplates.h"
#include "platform/core/World.h"
#include "platform/runner/Script.h"

namespace Cobaltfern {
namespace {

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
  platform::Script::RegisterAction("close-wheel", 0, CloseWheel);
}

}  // namespace Cobaltfern
