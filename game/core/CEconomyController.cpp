#include "game/core/CEconomyController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/Log.h"

namespace Cobaltfern {

CEconomyController::CEconomyController(const IPlayerDataView& playerData,
                                       const CResourceManagerUnit& pUnits,
                                       const CResourceManagerLevel& pLevels,
                                       const IRemoteValues& remote)
    : playerDataManager(playerData), units(pUnits), levels(pLevels) {
  enemyUnitsCache.reserve(static_cast<std::size_t>(std::max(0, playerData.GetLevel())) + 50);
  gameDifficulty = std::max(1, remote.GetIntValue("GameDifficulty"));
  roundFacilitation =
      std::max(0.0f, static_cast<float>(remote.GetIntValue("RoundDefeatFacilitation")) * 0.01f);
}

SCurrency CEconomyController::ComputeUnitPrice(EUnitType type, EUnitRank& rank) const {
  std::int32_t bought = 0;
  switch (type) {
    case EUnitType::Tank: bought = playerDataManager.GetBoughtUnitsTank(); break;
    case EUnitType::Helicopter: bought = playerDataManager.GetBoughtUnitsHelicopter(); break;
    default:
      throw std::out_of_range(fmt::format(
          "Specified argument was out of the range of valid values. (Parameter 'type')\n"
          "Actual value was {}.",
          type));
  }
  Quad price;
  rank = EvaluateUnitPrice(bought, playerDataManager.GetLevel(), price);
  return SCurrency(ECurrency::SoftCurrency, price);
}

EUnitRank CEconomyController::EvaluateUnitPrice(std::int64_t bought, std::int32_t level,
                                                Quad& price) const {
  float multiplier = 1.0f;
  const EUnitRank rank = EvaluateUnitRank(level, multiplier);
  price = Quad(10) + Quad(bought) * Quad(10) * Quad(static_cast<double>(multiplier));
  return rank;
}

SCurrency CEconomyController::ComputeLevelReward(float completeness) const {
  return SCurrency(ECurrency::SoftCurrency,
                   EvaluateLevelReward(playerDataManager.GetLevel(), completeness));
}

Quad CEconomyController::EvaluateLevelReward(std::int32_t level, float completeness) const {
  if (const CConfigLevel* record = GetConfigLevel(level); record != nullptr && record->LevelReward() > 0) {
    return Quad(record->LevelReward());
  }
  float multiplier = 1.0f;
  EvaluateUnitRank(level, multiplier);
  // The single-precision constants taken exactly: 0.3f + 0.7f is exactly 1.
  const Quad factor = Quad(static_cast<double>(0.3f)) +
                      Quad(static_cast<double>(0.7f)) * Quad(static_cast<double>(multiplier));
  const float share = std::max(completeness, 0.5f) * static_cast<float>(level);
  return Quad::Floor(Quad(static_cast<double>(share)) * factor * Quad(20));
}

Quad CEconomyController::EvaluateEnemyCurrency(std::int32_t level) const {
  std::int32_t difficulty = gameDifficulty;
  if (level < 5) {
    difficulty -= 1;
  } else if (level >= 15 && level <= 19) {
    difficulty += 1;
  } else if (level >= 20 && level <= 29) {
    difficulty += 3;
  } else if (level >= 30) {
    difficulty += 8;
  }
  difficulty = std::max(1, difficulty);
  const double factor = level * 0.05 + difficulty;
  return Quad::Floor(EvaluateLevelReward(level, 1.0f) * Quad(factor));
}

std::int64_t CEconomyController::ComputeEnemyUnits(std::int32_t level) const {
  if (level <= 0) return 0;
  // Each purchase stands for as many rank-1 units as the rank-1 tank (one, unless the record
  // says otherwise). Without that record, which the set-up check requires, one.
  const CConfigUnit* tank = GetConfigUnit(EUnitType::Tank, EUnitRank::Rank01);
  const std::int64_t mergeCount = tank != nullptr ? std::max<std::int64_t>(1, tank->GetMergeCount()) : 1;
  const Quad half(0.5);

  Quad budget;
  std::int64_t bought = 0;
  for (std::int32_t current = 1; current <= level; ++current) {
    if (auto it = enemyUnitsCache.find(current); it != enemyUnitsCache.end()) {
      budget = it->second.Budget;
      bought += it->second.Units;
      continue;
    }
    budget = budget + EvaluateEnemyCurrency(current);
    std::int64_t unitsBought = 0;
    while (budget > Quad::Zero) {
      Quad price;
      EvaluateUnitPrice(bought, current, price);
      const Quad halfPrice = Quad::Floor(price * half);
      if (halfPrice > budget) break;
      budget = budget - halfPrice;
      bought += mergeCount;
      unitsBought += mergeCount;
    }
    enemyUnitsCache.emplace(current, SUnitCache{unitsBought, budget});
  }
  return bought;
}

SStatistic CEconomyController::ComputeUnitStatistic(EUnit unit, EStatistic type, ETeam team) const {
  SStatistic statistic;
  if (const CConfigUnit* record = GetConfigUnit(unit); record != nullptr) {
    statistic = record->Type() == EUnitType::Boss ? ComputeBossStatistic(unit, type, team)
                                                   : record->GetStatistic(type);
  }
  if (team == ETeam::Enemy) {
    const float factor = std::max(
        0.5f, 1.0f - roundFacilitation * static_cast<float>(playerDataManager.GetDefeatSeries()));
    statistic.Value = static_cast<std::int64_t>(static_cast<double>(statistic.Value) *
                                                static_cast<double>(factor));
  }
  return statistic;
}

SStatistic CEconomyController::ComputeBossStatistic(EUnit /*unit*/, EStatistic type,
                                                    ETeam /*team*/) const {
  std::int64_t count = ComputeEnemyUnits(playerDataManager.GetLevel());
  std::int64_t sum = 0;
  while (count > 2) {
    const float exponent = static_cast<float>(
        std::log(static_cast<double>(static_cast<float>(count))) / std::log(2.0));
    const auto rank = std::min(static_cast<std::int32_t>(std::floor(exponent)) + 1,
                               static_cast<std::int32_t>(MaxRank));
    const CConfigUnit* tank = GetConfigUnit(EUnitType::Tank, static_cast<EUnitRank>(rank));
    if (tank == nullptr) {
      // The set-up check requires tanks of every rank; without one the sum stops here.
      platform::Log::Error("Config with {0} is not present",
                           fmt::format("{} {}", EUnitType::Tank, static_cast<EUnitRank>(rank)));
      break;
    }
    sum += tank->GetStatistic(type).Value;
    count -= std::int64_t{1} << (static_cast<std::int32_t>(tank->Rank()) - 1);
  }
  switch (type) {
    case EStatistic::Attack: return SStatistic{type, sum};
    case EStatistic::Health: return SStatistic{type, static_cast<std::int64_t>(static_cast<double>(sum) * 1.8)};
    default: return SStatistic{type, 0};
  }
}

EUnitRank CEconomyController::EvaluateUnitRank(std::int32_t /*level*/, float& priceMultiplier) const {
  priceMultiplier = 1.0f;
  return EUnitRank::Rank01;
}

EUnitRank CEconomyController::ComputeUnitOfferRank(std::int32_t /*level*/) const {
  return EUnitRank::Rank01;
}

const CConfigUnit* CEconomyController::GetConfigUnit(EUnit unit) const {
  return units.GetConfig(unit, true);
}

const CConfigUnit* CEconomyController::GetConfigUnit(EUnitType type, EUnitRank rank) const {
  return units.GetConfig(type, rank);
}

const CConfigLevel* CEconomyController::GetConfigLevel(std::int32_t level) const {
  return levels.GetConfig(level);
}

}  // namespace Cobaltfern
