/*
 * Defines the JSON conversions that Enums.h declares, one pair per listed enumeration.
 */
#include "game/core/Enums.h"

#include "game/core/EnumJson.h"

namespace Cobaltfern {

COBALTFERN_FOR_EACH_ENUM(COBALTFERN_DEFINE_ENUM_JSON)

}  // namespace Cobaltfern
