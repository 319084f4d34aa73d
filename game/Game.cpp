#include "game/Game.h"

#include "platform/core/World.h"

namespace Cobaltfern {

void RegisterGame() {
  platform::World::RegisterScene("Start", [](platform::Scene&) {});
}

std::string FirstScene() { return "Start"; }

}  // namespace Cobaltfern
