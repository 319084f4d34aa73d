#pragma once
// A unit card of the offers: the unit's picture, its tier badge and its attack and health. A
// hidden card shows the picture in black and "???" for the statistics.

#include "engine/presentation/ui/CUiImage.h"
#include "game/core/Enums.h"
#include "platform/core/Component.h"

namespace platform::ui {
class RectTransform;
}

namespace Cobaltfern {

class CResources;
class CUiStatistic;
class CUiTier;

class CUiUnit : public platform::Component {
 public:
  // Set by the template.
  bool setLargeIcon = true;
  ZuvoEngine::CUiImage icon;
  platform::Ref<CUiTier> tier;
  platform::Ref<CUiStatistic> attack;
  platform::Ref<CUiStatistic> health;

  // Sets up the picture, the badge and both statistics (the game root's content unless given).
  void Init();
  void Init(const CResources* resources);
  // Shows `unit`: its picture, its tier and its statistics.
  void Repaint(EUnit unit, bool hidden);
  // The record's large picture (or its icon without setLargeIcon), black when hidden.
  void SetIcon(EUnit unit, bool hidden);

  // Where rewards shown on the card fly from: the picture's rectangle.
  platform::ui::RectTransform* ParticleSource() const;
  EUnit Shown() const { return shown; }

 private:
  const CResources* resources = nullptr;
  EUnit shown = EUnit::None;
};

}  // namespace Cobaltfern
