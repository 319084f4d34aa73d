#pragma once
// A hit on its way into a unit, and the report of a hit that the unit manager raises.

#include <cstdint>

#include <glm/vec3.hpp>

#include "game/arena/units/UnitEnums.h"

namespace Cobaltfern {

class CUnitBase;

struct SUnitDamage {
  SUnitDamage() = default;
  SUnitDamage(CUnitBase* attacker, const glm::vec3& position) : Unit(attacker), Position(position) {}

  CUnitBase* Unit = nullptr;  // the attacker
  glm::vec3 Position{0.0f};
  double Multiplier = 1.0;
  EDamageType Type = EDamageType::Normal;
};

struct SDamageInfo {
  CUnitBase* Target = nullptr;  // the unit hit
  std::int64_t Value = 0;       // the damage dealt (not the health lost)
  EDamageType Type = EDamageType::None;
};

}  // namespace Cobaltfern
