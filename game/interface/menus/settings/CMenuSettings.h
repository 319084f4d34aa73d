#pragma once
// The settings menu, opened over the arena menu by the settings button: the sound and music
// switches, the graphics quality and frame-rate choosers, the battery saver and the store page.
// Its parts are set up once, at the menu manager's set-up, which is when the saved sound and
// music choices reach the mixer; sound and music apply at once, the graphics choices when the
// menu starts closing.

#include "game/interface/menus/CMenuCobaltfern.h"

namespace Cobaltfern {

class CPlayerDataManager;
class CPlayerDataSettings;

class CMenuSettings : public CMenuCobaltfern {
 public:
  static constexpr const char* TemplatePath = "Menus/MenuSettings";
  // Builds the menu: the dimmed board, the panel with its title, rows and close button.
  static void RegisterTemplate();

  int GetMenuId() const override { return ToId(EMenuId::Settings); }
  // The base set-up (the parts take the saved settings), and the settings in the log.
  ZuvoEngine::CMenuBase* Init(ZuvoEngine::CMenuManagerBase* pManager) override;
  // The base close start (the parts store what changed), the settings in the log, then the click.
  void MenuCloseStart() override;

  // "Settings: sound on, music on, quality Epic, 60 FPS, battery saver off", or none without a
  // player.
  static void LogSettings();

  // The gameplay root's player data and its settings part; none without a gameplay root.
  static CPlayerDataManager* PlayerData();
  static CPlayerDataSettings* Settings();
};

}  // namespace Cobaltfern
