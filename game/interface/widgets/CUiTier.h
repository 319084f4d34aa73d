#pragma once
// Badges of a unit kind: its tier (the rank's number on the type's badge), a compact tier badge
// with the number drawn in (one sprite per type and rank), and the unit-type icon. They read the
// unit records of the game root's resources unless given others.

#include "game/core/Enums.h"
#include "platform/core/Component.h"

namespace platform::ui {
class Image;
class Text;
}  // namespace platform::ui

namespace ZuvoEngine {
class CMultiImageBase;
}

namespace Cobaltfern {

class CConfigUnit;
class CResources;

class CUiTier : public platform::Component {
 public:
  // Set by the template.
  bool setNativeSize = true;
  platform::Ref<ZuvoEngine::CMultiImageBase> image;  // one sprite per unit type
  platform::Ref<platform::ui::Text> label;            // the rank's number

  void Init();
  void Init(const CResources* resources);
  // The unit's rank as a number and its type's sprite ((type - 1) modulo the sprites).
  void Set(EUnit unit);

 private:
  const CResources* resources = nullptr;
};

class CUiTierFast : public platform::Component {
 public:
  // Set by the template: ten sprites per unit type (one per rank), tanks first.
  platform::Ref<ZuvoEngine::CMultiImageBase> image;

  void Init();
  void Init(const CResources* resources);
  // Sprite (type - 1) x 10 + (rank - 1), modulo the sprites, at its native size.
  void Set(EUnit unit);

 private:
  const CResources* resources = nullptr;
};

class CUiUnitType : public platform::Component {
 public:
  platform::Ref<platform::ui::Image> icon;

  // The icon of the unit's type at its native size.
  void Set(EUnit unit);
  void Set(EUnit unit, const CResources* resources);
};

}  // namespace Cobaltfern
