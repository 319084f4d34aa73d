#pragma once
// Statistic widgets of unit cards: a statistic's value with its icon (CUiStatistic), and the
// growth of a statistic over the unit's previous rank with a bobbing "+N" (CUiStatisticIncrease,
// on the unlocked-unit screen). Both read the unit records of the game root's resources unless
// given others.

#include <glm/vec3.hpp>

#include "game/core/CConfigUnit.h"
#include "game/core/Enums.h"
#include "game/interface/menus/unlocked/IMenuUnlockedUnitComponent.h"
#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace ZuvoEngine {
class CMenuBase;
class CMultiImageBase;
}  // namespace ZuvoEngine

namespace Cobaltfern {

class CResources;
class CUiNumber;

class CUiStatistic : public platform::Component {
 public:
  // Set by the template.
  EStatistic type = EStatistic::None;
  platform::Ref<ZuvoEngine::CMultiImageBase> icon;  // optional: one sprite per statistic
  platform::Ref<CUiNumber> label;

  EStatistic Type() const { return type; }

  // Initialises the label and, when there is an icon, shows the statistic's sprite in the
  // statistic's colour at its native size.
  void Init();
  void Init(const CResources* resources);
  // Hidden for a boss; otherwise shows the unit's value of this statistic ("???" when hidden).
  void Set(EUnit unit, bool hidden);
  void SetValue(const SStatistic& statistic, bool hidden);

 private:
  const CResources* resources = nullptr;
};

// A part of the unlocked-unit screen.
class CUiStatisticIncrease : public platform::Component, public IMenuUnlockedUnitComponent {
 public:
  // How far and how fast the content bobs.
  static constexpr float BobHeight = 10.0f;
  static constexpr float BobDuration = 0.3f;

  // Set by the template.
  EStatistic type = EStatistic::None;
  platform::Ref<platform::GameObject> content;
  platform::Ref<CUiNumber> label;

  void Init(ZuvoEngine::CMenuBase* menu) override;
  void Init(ZuvoEngine::CMenuBase* menu, const CResources* resources);
  // Shows "+" and how much the statistic grew over the same type's previous rank (a unit
  // without a previous rank grew from nothing), and starts the bob.
  void InitData(EUnit unit) override;
  // Stops the bob and puts the content back.
  void Release() override;

  const glm::vec3& Origin() const { return origin; }
  bool IsBobbing() const { return tween.IsActive(); }

 protected:
  void OnDestroyed() override;

 private:
  void StopBob();

  ZuvoEngine::CMenuBase* menu = nullptr;
  const CResources* resources = nullptr;
  platform::TweenHandle tween;
  glm::vec3 origin{0.0f};
};

}  // namespace Cobaltfern
