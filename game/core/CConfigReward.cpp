/*
 * Works out what a reward record gives a particular player. Fixed entries are copied, while
 * variable ones are computed from the economy and the player's data: a currency scales the level
 * reward, and a unit goes through an optional type choice, then a rank calculation, then a record
 * lookup. Nothing is granted or stored here. The random draws are seeded from the player's data,
 * so asking again with unchanged data gives the same units.
 */
#include "game/core/CConfigReward.h"

#include <algorithm>

#include "game/core/CEconomyController.h"
#include "platform/core/Random.h"

namespace Cobaltfern {

namespace {

// Rank 0 stands for "no record", which lets a player without a unit of some type be compared and
// counted like any other.
std::int32_t RankOf(const CEconomyController& economy, EUnit unit) {
  const CConfigUnit* record = economy.GetConfigUnit(unit);
  return record != nullptr ? static_cast<std::int32_t>(record->Rank()) : 0;
}

}  // namespace

std::int32_t CConfigReward::RankDelta(ERewardRank rank) {
  switch (rank) {
    case ERewardRank::Highest: return 0;
    case ERewardRank::HighestSecond: return -1;
    case ERewardRank::HighestThird: return -2;
    case ERewardRank::HighestFourth: return -3;
    case ERewardRank::HighestFifth: return -4;
    case ERewardRank::OfferCurrent: return 0;
    case ERewardRank::OfferSecond: return 1;
    case ERewardRank::OfferThird: return 2;
    case ERewardRank::OfferFourth: return 3;
    case ERewardRank::OfferFifth: return 4;
    default: return 0;
  }
}

std::vector<SCurrency> CConfigReward::GetCurrencies(const CEconomyController& economy) const {
  std::vector<SCurrency> result;
  result.reserve(currencies.size() + currenciesVariable.size());
  for (const SRewardCurrency& currency : currencies) {
    result.emplace_back(currency.Type, Quad(currency.Value));
  }
  if (!currenciesVariable.empty()) {
    // Computed once and only when a variable entry needs it.
    const SCurrency levelReward = economy.ComputeLevelReward(1.0f);
    for (const SRewardCurrencyVariable& currency : currenciesVariable) {
      result.emplace_back(levelReward.Id, levelReward.Value * Quad(currency.Multiplier));
    }
  }
  return result;
}

std::vector<EUnit> CConfigReward::GetUnits(const CEconomyController& economy) const {
  std::vector<EUnit> result;
  result.reserve(units.size() + unitsVariable.size());
  for (const SRewardUnit& unit : units) result.push_back(unit.Unit);

  if (!unitsVariable.empty()) {
    const IPlayerDataView& player = economy.PlayerData();
    // The seed and the save count are summed with wrap-around: the sum of two 31-bit counts can
    // pass the 32-bit range, and the draw only needs a seed that is the same for the same pair.
    platform::Rng random(static_cast<std::uint32_t>(player.GetSeed()) +
                         static_cast<std::uint32_t>(player.GetSessionCount()));
    float multiplier = 1.0f;
    const EUnitRank offerRank = economy.EvaluateUnitRank(player.GetLevel(), multiplier);
    for (const SRewardUnitVariable& variable : unitsVariable) {
      EUnitType type = variable.Type;
      EUnit highest = player.GetHighestUnit(type);
      // An untyped entry takes both type and highest unit from the draw, replacing the lookup
      // above. Each such entry uses up one random number, so reordering the entries can change the
      // result.
      if (type == EUnitType::None) {
        std::tie(type, highest) = ProcessUnitRewardType(economy, random.NextDouble());
      }
      result.push_back(ProcessTierReward(economy, variable.Rank, type, highest, offerRank));
    }
  }

  // Replaces a unit whose record has rank 0 or lower by the rank 1 unit of its type; if there is
  // no such unit, the entry stays as it is.
  for (EUnit& unit : result) {
    if (unit == EUnit::None) continue;
    const CConfigUnit* record = economy.GetConfigUnit(unit);
    if (record == nullptr || static_cast<std::int32_t>(record->Rank()) > 0) continue;
    if (const CConfigUnit* first = economy.GetConfigUnit(record->Type(), EUnitRank::Rank01)) {
      unit = first->Id();
    }
  }
  return result;
}

bool CConfigReward::TryGetCurrency(const CEconomyController& economy, ECurrency currency,
                                   SCurrency& amount) const {
  for (const SCurrency& entry : GetCurrencies(economy)) {
    if (entry.Id == currency) {
      amount = entry;
      return true;
    }
  }
  amount = SCurrency(ECurrency::None, Quad::Zero);
  return false;
}

bool CConfigReward::TryGetUnit(const CEconomyController& economy, EUnit& unit) const {
  // Looks at the first unit only: a None in front gives false even when real units follow.
  const std::vector<EUnit> all = GetUnits(economy);
  unit = all.empty() ? EUnit::None : all.front();
  return unit != EUnit::None;
}

std::pair<EUnitType, EUnit> CConfigReward::ProcessUnitRewardType(const CEconomyController& economy,
                                                                 double random) {
  const IPlayerDataView& player = economy.PlayerData();
  const EUnit helicopter = player.GetHighestUnit(EUnitType::Helicopter);
  const EUnit tank = player.GetHighestUnit(EUnitType::Tank);
  const std::int32_t helicopterRank = RankOf(economy, helicopter);
  const std::int32_t tankRank = RankOf(economy, tank);
  // With tank rank 4 and helicopter rank 3 the tank wins whatever the draw. At 4 and 4, a draw of
  // 0.3 gives the tank and 0.5 the helicopter.
  if (tankRank > helicopterRank || (tankRank == helicopterRank && random < 0.5)) {
    return {EUnitType::Tank, tank};
  }
  return {EUnitType::Helicopter, helicopter};
}

EUnit CConfigReward::ProcessTierReward(const CEconomyController& economy, ERewardRank rewardRank,
                                       EUnitType type, EUnit highest, EUnitRank offerRank) {
  const std::int32_t highestRank = RankOf(economy, highest);
  const auto offer = static_cast<std::int32_t>(offerRank);
  // The offer rank also serves reward ranks that have no case below.
  std::int32_t rank = offer;
  switch (rewardRank) {
    case ERewardRank::Highest:
    case ERewardRank::HighestSecond:
    case ERewardRank::HighestThird:
    case ERewardRank::HighestFourth:
    case ERewardRank::HighestFifth:
      // The highest unit's own type overrides the requested one; without a record the requested
      // type stays and highestRank is 0.
      if (const CConfigUnit* record = economy.GetConfigUnit(highest)) type = record->Type();
      rank = highestRank + RankDelta(rewardRank);
      break;
    case ERewardRank::OfferCurrent:
    case ERewardRank::OfferSecond:
    case ERewardRank::OfferThird:
    case ERewardRank::OfferFourth:
    case ERewardRank::OfferFifth:
      rank = offer + RankDelta(rewardRank);
      break;
    case ERewardRank::Middle:
      // Integer division rounds down: offer 4 and highest 7 give 5.
      rank = (offer + highestRank) / 2;
      break;
    default:
      break;
  }
  // Offsets can leave the valid ranks: a highest rank of 2 with HighestFourth gives -1, which
  // becomes 1, and offer 9 with OfferFifth gives 13, which becomes 10.
  rank = std::clamp(rank, 1, 10);
  const CConfigUnit* record = economy.GetConfigUnit(type, static_cast<EUnitRank>(rank));
  return record != nullptr ? record->Id() : EUnit::None;
}

}  // namespace Cobaltfern
