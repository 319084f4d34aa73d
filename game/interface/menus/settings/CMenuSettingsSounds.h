#pragma once
// The sound and music switches. Each applies at once: the effects or music volume of the mixer,
// and the SoundEnabled or MusicEnabled flag of the player's settings, which the record saves.
// Their set-up, at the menu manager's set-up, is what gives the mixer the saved choices at start.

#include "engine/presentation/menu/IMenuPart.h"
#include "platform/core/Component.h"

namespace Cobaltfern {

class CUiSlider;

class CMenuSettingsSounds : public platform::Component, public ZuvoEngine::IMenuPartInit {
 public:
  // Set by the template builder.
  platform::Ref<CUiSlider> soundSlider;
  platform::Ref<CUiSlider> musicSlider;

  // Each switch at 1 when its flag is saved on, else 0, and the mixer's volume set to that.
  void InitMenuPart() override;
  void OnSfxVolumeChanged(float value);
  void OnMusicVolumeChanged(float value);

 protected:
  void OnDestroyed() override;

 private:
  bool listening = false;
};

}  // namespace Cobaltfern
