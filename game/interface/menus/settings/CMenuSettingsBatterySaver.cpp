/*
 * Turns the slider's value into one on/off flag and passes its changes to the frame-rate and
 * quality choosers. InitMenuPart loads the saved flag and starts listening, SetBatteryMode handles
 * changes while the menu is open, and OnMenuCloseStart is where the player's settings are written.
 * OnDestroyed undoes the listening.
 */
#include "game/interface/menus/settings/CMenuSettingsBatterySaver.h"

#include "game/core/CPlayerDataSettings.h"
#include "game/interface/buttons/CUiSlider.h"
#include "game/interface/menus/settings/CMenuSettings.h"
#include "game/interface/menus/settings/CMenuSettingsFps.h"
#include "game/interface/menus/settings/CMenuSettingsQuality.h"

namespace Cobaltfern {

void CMenuSettingsBatterySaver::InitMenuPart() {
  dataSettings = CMenuSettings::Settings();
  const bool saved = dataSettings != nullptr && dataSettings->BatterySaverMode();
  if (CUiSlider* slider = batterySaverSlider.Get()) {
    slider->Init(saved ? 1.0f : 0.0f);
    // A repeated set-up must not add the listener twice.
    if (!listening) {
      slider->OnValueChanged.AddListener({this, &CMenuSettingsBatterySaver::SetBatteryMode});
      listening = true;
    }
  }
  currentMode = saved;
  if (CMenuSettingsFps* fps = fpsSettings.Get()) fps->InitMenuPart();
}

void CMenuSettingsBatterySaver::SetBatteryMode(float sliderValue) {
  // Exactly 0.5 counts as off. From off, a drag through 0.2, 0.4 and 0.6 reaches the choosers
  // once, at 0.6.
  const bool state = sliderValue > 0.5f;
  if (state == currentMode) return;
  if (CMenuSettingsFps* fps = fpsSettings.Get()) fps->SetBatterySaverMode(state);
  if (CMenuSettingsQuality* quality = qualitySettings.Get()) quality->SetBatterySaverMode(state);
  currentMode = state;
}

void CMenuSettingsBatterySaver::OnMenuCloseStart() {
  if (dataSettings == nullptr) return;
  if (currentMode != dataSettings->BatterySaverMode()) dataSettings->SetBatterySaverMode(currentMode);
  // With the battery saver on, the choosers hold 30 FPS and Low; storing those would replace the
  // player's own choices.
  if (currentMode) return;
  if (CMenuSettingsFps* fps = fpsSettings.Get()) fps->UpdateSettings();
  if (CMenuSettingsQuality* quality = qualitySettings.Get()) quality->UpdateSettings();
}

void CMenuSettingsBatterySaver::OnDestroyed() {
  if (!listening) return;
  listening = false;
  if (CUiSlider* slider = batterySaverSlider.Get()) {
    slider->OnValueChanged.RemoveListener({this, &CMenuSettingsBatterySaver::SetBatteryMode});
  }
}

}  // namespace Cobaltfern
