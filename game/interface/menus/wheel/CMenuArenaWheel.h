#pragma once
// The reward wheel after every battle: six segments with multipliers and an arrow that turns
// until the player either stops it with the claim button, for the reward times the multiplier
// under the arrow, or closes the wheel with the plain reward. The first claim of a player's life
// is free; every later one needs a rewarded video. Once the reward is settled the battle's
// action runs (the arena is entered again) and the wheel closes.
//
// The battle books the plain reward in its last frame, together with the level's advance, so a
// game stopped with the wheel open has lost nothing. The wheel therefore pays only what a claim's
// multiplier adds on top of that reward (the coins fly from the claim button to the counter),
// and a close pays nothing more: the reward is paid once, whichever way the wheel ends.
//
// The back key does not close it.

#include <functional>
#include <vector>

#include "engine/core/CEvent.h"
#include "game/core/CPlayerDataCurrency.h"
#include "game/core/Enums.h"
#include "game/core/Quad.h"
#include "game/interface/menus/CMenuCobaltfern.h"
#include "platform/ui/RectTransform.h"

namespace Cobaltfern {

class CAdsManagerCobaltfern;
class CMenuArenaWheelButtonClaim;
class CMenuArenaWheelCore;
class CMenuArenaWheelItem;
class CPlayerDataAd;
class CPlayerDataManager;
class IMenuArenaWheelComponent;

class CMenuArenaWheel : public CMenuCobaltfern {
 public:
  static constexpr const char* TemplatePath = "Menus/MenuArenaWheel";
  // Builds the menu: the dimmed board, the result header, the wheel, the claim and close buttons.
  static void RegisterTemplate();
  // Seconds of scaled time between a claim's payment and the wheel's closing.
  static constexpr float CloseDelay = 1.0f;

  // Plays a rewarded video for a claim: exactly one of the two callbacks runs, once, on the main
  // thread (onFinish when the video paid).
  using RewardedPlayer = std::function<void(std::function<void()> onFinish, std::function<void()> onFailed)>;

  // --- Set by the template --------------------------------------------------------------------
  // The wheel's area (for the tutorial) and the point the coins of a claim fly from (the claim
  // button).
  platform::Ref<platform::ui::RectTransform> wheelArea;
  platform::Ref<platform::ui::RectTransform> particleSource;
  // How a paid claim plays its video; empty: the game root's ads manager.
  RewardedPlayer rewardedPlayer;

  int GetMenuId() const override { return ToId(EMenuId::ArenaWheel); }
  bool CanBeClosedByEscape() const override { return false; }

  // Takes the ads manager, the player data and the wheel's ad record, finds the parts and sets
  // each up with this menu, then the base set-up.
  ZuvoEngine::CMenuBase* Init(ZuvoEngine::CMenuManagerBase* pManager) override;
  // At every opening: the battle's reward and result and the action to run once the reward is
  // settled; every part is given the reward and the result.
  void InitData(const SCurrency& reward, EBattleResult result, std::function<void()> onRewardClaim);

  // The claim button: stops the arrow, plays the segment's win, then pays (for free the first
  // time, else after a rewarded video). Ignored while a claim or a close is under way.
  void ClaimReward();
  // The close button: nothing more is paid (the plain reward is booked), the wheel closes at
  // once. Ignored while a claim or a close is under way.
  void DiscardReward();
  // Pays `amount` (the reward times `multiplier`), reports it, closes after CloseDelay.
  void AddReward(const Quad& amount, int multiplier, bool video);
  // A claim's rewarded video: its success pays; its failure leaves the arrow stopped and lets the
  // player press claim again (another video) or close.
  void ProcessAd(const Quad& amount, int multiplier);
  // Pays what `amount` adds on top of the booked plain reward, from the claim button's point.
  void AddBattleReward(const Quad& amount);
  // Runs the settlement's action once and queues the menu's closing.
  void CloseMenu();

  void MenuCloseEnd() override;

  platform::ui::RectTransform* GetWheelAreaTransform() const { return wheelArea.Get(); }
  platform::ui::RectTransform* GetButtonClaimTransform() const;

  // Raised whenever the arrow enters another segment.
  ZuvoEngine::CEvent<CMenuArenaWheelItem*> OnActiveItemChanged;

  bool IsProcessing() const { return isProcessing; }
  const SCurrency& BattleReward() const { return battleReward; }
  EBattleResult BattleResult() const { return battleResult; }
  CMenuArenaWheelCore* Wheel() const { return wheel; }
  CMenuArenaWheelButtonClaim* ButtonClaim() const { return buttonClaim; }
  std::size_t ComponentCount() const { return components.size(); }
  // The wheel's record of the free claim; null without player data.
  CPlayerDataAd* PlayerDataAd() const;

 protected:
  void OnDestroyed() override;

 private:
  struct Entry {
    IMenuArenaWheelComponent* component = nullptr;
    // The part's own component: a part destroyed before the menu is skipped.
    platform::Ref<platform::Component> owner;
  };
  template <class Fn>
  void ForEachComponent(Fn&& fn);
  platform::Routine CloseAfterDelay(int opening);
  void PlayRewarded(std::function<void()> onFinish, std::function<void()> onFailed);

  std::vector<Entry> components;
  CMenuArenaWheelCore* wheel = nullptr;
  CMenuArenaWheelButtonClaim* buttonClaim = nullptr;
  CPlayerDataManager* playerDataManager = nullptr;
  CAdsManagerCobaltfern* adsManager = nullptr;
  bool isProcessing = false;
  SCurrency battleReward;
  EBattleResult battleResult = EBattleResult::None;
  std::function<void()> onRewardClaim;
  // Counts the openings: a claim's animation, video or delayed close that ends after its opening
  // is over settles nothing.
  int opening = 0;
  platform::RoutineHandle closeRoutine;
};

}  // namespace Cobaltfern
