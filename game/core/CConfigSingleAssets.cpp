/*
 * Turns configuration read from JSON into game decisions: when a rate prompt shows, which reward
 * an airdrop drops, how many particles an amount emits, which levels have a boss. The from_json
 * overloads fill the public fields and the lookup methods work from them, so an asset is loaded
 * before it is queried. The rate prompt also draws on remote lists, which are parsed at the first
 * query and kept in mutable caches until OnEnable drops them. A variant, particle module or
 * feature that cannot be found is logged and answered with a neutral value instead of an
 * exception.
 */
#include "game/core/CConfigSingleAssets.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>

#include "game/core/CConfigJson.h"
#include "game/core/CEconomyController.h"
#include "game/core/CResourceManager.h"
#include "game/core/IRemoteValues.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace Cobaltfern {

using ConfigJson::Read;

namespace {

// A 32-bit integer with optional surrounding white space and sign, as the remote lists hold them.
bool TryParseInt(std::string_view text, std::int32_t& value) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  // std::from_chars takes a leading minus but not a plus, so "+7" has to lose its sign first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing text: "12a" parses as 12 but stops at the "a". A number beyond
  // 32 bits, such as 3000000000, fails through the error code.
  return error == std::errc() && end == text.data() + text.size();
}

// Parses the remote list once per cache, so a remote value that changes later has no effect until
// the cache is reset. The returned reference points into the cache and must not be kept across
// OnEnable.
const std::vector<std::int32_t>& CachedLevels(std::optional<std::vector<std::int32_t>>& cache,
                                              const IRemoteValues& remote, std::string_view key) {
  if (!cache) cache = CConfigRateUs::ParseLevels(remote.GetStringValue(key));
  return *cache;
}

}  // namespace

void CConfigRateUs::OnEnable() {
  showAtLevelsRateUs.reset();
  showAtLevelsNativeRateUs.reset();
}

