/*
 * Runs the tutorial steps, each built around one restartable Process. Process first calls Release,
 * then looks for the menu it needs; if that menu is not there it subscribes to the menu opening
 * and returns, otherwise it shows a highlight, usually a hand, and listens for the event that ends
 * the step. Callbacks either call ChangeState, which hands nextState to the controller, or call
 * Process again to rebuild everything from the current board. The base class keeps the shared
 * subscriptions and the listening flag; steps with subscriptions or a routine of their own undo
 * those first and then call the base Release.
 */
#include "game/interface/tutorial/CTutorialComponent.h"

#include "engine/presentation/menu/CMenuBase.h"
#include "game/arena/CArena.h"
#include "game/arena/CArenaController.h"
#include "game/arena/CArenaLevelController.h"
#include "game/arena/effects/CParticleSystemManager.h"
#include "game/arena/units/CUnitBase.h"
#include "game/arena/units/CUnitManager.h"
#include "game/core/CBaseGame.h"
#include "game/core/CConfigUnit.h"
#include "game/core/CGameController.h"
#include "game/core/CGameSystemManager.h"
#include "game/core/CPlayerDataManager.h"
#include "game/core/CResources.h"
#include "game/interface/menus/CMenuManager.h"
#include "game/interface/menus/EMenuId.h"
#include "game/interface/menus/arena/CMenuArena.h"
#include "game/interface/menus/wheel/CMenuArenaWheel.h"
#include "game/interface/tutorial/CTutorialController.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"

