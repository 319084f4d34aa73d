/*
 * Writes the player's settings to the log at set-up and again when the menu starts closing, so the
 * two lines show what a visit changed. The lookups are static and pass a missing controller or
 * player on as null, in which case LogSettings prints nothing.
 */
#include "game/interface/menus/settings/CMenuSettings.h"

#include <string>

#include "game/core/CGameController.h"
#include "game/core/CPlayerDataManager.h"
#include "game/core/GameSound.h"
#include "platform/core/Log.h"

namespace Cobaltfern {

ZuvoEngine::CMenuBase* CMenuSettings::Init(ZuvoEngine::CMenuManagerBase* pManager) {
  CMenuCobaltfern::Init(pManager);
  LogSettings();
  return this;
}

void CMenuSettings::MenuCloseStart() {
  CMenuCobaltfern::MenuCloseStart();
  // Comes after the base call, so the line shows the values the parts have just stored.
  LogSettings();
  PlaySound(EAudio::Click);
}

void CMenuSettings::LogSettings() {
  const CPlayerDataSettings* settings = Settings();
  if (settings == nullptr) return;
  const auto onOff = [](bool on) { return on ? "on" : "off"; };
  const int fps = static_cast<int>(settings->TargetFPS());
  platform::Log::Info("Settings: sound {}, music {}, quality {}, {} FPS, battery saver {}", onOff(settings->SoundEnabled),
                      onOff(settings->MusicEnabled), settings->Quality(),
                      fps == static_cast<int>(ETargetFPS::FPSMax) ? std::string("MAX") : std::to_string(fps),
                      onOff(settings->BatterySaverMode()));
}

CPlayerDataManager* CMenuSettings::PlayerData() {
  if (CGameController::IsNull()) return nullptr;
  return CGameController::Instance()->PlayerDataManager();
}

CPlayerDataSettings* CMenuSettings::Settings() {
  CPlayerDataManager* data = PlayerData();
  return data != nullptr ? &data->Settings() : nullptr;
}

}  // namespace Cobaltfern
