/*
 * Prepares the board each time the arena opens. Enable empties the pools and cells, brings the
 * player's units in line with the level, makes enemies if the records hold none, spawns units from
 * the records and then opens the menu, after a boss sequence where one is due. The player's unit
 * records are the shared state: enemies are written there first and reach the board only through
 * LoadUnits. Menus, camera, scenery and pools are reached through function hooks, and an empty
 * hook skips its step. Init has to come before Enable.
 */
#include "game/arena/CArenaLevelController.h"

#include "game/interface/CGameScreen.h"

#include <cmath>

#include "game/arena/CArena.h"
#include "game/arena/camera/CCameraController.h"
#include "game/arena/camera/CCameraMovement.h"
#include "game/arena/grid/CArenaGrid.h"
#include "game/arena/scenery/CArenaGenerator.h"
#include "game/core/CBaseGame.h"
#include "game/core/CGameController.h"
#include "game/arena/units/CUnitBase.h"
#include "game/arena/units/CUnitManager.h"
#include "game/core/CEconomyController.h"
#include "game/core/CPlayerDataManager.h"
#include "game/core/CResources.h"
#include "game/interface/menus/CMenuManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace Cobaltfern {

CArenaLevelController::CArenaLevelController() {
  openArenaMenu = [] { platform::Log::Info("CArenaLevelController: arena menu opens"); };
  openBossShowcase = [](EUnit boss) { platform::Log::Info("CArenaLevelController: boss showcase for {}", boss); };
  closeBossShowcase = [] { platform::Log::Info("CArenaLevelController: boss showcase closes"); };
}

CArenaLevelController::~CArenaLevelController() = default;

// Sets a hook for each part that exists and leaves the others as they were, then passes the data
// sources to the second Init.
void CArenaLevelController::Init(CArena* pArena) {
  arena = pArena;
  CGameController* game = CGameController::IsNull() ? nullptr : CGameController::Instance();
  const CResources* table = CBaseGame::IsNull() ? nullptr : CBaseGame::Instance()->Resources();
  if (arena != nullptr && arena->Generator != nullptr) {
    CArenaGenerator* generator = arena->Generator;
    refreshScenery = [generator] { generator->RefreshArena(); };
  }
  if (CCameraController* camera = game != nullptr ? game->CameraController() : nullptr) {
    // The camera is held through a Ref and looked up at each call, so a camera that has gone turns
    // the move into a no-op. The three camera hooks below each keep their own copy of this
    // function.
    const auto move = [ref = platform::Ref<CCameraController>(camera)](ECameraPosition position, float speed) {
      CCameraController* controller = ref.Get();
      if (controller != nullptr && controller->Movement != nullptr) {
        controller->Movement->AddCommand(SCameraCommand(position, speed));
      }
    };
    cameraToArena = [move](float speed) { move(ECameraPosition::Arena, speed); };
    cameraToBoss = [move](float speed) { move(ECameraPosition::Boss, speed); };
    cameraToBattle = [move](float speed) { move(ECameraPosition::Battle, speed); };
  }
  if (CMenuManager* menus = game != nullptr ? game->MenuManager() : nullptr) {
    openArenaMenu = [menus = platform::Ref<CMenuManager>(menus)] {
      if (CMenuManager* manager = menus.Get()) manager->OpenArena();
    };
    openArenaWheel = [menus = platform::Ref<CMenuManager>(menus)](const SCurrency& reward, EBattleResult result,
                                                                  std::function<void()> onRewardClaim) {
      if (CMenuManager* manager = menus.Get()) manager->OpenArenaWheel(reward, result, std::move(onRewardClaim));
    };
    openBossShowcase = [menus = platform::Ref<CMenuManager>(menus)](EUnit boss) {
      if (CMenuManager* manager = menus.Get()) manager->OpenBossShowcase(boss);
    };
    closeBossShowcase = [menus = platform::Ref<CMenuManager>(menus)] {
      if (CMenuManager* manager = menus.Get()) manager->CloseBossShowcase();
    };
  }
  // The screen is captured as a plain pointer, unlike the camera and menus, so these hooks may be
  // called only while it exists.
  if (CGameScreen* screen = game != nullptr ? game->GameScreen() : nullptr) {
    showBackground = [screen](EBattleResult result, std::function<void()> onComplete) {
      screen->ShowBackground(result, std::move(onComplete));
    };
    hideBackground = [screen] { screen->HideBackground(nullptr); };
    playBattleAnimation = [screen](std::function<void()> loadingAction) {
      screen->PlayBattleAnimation(std::move(loadingAction));
    };
  }
  Init(arena != nullptr ? arena->Grid : nullptr, arena != nullptr ? arena->UnitManager : nullptr,
       game != nullptr ? game->PlayerDataManager() : nullptr, game != nullptr ? game->EconomyController() : nullptr,
       table);
}

