/*
 * Looks up a unit's configuration and writes its name into the banner's label; Init readies the
 * label, and InitData fills it for each boss.
 */
#include "game/interface/menus/offers/CMenuBossShowcase.h"

#include "game/core/CBaseGame.h"
#include "game/core/CConfigUnit.h"
#include "game/core/CResources.h"
#include "platform/core/Log.h"

namespace Cobaltfern {

ZuvoEngine::CMenuBase* CMenuBossShowcase::Init(ZuvoEngine::CMenuManagerBase* pManager) {
  label.Init();
  return CMenuCobaltfern::Init(pManager);
}

void CMenuBossShowcase::InitData(EUnit unit) {
  const CResources* resources = CBaseGame::IsNull() ? nullptr : CBaseGame::Instance()->Resources();
  const CConfigUnit* record = resources != nullptr ? resources->Units().GetConfig(unit) : nullptr;
  // Without resources or a record for the unit, the label keeps its earlier text.
  if (record == nullptr) return;
  label.SetValue(record->Name());
  platform::Log::Info("Boss showcase: {}", record->Name());
}

}  // namespace Cobaltfern