namespace Cobaltfern {
namespace {

// Has the plain function shape that openMatches and closeMatches store. A null menu gives false,
// and a class derived from T matches too.
template <class T>
bool IsMenuOf(ZuvoEngine::CMenuBase* menu) {
  return dynamic_cast<T*>(menu) != nullptr;
}

// A menu other than the unlocked-unit screen's class is never taken for it: it is matched by id.
bool IsUnlockedUnitMenu(ZuvoEngine::CMenuBase* menu) {
  return menu != nullptr && menu->GetMenuId() == ToId(EMenuId::UnlockedUnit);
}

// Null when there is no game, no resources or no record for the kind, so callers test the result
// before reading it.
const CConfigUnit* UnitRecord(EUnit kind) {
  if (CBaseGame::IsNull() || CBaseGame::Instance()->Resources() == nullptr) return nullptr;
  return CBaseGame::Instance()->Resources()->Units().GetConfig(kind);
}

// The kind one rank below `kind`, of the same type (None when there is none).
EUnit RankBelow(EUnit kind) {
  const CConfigUnit* record = UnitRecord(kind);
  if (record == nullptr || CBaseGame::IsNull()) return EUnit::None;
  const int rank = static_cast<int>(record->Rank());
  // The lookup keeps the type and lowers the rank by one: a record of rank 3 asks for rank 2 of
  // the same type.
  const CConfigUnit* below =
      CBaseGame::Instance()->Resources()->Units().GetConfig(record->Type(), static_cast<EUnitRank>(rank - 1));
  return below != nullptr ? below->Id() : EUnit::None;
}

}  // namespace

// ---- CTutorialComponent ----

void CTutorialComponent::Init(CTutorialController& owner) {
  controller = &owner;
  playerDataManager = owner.PlayerDataManager();
  if (!CGameController::IsNull()) menuManager = CGameController::Instance()->MenuManager();
}

// Can be called at any time, also twice in a row or before anything was subscribed, because each
// removal is guarded by its own flag or pointer. The listening flag falls first, so a callback
// that still arrives does nothing. Hands are taken back here, but the highlight is not.
void CTutorialComponent::Release() {
  stateTime = 0.0f;
  listening = false;
  if (menuManager != nullptr) {
    // The match functions double as the record of a subscription: non-null means this step is in
    // the callback, so they are cleared only after the removal.
    if (openMatches != nullptr) menuManager->OnMenuOpenStartCallback.RemoveListener({this, &CTutorialComponent::OnMenuOpenStart});
    if (closeMatches != nullptr) {
      menuManager->OnMenuCloseStartCallback.RemoveListener({this, &CTutorialComponent::OnMenuCloseStart});
    }
  }
  openMatches = nullptr;
  closeMatches = nullptr;
  if (listensUnitAdded && playerDataManager != nullptr) {
    playerDataManager->Units().OnUnitAdded.RemoveListener({this, &CTutorialComponent::OnUnitAdded});
  }
  listensUnitAdded = false;
  // Unsubscribes from the controller that was subscribed to, not from what LevelController() finds
  // now, which may be another one or none.
  if (CArenaLevelController* l = level.Get()) {
    l->OnBattleChanged.RemoveListener({this, &CTutorialComponent::OnBattleChanged});
  }
  level = nullptr;
  if (controller != nullptr) controller->ReleaseHands();
}

// Callers do this as their last act, since the change releases the step they are running in.
void CTutorialComponent::ChangeState() {
  if (controller != nullptr) controller->ChangeState(nextState);
}

// A menu that exists but is not active counts as closed.
bool CTutorialComponent::IsMenuOpen(int menuId) const {
  if (menuManager == nullptr) return false;
  const ZuvoEngine::CMenuBase* menu = menuManager->GetExistingMenu(menuId);
  return menu != nullptr && menu->IsActive();
}

CMenuArena* CTutorialComponent::OpenArenaMenu() const {
  if (!IsMenuOpen(ToId(EMenuId::Arena))) return nullptr;
  return menuManager->GetExistingMenu<CMenuArena>(ToId(EMenuId::Arena));
}

CMenuArenaWheel* CTutorialComponent::OpenWheelMenu() const {
  if (!IsMenuOpen(ToId(EMenuId::ArenaWheel))) return nullptr;
  return menuManager->GetExistingMenu<CMenuArenaWheel>(ToId(EMenuId::ArenaWheel));
}

// Looks the arena up afresh on each call instead of keeping it, so a step follows the arena that
// is current; every missing link on the way gives null.
CArena* CTutorialComponent::Arena() const {
  if (CGameController::IsNull()) return nullptr;
  CGameSystemManager* systems = CGameController::Instance()->GameSystemManager();
  CArenaController* arena = systems != nullptr ? systems->TryGetController<CArenaController>() : nullptr;
  return arena != nullptr ? arena->Arena() : nullptr;
}

CArenaLevelController* CTutorialComponent::LevelController() const {
  CArena* arena = Arena();
  return arena != nullptr ? arena->LevelController : nullptr;
}

CUnitManager* CTutorialComponent::UnitManager() const {
  CArena* arena = Arena();
  return arena != nullptr ? arena->UnitManager : nullptr;
}

bool CTutorialComponent::IsBattleRunning() const {
  const CArenaLevelController* running = LevelController();
  return running != nullptr && running->IsBattleActive();
}

// Stops as soon as `most` units are found and may return fewer, so callers check the size. Units
// without a config are skipped.
std::vector<CUnitBase*> CTutorialComponent::PlayerUnits(EUnit kind, std::size_t most) const {
  std::vector<CUnitBase*> found;
  const CUnitManager* manager = UnitManager();
  if (manager == nullptr) return found;
  for (CUnitBase* u : manager->GetUnits()) {
    if (found.size() >= most) break;
    if (u->Blackboard().Team == ETeam::Player && u->Config() != nullptr && u->Config()->Id() == kind) found.push_back(u);
  }
  return found;
}

// The flag prevents a second subscription and tells Release that there is one to remove.
void CTutorialComponent::ListenUnitAdded() {
  if (playerDataManager == nullptr || listensUnitAdded) return;
  playerDataManager->Units().OnUnitAdded.AddListener({this, &CTutorialComponent::OnUnitAdded});
  listensUnitAdded = true;
  listening = true;
}

// A live `level` means the step is already subscribed. Without a running arena nothing is
// subscribed and `listening` stays as it was.
void CTutorialComponent::ListenBattleChanged() {
  CArenaLevelController* l = LevelController();
  if (l == nullptr || level.Get() != nullptr) return;
  level = l;
  l->OnBattleChanged.AddListener({this, &CTutorialComponent::OnBattleChanged});
  listening = true;
}

template <class T>
void CTutorialComponent::ProcessOnMenuOpenStart() {
  ListenMenuOpenStart(&IsMenuOf<T>);
}

template <class T>
void CTutorialComponent::ProcessOnMenuCloseStart() {
  ListenMenuCloseStart(&IsMenuOf<T>);
}

// Has no guard against a second subscription: it relies on Process having called Release first.
// The same holds for the closing variant below.
void CTutorialComponent::ListenMenuOpenStart(bool (*matches)(ZuvoEngine::CMenuBase*)) {
  if (menuManager == nullptr) return;
  openMatches = matches;
  listening = true;
  menuManager->OnMenuOpenStartCallback.AddListener({this, &CTutorialComponent::OnMenuOpenStart});
}

void CTutorialComponent::ListenMenuCloseStart(bool (*matches)(ZuvoEngine::CMenuBase*)) {
  if (menuManager == nullptr) return;
  closeMatches = matches;
  listening = true;
  menuManager->OnMenuCloseStartCallback.AddListener({this, &CTutorialComponent::OnMenuCloseStart});
}

// With `noBattle`, an open menu during a battle is treated like a missing one: the step waits for
// the next time the arena menu starts opening, not for the battle to end.
CMenuArena* CTutorialComponent::ArenaMenuOrWait(bool noBattle) {
  CMenuArena* menu = OpenArenaMenu();
  if (menu != nullptr && !(noBattle && IsBattleRunning())) return menu;
  ProcessOnMenuOpenStart<CMenuArena>();
  return nullptr;
}

// Process releases the step and so removes this very listener while the callback is being raised;
// nothing here may touch the step's state afterwards.
void CTutorialComponent::OnMenuOpenStart(ZuvoEngine::CMenuBase* menu) {
  if (listening && openMatches != nullptr && openMatches(menu)) Process();
}

void CTutorialComponent::OnMenuCloseStart(ZuvoEngine::CMenuBase* menu) {
  if (listening && closeMatches != nullptr && closeMatches(menu)) OnListenedMenuCloseStart();
}

void CTutorialComponent::PointHand(platform::ui::RectTransform& target) {
  if (controller == nullptr) return;
  STutorialHand hand;
  hand.target = &target;
  controller->SpawnHand(hand);
}

void CTutorialComponent::SwipeHand(const glm::vec3& origin, const glm::vec3& target) {
  if (controller == nullptr) return;
  STutorialHand hand;
  hand.origin = origin;
  hand.destination = target;
  controller->SpawnHand(hand);
}

// False means only that the target is null. Steps return on it before they dereference the same
// pointer for the hand, so the check must stay ahead of PointHand.
bool CTutorialComponent::ShowHighlight(platform::ui::RectTransform* target, glm::vec2 sizeOffset,
                                       platform::ui::RectTransform* pressTarget) {
  if (target == nullptr) {
    CTutorialController::LogError("Unknown transform");
    return false;
  }
  if (controller != nullptr) controller->ShowHighlight(*target, sizeOffset, pressTarget);
  return true;
}

// ---- Opening ----

void CTutorialComponentOpening::Process() {
  Release();
  CMenuArena* menu = ArenaMenuOrWait();
  if (menu == nullptr) return;
  if (!ShowHighlight(menu->GetArenaView(), glm::vec2(600.0f))) return;
  finished = false;
  if (controller != nullptr) routine = controller->StartRoutine(OpeningRoutine());
}

// Shrinks all units at once, then grows them one by one. With three units the growth starts at
// 0.4, 0.9 and 1.4 s, and `finished` is set at 1.9 s. As ScaleTime (0.4) is shorter than UnitWait
// (0.5), each unit is full size before the next one starts.
platform::Routine CTutorialComponentOpening::OpeningRoutine() {
  CArena* arena = Arena();
  if (arena == nullptr || arena->UnitManager == nullptr) co_return;
  for (CUnitBase* unit : arena->UnitManager->GetUnits()) {
    unit->transform().SetLocalScale(glm::vec3(0.0f));
    shrunk.emplace_back(unit);
  }
  co_await platform::WaitSeconds{FirstWait};
  // The loop is suspended between units, so it walks a copy that changes to `shrunk` cannot
  // disturb. Units gone in the meantime are skipped without a wait.
  const std::vector<platform::Ref<CUnitBase>> order = shrunk;
  for (const platform::Ref<CUnitBase>& ref : order) {
    CUnitBase* unit = ref.Get();
    if (unit == nullptr) continue;
    if (CArena* now = Arena(); now != nullptr && now->ParticleSystemManager != nullptr) {
      now->ParticleSystemManager->Spawn(EParticleSystem::BuyUnit, unit->transform().position());
    }
    platform::Tweens::Scale(unit->transform(), 1.0f, ScaleTime);
    co_await platform::WaitSeconds{UnitWait};
  }
  // Ends from the next update, outside this routine (the change releases the step).
  finished = true;
}

void CTutorialComponentOpening::UpdateComponent(float deltaTime) {
  CTutorialComponent::UpdateComponent(deltaTime);
  // The flag and the handle are cleared before the change, so the Release that follows has no
  // ended routine to stop.
  if (finished) {
    finished = false;
    routine = {};
    // Every unit whole, also one the arena gave back to its pool while it was small.
    RestoreScales();
    ChangeState();
  }
}

void CTutorialComponentOpening::RestoreScales() {
  for (const platform::Ref<CUnitBase>& ref : shrunk) {
    CUnitBase* unit = ref.Get();
    if (unit == nullptr) continue;
    // The tween has to die before the scale is set, or it would go on writing its own value over
    // the 1.
    platform::Tweens::Kill(&unit->gameObject());
    unit->transform().SetLocalScale(glm::vec3(1.0f));
  }
  shrunk.clear();
}

// The routine stops before the scales are restored; otherwise it could start another growth on a
// unit that is already whole.
void CTutorialComponentOpening::Release() {
  if (routine && controller != nullptr) controller->StopRoutine(routine);
  routine = {};
  // A step cut short (restarted, left, destroyed) leaves no unit shrunk or half grown.
  RestoreScales();
  CTutorialComponent::Release();
}

// ---- Buy unit ----

void CTutorialComponentBuyUnit::Process() {
  // During a battle the step shows nothing and waits for the arena menu to open again, because of
  // the `true` passed below.
  Release();
  CMenuArena* menu = ArenaMenuOrWait(true);
  if (menu == nullptr) return;
  platform::ui::RectTransform* button = menu->GetButtonTransform(unitType);
  if (!ShowHighlight(button, CTutorialController::DefaultOffset)) return;
  PointHand(*button);
  if (playerDataManager != nullptr) {
    playerDataManager->Units().OnUnitAddedUi.AddListener({this, &CTutorialComponentBuyUnit::OnUnitAddedUi});
    listensUnits = true;
    listening = true;
  }
}

// A purchase stores its unit for the button it was bought with; a unit put back on the board by
// a drag (or brought in any other way) is no purchase.
void CTutorialComponentBuyUnit::OnUnitAddedUi(SUnit unit, const platform::Transform* source) {
  // The source must be the transform of this step's button, and the stored unit must be of the
  // step's type. Anything else leaves the step running unchanged, without a restart.
  if (!listening || unit.Team() != ETeam::Player || source == nullptr) return;
  CMenuArena* menu = menuManager != nullptr ? menuManager->GetExistingMenu<CMenuArena>(ToId(EMenuId::Arena)) : nullptr;
  platform::ui::RectTransform* button = menu != nullptr ? menu->GetButtonTransform(unitType) : nullptr;
  if (button == nullptr || &button->transform() != source) return;
  const CConfigUnit* record = UnitRecord(unit.Unit());
  if (record == nullptr || record->Type() != unitType) return;
  ChangeState();
}

void CTutorialComponentBuyUnit::Release() {
  if (listensUnits && playerDataManager != nullptr) {
    playerDataManager->Units().OnUnitAddedUi.RemoveListener({this, &CTutorialComponentBuyUnit::OnUnitAddedUi});
  }
  listensUnits = false;
  CTutorialComponent::Release();
}

// ---- Play level ----

void CTutorialComponentPlayLevel::Process() {
  Release();
  CMenuArena* menu = ArenaMenuOrWait();
  if (menu == nullptr) return;
  platform::ui::RectTransform* button = menu->GetButtonFightTransform();
  if (!ShowHighlight(button, glm::vec2(400.0f))) return;
  PointHand(*button);
  // Comes last, so a missing button leaves the step without a battle listener. Only the start of a
  // battle ends the step; its end is ignored.
  ListenBattleChanged();
}

void CTutorialComponentPlayLevel::OnBattleChanged(bool active) {
  if (listening && active) ChangeState();
}

// ---- Spin wheel ----

void CTutorialComponentSpinWheel::Process() {
  // Has three situations: wheel open, no battle yet, and battle running. The first points at the
  // claim button, the second at the fight button, and the third shows nothing and waits for the
  // wheel.
  Release();
  CMenuArenaWheel* wheel = OpenWheelMenu();
  if (wheel == nullptr) {
    // Before the battle: point at the fight button until the battle starts.
    CMenuArena* menu = OpenArenaMenu();
    if (!IsBattleRunning() && menu != nullptr) {
      platform::ui::RectTransform* button = menu->GetButtonFightTransform();
      if (ShowHighlight(button, glm::vec2(400.0f))) {
        PointHand(*button);
        ListenBattleChanged();
      }
    }
    // Registered with or without the fight button shown, so the wheel opening restarts the step in
    // either case.
    ProcessOnMenuOpenStart<CMenuArenaWheel>();
    return;
  }
  platform::ui::RectTransform* area = wheel->GetWheelAreaTransform();
  platform::ui::RectTransform* claim = wheel->GetButtonClaimTransform();
  if (area == nullptr || claim == nullptr) {
    CTutorialController::LogError("Unknown transform");
    return;
  }
  // The hole frames the wheel and its buttons; the press goes to the claim button the hand
  // points at (the wheel itself takes no press, so a hole passing presses only there would
  // leave the player stuck).
  ShowHighlight(area, glm::vec2(600.0f), claim);
  PointHand(*claim);
  // The closing wheel ends this step instead of restarting it, through the
  // OnListenedMenuCloseStart override.
  ListenMenuCloseStart(&IsMenuOf<CMenuArenaWheel>);
}

void CTutorialComponentSpinWheel::OnBattleChanged(bool active) {
  if (!listening || !active) return;
  // Release leaves the highlight in place, so it is removed here; Process then finds the battle
  // running and does not point at the fight button again.
  if (controller != nullptr) controller->ReleaseHighlight();
  Process();
}


// ---- Merge unit ----

void CTutorialComponentMergeUnit::Process() {
  // Rebuilt after every relevant change on the board, so the hand joins two units that are there
  // now. For a result of rank 3 it looks for two player units of rank 2 of the same type.
  Release();
  CMenuArena* menu = ArenaMenuOrWait();
  if (menu == nullptr) return;
  if (!ShowHighlight(menu->GetArenaView(), glm::vec2(1000.0f))) return;
  CUnitManager* manager = UnitManager();
  if (manager == nullptr) return;
  // Kept so that Release removes the listener from this same manager, even when the arena has
  // changed since.
  units = manager;
  const std::vector<CUnitBase*> pair = PlayerUnits(RankBelow(unit), 2);
  // Set here because OnUnitChanged needs it even when ListenUnitAdded finds no player data and
  // subscribes to nothing.
  listening = true;
  if (pair.size() < 2) {
    // Highlight without a hand until a second unit of the kind is on the board.
    manager->OnUnitChanged.AddListener({this, &CTutorialComponentMergeUnit::OnUnitChanged});
  } else {
    SwipeHand(pair[0]->transform().position(), pair[1]->transform().position());
  }
  ListenUnitAdded();
}

void CTutorialComponentMergeUnit::OnUnitChanged(CUnitBase* /*changed*/) {
  if (listening) Process();
}

// The merged unit ends the step. Any other added unit restarts it, since the pair the hand showed
// may no longer fit.
void CTutorialComponentMergeUnit::OnUnitAdded(SUnit added) {
  if (!listening) return;
  if (added.Unit() == unit) {
    ChangeState();
  } else {
    Process();
  }
}

void CTutorialComponentMergeUnit::Release() {
  if (CUnitManager* manager = units.Get()) {
    manager->OnUnitChanged.RemoveListener({this, &CTutorialComponentMergeUnit::OnUnitChanged});
  }
  units = nullptr;
  CTutorialComponent::Release();
}

// ---- Move unit ----

void CTutorialComponentMoveUnit::Process() {
  Release();
  // The unlocked-unit screen goes first: while it is open the step only waits for it to start
  // closing, then runs Process again.
  if (IsMenuOpen(ToId(EMenuId::UnlockedUnit))) {
    ListenMenuCloseStart(&IsUnlockedUnitMenu);
    return;
  }
  CMenuArena* menu = ArenaMenuOrWait();
  if (menu == nullptr) return;
  if (!ShowHighlight(menu->GetArenaView(), glm::vec2(1000.0f))) return;
  const std::vector<CUnitBase*> found = PlayerUnits(Unit, 1);
  if (found.empty()) {
    CTutorialController::LogError("Unknown unit");
    return;
  }
  const int row = found[0]->Blackboard().PositionGrid.y;
  // The unit may already stand in the front row when the step starts or restarts; no move would
  // then be needed, so the step ends at once.
  if (row == FrontRow) {
    ChangeState();
    return;
  }
  const glm::vec3 from = found[0]->transform().position();
  // The swipe runs straight along z, 2 world units per row: from row 0 it is (2 - 0) * 2 = 4 long,
  // from row 1 it is 2.
  SwipeHand(from, from + glm::vec3(0.0f, 0.0f, static_cast<float>(FrontRow - row) * 2.0f));
  ListenUnitAdded();
}

void CTutorialComponentMoveUnit::OnUnitAdded(SUnit added) {
  if (!listening) return;
  // The step ends only for a player unit of the right kind with a negative Inventory.x, placed in
  // row 2. Any other addition, such as the same unit dropped in row 1, restarts the step so the
  // swipe is worked out again.
  if (added.Unit() == Unit && added.Team() == ETeam::Player && added.Inventory.x < 0 && added.Position.y == FrontRow) {
    ChangeState();
  } else {
    Process();
  }
}

}  // namespace Cobaltfern
