#pragma once
// Runs the level. On every arena entry it clears the board, rebuilds the scenery when the level
// changed, generates the level's enemy line-up (unless one waits from a battle not won), spawns
// every saved unit on the grid, shows the boss of a boss level once, opens the arena menu and
// announces the entry. The battle itself (start, judging, result) is the battle half of this
// controller and builds on the events declared here.

#include <cstdint>
#include <functional>

#include <glm/vec3.hpp>

#include "engine/core/CEvent.h"
#include "game/core/CConfigRecords.h"
#include "game/core/CPlayerDataCurrency.h"
#include "game/core/Enums.h"
#include "platform/core/Component.h"

namespace Cobaltfern {

class CArena;
class CArenaGrid;
class CConfigBoss;
class CConfigLevel;
class CConfigUnit;
class CEconomyController;
class CPlayerDataManager;
class CResources;
class CUnitBase;
class CUnitManager;

class CArenaLevelController : public platform::Component {
 public:
  // Enemy line-ups bought from the budget hold at most this many units (from level 25 on, more).
  static constexpr int EnemyCapEarly = 9;
  static constexpr int EnemyCapLate = 12;
  static constexpr std::int32_t EnemyCapLateFromLevel = 25;

  CArenaLevelController();
  ~CArenaLevelController() override;

  void Init(CArena* arena);
  // The same with the collaborators named one by one.
  void Init(CArenaGrid* grid, CUnitManager* unitManager, CPlayerDataManager* playerData,
            const CEconomyController* economy, const CResources* resources);

  // The arena entry.
  void Enable();
  void ValidatePlayerUnits();
  void PrepareGrid();
  void GenerateEnemies();
  void LoadUnits();
  void OpenArena(std::function<void()> onComplete);
  // Removes every saved enemy record (after a victory).
  void ClearEnemies();

  // Enemy generation steps.
  bool TryGenerateEnemiesConfig(std::int32_t level);
  std::int64_t GenerateBudget(std::int64_t budget) const;
  EUnit GenerateEnemy(EUnitType type, std::int64_t part) const;

  const CConfigUnit* GetConfigUnit(EUnit kind) const;
  const CConfigUnit* GetConfigUnit(EUnitType type, EUnitRank rank) const;
  const CConfigLevel* GetConfigLevel(std::int32_t level) const;
  const CConfigBoss* GetConfigBoss(std::int32_t level) const;
  // A random boss record; null when there are none.
  const CConfigBoss* GetConfigBoss() const;

  // The battle half: the fight button, the end check every tenth frame, the result sequences,
  // the reward, the wheel and the way back into the arena.
  bool TryStartBattle();
  void CheckBattle();
  void EndBattle(EBattleResult result);
  void OpenArenaWheel(const SCurrency& reward, EBattleResult result);
  void CloseArenaWheel();
  // Dead enemies of the battle: tanks and helicopters, and bosses.
  void EvaluateBattle(int& killedUnits, int& killedBosses) const;
  void ProcessAnalytics(EBattleResult result) const;
  void ProcessInterestAd() const;
  bool IsEvaluating() const { return static_cast<bool>(battleRoutine); }

  bool IsBattleActive() const { return isBattleActive; }
  // Stores the value and always raises OnBattleChanged with it.
  void SetBattleActive(bool active);

  ZuvoEngine::CEvent<int> OnArenaEnter;
  ZuvoEngine::CEvent<bool> OnBattleChanged;
  ZuvoEngine::CEvent<EBattleResult> OnBattleEnded;

  // The arena's other parts, linked by Init(arena); each may be empty until its part exists.
  std::function<void()> refreshScenery;       // the board generator's RefreshArena
  // The enemy budget of a level, in rank-1 units: the economy's ComputeEnemyUnits unless set.
  std::function<std::int64_t(std::int32_t)> enemyBudget;
  std::function<void()> releaseProjectiles;   // the projectile manager's Release
  std::function<void()> releaseEffects;       // the particle manager's Release
  // Interpolated camera moves to the arena and to the boss, at a speed.
  std::function<void(float)> cameraToArena;
  std::function<void(float)> cameraToBoss;
  // The menu manager's openers; without one they log what they would do.
  std::function<void()> openArenaMenu;
  std::function<void(EUnit)> openBossShowcase;
  std::function<void()> closeBossShowcase;
  // The battle half's links; each has a stand-in (logged or immediate) while empty.
  std::function<void(float)> cameraToBattle;                     // interpolated, at a speed
  std::function<void(float)> addShake;                           // the camera shake's AddNoise
  std::function<void(EParticleSystem, const glm::vec3&)> playEffect;
  // The result background slides in (then the action runs) and out.
  std::function<void(EBattleResult, std::function<void()>)> showBackground;
  std::function<void()> hideBackground;
  // The battle overlay, running its loading action when the screen is covered.
  std::function<void(std::function<void()>)> playBattleAnimation;
  std::function<void()> unloadAssets;
  // Opens the reward wheel with the reward, the result and its claim action.
  std::function<void(const SCurrency&, EBattleResult, std::function<void()>)> openArenaWheel;
  std::function<void()> playInterstitial;

 protected:
  void OnUpdate() override;
  void OnDestroyed() override;

 private:
  platform::Routine EvaluateBattle();
  platform::Routine WinBattle();
  platform::Routine LoseBattle();
  platform::Routine DrawBattle();
  platform::Routine ProcessBoss(CUnitBase* boss, std::function<void()> onComplete);
  bool AddEnemy(EUnit kind);

  CArena* arena = nullptr;
  CArenaGrid* grid = nullptr;
  CUnitManager* unitManager = nullptr;
  CPlayerDataManager* playerDataManager = nullptr;
  const CEconomyController* economyController = nullptr;
  const CResources* resources = nullptr;
  bool isBattleActive = false;
  std::int32_t levelShowcase = 0;
  platform::RoutineHandle battleRoutine;
};

}  // namespace Cobaltfern
