#pragma once
// The values every part of a unit, and the other units, read.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/core/Enums.h"

namespace Cobaltfern {

struct CUnitBlackboard {
  glm::vec3 Position{0.0f};        // world position as of the last update
  glm::ivec2 PositionGrid{0, 0};   // merge-grid cell
  glm::vec3 PositionCenter{0.0f};  // Position + up x the unit's centre height; projectiles aim here
  glm::vec3 Velocity{0.0f};        // the navigation agent's velocity
  float AgentRadius = 0.0f;
  bool IsDead = false;
  bool IsActive = false;  // out of its pool
  ETeam Team = ETeam::None;
};

}  // namespace Cobaltfern