// Takes the data sources alone and touches no hook, so the level logic can be set up without an
// arena. Each pointer may be null; the methods that use them test first.
void CArenaLevelController::Init(CArenaGrid* pGrid, CUnitManager* pUnitManager, CPlayerDataManager* playerData,
                                 const CEconomyController* economy, const CResources* pResources) {
  grid = pGrid;
  unitManager = pUnitManager;
  playerDataManager = playerData;
  economyController = economy;
  resources = pResources;
}

// The flag changes before the listeners are told, so a listener that reads it sees the new state.
void CArenaLevelController::SetBattleActive(bool active) {
  isBattleActive = active;
  OnBattleChanged.Invoke(active);
}

// The order matters. The old units and projectiles leave before the cells are cleared and the
// scenery is refreshed, and the records are complete, with ranks and enemies settled, before
// LoadUnits spawns from them. The menu opens last because OpenArena may delay it for the boss
// sequence.
void CArenaLevelController::Enable() {
  if (unitManager != nullptr) unitManager->Release();
  if (releaseProjectiles) releaseProjectiles();
  if (grid != nullptr) grid->ReleaseUnits();
  if (refreshScenery) refreshScenery();
  if (releaseEffects) releaseEffects();
  ValidatePlayerUnits();
  PrepareGrid();
  GenerateEnemies();
  LoadUnits();
  if (unitManager != nullptr) unitManager->Enable();
  // This runs at once or some seconds later from the boss routine, so the level is read when it
  // runs, not when it is made. Listeners get level 0 when there is no player data.
  OpenArena([this] {
    if (openArenaMenu) openArenaMenu();
    OnArenaEnter.Invoke(playerDataManager != nullptr ? playerDataManager->Progress().Level : 0);
  });
}

void CArenaLevelController::ValidatePlayerUnits() {
  if (playerDataManager == nullptr) return;
  // Rank 1 is used when no economy controller can judge the level.
  EUnitRank rank = EUnitRank::Rank01;
  if (economyController != nullptr) {
    float multiplier = 1.0f;
    rank = economyController->EvaluateUnitRank(playerDataManager->Progress().Level, multiplier);
  }
  playerDataManager->Units().UpgradeUnits(static_cast<int>(rank));
}

void CArenaLevelController::PrepareGrid() {
  if (grid != nullptr) grid->SetGraphics(true);
}

// False when there is no player data or the record refuses the unit. The enemy is only recorded
// here, not spawned.
bool CArenaLevelController::AddEnemy(EUnit kind) {
  return playerDataManager != nullptr && playerDataManager->Units().AddUnit(kind, ETeam::Enemy);
}

// True means the level has a fixed line-up, even if some of its units could not be added; the
// caller then makes no others.
bool CArenaLevelController::TryGenerateEnemiesConfig(std::int32_t level) {
  const CConfigLevel* config = GetConfigLevel(level);
  if (config == nullptr) return false;
  // The record's add keeps enemies on the enemy rows; a line-up longer than those rows is cut
  // there (logged by the record) rather than spilling onto the player's cells.
  for (const EUnit kind : config->Units()) AddEnemy(kind);
  return true;
}

