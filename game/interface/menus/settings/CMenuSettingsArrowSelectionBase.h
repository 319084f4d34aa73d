#pragma once
// A chooser of the settings menu: a label between a left and a right arrow. The arrows' colours
// and their interactable state follow EnableArrows (the battery saver disables them).

#include "engine/presentation/menu/IMenuPart.h"
#include "engine/presentation/ui/CUiImage.h"
#include "engine/presentation/ui/CUiText.h"
#include "platform/core/Component.h"
#include "platform/render/RenderTypes.h"

namespace Cobaltfern {

class CButtonOnClickAction;
class CPlayerDataSettings;

class CMenuSettingsArrowSelectionBase : public platform::Component,
                                        public ZuvoEngine::IMenuPartInit,
                                        public ZuvoEngine::IMenuPartCloseStart {
 public:
  // Set by the template builder.
  ZuvoEngine::CUiText text;
  ZuvoEngine::CUiImage leftArrowImage;
  platform::Ref<CButtonOnClickAction> leftArrow;
  ZuvoEngine::CUiImage rightArrowImage;
  platform::Ref<CButtonOnClickAction> rightArrow;
  platform::Color enabledArrowColor{1.0f};
  platform::Color disabledArrowColor{0.5f, 0.5f, 0.5f, 1.0f};

  // Takes the player's settings, sets up the label and the arrow images, and wires the arrows to
  // OnLeftArrowClick and OnRightArrowClick.
  void InitMenuPart() override;
  void OnMenuCloseStart() override {}
  virtual void OnLeftArrowClick() {}
  virtual void OnRightArrowClick() {}
  virtual void SetText() {}

  // Both arrows in the enabled or the disabled colour, interactable or not.
  void EnableArrows(bool state);

 protected:
  CPlayerDataSettings* dataSettings = nullptr;
};

}  // namespace Cobaltfern
