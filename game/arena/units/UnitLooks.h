#pragma once
// The looks of the unit models. A unit record's `graphics` names its model asset
// (Models/Tank_03_Challenger → assets/Resources/Models/Tank_03_Challenger.json), which gives the
// model kind, the part sizes and details (hull, turret, barrels, tracks; body, rotor, blades,
// tail...) and the tint. The battle unit's template and the unit's picture in the interface are
// both built from it, so a rank looks the same on the board and in the menus.

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "game/core/Enums.h"
#include "platform/render/Models.h"

namespace Cobaltfern {

struct SUnitLook {
  bool isHelicopter = false;  // which of the two looks below the model takes
  platform::TankLook tank;
  platform::HelicopterLook helicopter;
  platform::Color tint{0.55f, 0.62f, 0.38f, 1.0f};
};

namespace UnitLooks {

// Reads a look for a unit of `type` (helicopters take a helicopter model, every other type a
// tank). Fields left out keep their plain value; a field of the wrong kind, or a model kind that
// does not fit the unit, is logged (naming `where`) and left at its plain value.
SUnitLook Parse(const nlohmann::json& json, EUnitType type, const std::string& where);
// The look of the model asset `graphics`, read once and kept. A missing or damaged asset is
// logged and gives the plain look of the type.
const SUnitLook& Of(const std::string& graphics, EUnitType type);
// The `graphics` of the unit record of that type and rank in the unit table; empty when none.
std::string GraphicsOf(EUnitType type, int rank);

}  // namespace UnitLooks
}  // namespace Cobaltfern
