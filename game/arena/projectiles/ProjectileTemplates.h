#pragma once
// The object templates of the projectiles: "Projectiles/Basic" (the steering shot),
// "Projectiles/Heli" (the homing missile) and "Projectiles/Ballistic" (the shell), each a small
// capsule with a smoke trail.

namespace Cobaltfern {

void RegisterProjectileTemplates();

}  // namespace Cobaltfern
