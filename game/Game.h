#pragma once
// The game as the runner sees it: its scenes, templates and script actions, and the scene it starts in.

#include <string>

namespace Cobaltfern {

// Registers every scene, object template and script action of the game. Call once before the first frame.
void RegisterGame();
// The scene the run starts in.
std::string FirstScene();

}  // namespace Cobaltfern
