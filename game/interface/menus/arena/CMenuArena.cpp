/*
 * Runs buying and the start of a battle from the arena menu. Init collects the game's services,
 * the menu's parts and the buy buttons; UpdateData then stores a price and a rank for each
 * button's type, and the purchase code and GetUnit read those stored values. A press reaches
 * OnButtonUnitClick, which checks for space and money and then either spawns the unit at once or
 * goes through a video. A paid purchase ends by working the prices out again. Services may be
 * absent, so they are checked before use.
 */
#include "game/interface/menus/arena/CMenuArena.h"

#include "game/arena/CArena.h"
#include "game/arena/CArenaController.h"
#include "game/arena/CArenaLevelController.h"
#include "game/arena/grid/CArenaGrid.h"
#include "game/core/CBaseGame.h"
#include "game/core/CEconomyController.h"
#include "game/core/CGameController.h"
#include "game/core/CGameSystemManager.h"
#include "game/core/CPlayerDataManager.h"
#include "game/core/CResources.h"
#include "game/core/GameSound.h"
#include "game/interface/menus/arena/CMenuArenaButton.h"
#include "game/interface/menus/arena/CMenuArenaButtonUnitEarnExtra.h"
#include "game/interface/menus/arena/IMenuArenaComponent.h"
#include "game/interface/tooltip/CUiSimpleTooltip.h"
#include "game/services/ads/CAdsManagerCobaltfern.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"

