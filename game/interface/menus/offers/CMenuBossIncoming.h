#pragma once
// The boss warning: a banner over the arena announcing the level of the next boss ("Boss
// incoming at level 10!"). The arena-enter trigger opens it on its level and closes it 3 s
// later; the back key closes it sooner. Opening it records that the player has seen it.

#include "engine/presentation/ui/CUiText.h"
#include "game/interface/menus/CMenuCobaltfern.h"

namespace Cobaltfern {

class CMenuBossIncomingText : public platform::Component {
 public:
  static constexpr const char* bossIncomingLevelTranslationKey = "Menu.BossIncoming.IncomingLevelText";

  // Set by the template.
  ZuvoEngine::CUiText text;

  void Init() { text.Init(); }
  // The localised warning with the boss's level as its argument.
  void SetLevel(int level);
  const std::string& Shown() const { return text.Text(); }
};

class CMenuBossIncoming : public CMenuCobaltfern {
 public:
  static constexpr const char* TemplatePath = "Menus/MenuBossIncoming";
  static void RegisterTemplate();

  // Set by the template.
  platform::Ref<CMenuBossIncomingText> text;
  // The level announced; set by the opener before the menu opens.
  int bossIncomingLevel = 0;

  int GetMenuId() const override { return ToId(EMenuId::BossIncoming); }
  ZuvoEngine::CMenuBase* Init(ZuvoEngine::CMenuManagerBase* pManager) override;
  void SetBossIncomingLevel(int level) { bossIncomingLevel = level; }
  // Shows the level and records that the warning was seen.
  void MenuOpenStart() override;
};

}  // namespace Cobaltfern
