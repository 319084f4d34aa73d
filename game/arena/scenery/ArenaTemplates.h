#pragma once
// Object templates of the arena's scenery: the tiles (corner, wall, ground) and the outskirt of
// each arena, and the flying decorations.

namespace Cobaltfern {

void RegisterArenaTemplates();

}  // namespace Cobaltfern
