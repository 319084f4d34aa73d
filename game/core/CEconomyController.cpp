#include "game/core/CEconomyController.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "platform/core/Log.h"

namespace Cobaltfern {

CEconomyController::CEconomyController(const IPlayerDataView& playerData,
                                       const CResourceManagerUnit& pUnits,
                                       const CResourceManagerLevel& pLevels,
                                       const IRemoteValues& remote)
    : playerDataManager(playerData), units(pUnits), levels(pLevels) {
  gameDifficulty = std::max(1, remote.GetIntValue("GameDifficulty"));
  if (gameDifficulty > MaxGameDifficulty) {
    platform::Log::Warning("CEconomyController: GameDifficulty {} is above {}; {} is used", gameDifficulty,
                           MaxGameDifficulty, MaxGameDifficulty);
    gameDifficulty = MaxGameDifficulty;
  }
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
  return FormulaLevelReward(level, completeness);
}

Quad CEconomyController::FormulaLevelReward(std::int32_t level, float completeness) const {
  float multiplier = 1.0f;
  EvaluateUnitRank(level, multiplier);
  // The single-precision constants taken exactly: 0.3f + 0.7f is exactly 1.
  const Quad factor = Quad(static_cast<double>(0.3f)) +
                      Quad(static_cast<double>(0.7f)) * Quad(static_cast<double>(multiplier));
  const float share = std::max(completeness, 0.5f) * static_cast<float>(level);
  return Quad::Floor(Quad(static_cast<double>(share)) * factor * Quad(20));
}

std::int32_t CEconomyController::EnemyDifficulty(std::int32_t level) const {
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
  return std::max(1, difficulty);
}

Quad CEconomyController::EnemyCurrencyFor(std::int32_t level, const Quad& levelReward) const {
  const double factor = level * 0.05 + EnemyDifficulty(level);
  return Quad::Floor(levelReward * Quad(factor));
}

Quad CEconomyController::EvaluateEnemyCurrency(std::int32_t level) const {
  return EnemyCurrencyFor(level, EvaluateLevelReward(level, 1.0f));
}

// The enemy's budget, summed without visiting every level.
//
// A level's budget by the formula is Floor(20 l x (l x 0.05 + d)). Worked exactly that is
// l^2 + 20 d l; the double factor lands a hair above or below l / 20 + d, so the floored product
// is that number or one less. Which of the two depends only on l modulo 10 for as long as d, the
// binary exponents of l / 20 and of l / 20 + d, and the side of 1.2 x 2^k on which l / 20 lies
// (where the rounding of l x 0.05 turns over) stay the same. So between those points the levels
// are summed ten at a time: the exact sum, plus the roundings of the run's first ten levels, as
// the formula gives them, once per whole period. The first levels (where d steps) and the levels
// near each point are taken one by one from the formula itself. Every level up to 2^24 is
// summed exactly so (checked level by level against the formula, for difficulties up to 1000).
//
// Past level 2^24 the formula takes a level number that single precision no longer holds
// exactly; there the budget is summed as l^2 + 20 d l, which differs from the formula's value
// only by that rounding of the level (less than one part in ten million). The player record
// bounds the level far below it.
namespace {

__extension__ typedef __int128 Wide;  // the same type as CEconomyController::Wide

constexpr std::int64_t ExactLevels = std::int64_t{1} << 24;
constexpr std::int64_t FirstRunLevel = 65;  // d is the same from level 30 on
constexpr std::int64_t Margin = 16;
constexpr std::int64_t Period = 10;

Wide SumOfSquares(Wide n) { return n * (n + 1) * (2 * n + 1) / 6; }
Wide SumOf(Wide n) { return n * (n + 1) / 2; }

// The sum of l^2 + 20 d l over first to last.
Wide ExactBudget(std::int64_t first, std::int64_t last, std::int64_t difficulty) {
  if (last < first) return 0;
  return SumOfSquares(last) - SumOfSquares(first - 1) + Wide{20} * difficulty * (SumOf(last) - SumOf(first - 1));
}

// A statistic worked in double precision, truncated back toward zero. Content holds statistics
// far inside the 64-bit range (CConfigUnit::MaxStatisticValue); this keeps the cast defined
// whatever a record made in code holds.
std::int64_t ToStatistic(double value) {
  constexpr double limit = 9223372036854774784.0;  // the largest double below 2^63
  if (std::isnan(value)) return 0;
  return static_cast<std::int64_t>(std::clamp(value, -limit, limit));
}

Quad ToQuad(Wide value) {
  if (value <= 0) return Quad::Zero;
  const auto high = static_cast<std::uint64_t>(value >> 64);
  const auto low = static_cast<std::uint64_t>(value);
  if (high == 0) return Quad(low);
  return Quad(high) * Quad(std::int64_t{1}, 64) + Quad(low);
}

}  // namespace

Wide CEconomyController::FormulaEnemyBudgetDirect(std::int64_t first, std::int64_t last) const {
  Wide sum = 0;
  for (std::int64_t level = first; level <= last; ++level) {
    const auto l = static_cast<std::int32_t>(level);
    sum += static_cast<std::int64_t>(EnemyCurrencyFor(l, FormulaLevelReward(l, 1.0f)));
  }
  return sum;
}

// Levels first to last, from FirstRunLevel on, with no point of change among them.
Wide CEconomyController::FormulaEnemyBudgetRun(std::int64_t first, std::int64_t last) const {
  if (last - first + 1 < 2 * Period) return FormulaEnemyBudgetDirect(first, last);
  const std::int64_t difficulty = EnemyDifficulty(static_cast<std::int32_t>(first));
  std::int64_t rounding[Period] = {};
  std::int64_t periodRounding = 0;
  for (std::int64_t i = 0; i < Period; ++i) {
    const std::int64_t level = first + i;
    rounding[i] = static_cast<std::int64_t>(FormulaEnemyBudgetDirect(level, level) - ExactBudget(level, level, difficulty));
    periodRounding += rounding[i];
  }
  const std::int64_t count = last - first + 1;
  Wide sum = ExactBudget(first, last, difficulty) + Wide{count / Period} * periodRounding;
  for (std::int64_t i = 0; i < count % Period; ++i) sum += rounding[i];
  return sum;
}

Wide CEconomyController::FormulaEnemyBudget(std::int64_t first, std::int64_t last) const {
  Wide sum = 0;
  if (last < first) return sum;
  if (last > ExactLevels) {
    const std::int64_t from = std::max(first, ExactLevels + 1);
    sum += ExactBudget(from, last, EnemyDifficulty(static_cast<std::int32_t>(from)));
    last = ExactLevels;
    if (last < first) return sum;
  }
  if (first < FirstRunLevel) {
    const std::int64_t head = std::min(last, FirstRunLevel - 1);
    sum += FormulaEnemyBudgetDirect(first, head);
    first = head + 1;
    if (last < first) return sum;
  }
  // The points of change up to ExactLevels: l / 20 at 2^k and at 1.2 x 2^k, l / 20 + d at 2^k.
  const std::int64_t difficulty = EnemyDifficulty(static_cast<std::int32_t>(first));
  std::array<std::int64_t, 3 * 24> points{};
  std::size_t count = 0;
  for (int k = 0; k < 24; ++k) {
    const std::int64_t power = std::int64_t{1} << k;
    points[count++] = 20 * power;
    points[count++] = 24 * power;
    points[count++] = 20 * (power - difficulty);  // negative while 2^k <= d: then left behind
  }
  std::sort(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(count));
  std::int64_t cursor = first;
  for (std::size_t i = 0; i < count; ++i) {
    const std::int64_t from = std::max(cursor, points[i] - Margin);
    const std::int64_t to = std::min(last, points[i] + Margin);
    if (to < from) continue;
    sum += FormulaEnemyBudgetRun(cursor, from - 1) + FormulaEnemyBudgetDirect(from, to);
    cursor = to + 1;
  }
  return sum + FormulaEnemyBudgetRun(cursor, last);
}

Wide CEconomyController::EnemyBudget(std::int32_t first, std::int32_t last) const {
  first = std::max(first, 1);
  Wide sum = FormulaEnemyBudget(first, last);
  // Levels whose record fixes the reward: their own budget in place of the formula's.
  for (const auto& record : levels.GetAllConfigs()) {
    const auto level = static_cast<std::int32_t>(record->Id());
    if (record->LevelReward() <= 0 || level < first || level > last) continue;
    sum += static_cast<std::int64_t>(EnemyCurrencyFor(level, Quad(record->LevelReward())));
    sum -= FormulaEnemyBudget(level, level);
  }
  return sum;
}

Quad CEconomyController::EvaluateEnemyCurrency(std::int32_t first, std::int32_t last) const {
  return ToQuad(EnemyBudget(first, last));
}

std::int64_t CEconomyController::ComputeEnemyUnits(std::int32_t level) const {
  if (level <= 0) return 0;
  // Each purchase stands for as many rank-1 units as the rank-1 tank (one, unless the record
  // says otherwise). Without that record, which the set-up check requires, one.
  const CConfigUnit* tank = GetConfigUnit(EUnitType::Tank, EUnitRank::Rank01);
  const std::int64_t mergeCount = tank != nullptr ? std::max<std::int64_t>(1, tank->GetMergeCount()) : 1;

  // Level by level the enemy adds the level's budget to what was left and buys while it can pay
  // half the player's price for the count bought so far: 10 + 10 x bought (the price multiplier
  // is 1 at every level), so purchase k (from 0) costs 5 + 5 x mergeCount x k. Prices only rise,
  // so after any level the enemy holds the most purchases whose total cost the budget summed up
  // to that level covers; that number is found here directly.
  const Wide budget = EnemyBudget(1, level);
  const auto cost = [mergeCount](Wide purchases) {
    return 5 * purchases + 5 * Wide{mergeCount} * (purchases * (purchases - 1) / 2);
  };
  Wide purchases = static_cast<Wide>(
      std::sqrt(2.0L * static_cast<long double>(budget) / (5.0L * static_cast<long double>(mergeCount))));
  while (purchases > 0 && cost(purchases) > budget) --purchases;
  while (cost(purchases + 1) <= budget) ++purchases;
  return static_cast<std::int64_t>(purchases * mergeCount);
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
    statistic.Value = ToStatistic(static_cast<double>(statistic.Value) * static_cast<double>(factor));
  }
  return statistic;
}

