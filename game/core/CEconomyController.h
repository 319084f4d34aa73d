#pragma once
// Every formula that turns the player's progress into numbers: unit prices, level rewards, the
// enemy's budget and the strength it buys, boss statistics and the easing of enemy statistics
// after lost battles. Amounts are Quad numbers and all arithmetic on them truncates.
//
// The gameplay root makes one after the player record is loaded. The remote values
// "GameDifficulty" and "RoundDefeatFacilitation" are read once, here.
//
// Nothing is cached: the enemy strength of a level is computed for that level alone (see
// ComputeEnemyUnits), so a level far out costs no more memory than level 1.

#include <cstdint>

#include "game/core/CPlayerDataCurrency.h"
#include "game/core/CResourceManager.h"
#include "game/core/Enums.h"
#include "game/core/IPlayerDataView.h"
#include "game/core/IRemoteValues.h"
#include "game/core/Quad.h"

namespace Cobaltfern {

class CEconomyController {
 public:
  static constexpr EUnitRank MaxRank = EUnitRank::Rank10;
  // The remote "GameDifficulty" is taken at least 1 and at most this (3 by default).
  static constexpr std::int32_t MaxGameDifficulty = 1000;

  // The player data, tables and remote values must outlive the controller.
  CEconomyController(const IPlayerDataView& playerData, const CResourceManagerUnit& units,
                     const CResourceManagerLevel& levels, const IRemoteValues& remote);

  // The price of the next unit of a type (Tank or Helicopter; any other type throws
  // std::out_of_range naming the parameter "type").
  SCurrency ComputeUnitPrice(EUnitType type, EUnitRank& rank) const;
  // 10 + bought x 10: 10, 20, 30 ...
  EUnitRank EvaluateUnitPrice(std::int64_t bought, std::int32_t level, Quad& price) const;

  // The reward of the player's level for a battle with that share of the enemy destroyed.
  SCurrency ComputeLevelReward(float completeness) const;
  // The level record's fixed reward, else 20 x level x max(completeness, 0.5), floored.
  Quad EvaluateLevelReward(std::int32_t level, float completeness) const;

  // The enemy's budget gained at a level.
  Quad EvaluateEnemyCurrency(std::int32_t level) const;
  // The enemy's budget gained over the levels first to last (Zero when first > last); exact
  // while it stays below 2^64, truncated above.
  Quad EvaluateEnemyCurrency(std::int32_t first, std::int32_t last) const;
  // The enemy's strength in rank-1 units bought up to and including the level, each at half
  // the player's price for that count. Computed for the level asked, without walking the
  // levels before it: a few thousand level budgets at the most, whatever the level.
  std::int64_t ComputeEnemyUnits(std::int32_t level) const;

  // A unit's statistic for a side: the record's value (a boss's computed from the enemy
  // strength), eased for enemies after lost battles.
  SStatistic ComputeUnitStatistic(EUnit unit, EStatistic type, ETeam team) const;
  // The boss's statistic at the player's level: the tank statistics of the binary parts of the
  // enemy strength, Health x 1.8. The sum stops at CConfigUnit::MaxStatisticValue.
  SStatistic ComputeBossStatistic(EUnit unit, EStatistic type, ETeam team) const;

  EUnitRank EvaluateUnitRank(std::int32_t level, float& priceMultiplier) const;
  EUnitRank ComputeUnitOfferRank(std::int32_t level) const;

  const CConfigUnit* GetConfigUnit(EUnit unit) const;
  const CConfigUnit* GetConfigUnit(EUnitType type, EUnitRank rank) const;
  const CConfigLevel* GetConfigLevel(std::int32_t level) const;

  const IPlayerDataView& PlayerData() const { return playerDataManager; }
  std::int32_t GameDifficulty() const { return gameDifficulty; }
  float RoundFacilitation() const { return roundFacilitation; }

 private:
  __extension__ typedef __int128 Wide;  // sums of level budgets outgrow 64 bits past level 3 million

  // The level reward's formula, without the level record's own reward.
  Quad FormulaLevelReward(std::int32_t level, float completeness) const;
  std::int32_t EnemyDifficulty(std::int32_t level) const;
  Quad EnemyCurrencyFor(std::int32_t level, const Quad& levelReward) const;
  // The budget of the levels first to last, levels with a fixed reward included.
  Wide EnemyBudget(std::int32_t first, std::int32_t last) const;
  // The same by the formula alone, as if no level record had a reward of its own.
  Wide FormulaEnemyBudget(std::int64_t first, std::int64_t last) const;
  Wide FormulaEnemyBudgetRun(std::int64_t first, std::int64_t last) const;
  Wide FormulaEnemyBudgetDirect(std::int64_t first, std::int64_t last) const;

  const IPlayerDataView& playerDataManager;
  const CResourceManagerUnit& units;
  const CResourceManagerLevel& levels;
  std::int32_t gameDifficulty = 1;
  float roundFacilitation = 0.0f;
};

}  // namespace Cobaltfern
