#pragma once
// The parts of the unlocked-unit screen: the unit's tier and statistics, its 3D preview, and the
// base of a button part.

#include <vector>

#include "game/interface/menus/unlocked/IMenuUnlockedUnitComponent.h"
#include "game/interface/widgets/CUiStatistic.h"
#include "game/interface/widgets/CUiTier.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace Cobaltfern {

// The tier badge and the statistic values of the unit.
class CMenuUnlockedUnitInfo : public CMenuUnlockedUnitComponent {
 public:
  // Set by the template.
  platform::Ref<CUiTier> tier;
  std::vector<platform::Ref<CUiStatistic>> statistics;

  void Init(ZuvoEngine::CMenuBase* owner) override;
  void InitData(EUnit unit) override;
};

// The preview: the merge of two units of the rank below into the unit, drawn by the gameplay
// root's preview renderer into the raw image.
class CMenuUnlockedUnitRender : public CMenuUnlockedUnitComponent {
 public:
  // Set by the template.
  platform::Ref<platform::ui::RawImage> rawImage;

  void InitData(EUnit unit) override;
  // The renderer lets go of its models and textures.
  void Release() override;
};

// A button of the screen: clicks play the click sound (subclasses add what they do).
class CMenuUnlockedUnitButton : public CMenuUnlockedUnitComponent {
 public:
  platform::Ref<platform::ui::Button> button;

  void Init(ZuvoEngine::CMenuBase* owner) override;

 protected:
  virtual void OnClick();
  void OnDestroyed() override;
};

}  // namespace Cobaltfern
