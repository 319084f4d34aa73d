/*
 * Expands the JSON macro once for each enumeration that UnitEnums.h declares; one added there gets
 * its own line here.
 */
#include "game/arena/units/UnitEnums.h"

#include "game/core/EnumJson.h"

namespace Cobaltfern {

COBALTFERN_DEFINE_ENUM_JSON(EDamageType)
COBALTFERN_DEFINE_ENUM_JSON(EUnitState)
COBALTFERN_DEFINE_ENUM_JSON(EUnitAnimation)
COBALTFERN_DEFINE_ENUM_JSON(EUnitCommandType)
COBALTFERN_DEFINE_ENUM_JSON(EUnitCommandState)
COBALTFERN_DEFINE_ENUM_JSON(ERotationType)
COBALTFERN_DEFINE_ENUM_JSON(EAttackType)

}  // namespace Cobaltfern