// Sources are tried in a fixed order: enemies already recorded, the level's own line-up, a boss,
// and last a random line-up bought from a budget.
void CArenaLevelController::GenerateEnemies() {
  if (playerDataManager == nullptr) return;
  CPlayerDataUnits& records = playerDataManager->Units();
  for (const SUnit& unit : records.GetUnits()) {
    if (unit.Team() == ETeam::Enemy) return;  // the line-up of a battle not won waits
  }
  const std::int32_t level = playerDataManager->Progress().Level;
  if (TryGenerateEnemiesConfig(level)) return;

  const CConfigBoss* boss = GetConfigBoss(level);
  // A level that is a multiple of ten always tries for a boss: level 20 without one of its own
  // takes a random one, while level 21 without one goes on to the budget.
  if (boss == nullptr && level % 10 == 0) boss = GetConfigBoss();
  if (boss != nullptr) {
    AddEnemy(boss->Id());
    return;
  }

  // The enemyBudget hook, when set, takes precedence over the economy's figure.
  std::int64_t budget = enemyBudget                   ? enemyBudget(level)
                         : economyController != nullptr ? economyController->ComputeEnemyUnits(level)
                                                        : 0;
  if (budget < 1) {
    // A level without enemies would start a battle that ends at once, judged on a 0 / 0 share.
    platform::Log::Warning("CArenaLevelController: the enemy budget of level {} is {}; one rank-1 enemy instead",
                           level, budget);
    budget = 1;
  }
  const int cap = level < EnemyCapLateFromLevel ? EnemyCapEarly : EnemyCapLate;
  // Each round draws a type, sets aside part of the budget, and buys the strongest rank that part
  // can pay for. With 10 left and a factor of 0.5, the part is 5, which buys rank 3 for 4 and
  // leaves 6. The loop ends when the cap is reached or the budget is spent.
  for (int j = 1;; ++j) {
    const float r = platform::Random::Value();
    const EUnitType type = r < 0.4f ? EUnitType::Helicopter : EUnitType::Tank;
    const std::int64_t part = GenerateBudget(budget);
    const EUnit kind = GenerateEnemy(type, part);
    const CConfigUnit* config = kind != EUnit::None ? GetConfigUnit(kind) : nullptr;
    // A missing config ends the generation, but the enemies added in earlier rounds stay.
    if (config == nullptr) {
      platform::Log::Error("Config with {0} is not present", fmt::format("{} {}", type, part));
      return;
    }
    AddEnemy(kind);
    if (j >= cap) return;
    // The price doubles with each rank: rank 1 costs 1, rank 2 costs 2, rank 5 costs 16. The shift
    // is done in 64 bits to match the budget.
    budget -= std::int64_t{1} << (static_cast<int>(config->Rank()) - 1);
    if (budget <= 0) return;
  }
}

std::int64_t CArenaLevelController::GenerateBudget(std::int64_t budget) const {
  const float r = platform::Random::Value();
  const double factor = r < 0.4f ? 0.9 : r < 0.6f ? 0.5 : r < 0.8f ? 0.3 : 0.2;
  // Halves go to the even neighbour (the default rounding mode).
  const auto part = static_cast<std::int64_t>(std::nearbyint(static_cast<double>(budget) * factor));
  return std::max<std::int64_t>(1, part);
}

EUnit CArenaLevelController::GenerateEnemy(EUnitType type, std::int64_t part) const {
  // The rank is the highest one whose price fits the part: 1 gives rank 1, 5 gives floor(2.32) + 1
  // = 3, and 512 or more gives rank 10, the upper limit. Raising the part to 1 first keeps the
  // logarithm from going below 0.
  const int rank = std::min(static_cast<int>(std::floor(std::log2(static_cast<double>(std::max<std::int64_t>(part, 1))))) + 1, 10);
  const CConfigUnit* config = GetConfigUnit(type, static_cast<EUnitRank>(rank));
  return config != nullptr ? config->Id() : EUnit::None;
}

void CArenaLevelController::LoadUnits() {
  if (playerDataManager == nullptr || unitManager == nullptr) return;
  CPlayerDataUnits& records = playerDataManager->Units();
  for (const SUnit& record : records.GetUnits()) {
    // Integer division puts the border at row 3 on a board 7 rows high: an enemy on row 2 is
    // removed, one on row 3 is spawned. Units in the drawer are not tested, as they hold no board
    // cell.
    if (record.Team() == ETeam::Enemy && !record.IsInDrawer() && record.Position.y < CArenaGrid::Height / 2) {
      // An enemy on the player's rows would take a cell the player can drop on; the record
      // could then not take the player's unit there. Enemy line-ups are made anew anyway.
      platform::Log::Warning("CArenaLevelController: the enemy {} stood on a player cell; removed", record.ToString());
      records.RemoveUnit(record);
      continue;
    }
    unitManager->Spawn(record);
  }
  std::string board;
  for (const CUnitBase* unit : unitManager->GetUnits()) {
    board += (board.empty() ? "" : ", ") + unit->GetPlayerData().ToString();
  }
  platform::Log::Info("Arena board: {}", board.empty() ? "empty" : board);
}

