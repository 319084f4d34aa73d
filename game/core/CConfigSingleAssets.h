#pragma once
// Single configuration assets: one per feature that needs designer values (rate prompt,
// unit-for-free airdrop, earn-extra-units offer, cross-promotion, boss-incoming notice, coin
// particle amounts, level progression).

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/CScriptableSingleton.h"
#include "game/core/Enums.h"
#include "game/core/Quad.h"
#include "game/core/CPlayerDataCurrency.h"

namespace Cobaltfern {

class CEconomyController;
class IRemoteValues;
template <class TId, class TConfig>
class CResourceManagerBase;
class CConfigReward;

class CConfigRateUs {
 public:
  // When the asset is enabled the parsed remote lists are dropped.
  void OnEnable();

  // The game's own prompt: after every `bossLevel` levels (11, 21, 31 with 10), or at the
  // levels of the remote list "RateUsMenu".
  bool ShouldShowOurRateUs(std::int32_t level, const IRemoteValues& remote) const;
  // The system review prompt: at the levels of the remote list "NativeRateUs".
  bool ShouldShowNativeRateUs(std::int32_t level, const IRemoteValues& remote) const;
  static bool CanShow(const std::vector<std::int32_t>& levels, std::int32_t level);
  // A remote list: split at ",", empty parts dropped, one slot per part; the parts that are
  // integers fill the slots from the first, the rest stay 0.
  static std::vector<std::int32_t> ParseLevels(std::string_view text);

  // The first currency amount of the reward record (none when the record is missing, logged).
  SCurrency Reward(const CResourceManagerBase<EReward, CConfigReward>& rewards,
                   const CEconomyController& economy) const;
  EReward RewardId() const { return reward; }
  std::int32_t WaitTimeInSeconds() const { return seconds; }

  std::int32_t seconds = 5;
  EReward reward = EReward::None;
  std::int32_t bossLevel = 10;
  mutable std::optional<std::vector<std::int32_t>> showAtLevelsRateUs;
  mutable std::optional<std::vector<std::int32_t>> showAtLevelsNativeRateUs;
};

struct SZibForFreeReward {
  EReward Low = EReward::None;
  EReward Medium = EReward::None;
  EReward High = EReward::None;
};

class CConfigUnitForFree {
 public:
  static constexpr std::int32_t maxChance = 100;

  // A uniform variant index in [0, number of variants); 0 when there are none.
  std::int32_t GenerateVariant() const;
  // Rolls 1..100: up to `bestRankChanceToDrop` High, up to `middleRankChanceToDrop` Medium,
  // else Low. None (logged) for a variant that does not exist.
  EReward RollReward(std::int32_t variant) const;
  EReward RollReward(std::int32_t variant, std::int32_t roll) const;
  // The variant's three rewards; all None (logged) for a variant that does not exist.
  SZibForFreeReward GetReward(std::int32_t variant) const;

  std::int64_t WaitTime() const { return waitTime; }
  std::int32_t UnlockLevel() const { return unlockLevel; }
  std::int32_t PointingHandEveryXEgg() const { return pointingHandEveryXEgg; }
  float PointingHandVisibilityDuration() const { return visibilityDuration; }
  float IdleSpeed() const { return idleSpeed; }
  float MaxSpeed() const { return maxSpeed; }
  float DurationAtMaxSpeed() const { return durationAtMaxSpeed; }

  float lowestRankChanceToDrop = 0.0f;
  float middleRankChanceToDrop = 0.0f;
  float bestRankChanceToDrop = 0.0f;
  std::int64_t waitTime = 0;
  std::int32_t unlockLevel = 0;
  std::vector<SZibForFreeReward> variants;
  std::int32_t pointingHandEveryXEgg = 3;
  float visibilityDuration = 5.0f;
  float idleSpeed = 120.0f;
  float maxSpeed = 4000.0f;
  float durationAtMaxSpeed = 2.0f;
};

class CConfigEarnExtraUnits {
 public:
  // The helicopter rewards for Helicopter, the tank rewards for every other type.
  const std::vector<EReward>& GetRewards(EUnitType type) const;