// Example: "5,,x,12" has the non-empty parts "5", "x" and "12", so three slots are made and the
// result is {5, 12, 0}. The order of the valid numbers is kept.
std::vector<std::int32_t> CConfigRateUs::ParseLevels(std::string_view text) {
  std::vector<std::string_view> parts;
  while (true) {
    const std::size_t comma = text.find(',');
    // Without a comma the count is npos, which takes all the remaining text as the last part.
    const std::string_view part = text.substr(0, comma);
    if (!part.empty()) parts.push_back(part);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  std::vector<std::int32_t> levels(parts.size(), 0);
  std::size_t next = 0;
  for (std::string_view part : parts) {
    std::int32_t value = 0;
    // The slot index moves on only after a successful parse, which packs the numbers at the front.
    if (TryParseInt(part, value)) levels[next++] = value;
  }
  return levels;
}

bool CConfigRateUs::CanShow(const std::vector<std::int32_t>& levels, std::int32_t level) {
  return std::find(levels.begin(), levels.end(), level) != levels.end();
}

bool CConfigRateUs::ShouldShowOurRateUs(std::int32_t level, const IRemoteValues& remote) const {
  // With bossLevel 10, level 11 gives 10 % 10 == 0 and shows the prompt just after the boss level.
  // Level 1 is shut out because 0 % 10 is also 0, and a bossLevel of 0 turns the rule off and
  // avoids a division by zero.
  if (level > 1 && bossLevel != 0 && (level - 1) % bossLevel == 0) return true;
  return CanShow(CachedLevels(showAtLevelsRateUs, remote, "RateUsMenu"), level);
}

bool CConfigRateUs::ShouldShowNativeRateUs(std::int32_t level, const IRemoteValues& remote) const {
  return CanShow(CachedLevels(showAtLevelsNativeRateUs, remote, "NativeRateUs"), level);
}

SCurrency CConfigRateUs::Reward(const CResourceManagerBase<EReward, CConfigReward>& rewards,
                                const CEconomyController& economy) const {
  const CConfigReward* record = rewards.GetConfig(reward, true);
  if (record == nullptr) return SCurrency{};
  const std::vector<SCurrency> amounts = record->GetCurrencies(economy);
  return amounts.empty() ? SCurrency{} : amounts.front();
}

std::int32_t CConfigUnitForFree::GenerateVariant() const {
  // The upper bound is exclusive. With no variants the index 0 is itself invalid, and GetReward
  // answers it with None rewards.
  return platform::Random::Range(0, static_cast<int>(variants.size()));
}

EReward CConfigUnitForFree::RollReward(std::int32_t variant) const {
  // The + 1 makes maxChance itself a possible roll, since the upper bound is exclusive.
  return RollReward(variant, platform::Random::Range(1, maxChance + 1));
}

EReward CConfigUnitForFree::RollReward(std::int32_t variant, std::int32_t roll) const {
  const SZibForFreeReward rewards = GetReward(variant);
  // The thresholds are cumulative and on the 1 to 100 scale. With best 10 and middle 40, rolls 1
  // to 10 give High, 11 to 40 Medium (30 percent) and 41 to 100 Low. A middle value not above the
  // best one leaves no roll for Medium.
  if (static_cast<float>(roll) <= bestRankChanceToDrop) return rewards.High;
  if (static_cast<float>(roll) <= middleRankChanceToDrop) return rewards.Medium;
  return rewards.Low;
}

SZibForFreeReward CConfigUnitForFree::GetReward(std::int32_t variant) const {
  // The negative test comes before the cast, which would turn -1 into a huge unsigned index.
  if (variant < 0 || static_cast<std::size_t>(variant) >= variants.size()) {
    platform::Log::Error("Unit for free has no variant {} ({} variants)", variant, variants.size());
    return SZibForFreeReward{};
  }
  return variants[static_cast<std::size_t>(variant)];
}

const std::vector<EReward>& CConfigEarnExtraUnits::GetRewards(EUnitType type) const {
  return type == EUnitType::Helicopter ? rewardsHelicopter : rewardsTank;
}

std::int32_t CConfigParticlesAmount::Convert(const Quad& amount, EParticleModule module) const {
  const CParticleAmountLevels* entry = nullptr;
  // The first entry for the module wins; a later duplicate is ignored.
  for (const CParticleAmountLevels& levels : amounts) {
    if (levels.ParticleModule == module) {
      entry = &levels;
      break;
    }
  }
  if (entry == nullptr) {
    platform::Log::Error("Levels of amount not found for particle module: {0}", module);
    return 1;
  }
  // Walks from the highest level down, so Levels must be in ascending MaxAllowed. With {10 to 5,
  // 100 to 20}, an amount of 150 gives 20, 50 gives 5, and 7 reaches no level and falls through to
  // Ceil(0.7) = 1.
  for (auto it = entry->Levels.rbegin(); it != entry->Levels.rend(); ++it) {
    if (amount >= Quad(it->MaxAllowed)) return it->ScaleTo;
  }
  // Below every level: one particle per ten, rounded up. Only amounts below the lowest level get
  // here, so the count fits; a negative or special amount gives no particles.
  const Quad count = Quad::Ceil(amount / Quad(10));
  // Special and negative values are turned away before the integer conversion below.
  if (count.IsSpecial() || count.IsNegative()) return 0;
  return static_cast<std::int32_t>(static_cast<std::int64_t>(count));
}

bool CConfigLevelProgression::IsBossLevel(std::int32_t level) const {
  // An interval of 0 turns the regular bosses off and avoids a division by zero; the special
  // levels still count.
  if (bossLevelEveryNthLevel != 0 && level % bossLevelEveryNthLevel == 0) return true;
  return std::find(specialBossLevels.begin(), specialBossLevels.end(), level) != specialBossLevels.end();
}

bool CConfigLevelProgression::IsSpecialBonusLevel(std::int32_t level) {
  // True for 15, 25, 35 and so on: multiples of 10 are left out, and the lower bound leaves out 5.
  return level >= 15 && level % 5 == 0 && level % 10 != 0;
}

// The pointer refers into newFeatures, so it is valid only until that vector is changed or
// destroyed. With duplicate ids the first entry is returned.
const CConfigFeature* CConfigLevelProgression::GetFeature(ENewFeature feature) const {
  for (const CConfigFeature& entry : newFeatures) {
    if (entry.Id == feature) return &entry;
  }
  platform::Log::Error("Feature with id:{0} not found", feature);
  return nullptr;
}

// Leaves the two parsed level lists alone, as they come from remote values and not from the asset;
// OnEnable is what clears them.
void from_json(const nlohmann::json& json, CConfigRateUs& config) {
  Read(json, "seconds", config.seconds);
  Read(json, "reward", config.reward);
  Read(json, "bossLevel", config.bossLevel);
}

void from_json(const nlohmann::json& json, SZibForFreeReward& value) {
  Read(json, "Low", value.Low);
  Read(json, "Medium", value.Medium);
  Read(json, "High", value.High);
}

void from_json(const nlohmann::json& json, CConfigUnitForFree& config) {
  Read(json, "lowestRankChanceToDrop", config.lowestRankChanceToDrop);
  Read(json, "middleRankChanceToDrop", config.middleRankChanceToDrop);
  // RollReward compares these chances with a whole roll of at least 1, so a quarter is written as
  // 25; 0.25 would never be reached.
  Read(json, "bestRankChanceToDrop", config.bestRankChanceToDrop);
  Read(json, "waitTime", config.waitTime);
  Read(json, "unlockLevel", config.unlockLevel);
  Read(json, "variants", config.variants);
  Read(json, "pointingHandEveryXEgg", config.pointingHandEveryXEgg);
  Read(json, "visibilityDuration", config.visibilityDuration);
  Read(json, "idleSpeed", config.idleSpeed);
  Read(json, "maxSpeed", config.maxSpeed);
  Read(json, "durationAtMaxSpeed", config.durationAtMaxSpeed);
}

void from_json(const nlohmann::json& json, CConfigEarnExtraUnits& config) {
  Read(json, "crystalsPrice", config.crystalsPrice);
  Read(json, "unlockLevel", config.unlockLevel);
  Read(json, "rewardsTank", config.rewardsTank);
  Read(json, "rewardsHelicopter", config.rewardsHelicopter);
  Read(json, "timeToGetAnotherOffer", config.timeToGetAnotherOffer);
}

void from_json(const nlohmann::json& json, CConfigCrossPromo& config) {
  Read(json, "reward", config.reward);
  Read(json, "requiredLevel", config.requiredLevel);
  Read(json, "levelsToComplete", config.levelsToComplete);
  Read(json, "waitTimeInSeconds", config.waitTimeInSeconds);
  Read(json, "storeLink", config.storeLink);
}

void from_json(const nlohmann::json& json, CConfigBossIncoming& config) {
  Read(json, "showAtLevel", config.showAtLevel);
}

void from_json(const nlohmann::json& json, SAmountLevel& value) {
  Read(json, "MaxAllowed", value.MaxAllowed);
  Read(json, "ScaleTo", value.ScaleTo);
}

void from_json(const nlohmann::json& json, CParticleAmountLevels& value) {
  Read(json, "ParticleModule", value.ParticleModule);
  // The levels are not sorted here, so the asset must list them in the ascending order Convert
  // relies on.
  Read(json, "Levels", value.Levels);
}

void from_json(const nlohmann::json& json, CConfigParticlesAmount& config) {
  Read(json, "amounts", config.amounts);
}

void from_json(const nlohmann::json& json, CConfigFeature& value) {
  Read(json, "Id", value.Id);
  Read(json, "LocalizationKey", value.LocalizationKey);
  Read(json, "Icon", value.Icon);
}

void from_json(const nlohmann::json& json, CConfigLevelProgression& config) {
  Read(json, "unlockLevel", config.unlockLevel);
  // Used as a divisor by IsBossLevel, where 0 means no regular boss levels.
  Read(json, "bossLevelEveryNthLevel", config.bossLevelEveryNthLevel);
  Read(json, "specialBossLevels", config.specialBossLevels);
  Read(json, "newFeatures", config.newFeatures);
}

}  // namespace Cobaltfern