// Calls onComplete once the arena is ready for the player: at once, or at the end of the boss
// routine when an enemy boss is on the board and its level has not been shown yet.
void CArenaLevelController::OpenArena(std::function<void()> onComplete) {
  if (cameraToArena) cameraToArena(3.0f);
  const std::int32_t level = playerDataManager != nullptr ? playerDataManager->Progress().Level : 0;
  if (level != levelShowcase) {
    // Remembered before the search, so a level is looked at once whether or not it has a boss, and
    // coming back to the same level goes straight to the menu.
    levelShowcase = level;
    if (unitManager != nullptr) {
      for (CUnitBase* unit : unitManager->GetUnits()) {
        if (unit->Config() != nullptr && unit->Config()->Type() == EUnitType::Boss &&
            unit->Blackboard().Team == ETeam::Enemy) {
          // The routine is started only while this object is active. Otherwise the search stops
          // and onComplete runs below, so the menu still opens.
          if (gameObject().activeInHierarchy()) {
            StartRoutine(ProcessBoss(unit, std::move(onComplete)));
            return;
          }
          break;
        }
      }
    }
  }
  if (onComplete) onComplete();
}

// Input stays blocked for the whole sequence: 1 second for the camera to reach the boss, 2 for the
// showcase and roar, and 1.7 for the way back, 4.7 seconds before onComplete.
platform::Routine CArenaLevelController::ProcessBoss(CUnitBase* boss, std::function<void()> onComplete) {
  const EUnit kind = boss->Config() != nullptr ? boss->Config()->Id() : EUnit::None;
  CGameScreen::ScopedBlock block(EInputBlockType::OpenArena);
  if (cameraToBoss) cameraToBoss(2.0f);
  co_await platform::WaitSeconds{1.0f};
  if (openBossShowcase) openBossShowcase(kind);
  {
    // The bus runs a command within its Add, so one made here for the roar is enough.
    CUnitCommandAnimation roar(boss);
    roar.Set(EUnitAnimation::Attack);
    boss->CommandHandler().Add(&roar);
  }
  co_await platform::WaitSeconds{2.0f};
  if (closeBossShowcase) closeBossShowcase();
  if (cameraToArena) cameraToArena(3.0f);
  co_await platform::WaitSeconds{1.7f};
  // Released by hand because the block would otherwise last until the routine ends, and onComplete
  // opens a menu that needs input.
  block.Release();
  if (onComplete) onComplete();
  co_await platform::NextFrame{};
}

void CArenaLevelController::ClearEnemies() {
  if (playerDataManager == nullptr) return;
  CPlayerDataUnits& records = playerDataManager->Units();
  for (const SUnit& record : records.GetUnits()) {
    if (record.Team() == ETeam::Enemy) records.RemoveUnit(record);
  }
}

const CConfigUnit* CArenaLevelController::GetConfigUnit(EUnit kind) const {
  return resources != nullptr ? resources->Units().GetConfig(kind, true) : nullptr;
}

const CConfigUnit* CArenaLevelController::GetConfigUnit(EUnitType type, EUnitRank rank) const {
  return resources != nullptr ? resources->Units().GetConfig(type, rank) : nullptr;
}

const CConfigLevel* CArenaLevelController::GetConfigLevel(std::int32_t level) const {
  return resources != nullptr ? resources->Levels().GetConfig(level) : nullptr;
}

const CConfigBoss* CArenaLevelController::GetConfigBoss(std::int32_t level) const {
  return resources != nullptr ? resources->Bosses().GetConfig(level) : nullptr;
}

// Picks one boss at random from the whole table, or null when the table is empty, which is tested
// before an index is drawn.
const CConfigBoss* CArenaLevelController::GetConfigBoss() const {
  if (resources == nullptr) return nullptr;
  const auto all = resources->Bosses().GetAllConfigs();
  if (all.empty()) return nullptr;
  return all[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(all.size())))].get();
}

// Drops the listeners so that none of them is kept by these events after the component is gone.
void CArenaLevelController::OnDestroyed() {
  OnArenaEnter.RemoveAllListeners();
  OnBattleChanged.RemoveAllListeners();
  OnBattleEnded.RemoveAllListeners();
}

}  // namespace Cobaltfern
