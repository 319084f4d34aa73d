/*
 * Shared base of the settings rows that step through choices with two arrows. InitMenuPart fetches
 * the settings once and connects each arrow to its click handler; EnableArrows then switches both
 * arrows together, in colour and in response to presses.
 */
#include "game/interface/menus/settings/CMenuSettingsArrowSelectionBase.h"

#include "game/interface/buttons/CButtonOnClickAction.h"
#include "game/interface/menus/settings/CMenuSettings.h"
#include "platform/ui/Selectable.h"

namespace Cobaltfern {
namespace {

void SetInteractable(CButtonOnClickAction* arrow, bool state) {
  if (arrow == nullptr) return;
  platform::ui::Button* button = arrow->Button();
  // The action may not have its button yet, so the one on the same object is used instead.
  if (button == nullptr) button = arrow->gameObject().GetComponent<platform::ui::Button>();
  if (button != nullptr) button->SetInteractable(state);
}

}  // namespace

void CMenuSettingsArrowSelectionBase::InitMenuPart() {
  // Fetched only here, so it stays null if there is no player data at set-up.
  dataSettings = CMenuSettings::Settings();
  if (text.TextElement() != nullptr) text.Init();
  leftArrowImage.Init();
  rightArrowImage.Init();
  const platform::Ref<CMenuSettingsArrowSelectionBase> self(this);
  if (CButtonOnClickAction* left = leftArrow.Get()) {
    left->AddAction([self] {
      if (CMenuSettingsArrowSelectionBase* part = self.Get()) part->OnLeftArrowClick();
    });
  }
  if (CButtonOnClickAction* right = rightArrow.Get()) {
    right->AddAction([self] {
      if (CMenuSettingsArrowSelectionBase* part = self.Get()) part->OnRightArrowClick();
    });
  }
}

void CMenuSettingsArrowSelectionBase::EnableArrows(bool state) {
  const platform::Color& color = state ? enabledArrowColor : disabledArrowColor;
  // Images and arrows are tested separately, so a row lacking one of them still updates the rest.
  if (leftArrowImage.Image() != nullptr) leftArrowImage.SetColor(color);
  if (rightArrowImage.Image() != nullptr) rightArrowImage.SetColor(color);
  SetInteractable(leftArrow.Get(), state);
  SetInteractable(rightArrow.Get(), state);
}

}  // namespace Cobaltfern
