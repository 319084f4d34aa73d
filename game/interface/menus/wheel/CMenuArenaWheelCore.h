#pragma once
// The wheel itself: six segments round a centre and an arrow that turns over them, clockwise,
// at the remote speed ("ArenaWheelSpeed" percent of a turn a second, at least half a turn).
// Segment i is centred i x 60 degrees clockwise from the top; the arrow starts in the middle of
// segment 0. The segment under the arrow is lit, and the menu hears each change.
//
// The segment under the arrow follows from the arrow's angle alone, so the wheel always pays
// the segment it shows, however far the arrow moves in one frame (a slow frame at a high speed
// passes more than one segment).

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/core/Enums.h"
#include "game/interface/menus/wheel/IMenuArenaWheelComponent.h"
#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace platform {
class Animator;
}
namespace platform::ui {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace platform::ui
namespace ZuvoEngine {
class CTweener;
}

namespace Cobaltfern {

class CConfigArenaWheel;
class CMenuArenaWheelCore;

// One segment: its multiplier label ("3x"), the glow faded in while the arrow is over it, a
// ring shown at once, the star of the highest multiplier, a pulse and a burst for its win.
class CMenuArenaWheelItem : public platform::Component {
 public:
  static constexpr float FadeDuration = 0.2f;
  static int ExplosionHash();
  static int EmptyHash();

  // Set by the template.
  platform::Ref<platform::ui::CanvasGroup> activeCanvasFade;
  platform::Ref<platform::ui::CanvasGroup> activeCanvasForce;
  platform::Ref<platform::ui::CanvasGroup> highestCanvas;
  platform::Ref<platform::ui::Text> label;
  platform::Ref<ZuvoEngine::CTweener> pulseTween;
  platform::Ref<platform::Animator> animator;
  // What the segment shows, kept upright while the segment itself is turned to its angle.
  platform::Ref<platform::ui::RectTransform> content;

  // Turns the segment to `angle` degrees clockwise; unmarked, unlit, animator off.
  void Init(CMenuArenaWheelCore* core, float angle);
  // Lights the segment (the ring at once, the glow over FadeDuration) or puts it out.
  void SetState(bool state);
  void SetHighestReward(bool state);
  void InitData();
  // The win: the burst, the pulse, and `onComplete` when the pulse ends (at once without one).
  void Animate(std::function<void()> onComplete);
  void Release();
  // Redraws the label only when the value changes.
  void SetMultiplier(int value);

  int Multiplier() const { return multiplier; }
  float Angle() const { return angle; }
  bool IsLit() const { return lit; }
  bool IsHighest() const { return highest; }
  CMenuArenaWheelCore* Manager() const { return manager; }

 protected:
  void OnDestroyed() override;

 private:
  void KillFade();
  static void Show(const platform::Ref<platform::ui::CanvasGroup>& group, bool state);

  CMenuArenaWheelCore* manager = nullptr;
  platform::TweenHandle fadeTween;
  int multiplier = 0;
  float angle = 0.0f;
  bool lit = false;
  bool highest = false;
  bool labelWritten = false;
};

// The arrow: turns its object to an angle about the wheel's centre; its pointer rides the rim,
// drawn upright with the frame of its angle.
class CMenuArenaWheelArrow : public CMenuArenaWheelComponent {
 public:
  // Set by the template: the pointer on the rim, a child of the arrow.
  platform::Ref<platform::ui::Image> pointer;

  // `angle` degrees clockwise from the top.
  void SetRotation(float angle);
  // Back to no rotation.
  void Release() override { SetRotation(0.0f); }

  float Angle() const { return currentAngle; }

 private:
  float currentAngle = 0.0f;
};

class CMenuArenaWheelCore : public CMenuArenaWheelComponent {
 public:
  static constexpr int WheelSize = 6;
  static constexpr float SegmentAngle = 60.0f;
  static constexpr float RotationSpeed = 360.0f;  // degrees a turn

  // Set by the template: the object template of a segment (made six times, under this object)
  // and the arrow.
  std::string template_;
  platform::Ref<CMenuArenaWheelArrow> arrow;

  const std::string& Template() const { return template_; }

  // The speed from the remote value, the records, the six segments, then the start position.
  void Init(CMenuArenaWheel* pMenu) override;
  // Groups the resources' wheel records by battle result, in the resources' order.
  void InitConfigs();
  // Six segments from the template, segment i at i x 60 degrees with a placeholder multiplier
  // drawn from 2 to 5.
  void InitItems();
  // Starts the arrow; segment 0 is lit; the multipliers of a record drawn at random among the
  // result's, the highest (the first among equals) marked. Without records the segments keep
  // what they show.
  void InitData(const SCurrency& reward, EBattleResult result) override;
  // Stops the arrow and answers the multiplier of the segment under it.
  int RequestReward();
  // The win of the segment under the arrow; `onComplete` when it has played.
  void TargetReward(std::function<void()> onComplete);
  // Stops the arrow, back to the middle of segment 0, every segment released.
  void Release() override;
  // Turns of the arrow a second.
  float ComputeSpeedParameter() const { return remoteSpeedParameter; }
  // max(0.5, percent x 0.01).
  static float SpeedFromPercent(int percent);

  // One step of the arrow over `deltaTime` seconds (the frame's update runs it with the scaled
  // frame time while the arrow turns).
  void UpdateWheelRotation(float deltaTime);
  // The segment under the arrow moves on by `delta` (any count, wrapped); the old one goes out,
  // the new one is lit and the menu hears of it.
  void UpdateActiveItem(int delta);
  // The segment under an arrow at `angle` degrees (any angle; wrapped).
  static int SegmentAt(float angle);

  bool IsActive() const { return isActive; }
  float EulerRotation() const { return eulerRotation; }
  float SegmentRotation() const { return segmentRotation; }
  int SegmentIndex() const { return segmentIndex; }
  CMenuArenaWheelItem* Item(int index) const;
  CMenuArenaWheelItem* ActiveItem() const { return Item(segmentIndex); }
  // The records of a result; empty when it has none.
  const std::vector<const CConfigArenaWheel*>& Configs(EBattleResult result) const;

 protected:
  void OnUpdate() override;

 private:
  std::array<platform::Ref<CMenuArenaWheelItem>, WheelSize> items;
  std::map<EBattleResult, std::vector<const CConfigArenaWheel*>> configs;
  bool isActive = false;
  float eulerRotation = 0.0f;
  float segmentRotation = 30.0f;
  int segmentIndex = 0;
  float remoteSpeedParameter = 1.0f;
};

}  // namespace Cobaltfern
