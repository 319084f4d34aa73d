#pragma once
// The object templates of the arena's effects ("Particles/Merge", "Particles/Hit", ...): each an
// effect root with two alternative emitters that play once and stop.

namespace Cobaltfern {

void RegisterParticleTemplates();

}  // namespace Cobaltfern
