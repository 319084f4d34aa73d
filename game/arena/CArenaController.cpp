#include "game/arena/CArenaController.h"

#include "platform/core/World.h"

namespace Cobaltfern {

void CArenaController::RegisterScene() {
  platform::World::RegisterScene("Arena", [](platform::Scene&) {
    platform::GameObject::Create("Arena")->AddComponent<CArenaController>();
  });
}

}  // namespace Cobaltfern
