#pragma once
// Where the unit widgets find the records they show.

#include "game/core/CResources.h"
#include "game/core/Enums.h"

namespace Cobaltfern::WidgetRecords {

// The game root's resource tables; null without a game root.
const CResources* GameResources();
// The record of `unit`; null (logged) without tables, null when the table has none.
const CConfigUnit* UnitConfig(const CResources* resources, EUnit unit);

}  // namespace Cobaltfern::WidgetRecords
