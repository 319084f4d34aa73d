#pragma once
// The reward wheel's buttons and labels: the claim button (free the first time, then with the
// video icon), the close button, the result header with the plain reward, the reward under the
// arrow in full digits, the "Get 5x" caption and the tutorial's hint.

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/presentation/ui/CUiImage.h"
#include "engine/presentation/ui/CUiText.h"
#include "game/core/Quad.h"
#include "game/interface/menus/wheel/IMenuArenaWheelComponent.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
namespace ZuvoEngine {
class CMultiImageBase;
class CTweener;
}  // namespace ZuvoEngine

namespace Cobaltfern {

class CMenuArenaWheelItem;
class CUiNumber;

// The localised text of `key`; the key itself when no table holds it.
std::string WheelText(const std::string& key);

// A button of the wheel: its press calls OnButtonClick.
class CMenuArenaWheelButton : public CMenuArenaWheelComponent {
 public:
  void Init(CMenuArenaWheel* pMenu) override;
  virtual void OnButtonClick() = 0;
  platform::ui::Button* Button() const { return button.Get(); }

 protected:
  void OnDestroyed() override;

  platform::Ref<platform::ui::Button> button;
};

class CMenuArenaWheelButtonClaim : public CMenuArenaWheelButton {
 public:
  // Set by the template; the claim caption is optional.
  platform::Ref<ZuvoEngine::CTweener> tween;
  platform::Ref<platform::ui::Image> iconImage;
  platform::Ref<platform::ui::Text> labelClaimText;
  platform::Ref<CUiNumber> labelReward;

  void Init(CMenuArenaWheel* pMenu) override;
  void InitData(const SCurrency& reward, EBattleResult result) override;
  // The video icon shows once the free claim was taken.
  void SetIcon();
  // "Generic.Free" for the free claim, "Generic.Claim" after it.
  void SetLabel();
  void Repaint() {
    SetIcon();
    SetLabel();
  }
  // The arrow entered `item`: the reward it would pay, and the wheel's tick.
  void OnActiveItemChanged(CMenuArenaWheelItem* item);
  void OnButtonClick() override;
  void Release() override;

  bool IconShown() const;
  const std::string& ClaimText() const { return labelClaim.Text(); }

 protected:
  void OnDestroyed() override;

 private:
  void ShowReward(int multiplier);
  bool FreeRewardTaken() const;

  ZuvoEngine::CUiImage icon;
  ZuvoEngine::CUiText labelClaim;
  Quad battleReward = Quad::Zero;
  platform::Ref<CMenuArenaWheel> listenedMenu;
};

// The close button: leaves with the plain reward.
class CMenuArenaWheelButtonClose : public CMenuArenaWheelButton {
 public:
  void OnButtonClick() override;
};

// The battle's result (a ribbon in the result's colour and its title) and the plain reward.
class CMenuArenaWheelHeader : public CMenuArenaWheelComponent {
 public:
  // Set by the template.
  std::vector<platform::Ref<ZuvoEngine::CMultiImageBase>> images;
  platform::Ref<platform::ui::Text> labelBattleText;
  platform::Ref<CUiNumber> labelReward;

  void Init(CMenuArenaWheel* pMenu) override;
  void InitData(const SCurrency& reward, EBattleResult result) override;

  const std::string& BattleText() const { return labelBattle.Text(); }

 private:
  ZuvoEngine::CUiText labelBattle;
};

// The reward the segment under the arrow pays, in the amount's full digits.
class CMenuArenaWheelReward : public CMenuArenaWheelComponent {
 public:
  // Set by the template.
  platform::Ref<platform::ui::Text> labelReward;

  void Init(CMenuArenaWheel* pMenu) override;
  void InitData(const SCurrency& reward, EBattleResult result) override;
  void OnActiveItemChanged(CMenuArenaWheelItem* item);

 protected:
  void OnDestroyed() override;

 private:
  void Show(const Quad& value);

  Quad battleReward = Quad::Zero;
  glm::vec2 labelSize{0.0f};
  platform::Ref<CMenuArenaWheel> listenedMenu;
};

// The caption: "Get 5x" after a victory, "Get 10x" after any other result.
class CMenuArenaWheelBackground : public CMenuArenaWheelComponent {
 public:
  platform::Ref<platform::ui::Text> label;

  void InitData(const SCurrency& reward, EBattleResult result) override;
};

// The tutorial's hint, shown only while the tutorial is at its wheel step.
class CMenuArenaWheelTutorial : public CMenuArenaWheelComponent {
 public:
  platform::Ref<platform::ui::CanvasGroup> canvasGroup;

  void InitData(const SCurrency& reward, EBattleResult result) override;
};

}  // namespace Cobaltfern