  std::int32_t CrystalsPrice() const { return crystalsPrice; }
  std::int32_t UnlockLevel() const { return unlockLevel; }
  std::int64_t TimeToGetAnotherOfferInSeconds() const { return timeToGetAnotherOffer; }

  std::int32_t crystalsPrice = 500;
  std::int32_t unlockLevel = 5;
  std::vector<EReward> rewardsTank;
  std::vector<EReward> rewardsHelicopter;
  std::int64_t timeToGetAnotherOffer = 600;
};

class CConfigCrossPromo {
 public:
  EReward Reward() const { return reward; }
  std::int32_t RequiredLevel() const { return requiredLevel; }
  std::int32_t LevelsToComplete() const { return levelsToComplete; }
  std::int64_t WaitTimeInSeconds() const { return waitTimeInSeconds; }
  // The promoted game's store link (a setting of the asset, "storeLink").
  const std::string& StoreLink() const { return storeLink; }

  EReward reward = EReward::None;
  std::int32_t requiredLevel = 0;
  std::int32_t levelsToComplete = 0;
  std::int64_t waitTimeInSeconds = 0;
  std::string storeLink;
};

class CConfigBossIncoming {
 public:
  std::int32_t ShowAtLevel() const { return showAtLevel; }

  std::int32_t showAtLevel = 0;
};

struct SAmountLevel {
  std::int32_t MaxAllowed = 0;
  std::int32_t ScaleTo = 0;
};

struct CParticleAmountLevels {
  EParticleModule ParticleModule = EParticleModule::None;
  std::vector<SAmountLevel> Levels;  // ascending MaxAllowed
};

// Loaded on first use from "Configs/ParticleAmounts/ConfigParticlesAmount".
class CConfigParticlesAmount : public ZuvoEngine::CScriptableSingleton<CConfigParticlesAmount> {
 public:
  static constexpr const char* AssetPath = "Configs/ParticleAmounts/";

  // The number of particles to emit for an amount: the ScaleTo of the highest level the amount
  // reaches; below every level, the amount / 10 rounded up; 1 (logged) for a module without levels.
  std::int32_t Convert(const Quad& amount, EParticleModule module) const;

  std::vector<CParticleAmountLevels> amounts;
};

struct CConfigFeature {
  ENewFeature Id = ENewFeature::None;
  std::string LocalizationKey;
  std::string Icon;

  std::int32_t UnlockLevel() const { return -1; }
};

// Level spacing of bosses and new features. No part of the game loads it.
class CConfigLevelProgression {
 public:
  bool IsBossLevel(std::int32_t level) const;
  static bool IsSpecialBonusLevel(std::int32_t level);
  // The feature with that id; null (logged) when there is none.
  const CConfigFeature* GetFeature(ENewFeature feature) const;

  std::int32_t unlockLevel = 2;
  std::int32_t bossLevelEveryNthLevel = 10;
  std::vector<std::int32_t> specialBossLevels;
  std::vector<CConfigFeature> newFeatures;
};

void from_json(const nlohmann::json& json, CConfigRateUs& config);
void from_json(const nlohmann::json& json, SZibForFreeReward& value);
void from_json(const nlohmann::json& json, CConfigUnitForFree& config);
void from_json(const nlohmann::json& json, CConfigEarnExtraUnits& config);
void from_json(const nlohmann::json& json, CConfigCrossPromo& config);
void from_json(const nlohmann::json& json, CConfigBossIncoming& config);
void from_json(const nlohmann::json& json, SAmountLevel& value);
void from_json(const nlohmann::json& json, CParticleAmountLevels& value);
void from_json(const nlohmann::json& json, CConfigParticlesAmount& config);
void from_json(const nlohmann::json& json, CConfigFeature& value);
void from_json(const nlohmann::json& json, CConfigLevelProgression& config);

}  // namespace Cobaltfern
