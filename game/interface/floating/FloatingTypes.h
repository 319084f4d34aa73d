#pragma once
// The kinds of the floating canvases (health bars, damage numbers, tier badges, the pointing
// hand), the spaces a hand can follow its target in, and the command that places a hand.

#include <glm/vec3.hpp>

#include "game/core/EnumTable.h"

namespace platform {
class Transform;
}

namespace Cobaltfern {

#define COBALTFERN_EFLOATINGHEALTHTYPE(X) X(None, 0) X(Player, 1) X(Enemy, 2) X(Boss, 3)
COBALTFERN_ENUM(EFloatingHealthType, COBALTFERN_EFLOATINGHEALTHTYPE)

#define COBALTFERN_EFLOATINGNUMBERTYPE(X) X(None, 0) X(Damage, 1)
COBALTFERN_ENUM(EFloatingNumberType, COBALTFERN_EFLOATINGNUMBERTYPE)

#define COBALTFERN_EFLOATINGTIERTYPE(X) X(None, 0) X(Player, 1)
COBALTFERN_ENUM(EFloatingTierType, COBALTFERN_EFLOATINGTIERTYPE)

#define COBALTFERN_EFLOATINGHANDTYPE(X) X(None, 0) X(Point, 1)
COBALTFERN_ENUM(EFloatingHandType, COBALTFERN_EFLOATINGHANDTYPE)

// Screen: the target is a UI element (its position is a screen point); World: a point in the
// arena, seen through the game camera.
#define COBALTFERN_EFLOATINGHANDSPACE(X) X(None, 0) X(Screen, 1) X(World, 2)
COBALTFERN_ENUM(EFloatingHandSpace, COBALTFERN_EFLOATINGHANDSPACE)

// What a hand shows: with a target transform it points at the target and follows it; without one
// it swipes from OriginPosition to TargetPosition (world points) over and over.
struct SFloatingHandCommand {
  EFloatingHandSpace Space = EFloatingHandSpace::None;
  // The order of the hands' canvas; 0 keeps the order the manager started with.
  int SortingOrder = 0;
  const platform::Transform* TargetTransform = nullptr;
  glm::vec3 OriginPosition{0.0f};
  glm::vec3 TargetPosition{0.0f};

  SFloatingHandCommand() = default;
  // A point at `target`.
  SFloatingHandCommand(EFloatingHandSpace space, const platform::Transform* target)
      : Space(space), TargetTransform(target) {}
  // A swipe between two world points.
  SFloatingHandCommand(EFloatingHandSpace space, const glm::vec3& origin, const glm::vec3& target)
      : Space(space), OriginPosition(origin), TargetPosition(target) {}
};

}  // namespace Cobaltfern