SStatistic CEconomyController::ComputeBossStatistic(EUnit /*unit*/, EStatistic type,
                                                    ETeam /*team*/) const {
  std::int64_t count = ComputeEnemyUnits(playerDataManager.GetLevel());
  Wide sum = 0;
  // From 512 on every part is the rank-10 tank's: take those parts at once, down to the last
  // one or two of them, and the rest part by part.
  constexpr std::int64_t topPart = std::int64_t{1} << (static_cast<std::int32_t>(MaxRank) - 1);
  if (count >= 2 * topPart) {
    if (const CConfigUnit* tank = GetConfigUnit(EUnitType::Tank, MaxRank); tank != nullptr) {
      const std::int64_t parts = (count - 2 * topPart) / topPart + 1;
      sum += Wide{parts} * tank->GetStatistic(type).Value;
      count -= parts * topPart;
    }
  }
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
  // A boss far out would outgrow what a battle can count.
  const std::int64_t value = static_cast<std::int64_t>(
      std::clamp<Wide>(sum, -CConfigUnit::MaxStatisticValue, CConfigUnit::MaxStatisticValue));
  switch (type) {
    case EStatistic::Attack: return SStatistic{type, value};
    case EStatistic::Health: return SStatistic{type, ToStatistic(static_cast<double>(value) * 1.8)};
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
