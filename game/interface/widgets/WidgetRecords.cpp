/*
 * Gives the unit widgets their records: without a game root the tables come back as null, which
 * the unit lookup accepts, logs and answers with null.
 */
#include "game/interface/widgets/WidgetRecords.h"

#include "game/core/CBaseGame.h"
#include "platform/core/Log.h"

namespace Cobaltfern::WidgetRecords {

const CResources* GameResources() { return CBaseGame::IsNull() ? nullptr : CBaseGame::Instance()->Resources(); }

const CConfigUnit* UnitConfig(const CResources* resources, EUnit unit) {
  if (resources == nullptr) {
    platform::Log::Error("No unit records to show {}", unit);
    return nullptr;
  }
  return resources->Units().GetConfig(unit);
}

}  // namespace Cobaltfern::WidgetRecords
