#pragma once
// The boss introduction: while the camera shows the boss on entering its level, a banner names
// it. The arena's level controller opens and closes it; the screen is blocked meanwhile.

#include "engine/presentation/ui/CUiText.h"
#include "game/core/Enums.h"
#include "game/interface/menus/CMenuCobaltfern.h"

namespace Cobaltfern {

class CMenuBossShowcase : public CMenuCobaltfern {
 public:
  static constexpr const char* TemplatePath = "Menus/MenuBossShowcase";
  static void RegisterTemplate();

  // Set by the template.
  ZuvoEngine::CUiText label;

  int GetMenuId() const override { return ToId(EMenuId::BossShowcase); }
  ZuvoEngine::CMenuBase* Init(ZuvoEngine::CMenuManagerBase* pManager) override;
  // Shows the unit's name.
  void InitData(EUnit unit);
};

}  // namespace Cobaltfern
