/*
 * Links two sliders to the mixer's volumes and to the player's saved flags. InitMenuPart goes from
 * the flags to the sliders and volumes; the two change handlers go the other way, setting the
 * volume first and then requesting a save if the flag changed. The listening flag pairs the
 * registration in InitMenuPart with the removal in OnDestroyed.
 */
#include "game/interface/menus/settings/CMenuSettingsSounds.h"

#include "engine/core/CMath.h"
#include "game/core/CAudioController.h"
#include "game/core/CBaseGame.h"
#include "game/core/CPlayerDataManager.h"
#include "game/interface/buttons/CUiSlider.h"
#include "game/interface/menus/settings/CMenuSettings.h"
#include "platform/core/Log.h"

namespace Cobaltfern {
namespace {

// Null while there is no game instance; the two volume setters below then do nothing.
CAudioController* Audio() { return CBaseGame::IsNull() ? nullptr : CBaseGame::Instance()->AudioController(); }

void SetSfxVolume(float value) {
  if (CAudioController* audio = Audio()) audio->SetSfxVolume(value);
}

void SetMusicVolume(float value) {
  if (CAudioController* audio = Audio()) audio->SetMusicVolume(value);
}

}  // namespace

void CMenuSettingsSounds::InitMenuPart() {
  const CPlayerDataSettings* settings = CMenuSettings::Settings();
  // With no settings to read, both switches start on.
  const float sound = settings == nullptr || settings->SoundEnabled ? 1.0f : 0.0f;
  const float music = settings == nullptr || settings->MusicEnabled ? 1.0f : 0.0f;
  if (CUiSlider* slider = soundSlider.Get()) slider->Init(sound);
  SetSfxVolume(sound);
  if (CUiSlider* slider = musicSlider.Get()) slider->Init(music);
  SetMusicVolume(music);
  // A repeated set-up still refreshes the sliders and volumes above, but does not add the
  // listeners again.
  if (listening) return;
  listening = true;
  if (CUiSlider* slider = soundSlider.Get()) slider->OnValueChanged.AddListener({this, &CMenuSettingsSounds::OnSfxVolumeChanged});
  if (CUiSlider* slider = musicSlider.Get()) {
    slider->OnValueChanged.AddListener({this, &CMenuSettingsSounds::OnMusicVolumeChanged});
  }
}

void CMenuSettingsSounds::OnSfxVolumeChanged(float value) {
  SetSfxVolume(value);
  CPlayerDataManager* data = CMenuSettings::PlayerData();
  if (data == nullptr) return;
  // Only a value close to 1 counts as on, while the volume follows the slider. From saved on, 0.5
  // sets the volume to 0.5, turns the flag off and requests a save; a further move to 0.2 changes
  // just the volume.
  const bool enabled = ZuvoEngine::CMath::Approx1(value);
  if (data->Settings().SoundEnabled == enabled) return;
  data->Settings().SoundEnabled = enabled;
  // A plain flag of the record: the record is told, so the end of the frame saves it.
  data->RequestSave();
  platform::Log::Info("Settings: sound {}", enabled ? "on" : "off");
}

void CMenuSettingsSounds::OnMusicVolumeChanged(float value) {
  // Done before the player data is looked up, so the volume follows the slider even when there is
  // no record to keep the flag.
  SetMusicVolume(value);
  CPlayerDataManager* data = CMenuSettings::PlayerData();
  if (data == nullptr) return;
  const bool enabled = ZuvoEngine::CMath::Approx1(value);
  if (data->Settings().MusicEnabled == enabled) return;
  data->Settings().MusicEnabled = enabled;
  data->RequestSave();
  platform::Log::Info("Settings: music {}", enabled ? "on" : "off");
}

void CMenuSettingsSounds::OnDestroyed() {
  if (!listening) return;
  listening = false;
  if (CUiSlider* slider = soundSlider.Get()) {
    slider->OnValueChanged.RemoveListener({this, &CMenuSettingsSounds::OnSfxVolumeChanged});
  }
  if (CUiSlider* slider = musicSlider.Get()) {
    slider->OnValueChanged.RemoveListener({this, &CMenuSettingsSounds::OnMusicVolumeChanged});
  }
}

}  // namespace Cobaltfern
