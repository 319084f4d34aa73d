#pragma once
// The roulette's strip: a ring of reward cards (Low, Medium, High, Low, ...) that scrolls left
// without end. Idle it drifts slowly; told to stop at a reward it speeds up to full speed, holds
// it for a while, slows down and eases the first card of that reward into the centre, pulses
// it and, a second later, runs the completion.
//
// A drawn reward that no card shows (a strip too narrow for all three) still stops the roll, on
// the first card, so the completion that pays the reward and frees the screen always runs.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/CSimplePool.h"
#include "engine/presentation/ui/CUiImage.h"
#include "game/core/Enums.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/tween/Tween.h"

namespace platform::ui {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace platform::ui

namespace Cobaltfern {

class CConfigUnitForFree;
class CEconomyController;
class CMenuUnitForFree;
class CResources;
class CUiTier;

// One card of the strip: the unit's picture, its tier badge and the glow it shows at the centre.
class CMenuUnitForFreePoolUnit : public platform::Component,
                                 public ZuvoEngine::ISimplePoolable,
                                 public ZuvoEngine::ISimplePoolInitable {
 public:
  static constexpr float PulseDuration = 0.5f;

  // Set by the template.
  platform::Ref<platform::ui::Image> zibImageElement;
  platform::Ref<CUiTier> tier;
  platform::Ref<platform::ui::CanvasGroup> canvasGroup;
  platform::Ref<platform::ui::Image> glow;

  void PoolInit() override;
  void Enable() override;
  void Disable(std::function<void()> onComplete) override;
  void FadeOut();

  // The card shows `reward`: the first unit of its record, its picture and its tier.
  void Repaint(EReward reward, const CResources* resources, const CEconomyController* economy);
  void SetPosition(float x);
  void Move(float distance) { SetPosition(X() - distance); }
  // The glow is on while the card's centre is within half its width of the strip's centre; it
  // turns on with the tile sound.
  void SetGlow();
  // A card past the left edge goes behind the card it follows.
  void TryMoveToStart(float edge);
  // The stop's punch of the scale, played twice, then `onComplete`.
  void DoPulse(std::function<void()> onComplete);

  float X() const;
  float Width() const;
  bool GlowOn() const { return glowOn; }

  CMenuUnitForFreePoolUnit* previousItem = nullptr;
  float spacing = 0.0f;
  EReward Reward = EReward::None;
  EUnit Unit = EUnit::None;

 private:
  ZuvoEngine::CUiImage zibImage;
  platform::ui::RectTransform* rectTransform = nullptr;
  bool glowOn = false;
  platform::TweenHandle pulse;
};

class CMenuUnitForFreePool : public platform::Component {
 public:
  enum class ERollingState { Idle = 0, StartsRolling = 1, Rolls = 2, StopsRolling = 3 };
  static constexpr float spacing = 50.0f;
  // Below this speed the slowing strip starts easing the stop card into the centre.
  static constexpr float FinishSpeed = 800.0f;
  // The stop card counts as centred within this distance.
  static constexpr float StopDistance = 50.0f;
  static constexpr float CompletionDelay = 1.0f;

  // Set by the template: the card every card is copied from.
  platform::Ref<CMenuUnitForFreePoolUnit> template_;
  // The width of the area the strip fills; 0: its canvas's width.
  float viewWidth = 0.0f;

  // Measures the card, sizes the strip to the view and takes its cards from the pool.
  void Init(CMenuUnitForFree* menu, const CConfigUnitForFree* pConfig, const CResources* resources,
            const CEconomyController* economy);
  // Where the cards look up their rewards' units (the game's records and economy).
  void SetContent(const CResources* pResources, const CEconomyController* pEconomy) {
    resources = pResources;
    economy = pEconomy;
  }
  // The variant's cards in order, drifting at idle speed from their start places.
  void Repaint(int variant);
  // Rolls to the first card of `reward` (the first card when none shows it) and then runs
  // `onComplete`; None without a completion: an idle drift.
  void StopAt(EReward reward, std::function<void()> onComplete = {});
  void SetPositions();
  // One step of the strip's motion by `dt` seconds.
  void UpdatePositionsAndSize(float dt);
  // Stops the motion and any pending completion (the menu has closed).
  void Release();

  ERollingState RollingState() const { return rollingState; }
  float CurrentSpeed() const { return currentSpeed; }
  float TargetSpeed() const { return targetSpeed; }
  float StripWidth() const { return distanceFromEdgeToMid * 2.0f; }
  float TemplateWidth() const { return templateWidth; }
  bool Finishing() const { return finishing; }
  const std::vector<CMenuUnitForFreePoolUnit*>& Cards() const { return cards; }
  CMenuUnitForFreePoolUnit* StopAtUnit() const { return stopAtUnit; }
  // Lays out the cards for `rewards` of a variant: Low, Medium, High, Low, ...
  static std::vector<EReward> GetRewards(EReward low, EReward medium, EReward high, std::size_t count);

 protected:
  void OnUpdate() override;

 private:
  void StretchRectTransform();
  void StopCompletion();
  void PreparePool();
  platform::Routine CompleteAfterDelay(std::function<void()> onComplete);

  std::unique_ptr<ZuvoEngine::CSimplePool<CMenuUnitForFreePoolUnit>> pool;
  std::vector<CMenuUnitForFreePoolUnit*> cards;
  float templateWidth = 0.0f;
  platform::ui::RectTransform* rectTransform = nullptr;
  ERollingState rollingState = ERollingState::Idle;
  CMenuUnitForFreePoolUnit* stopAtUnit = nullptr;
  float currentSpeed = 0.0f;
  float targetSpeed = 0.0f;
  std::function<void()> onComplete;
  bool finishing = false;
  float distanceFromEdgeToMid = 0.0f;
  float rollTimeLeft = 0.0f;
  CMenuUnitForFree* parentMenu = nullptr;
  const CConfigUnitForFree* config = nullptr;
  const CResources* resources = nullptr;
  const CEconomyController* economy = nullptr;
  platform::RoutineHandle completion;
};

}  // namespace Cobaltfern
