#pragma once
// The arena menu: the screen over the board between battles. The top bar holds the level label
// and the settings gear (the coin counter beside them is the game screen's, so it stays on
// screen through the battle and the reward wheel, whose coins fly to it); the bottom row the
// tank and helicopter buy buttons with the price of the next unit and, between them, the fight
// button. The storage
// drawer and the tray icons are its parts (IMenuArenaComponent) as the buttons are. Only its
// buttons take presses, so the board under it stays free for dragging units. The back key never
// closes it (it leads to the exit dialog).
//
// Buying: a player who can pay spends the price (the next unit of the type costs more); one who
// cannot is offered the unit for a rewarded video, and gets it without paying when the video
// plays to its end. Presses of either buy button wait while a purchase video runs. A full board
// (no free player cell) shows the "Generic.NotEnoughSpace" toast and buys nothing.
//
// The game has no world map, so the menu has no home button: the player stays on the arena.

#include <map>
#include <optional>
#include <vector>

#include "game/core/CPlayerDataCurrency.h"
#include "game/core/Enums.h"
#include "game/core/Quad.h"
#include "game/interface/menus/CMenuCobaltfern.h"

namespace platform::ui {
class RectTransform;
}

namespace Cobaltfern {

class CAdsManagerCobaltfern;
class CArenaLevelController;
class CEconomyController;
class CGameController;
class CMenuArenaButtonFight;
class CMenuArenaButtonUnit;
class CMenuArenaButtonUnitEarnExtra;
class CPlayerDataManager;
class IMenuArenaComponent;

class CMenuArena : public CMenuCobaltfern {
 public:
  static constexpr const char* TemplatePath = "Menus/MenuArena";
  static void RegisterTemplate();

  // Set by the template.
  platform::Ref<platform::ui::RectTransform> arenaView;  // the area over the board
  platform::Ref<CMenuArenaButtonUnitEarnExtra> earnExtraUnits;

  int GetMenuId() const override { return ToId(EMenuId::Arena); }
  bool CanBeClosedByEscape() const override { return false; }

  // The base set-up; the gameplay and game roots' parts it uses; every arena part found under
  // the menu is set up with it, in order; the buy buttons by type; then the prices.
  ZuvoEngine::CMenuBase* Init(ZuvoEngine::CMenuManagerBase* pManager) override;
  // At every opening through the menu manager: the prices, then every part, in order.
  void InitData();
  // Every buy button: the price of its next unit and the unit it sells, or the free-by-video
  // look when the player cannot pay.
  void UpdateData();
  // Every part is released, then the base close end.
  void MenuCloseEnd() override;

  // The unit sold for a type: the record of the type at the stored rank (the first tank or
  // helicopter before any price was worked out).
  EUnit GetUnit(EUnitType type) const;
  // The stored price is more than the player has.
  bool IsBuyForAd(EUnitType type) const;
  // The earn-extra offer can follow a purchase of the type (never for a purchase by video).
  bool CanSpawnExtraUnits(EUnitType type);

  // The buy flow.
  void OnButtonUnitClick(EUnitType type);
  // Adds the unit for the player (next to the type's button on screen); unless it was won by a
  // video: raises the type's bought count, spends the price and works the prices out again.
  void SpawnUnit(EUnitType type, bool ad);
  // A rewarded video for the unit: the unit without payment when it plays to its end.
  void ProcessAd(EUnitType type);
  // The offer-ready background on every buy button the player can pay for.
  void SetEarnExtraUnits(bool ready);
  // Starts the battle: the fight sound and the menu's close. False (nothing done) when no
  // battle can start.
  bool OnButtonFightClick();

  // Used by the tutorial to point at the buttons.
  platform::ui::RectTransform* GetButtonTransform(EUnitType type) const;
  platform::ui::RectTransform* GetButtonFightTransform() const;
  platform::ui::RectTransform* GetArenaView() const;
  // No free player cell on the board (false without an arena).
  bool IsGridOccupied() const;

  std::size_t ComponentCount() const { return components.size(); }
  bool IsProcessing() const { return isProcessing; }
  std::optional<Quad> Price(EUnitType type) const;
  CMenuArenaButtonUnit* Button(EUnitType type) const;

 protected:
  void RegisterEvents() override;
  void UnregisterEvents() override;

 private:
  struct Entry {
    IMenuArenaComponent* component = nullptr;
    // The part's own component: a part destroyed before the menu is skipped.
    platform::Ref<platform::Component> owner;
  };
  template <class Fn>
  void ForEachComponent(Fn&& fn);
  void OnCurrencyChanged(SCurrency changed, SCurrencyChangeData change);
  CArenaLevelController* LevelController() const;
  bool HaveCurrency(const Quad& amount) const;

  std::vector<Entry> components;
  std::map<EUnitType, platform::Ref<CMenuArenaButtonUnit>> buttons;
  std::map<EUnitType, Quad> prices;
  std::map<EUnitType, EUnitRank> ranks;
  platform::Ref<CMenuArenaButtonFight> buttonFight;
  platform::Ref<CGameController> gameController;
  CPlayerDataManager* playerDataManager = nullptr;
  const CEconomyController* economyController = nullptr;
  platform::Ref<CAdsManagerCobaltfern> adsManager;
  bool listensToCurrency = false;
  bool isProcessing = false;
};

}  // namespace Cobaltfern
