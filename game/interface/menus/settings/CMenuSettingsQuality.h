#pragma once
// The graphics quality chooser: Low, Medium and High (Epic). The choice is stored when the
// settings menu starts closing (CMenuSettingsBatterySaver decides when).

#include "game/core/Enums.h"
#include "game/interface/menus/settings/CMenuSettingsArrowSelectionBase.h"

namespace Cobaltfern {

class CMenuSettingsQuality : public CMenuSettingsArrowSelectionBase {
 public:
  // Starts from the saved quality, then follows the saved battery saver.
  void InitMenuPart() override;
  // Epic to Medium, anything else to Low.
  void OnLeftArrowClick() override;
  // Low to Medium, anything else to Epic.
  void OnRightArrowClick() override;
  // The localised name of the current choice; any other value leaves the label.
  void SetText() override;

  // What the arrows would choose, without choosing it.
  ESettingsQuality GetPreviousState() const;
  ESettingsQuality GetNextState() const;

  // On: remembers the choice and shows Low; off: back to the remembered choice. The arrows work
  // only while it is off.
  void SetBatterySaverMode(bool state);
  // Stores the choice in the player's settings when it differs from the saved one.
  void UpdateSettings();
  void SetState(ESettingsQuality quality) { currentState = quality; }

  ESettingsQuality CurrentState() const { return currentState; }
  ESettingsQuality PreviousState() const { return previousState; }

 private:
  ESettingsQuality previousState = ESettingsQuality::None;
  ESettingsQuality currentState = ESettingsQuality::None;
};

}  // namespace Cobaltfern
