#pragma once
// The game camera's named positions, movements and commands, and the camera components the
// controller drives each frame.

#include <glm/vec3.hpp>

#include "game/core/EnumTable.h"

namespace Cobaltfern {

#define COBALTFERN_ECAMERAPOSITION(X) X(None, 0) X(Arena, 1) X(Battle, 2) X(Inventory, 3) X(World, 4) X(Boss, 5)
COBALTFERN_ENUM(ECameraPosition, COBALTFERN_ECAMERAPOSITION)

#define COBALTFERN_ECAMERAMOVEMENT(X) X(None, 0) X(Interpolation, 1) X(Force, 2)
COBALTFERN_ENUM(ECameraMovement, COBALTFERN_ECAMERAMOVEMENT)

// Move the camera to a named position: glide (Interpolation) at a speed, or jump (Force).
struct SCameraCommand {
  static constexpr float DefaultSpeed = 3.0f;

  ECameraPosition Position = ECameraPosition::None;
  ECameraMovement Movement = ECameraMovement::Interpolation;
  float Speed = DefaultSpeed;
  glm::vec3 Offset{0.0f};

  SCameraCommand() = default;
  explicit SCameraCommand(ECameraPosition position) : Position(position) {}
  SCameraCommand(ECameraPosition position, float speed) : Position(position), Speed(speed) {}
  SCameraCommand(ECameraPosition position, ECameraMovement movement) : Position(position), Movement(movement) {}
};

class CCameraController;

class ICameraComponent {
 public:
  virtual ~ICameraComponent() = default;
  virtual void Init(CCameraController& controller) = 0;
  virtual void UpdateComponent() = 0;
};

}  // namespace Cobaltfern
