/*
 * Steps through the frame rates offered for the screen and keeps the choice in memory until
 * UpdateSettings stores it. InitMenuPart builds the list and loads the saved rate before
 * SetBatterySaverMode picks what the label shows. Arrow clicks go through Step, which moves
 * currentIndex and copies the rate found there into currentState.
 */
#include "game/interface/menus/settings/CMenuSettingsFps.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "game/core/CPlayerDataSettings.h"

namespace Cobaltfern {

std::vector<ETargetFPS> CMenuSettingsFps::OrderedChoices(int refreshRate) {
  static constexpr std::array kAscending{ETargetFPS::FPS30, ETargetFPS::FPS45, ETargetFPS::FPS60, ETargetFPS::FPSMax};
  std::vector<ETargetFPS> choices;
  choices.reserve(kAscending.size());
  for (const ETargetFPS fps : kAscending) {
    // FPSMax skips the comparison, so the list is never empty. A refresh rate of 50 gives 30, 45
    // and MAX.
    if (fps == ETargetFPS::FPSMax || static_cast<int>(fps) <= refreshRate) choices.push_back(fps);
  }
  return choices;
}

std::string CMenuSettingsFps::FpsText(ETargetFPS fps) {
  if (fps == ETargetFPS::FPSMax) return "MAX FPS";
  return fmt::format("{0} FPS", static_cast<int>(fps));
}

void CMenuSettingsFps::InitMenuPart() {
  if (isInited) return;
  isInited = true;
  CMenuSettingsArrowSelectionBase::InitMenuPart();
  orderedFPS = OrderedChoices(CPlayerDataSettings::ScreenRefreshRate());
  const ETargetFPS saved = dataSettings != nullptr ? dataSettings->TargetFPS() : ETargetFPS::FPS60;
  // Both are set because SetBatterySaverMode(false) copies previousState over currentState.
  previousState = currentState = saved;
  SetBatterySaverMode(dataSettings != nullptr && dataSettings->BatterySaverMode());
}

void CMenuSettingsFps::Step(int delta) {
  if (orderedFPS.empty()) return;
  // At index 0 a left click asks for -1 and is held at 0. The empty check comes first because
  // clamp needs an upper bound that is not below the lower one.
  currentIndex = std::clamp(currentIndex + delta, 0, static_cast<int>(orderedFPS.size()) - 1);
  currentState = orderedFPS[static_cast<std::size_t>(currentIndex)];
  SetText();
}

void CMenuSettingsFps::OnLeftArrowClick() { Step(-1); }
void CMenuSettingsFps::OnRightArrowClick() { Step(1); }

void CMenuSettingsFps::SetText() {
  if (text.TextElement() != nullptr) text.SetText(FpsText(currentState));
}

void CMenuSettingsFps::SetBatterySaverMode(bool state) {
  if (state) {
    previousState = currentState;
    currentState = ETargetFPS::FPS30;
  } else {
    currentState = previousState;
  }
  EnableArrows(!state);
  SetText();
  // The index is left alone while 30 is forced; once off, it is matched to the restored rate so
  // that the next arrow click steps from there.
  if (!state) SetCurrentIndex();
}

void CMenuSettingsFps::SetCurrentIndex() {
  const auto found = std::find(orderedFPS.begin(), orderedFPS.end(), currentState);
  if (found != orderedFPS.end()) currentIndex = static_cast<int>(found - orderedFPS.begin());
}

void CMenuSettingsFps::UpdateSettings() {
  if (dataSettings == nullptr || currentState == dataSettings->TargetFPS()) return;
  dataSettings->SetTargetFPS(currentState);
}

}  // namespace Cobaltfern
