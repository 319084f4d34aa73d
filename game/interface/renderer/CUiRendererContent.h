#pragma once
// What the interface's 3D preview shows, one content per kind, as children of the preview
// renderer: plain unit models (nothing of their own yet), and the merge of two units of the rank
// below into a new unit, played by a legacy animation that moves three roots.

#include <array>
#include <memory>
#include <vector>

#include "game/arena/units/UnitEnums.h"
#include "game/core/Enums.h"
#include "game/interface/renderer/ERendererContentType.h"
#include "platform/animation/Animation.h"
#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace Cobaltfern {

class CConfigUnit;
class CUnitAnimator;

class CUiRendererContent : public platform::Component {
 public:
  virtual ERendererContentType Type() const = 0;
  virtual void Init() {}
  virtual void Process(EUnit /*unit*/) {}
  virtual void Release() {}
  virtual void Hide() {}

  // Unit records of the game root's tables; null without them or without such a record.
  static const CConfigUnit* GetConfig(EUnit unit);
  static const CConfigUnit* GetConfig(EUnitType type, EUnitRank rank);

  // The preview model of a record under `parent`, on the preview layer, with its animator; none
  // when the record names no model.
  static platform::GameObject* InstantiatePreview(const CConfigUnit& record, platform::Transform& parent);
};

class CUiRendererContentUnit : public CUiRendererContent {
 public:
  ERendererContentType Type() const override { return ERendererContentType::Unit; }
};

class CUiRendererContentMerge : public CUiRendererContent {
 public:
  static constexpr const char* ClipName = "Merge";
  static constexpr float HideDuration = 0.4f;
  // Where in the clip the result takes its state (anim_SetUnitState), and which.
  static constexpr float SetStateTime = 0.45f;
  static constexpr EUnitAnimation SetStateAnimation = EUnitAnimation::Attack;

  // Set by the template.
  platform::Ref<platform::Animation> animationMerge;
  std::array<platform::Ref<platform::GameObject>, 3> roots;  // two merging units, then the result

  // The clip of the merge: the two units slide together and shrink away, the result pops up,
  // all turning slowly.
  static std::shared_ptr<const platform::AnimationClip> MakeClip(std::array<platform::Ref<platform::GameObject>, 3> roots);

  ERendererContentType Type() const override { return ERendererContentType::Merge; }
  // Stops the animation.
  void Init() override;
  // The two units of the rank below under the first roots and the unit under the third, then
  // the merge from its start. A unit without a lower rank, or a record without a model, shows
  // nothing. Models of an earlier unit are let go first.
  void Process(EUnit unit) override;
  // The result scales away.
  void Hide() override;
  // Destroys the models and stops the animation.
  void Release() override;
  // The animation event: the result cross-fades to that state.
  void anim_SetUnitState(EUnitAnimation animation);

  const std::vector<CUnitAnimator*>& Units() const { return units; }
  const std::vector<platform::Ref<platform::GameObject>>& Instances() const { return instances; }

 protected:
  void OnUpdate() override;
  void OnDestroyed() override;

 private:
  void DestroyInstances();

  std::vector<CUnitAnimator*> units;
  std::vector<platform::Ref<platform::GameObject>> instances;
  platform::TweenHandle hideTween;
  float lastTime = 0.0f;
  bool eventFired = false;
};

}  // namespace Cobaltfern
