#pragma once
// The object templates of the arena's effects ("Particles/Merge", "Particles/Hit", ...): each an
// effect root with two alternative emitters (the same effect at two sizes) that play once and
// stop; an emitter is a few layers of particles (a flash, sparks, smoke...) played together.

namespace Cobaltfern {

void RegisterParticleTemplates();

}  // namespace Cobaltfern
