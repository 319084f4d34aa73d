#pragma once
// Every formula that turns the player's progress into numbers: unit prices, level rewards, the
// enemy's budget and the strength it buys, boss statistics and the easing of enemy statistics
// after lost battles. Amounts are Quad numbers and all arithmetic on them truncates.
//
// The gameplay root makes one after the player record is loaded. The remote values
// "GameDifficulty" and "RoundDefeatFacilitation" are read once, here.

#include <cstdint>
#include <unordered_map>

#include "game/core/CPlayerDataCurrency.h"
#include "game/core/CResourceManager.h"
#include "game/core/Enums.h"
#include "game/core/IPlayerDataView.h"
#include "game/core/IRemoteValues.h"
#include "game/core/Quad.h"

namespace Cobaltfern {

struct SUnitCache {
  std::int64_t Units = 0;  // rank-1 units bought at that level
  Quad Budget;             // enemy budget left after that level
};

class CEconomyController {
 public:
  static constexpr EUnitRank MaxRank = EUnitRank::Rank10;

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
  // The enemy's strength in rank-1 units bought up to and including the level, each at half
  // the player's price for that count. Cached per level for the rest of the run.
  std::int64_t ComputeEnemyUnits(std::int32_t level) const;

  // A unit's statistic for a side: the record's value (a boss's computed from the enemy
  // strength), eased for enemies after lost battles.
  SStatistic ComputeUnitStatistic(EUnit unit, EStatistic type, ETeam team) const;
  // The boss's statistic at the player's level: the tank statistics of the binary parts of the
  // enemy strength, Health x 1.8.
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
  const IPlayerDataView& playerDataManager;
  const CResourceManagerUnit& units;
  const CResourceManagerLevel& levels;
  mutable std::unordered_map<std::int32_t, SUnitCache> enemyUnitsCache;
  std::int32_t gameDifficulty = 1;
  float roundFacilitation = 0.0f;
};

}  // namespace Cobaltfern
