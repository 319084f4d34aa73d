#pragma once
// A reward record: fixed and level-scaled currency amounts, fixed units and units chosen
// relative to the player's best unit or to the economy's offer rank.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/CConfig.h"
#include "game/core/Enums.h"
#include "game/core/CPlayerDataCurrency.h"

namespace Cobaltfern {

class CEconomyController;

struct SRewardCurrency {
  ECurrency Type = ECurrency::None;
  std::int32_t Value = 0;
};

struct SRewardCurrencyVariable {
  ECurrency Type = ECurrency::None;
  std::int32_t Multiplier = 0;
};

struct SRewardUnit {
  EUnit Unit = EUnit::None;
};

struct SRewardUnitVariable {
  EUnitType Type = EUnitType::None;
  ERewardRank Rank = ERewardRank::None;
};

class CConfigReward : public ZuvoEngine::CConfig<EReward> {
 public:
  // The rank offset of a relative reward rank (Highest 0, HighestSecond -1, ... OfferFifth +4).
  static std::int32_t RankDelta(ERewardRank rank);

  // Fixed amounts first, then each variable amount: the economy's level reward at
  // completeness 1 times its multiplier.
  std::vector<SCurrency> GetCurrencies(const CEconomyController& economy) const;
  // Fixed units first, then one unit per variable entry (see ProcessTierReward).
  std::vector<EUnit> GetUnits(const CEconomyController& economy) const;
  // The first amount of that currency; a None record with 0 and false when there is none.
  bool TryGetCurrency(const CEconomyController& economy, ECurrency currency, SCurrency& amount) const;
  // The first unit; false when there is none or it is None.
  bool TryGetUnit(const CEconomyController& economy, EUnit& unit) const;

  // For an untyped variable unit: the type whose highest owned unit ranks higher, a tank on a
  // tie when the draw is below 0.5. Returns (type, that highest unit).
  static std::pair<EUnitType, EUnit> ProcessUnitRewardType(const CEconomyController& economy,
                                                           double random);
  // The unit of a relative rank: Highest..HighestFifth count down from the highest unit's rank
  // (and take its type), OfferCurrent..OfferFifth up from the offer rank, Middle halfway;
  // clamped to ranks 1..10. None when no record has that type and rank.
  static EUnit ProcessTierReward(const CEconomyController& economy, ERewardRank rewardRank,
                                 EUnitType type, EUnit highest, EUnitRank offerRank);

  const std::vector<SRewardCurrency>& Currencies() const { return currencies; }
  const std::vector<SRewardCurrencyVariable>& CurrenciesVariable() const { return currenciesVariable; }
  const std::vector<SRewardUnit>& Units() const { return units; }
  const std::vector<SRewardUnitVariable>& UnitsVariable() const { return unitsVariable; }

  std::vector<SRewardCurrency> currencies;
  std::vector<SRewardCurrencyVariable> currenciesVariable;
  std::vector<SRewardUnit> units;
  std::vector<SRewardUnitVariable> unitsVariable;
};

void from_json(const nlohmann::json& json, SRewardCurrency& value);
void from_json(const nlohmann::json& json, SRewardCurrencyVariable& value);
void from_json(const nlohmann::json& json, SRewardUnit& value);
void from_json(const nlohmann::json& json, SRewardUnitVariable& value);
void from_json(const nlohmann::json& json, CConfigReward& config);

}  // namespace Cobaltfern
