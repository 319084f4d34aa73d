#pragma once
// The unit-for-free roulette, opened from the airdrop crate on the arena: a strip of reward cards
// drifts slowly; the claim button plays a rewarded video and then the strip rolls, stops on the
// card of the drawn reward and, a second later, the player gets that unit and the menu closes.
// A tap outside the panel (or the back key) before the claim closes it with nothing drawn.
//
// The first roll of a player's life always lands on the variant's Medium reward. The flag that
// records it is stored when that unit is paid, not when the roll starts, so a game stopped
// during the roll gives the first free roll again. While the strip rolls the screen takes no
// presses; the block goes when the menu closes.

#include "game/core/Enums.h"
#include "game/interface/menus/CMenuCobaltfern.h"

namespace platform::ui {
class RectMask2D;
}

namespace Cobaltfern {

class CGameScreen;
class CMenuUnitForFreeClaimButton;
class CMenuUnitForFreePool;
class CPlayerDataManager;
class CTapToContinueFadeIn;

class CMenuUnitForFree : public CMenuCobaltfern {
 public:
  static constexpr const char* TemplatePath = "Menus/MenuUnitForFree";
  static constexpr const char* CardTemplatePath = "Menus/MenuUnitForFree/Card";
  static void RegisterTemplate();

  // Set by the template.
  platform::Ref<CMenuUnitForFreePool> pool;
  platform::Ref<CMenuUnitForFreeClaimButton> claimButton;
  platform::Ref<platform::ui::RectMask2D> rectMask2D;
  platform::Ref<CTapToContinueFadeIn> tapToContinue;

  int GetMenuId() const override { return ToId(EMenuId::UnitForFree); }
  // Not while the claim's video or the roll is under way: the reward must be settled first.
  bool CanBeClosedByEscape() const override { return !WaitingForAnimation() && !finalRewardShown; }

  ZuvoEngine::CMenuBase* Init(ZuvoEngine::CMenuManagerBase* pManager) override;
  void MenuOpenStart() override;
  void MenuCloseStart() override;
  void MenuCloseEnd() override;

  // The claim paid: draws the reward, rolls the strip to it and blocks the screen meanwhile.
  void ShowFinalReward();
  // The first roll of a player's life gives the variant's Medium reward, later ones a roll.
  EReward GetFinalReward() const;
  void EnableRewardMask(bool state);

  int VariantIndex() const { return variantIndex; }
  bool FinalRewardShown() const { return finalRewardShown; }
  EReward DrawnReward() const { return drawnReward; }
  // Counts the openings: a video or a roll that ends after its opening is over settles nothing.
  int Opening() const { return opening; }
  CMenuUnitForFreePool* Pool() const;
  CMenuUnitForFreeClaimButton* ClaimButton() const;

 private:
  // The roll has stopped: the drawn unit is paid and the menu closes.
  void OnRollComplete(int rollOpening, EReward reward);
  void SpawnUnit(EReward reward);

  CGameScreen* gameScreen = nullptr;
  CPlayerDataManager* playerDataManager = nullptr;
  bool finalRewardShown = false;
  int variantIndex = 0;
  int opening = 0;
  EReward drawnReward = EReward::None;
};

}  // namespace Cobaltfern
