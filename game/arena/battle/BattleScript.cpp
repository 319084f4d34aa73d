/*
 * Registers the battle's templates in one call, projectiles first and then particle effects.
 */
#include "game/arena/battle/BattleScript.h"

#include "game/arena/effects/ParticleTemplates.h"
#include "game/arena/projectiles/ProjectileTemplates.h"

namespace Cobaltfern {

void RegisterBattleScript() {
  RegisterProjectileTemplates();
  RegisterParticleTemplates();
}

}  // namespace Cobaltfern
