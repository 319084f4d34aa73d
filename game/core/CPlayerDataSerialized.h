#pragma once
// The player record as it is stored: the JSON object inside the save file "PlayerData.bin".
//
// Members are written in declaration order (nlohmann::ordered_json), enumerations as their
// numbers, 64-bit values exactly. Reading takes each member the text holds and leaves the
// default of a new serialized record for every member it does not hold, so a file written by
// another format version still reads; members this record does not know are ignored. A member
// of the wrong JSON type, or a number outside its field's range, throws std::runtime_error
// naming the member (the save handler logs it and reports the file as unreadable).

#include <nlohmann/json.hpp>

#include <glm/vec2.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/Enums.h"
#include "game/core/Quad.h"

namespace Cobaltfern {

struct CPlayerDataProfileSerialized {
  std::string Id;
  std::int32_t Seed = 0;
  std::int32_t SeedVariable = 0;
  std::int64_t PlayerGeneratedTime = 0;
  std::int64_t SaveTime = 0;
  std::int32_t SessionCount = 0;
  bool operator==(const CPlayerDataProfileSerialized&) const = default;
};

struct SCurrencySerialized {
  ECurrency Id = ECurrency::None;
  Quad Value = Quad::Zero;
  // Field-wise (a NaN amount equals a NaN amount with the same bits).
  bool operator==(const SCurrencySerialized& other) const {
    return Id == other.Id && Value.SignificandBits == other.Value.SignificandBits &&
           Value.Exponent == other.Value.Exponent;
  }
};

struct CPlayerDataCurrencySerialized {
  std::vector<SCurrencySerialized> Currencies;
  bool operator==(const CPlayerDataCurrencySerialized&) const = default;
};

struct SUnitSerialized {
  EUnit Unit = EUnit::None;
  ETeam Team = ETeam::None;
  glm::ivec2 Position{0, 0};
  glm::ivec2 Inventory{0, 0};
  bool operator==(const SUnitSerialized&) const = default;
};

struct CPlayerDataUnitsSerialized {
  std::vector<SUnitSerialized> Units;
  std::vector<EUnit> UnlockedUnits;
  bool operator==(const CPlayerDataUnitsSerialized&) const = default;
};

// Zero values here are outside ESettingsQuality's playable levels and ETargetFPS; only an
// incomplete older file can hold them, and the settings part replaces them with the device
// defaults when it reads them.
struct CPlayerDataSettingsSerialized {
  ESettingsQuality Quality = ESettingsQuality::None;
  bool SoundEnabled = false;
  bool MusicEnabled = false;
  ETargetFPS TargetFPS = static_cast<ETargetFPS>(0);
  bool BatterySaverMode = false;
  bool operator==(const CPlayerDataSettingsSerialized&) const = default;
};

struct SPlayerDataAdSerialized {
  EAdSourceRewarded AdSource = EAdSourceRewarded::None;
  bool IsFreeRewardTaken = false;
  std::int32_t AdsWatchedCount = 0;
  std::int64_t LastDayWatched = 0;
  bool operator==(const SPlayerDataAdSerialized&) const = default;
};

struct CPlayerDataAdsSerialized {
  std::vector<SPlayerDataAdSerialized> Ads;
  bool operator==(const CPlayerDataAdsSerialized&) const = default;
};

struct CPlayerDataProgressSerialized {
  std::int32_t Level = 0;
  std::int32_t ArenaRound = 0;
  std::int32_t VictoryCount = 0;
  std::int32_t DefeatCount = 0;
  std::int32_t DefeatSeries = 0;
  std::int32_t VictorySeries = 0;
  std::int32_t VictorySeriesDaily = 0;
  std::int32_t KilledUnits = 0;
  std::int32_t KilledBosses = 0;
  std::int32_t BoughtUnitsTank = 0;
  std::int32_t BoughtUnitsHelicopter = 0;
  ETutorialState TutorialState = ETutorialState::None;
  bool operator==(const CPlayerDataProgressSerialized&) const = default;
};

struct CPlayerDataOtherSerialized {
  bool RateUsDone = false;
  std::int32_t RateUsSeenAtLevel = 0;
  std::int64_t UnitForFreeLastTime = 0;
  bool UnitForFreeFirstRewardTaken = false;
  std::int64_t LastCrossPromoMenuShowDay = 0;
  bool CrossPromoGameInstalled = false;
  bool BossIsComingSeen = false;
  bool operator==(const CPlayerDataOtherSerialized&) const = default;
};

struct CPlayerDataSerialized {
  CPlayerDataProfileSerialized Profile;
  CPlayerDataCurrencySerialized Currency;
  CPlayerDataUnitsSerialized Units;
  CPlayerDataSettingsSerialized Settings;
  CPlayerDataAdsSerialized Ads;
  CPlayerDataProgressSerialized Progress;
  CPlayerDataOtherSerialized Other;
  bool operator==(const CPlayerDataSerialized&) const = default;
};

// The saved text's form. from_json fills `record` member by member on top of what it holds, so
// pass a new record to read a text as it stands.
void to_json(nlohmann::ordered_json& json, const CPlayerDataSerialized& record);
void from_json(const nlohmann::ordered_json& json, CPlayerDataSerialized& record);

// Parses a saved text into a new serialized record (all defaults where the text is silent).
// Throws std::runtime_error on text that is no JSON, is nested deeper or is longer than
// platform::Json's limits, is no object, or has a member of the wrong type.
CPlayerDataSerialized ParsePlayerDataSerialized(const std::string& text);

}  // namespace Cobaltfern
