/*
 * Steps between three qualities and holds the choice until UpdateSettings stores it. The label
 * shows currentState, while previousState keeps the player's choice aside when the battery saver
 * forces Low. The arrows change only currentState; SetBatterySaverMode moves values between the
 * two.
 */
#include "game/interface/menus/settings/CMenuSettingsQuality.h"

#include "engine/core/CTranslation.h"
#include "game/core/CPlayerDataSettings.h"

namespace Cobaltfern {

void CMenuSettingsQuality::InitMenuPart() {
  CMenuSettingsArrowSelectionBase::InitMenuPart();
  const ESettingsQuality saved = dataSettings != nullptr ? dataSettings->Quality() : ESettingsQuality::Epic;
  // Each run drops a choice not yet stored. Both fields are set because the off branch of
  // SetBatterySaverMode reads previousState.
  previousState = currentState = saved;
  SetBatterySaverMode(dataSettings != nullptr && dataSettings->BatterySaverMode());
}

// Worked out from currentState alone; the previousState field plays no part in it.
ESettingsQuality CMenuSettingsQuality::GetPreviousState() const {
  return currentState == ESettingsQuality::Epic ? ESettingsQuality::Medium : ESettingsQuality::Low;
}

ESettingsQuality CMenuSettingsQuality::GetNextState() const {
  return currentState == ESettingsQuality::Low ? ESettingsQuality::Medium : ESettingsQuality::Epic;
}

void CMenuSettingsQuality::OnLeftArrowClick() {
  currentState = GetPreviousState();
  SetText();
}

void CMenuSettingsQuality::OnRightArrowClick() {
  currentState = GetNextState();
  SetText();
}

void CMenuSettingsQuality::SetText() {
  const char* key = nullptr;
  switch (currentState) {
    case ESettingsQuality::Low: key = "Menu.Settings.Quality.Low"; break;
    case ESettingsQuality::Medium: key = "Menu.Settings.Quality.Medium"; break;
    case ESettingsQuality::Epic: key = "Menu.Settings.Quality.High"; break;
    default: return;
  }
  if (text.TextElement() == nullptr) return;
  const ZuvoEngine::CTranslation* translation = ZuvoEngine::CTranslation::Instance();
  // Without a translation object, or without a text for the key, the label shows the key itself.
  text.SetText(translation != nullptr ? translation->GetText(key).value_or(key) : key);
}

void CMenuSettingsQuality::SetBatterySaverMode(bool state) {
  if (state) {
    // Call with true only when the battery saver was off: a second call in a row would remember
    // Low as the player's choice.
    previousState = currentState;
    currentState = ESettingsQuality::Low;
  } else {
    currentState = previousState;
  }
  SetText();
  EnableArrows(!state);
}

void CMenuSettingsQuality::UpdateSettings() {
  if (dataSettings == nullptr || currentState == dataSettings->Quality()) return;
  dataSettings->SetQuality(currentState);
}

}  // namespace Cobaltfern
