#pragma once
// The battery-saver switch. Switching it on shows Low quality and 30 frames per second with both
// choosers' arrows disabled and remembers the player's choices; switching it off brings them
// back. Nothing is stored until the menu starts closing: then the switch, if it changed, and,
// with the battery saver off, the two choices.

#include "engine/presentation/menu/IMenuPart.h"
#include "platform/core/Component.h"

namespace Cobaltfern {

class CMenuSettingsFps;
class CMenuSettingsQuality;
class CPlayerDataSettings;
class CUiSlider;

class CMenuSettingsBatterySaver : public platform::Component,
                                  public ZuvoEngine::IMenuPartInit,
                                  public ZuvoEngine::IMenuPartCloseStart {
 public:
  // Set by the template builder.
  platform::Ref<CUiSlider> batterySaverSlider;
  platform::Ref<CMenuSettingsFps> fpsSettings;
  platform::Ref<CMenuSettingsQuality> qualitySettings;

  // The switch shows the saved flag and is followed from now on; the frame-rate chooser is set up
  // if it was not yet.
  void InitMenuPart() override;
  // The switch moved: both choosers follow its on/off state. A value on the same side as before
  // (a drag along the switch) changes nothing, so the remembered choices are never overwritten
  // with the battery saver's own.
  void SetBatteryMode(float sliderValue);
  void OnMenuCloseStart() override;

  bool CurrentMode() const { return currentMode; }

 protected:
  void OnDestroyed() override;

 private:
  CPlayerDataSettings* dataSettings = nullptr;
  bool currentMode = false;
  bool listening = false;
};

}  // namespace Cobaltfern
