#pragma once
// Switches a group of scene objects on or off by the player's quality level: on when the
// quality is at least the minimum and at most the maximum (a maximum of None sets no upper
// bound). It follows every quality change while it is enabled.

#include <vector>

#include "game/core/CPlayerDataSettings.h"
#include "platform/core/Component.h"

namespace Cobaltfern {

class CQualityBasedDisabler : public platform::Component {
 public:
  // Gives the running game's settings part, or null while there is no game root.
  using SettingsSource = CPlayerDataSettings* (*)();
  // The default source: the gameplay root's player record, null while there is none.
  static CPlayerDataSettings* RunningGameSettings();

  ESettingsQuality minimumQualityLevel = ESettingsQuality::None;
  ESettingsQuality maximumQualityLevel = ESettingsQuality::Epic;
  // Empty entries are logged and skipped.
  std::vector<platform::GameObject*> objects;

  // A test seam: another source (null: back to the running game's).
  static void SetSettingsSource(SettingsSource source) {
    settingsSource = source != nullptr ? source : &RunningGameSettings;
  }

  // Shows or hides the objects for quality `quality`.
  void Apply(ESettingsQuality quality);
  bool IsShownAt(ESettingsQuality quality) const;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  void OnQualityChange(ESettingsQuality quality) { Apply(quality); }
  void RemoveHandler();

  static inline SettingsSource settingsSource = &RunningGameSettings;
};

}  // namespace Cobaltfern
