#pragma once
// The frame-rate chooser: 30, 45, 60 frames per second and MAX, less the rates above the
// screen's refresh rate. The choice is stored when the settings menu starts closing.

#include <string>
#include <vector>

#include "game/core/Enums.h"
#include "game/interface/menus/settings/CMenuSettingsArrowSelectionBase.h"

namespace Cobaltfern {

class CMenuSettingsFps : public CMenuSettingsArrowSelectionBase {
 public:
  // Once (the battery saver may ask first): the offered rates for this screen, the saved choice,
  // then the saved battery saver.
  void InitMenuPart() override;
  // One step down or up the offered rates, stopping at the ends.
  void OnLeftArrowClick() override;
  void OnRightArrowClick() override;
  // "MAX FPS", or "30 FPS" and so on.
  void SetText() override;

  // On: remembers the choice and shows 30; off: back to the remembered choice. The arrows work
  // only while it is off.
  void SetBatterySaverMode(bool state);
  // The position of the current choice among the offered rates (unchanged when it is not there).
  void SetCurrentIndex();
  // Stores the choice in the player's settings when it differs from the saved one.
  void UpdateSettings();
  void SetState(ETargetFPS fps) { currentState = fps; }

  // The choices in increasing order, keeping MAX and every rate not above `refreshRate`.
  static std::vector<ETargetFPS> OrderedChoices(int refreshRate);
  // "MAX FPS" for FPSMax, else "<rate> FPS".
  static std::string FpsText(ETargetFPS fps);

  const std::vector<ETargetFPS>& OrderedFPS() const { return orderedFPS; }
  ETargetFPS CurrentState() const { return currentState; }
  ETargetFPS PreviousState() const { return previousState; }
  int CurrentIndex() const { return currentIndex; }
  bool IsInited() const { return isInited; }

 private:
  void Step(int delta);

  ETargetFPS previousState = ETargetFPS::FPS30;
  ETargetFPS currentState = ETargetFPS::FPS30;
  int currentIndex = 0;
  std::vector<ETargetFPS> orderedFPS;
  bool isInited = false;
};

}  // namespace Cobaltfern