namespace Cobaltfern {

template <class Fn>
void CMenuArena::ForEachComponent(Fn&& fn) {
  for (const Entry& entry : components) {
    // The interface pointer cannot show that its part was destroyed; the Ref can, so it is tested
    // before the pointer is used.
    if (entry.owner.Get() != nullptr) fn(*entry.component);
  }
}

ZuvoEngine::CMenuBase* CMenuArena::Init(ZuvoEngine::CMenuManagerBase* pManager) {
  CMenuCobaltfern::Init(pManager);
  CGameController* root = CGameController::IsNull() ? nullptr : CGameController::Instance();
  gameController = root;
  playerDataManager = root != nullptr ? root->PlayerDataManager() : nullptr;
  economyController = root != nullptr ? root->EconomyController() : nullptr;
  adsManager = CBaseGame::IsNull() ? nullptr : CBaseGame::Instance()->AdsManager();

  // Emptied first, so that a repeated Init does not list a part twice.
  components.clear();
  for (IMenuArenaComponent* component : gameObject().GetComponentsInChildren<IMenuArenaComponent>(true)) {
    Entry entry;
    entry.component = component;
    // Casts across from the interface to the component side of the same object. For a part that is
    // no component this is null, and ForEachComponent skips it.
    entry.owner = dynamic_cast<platform::Component*>(component);
    components.push_back(entry);
  }
  buttonFight = gameObject().GetComponentInChildren<CMenuArenaButtonFight>(true);
  ForEachComponent([this](IMenuArenaComponent& component) { component.Init(this); });

  if (CMenuArenaButtonUnitEarnExtra* keeper = earnExtraUnits.Get()) {
    keeper->Init();
    // The callback holds a Ref instead of `this`, so it does nothing if it runs after the menu is
    // destroyed.
    const platform::Ref<CMenuArena> self(this);
    keeper->onReady = [self] {
      if (CMenuArena* menu = self.Get()) menu->SetEarnExtraUnits(true);
    };
  }
  buttons.clear();
  for (CMenuArenaButtonUnit* button : gameObject().GetComponentsInChildren<CMenuArenaButtonUnit>(true)) {
    // If two buttons share a type, the one found last is kept.
    buttons[button->type] = button;
  }
  prices.clear();
  ranks.clear();
  // The flag keeps a repeated Init from adding the listener a second time.
  if (playerDataManager != nullptr && !listensToCurrency) {
    playerDataManager->Currency().OnCurrencyChanged.AddListener({this, &CMenuArena::OnCurrencyChanged});
    listensToCurrency = true;
  }
  UpdateData();
  return this;
}

void CMenuArena::RegisterEvents() {
  // The balance listener needs the player data, taken after the base set-up: see Init.
}

void CMenuArena::UnregisterEvents() {
  // The record goes with the gameplay root: once the root is gone there is nothing to leave.
  if (listensToCurrency && playerDataManager != nullptr && gameController) {
    playerDataManager->Currency().OnCurrencyChanged.RemoveListener({this, &CMenuArena::OnCurrencyChanged});
  }
  listensToCurrency = false;
}

void CMenuArena::InitData() {
  UpdateData();
  ForEachComponent([](IMenuArenaComponent& component) { component.InitData(); });
}

void CMenuArena::UpdateData() {
  // Without the economy controller the stored prices and ranks stay as they were.
  if (economyController == nullptr) return;
  for (auto& [type, ref] : buttons) {
    CMenuArenaButtonUnit* button = ref.Get();
    if (button == nullptr) continue;
    EUnitRank rank = EUnitRank::Rank01;
    const SCurrency price = economyController->ComputeUnitPrice(type, rank);
    // Price and rank must be stored before SetUnit is called below: GetUnit reads the rank, and
    // the button calls back into CanSpawnExtraUnits, which reads the price.
    prices[type] = price.Value;
    ranks[type] = rank;
    if (HaveCurrency(price.Value)) {
      button->SetPrice(price.Value);
    } else {
      button->SetFree();
    }
    button->SetUnit(GetUnit(type));
  }
}

void CMenuArena::MenuCloseEnd() {
  ForEachComponent([](IMenuArenaComponent& component) { component.Release(); });
  CMenuCobaltfern::MenuCloseEnd();
}

void CMenuArena::OnCurrencyChanged(SCurrency /*changed*/, SCurrencyChangeData /*change*/) {
  // A closed menu skips the refresh; InitData works the prices out when it opens again.
  if (IsActive()) UpdateData();
}

bool CMenuArena::HaveCurrency(const Quad& amount) const {
  return playerDataManager != nullptr && playerDataManager->Currency().HaveCurrency(ECurrency::SoftCurrency, amount);
}

EUnit CMenuArena::GetUnit(EUnitType type) const {
  const auto rank = ranks.find(type);
  // Before a rank is stored, a type other than Tank gets the first helicopter.
  if (rank == ranks.end()) return type == EUnitType::Tank ? EUnit::Tank_01_Pershing : EUnit::Helicopter_01_Hornet;
  const CResources* resources = CBaseGame::IsNull() ? nullptr : CBaseGame::Instance()->Resources();
  const CConfigUnit* record = resources != nullptr ? resources->Units().GetConfig(type, rank->second) : nullptr;
  return record != nullptr ? record->Id() : EUnit::None;
}

bool CMenuArena::IsBuyForAd(EUnitType type) const {
  const auto price = prices.find(type);
  if (price == prices.end()) return false;
  const Quad balance =
      playerDataManager != nullptr ? playerDataManager->Currency().GetCurrency(ECurrency::SoftCurrency).Value : Quad::Zero;
  // The comparison is strict: with a price of 100, a balance of 100 can pay and 99 cannot. Without
  // player data the balance counts as zero.
  return price->second > balance;
}

bool CMenuArena::CanSpawnExtraUnits(EUnitType type) {
  if (IsBuyForAd(type)) return false;
  CMenuArenaButtonUnitEarnExtra* keeper = earnExtraUnits.Get();
  return keeper != nullptr && keeper->CanSpawnExtraUnits();
}

std::optional<Quad> CMenuArena::Price(EUnitType type) const {
  const auto price = prices.find(type);
  if (price == prices.end()) return std::nullopt;
  return price->second;
}

CMenuArenaButtonUnit* CMenuArena::Button(EUnitType type) const {
  const auto button = buttons.find(type);
  return button != buttons.end() ? button->second.Get() : nullptr;
}

void CMenuArena::OnButtonUnitClick(EUnitType type) {
  if (isProcessing) return;
  const std::optional<Quad> price = Price(type);
  if (!price) return;
  // Space is checked before money, so a full board neither spends anything nor starts a video.
  if (IsGridOccupied()) {
    CUiSimpleTooltip::ShowOnGameRoot("Generic.NotEnoughSpace");
    return;
  }
  if (HaveCurrency(*price)) {
    SpawnUnit(type, false);
    CMenuArenaButtonUnitEarnExtra* keeper = earnExtraUnits.Get();
    // Extra units are tried only after a purchase with currency. When they are spawned the offer
    // is used up, so the ready background is taken off.
    if (keeper != nullptr && keeper->TrySpawnExtraUnits(type)) SetEarnExtraUnits(false);
    return;
  }
  ProcessAd(type);
}

void CMenuArena::SpawnUnit(EUnitType type, bool ad) {
  if (playerDataManager == nullptr) return;
  // Read before the purchase is counted, because UpdateData at the end may store the rank of the
  // next unit.
  const EUnit kind = GetUnit(type);
  const CMenuArenaButtonUnit* button = Button(type);
  // The unit's pop icon rises from the button it was bought with.
  const bool stored = playerDataManager->Units().AddUnit(kind, ETeam::Player, button != nullptr ? &button->transform() : nullptr);
  if (ad) return;
  // This is a copy, so a refresh that overwrites the stored price cannot change the amount spent
  // below.
  const std::optional<Quad> price = Price(type);
  if (!price) return;
  // A unit that found no room is not paid for.
  if (!stored) {
    platform::Log::Warning("No room for the bought {0}: nothing is spent", kind);
    return;
  }
  // The count goes up before the money is spent, so a refresh triggered by the balance change
  // already prices the next unit.
  playerDataManager->Progress().BuyUnit(type);
  playerDataManager->Currency().SpendCurrency(ECurrency::SoftCurrency, *price, ERewardSource::BuyUnit);
  UpdateData();
}

void CMenuArena::ProcessAd(EUnitType type) {
  CAdsManagerCobaltfern* ads = adsManager.Get();
  if (ads == nullptr) {
    platform::Log::Error("No ads manager: the {0} cannot be won by a video", type);
    return;
  }
  // Set before the ad call: if a callback ran at once, setting the flag afterwards would leave
  // both buy buttons blocked.
  isProcessing = true;
  const platform::Ref<CMenuArena> self(this);
  // Each callback clears the flag, so buying works again whether the video was completed or not.
  // Both hold a Ref, as the menu may be destroyed while the video plays.
  ads->TryPlayAd(
      [self, type] {
        CMenuArena* menu = self.Get();
        if (menu == nullptr) return;
        menu->SpawnUnit(type, true);
        menu->isProcessing = false;
      },
      [self] {
        if (CMenuArena* menu = self.Get()) menu->isProcessing = false;
      },
      EAdSourceRewarded::BuyUnit);
}

void CMenuArena::SetEarnExtraUnits(bool ready) {
  for (auto& [type, ref] : buttons) {
    CMenuArenaButtonUnit* button = ref.Get();
    // Buttons whose unit is offered for a video keep the background they have.
    if (button != nullptr && !IsBuyForAd(type)) button->SetBg(ready);
  }
}

bool CMenuArena::OnButtonFightClick() {
  CArenaLevelController* level = LevelController();
  // TryStartBattle both tests and starts, so the sound and the close follow only a battle that has
  // begun. On false the fight button plays its ordinary click.
  if (level == nullptr || !level->TryStartBattle()) return false;
  PlaySound(EAudio::ButtonFight);
  QueuCloseThisMenu();
  return true;
}

// Walks from the gameplay root to the current arena at each call instead of keeping a pointer, and
// gives null as soon as one step is absent.
CArenaLevelController* CMenuArena::LevelController() const {
  CGameController* root = gameController.Get();
  CGameSystemManager* systems = root != nullptr ? root->GameSystemManager() : nullptr;
  CArenaController* arena = systems != nullptr ? systems->TryGetController<CArenaController>() : nullptr;
  CArena* scene = arena != nullptr ? arena->Arena() : nullptr;
  return scene != nullptr ? scene->LevelController : nullptr;
}

bool CMenuArena::IsGridOccupied() const {
  CGameController* root = gameController.Get();
  CGameSystemManager* systems = root != nullptr ? root->GameSystemManager() : nullptr;
  CArenaController* arena = systems != nullptr ? systems->TryGetController<CArenaController>() : nullptr;
  CArena* scene = arena != nullptr ? arena->Arena() : nullptr;
  return scene != nullptr && scene->Grid != nullptr && scene->Grid->IsGridOccupied();
}

platform::ui::RectTransform* CMenuArena::GetButtonTransform(EUnitType type) const {
  // Null when no button of this type was found at Init or the button has since been destroyed.
  CMenuArenaButtonUnit* button = Button(type);
  return button != nullptr ? button->gameObject().GetComponent<platform::ui::RectTransform>() : nullptr;
}

platform::ui::RectTransform* CMenuArena::GetButtonFightTransform() const {
  CMenuArenaButtonFight* button = buttonFight.Get();
  return button != nullptr ? button->gameObject().GetComponent<platform::ui::RectTransform>() : nullptr;
}

platform::ui::RectTransform* CMenuArena::GetArenaView() const { return arenaView.Get(); }

}  // namespace Cobaltfern
