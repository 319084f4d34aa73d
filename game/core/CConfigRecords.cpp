/*
 * Turns JSON objects into the keyed configuration records and answers the few lookups that need
 * more than returning a field. A record's from_json reads its id first and then its members one by
 * one through Read; nested values such as vectors, sound ranges, currency images and statistics
 * have conversions of their own. Units, statistics and sounds are also checked as they are read,
 * and one that breaks a rule throws a nlohmann exception instead of yielding a half-usable record.
 * Lookups by size or statistic type take the first match, so list order decides between
 * duplicates.
 */
#include "game/core/CConfigRecords.h"

#include <optional>

#include "engine/core/CTranslation.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

#include "game/core/CConfigAudioClip.h"
#include "game/core/CConfigJson.h"
#include "game/core/CConfigReward.h"
#include "game/core/CConfigUnit.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"

// The engine's sound settings in the configuration files: the type by name or number, a range
// as {"minValue", "maxValue"} (a member left out keeps its default).
namespace nlohmann {
// Without this specialisation the library's default enum conversion would apply, which takes
// numbers only and refuses a name.
template <>
struct adl_serializer<ZuvoEngine::EAudioType> {
  static void from_json(const json& j, ZuvoEngine::EAudioType& value) {
    value = Cobaltfern::EnumFromJson<ZuvoEngine::EAudioType>(j);
  }
  static void to_json(json& j, ZuvoEngine::EAudioType value) { j = Cobaltfern::EnumToJsonNumber(value); }
};
template <>
struct adl_serializer<ZuvoEngine::RangedFloat> {
  static void from_json(const json& j, ZuvoEngine::RangedFloat& value) {
    // A bare number such as 1 is refused; it is not taken as a range with equal ends.
    if (!j.is_object()) throw json::type_error::create(302, "a range must be an object with minValue and maxValue", &j);
    Cobaltfern::ConfigJson::Read(j, "minValue", value.minValue);
    Cobaltfern::ConfigJson::Read(j, "maxValue", value.maxValue);
  }
};
}  // namespace nlohmann

namespace glm {

// Stands in namespace glm because nlohmann finds from_json through argument-dependent lookup, in
// the namespace of the value's type. The length must be exactly 3, so a short array throws before
// any component is indexed.
void from_json(const nlohmann::json& json, vec3& value) {
  if (!json.is_array() || json.size() != 3) {
    throw nlohmann::json::type_error::create(302, "a vector must be an array of 3 numbers", &json);
  }
  using Cobaltfern::ConfigJson::Number;
  value = vec3(Number<float>(json[0]), Number<float>(json[1]), Number<float>(json[2]));
}

// All four components are required: [1, 0, 0] throws, it does not get an alpha of 1.
void from_json(const nlohmann::json& json, vec4& value) {
  if (!json.is_array() || json.size() != 4) {
    throw nlohmann::json::type_error::create(302, "a colour must be an array of 4 numbers", &json);
  }
  using Cobaltfern::ConfigJson::Number;
  value = vec4(Number<float>(json[0]), Number<float>(json[1]), Number<float>(json[2]), Number<float>(json[3]));
}

}  // namespace glm

namespace Cobaltfern {

COBALTFERN_DEFINE_ENUM_JSON(EParticleSystem)
COBALTFERN_DEFINE_ENUM_JSON(ECurrencySize)

using ConfigJson::Read;
using ConfigJson::ReadId;

namespace {

// The result points into the caller's vector, so it holds only while that vector is neither
// changed nor destroyed. nullptr means that no entry has the size.
const std::string* FindSprite(const std::vector<CConfigCurrency::SCurrencyImage>& sprites,
                              ECurrencySize size) {
  for (const CConfigCurrency::SCurrencyImage& sprite : sprites) {
    if (sprite.Size == size) return &sprite.Sprite;
  }
  return nullptr;
}

}  // namespace

// The members of an image entry are capitalised in the JSON, unlike those of the record that holds
// it.
void from_json(const nlohmann::json& json, CConfigCurrency::SCurrencyImage& value) {
  Read(json, "Size", value.Size);
  Read(json, "Sprite", value.Sprite);
}

// A missing size is logged but still returned as nullptr, so callers must test the pointer before
// using it.
const std::string* CConfigCurrency::GetIcon(ECurrencySize size) const {
  const std::string* sprite = FindSprite(icons, size);
  if (sprite == nullptr) platform::Log::Error("Currency icon not found for size: {}", size);
  return sprite;
}

const std::string* CConfigCurrency::GetImage(ECurrencySize size) const {
  const std::string* sprite = FindSprite(images, size);
  if (sprite == nullptr) platform::Log::Error("Currency image not found for size: {}", size);
  return sprite;
}

namespace {

// The localised text of `key`; the key itself (which says what is missing) when no table has it.
std::string LocalisedName(const std::string& key) {
  // Both a missing translation instance and a missing text fall through to the key, so the result
  // can always be shown.
  if (ZuvoEngine::CTranslation* translation = ZuvoEngine::CTranslation::Instance()) {
    if (std::optional<std::string> text = translation->GetText(key)) return *text;
  }
  return key;
}

}  // namespace

std::string CConfigArena::Name() const { return LocalisedName(NameKey()); }

std::string CConfigUnit::Name() const { return LocalisedName(NameKey()); }

std::string CConfigArena::NameKey() const {
  return fmt::format("Arena.{}.Name", static_cast<std::int32_t>(id));
}

// The id goes in as its number, not its enumerator name: unit 12 gives "Unit.12.Name". Renumbering
// EUnit therefore also changes which translation a unit finds.
std::string CConfigUnit::NameKey() const {
  return fmt::format("Unit.{}.Name", static_cast<std::int32_t>(id));
}

// The count doubles with each rank, as 2 to the power (rank - 1): rank 1 gives 1, rank 2 gives 2,
// rank 5 gives 16. Ranks below 1 return 0 before the shift, since shifting by a negative amount is
// undefined. The 1 is 64 bits wide so that the shift is not limited to the range of int.
std::int64_t CConfigUnit::GetMergeCount() const {
  const auto r = static_cast<std::int32_t>(rank);
  if (r < 1) return 0;
  return std::int64_t{1} << (r - 1);
}

// Returns a copy. A type the unit lacks gives a default SStatistic, so a caller that must tell
// "absent" from "present" has to compare the returned Type, as the unit reader below does.
SStatistic CConfigUnit::GetStatistic(EStatistic statisticType) const {
  for (const SStatistic& statistic : statistics) {
    if (statistic.Type == statisticType) return statistic;
  }
  return SStatistic{};
}

void from_json(const nlohmann::json& json, CConfigScene& config) {
  ReadId(json, config.id);
  Read(json, "sceneName", config.sceneName);
  Read(json, "scenePath", config.scenePath);
}

void from_json(const nlohmann::json& json, CConfigGameSystem& config) {
  ReadId(json, config.id);
  // The JSON member "scenes" holds ids and fills sceneIds; the field called scenes holds the
  // linked records and is not touched here.
  Read(json, "scenes", config.sceneIds);
}

void from_json(const nlohmann::json& json, CConfigCurrency& config) {
  ReadId(json, config.id);
  Read(json, "icons", config.icons);
  Read(json, "images", config.images);
}

void from_json(const nlohmann::json& json, CConfigArena& config) {
  ReadId(json, config.id);
  Read(json, "level", config.level);
  Read(json, "arenaParts", config.arenaParts);
  // The key has to match the configuration files letter for letter; with another spelling the
  // outskirt would keep its default.
  Read(json, "outksirt", config.outksirt);
  Read(json, "ambientAudio", config.ambientAudio);
  Read(json, "color", config.color);
}

void from_json(const nlohmann::json& json, CConfigStatistic& config) {
  ReadId(json, config.id);
  Read(json, "icon", config.icon);
  Read(json, "iconColor", config.iconColor);
}

void from_json(const nlohmann::json& json, CConfigParticleSystem& config) {
  ReadId(json, config.id);
  // The field ends in an underscore because template is a C++ keyword; the JSON member has none.
  Read(json, "template", config.template_);
}

void from_json(const nlohmann::json& json, CConfigUnitType& config) {
  ReadId(json, config.id);
  Read(json, "icon", config.icon);
}

void from_json(const nlohmann::json& json, CConfigProjectile& config) {
  ReadId(json, config.id);
  Read(json, "template", config.template_);
}

void from_json(const nlohmann::json& json, CConfigArenaWheel& config) {
  ReadId(json, config.id);
  Read(json, "battleResult", config.battleResult);
  Read(json, "multipliers", config.multipliers);
}

void from_json(const nlohmann::json& json, CConfigBoss& config) {
  ReadId(json, config.id);
  Read(json, "level", config.level);
}

void from_json(const nlohmann::json& json, CConfigLevel& config) {
  ReadId(json, config.id);
  Read(json, "units", config.units);
  Read(json, "levelReward", config.levelReward);
}

void from_json(const nlohmann::json& json, CConfigDynamicObject& config) {
  ReadId(json, config.id);
  Read(json, "template", config.template_);
}

namespace {

// The statistics a battle cannot do without; just these two are held to the range 1 to
// MaxStatisticValue, while others may be left out or be 0.
bool IsBattleStatistic(EStatistic type) { return type == EStatistic::Health || type == EStatistic::Attack; }

// Takes the offending value as text, so that a missing or non-finite value can be reported in the
// same way as a number.
[[noreturn]] void ThrowStatistic(EStatistic type, const std::string& value, const nlohmann::json& json) {
  throw nlohmann::json::other_error::create(
      501, fmt::format("statistic {} is {}; a battle needs 1 to {}", type, value, CConfigUnit::MaxStatisticValue),
      &json);
}

}  // namespace

// Type must be read before Value, because it decides whether the strict checks apply. For Health
// and Attack, a Value that is missing, null, too large for 64 bits or outside the allowed range
// throws; for other types Read alone handles it.
void from_json(const nlohmann::json& json, SStatistic& statistic) {
  Read(json, "Type", statistic.Type);
  if (IsBattleStatistic(statistic.Type)) {
    // Anything that is not an object counts as having no Value, since find works by key only on
    // objects.
    const auto it = json.is_object() ? json.find("Value") : json.end();
    if (it == json.end() || it->is_null()) ThrowStatistic(statistic.Type, "missing", json);
    // Checked before Read so that the message shows the number as it was written. A non-finite
    // number is spelled out because dump() would print it as null.
    if (it->is_number() && !ConfigJson::NumberFits<std::int64_t>(*it)) {
      ThrowStatistic(statistic.Type, it->is_number_float() && !std::isfinite(it->get<double>()) ? "not finite" : it->dump(),
                     json);
    }
  }
  Read(json, "Value", statistic.Value);
  // Catches values that fit the integer type but not a battle: 0 and MaxStatisticValue + 1 both
  // throw, 1 and MaxStatisticValue both pass.
  if (IsBattleStatistic(statistic.Type) &&
      (statistic.Value < 1 || statistic.Value > CConfigUnit::MaxStatisticValue)) {
    ThrowStatistic(statistic.Type, std::to_string(statistic.Value), json);
  }
}

// The check at the end needs both type and statistics, so it has to stay after the reads.
void from_json(const nlohmann::json& json, CConfigUnit& config) {
  ReadId(json, config.id);
  Read(json, "type", config.type);
  Read(json, "rank", config.rank);
  Read(json, "icon", config.icon);
  Read(json, "image", config.image);
  Read(json, "template", config.template_);
  Read(json, "graphics", config.graphics);
  Read(json, "statistics", config.statistics);
  Read(json, "mergeUnit", config.mergeUnit);
  Read(json, "states", config.states);
  Read(json, "soundAmbient", config.soundAmbient);
  Read(json, "showcaseScale", config.showcaseScale);
  Read(json, "showcaseOffset", config.showcaseOffset);
  // A boss fights with statistics worked out for the level; a tank or helicopter with its own.
  if (config.type == EUnitType::Tank || config.type == EUnitType::Helicopter) {
    for (const EStatistic type : {EStatistic::Health, EStatistic::Attack}) {
      // GetStatistic answers an absent type with a default SStatistic, so a differing Type means
      // the entry is missing. This relies on the default Type being neither Health nor Attack. The
      // range of a present entry was already checked when the SStatistic was read.
      if (config.GetStatistic(type).Type != type) {
        throw nlohmann::json::other_error::create(
            501,
            fmt::format("a {} needs Health and Attack statistics (1 to {}); it has no {}", config.type,
                        CConfigUnit::MaxStatisticValue, type),
            &json);
      }
    }
  }
}

void from_json(const nlohmann::json& json, CConfigAudioClip& config) {
  ReadId(json, config.id);
  Read(json, "audioClipType", config.audioClipType);
  // The JSON lists paths while the record keeps loaded clips, so the paths go through a local list
  // first.
  std::vector<std::string> paths;
  Read(json, "clips", paths);
  // Clearing first keeps clips from piling up when a record that already has some is read again.
  config.clips.clear();
  config.clips.reserve(paths.size());
  for (const std::string& path : paths) {
    // LoadClip has said why; the record goes on with its other clips.
    if (platform::audio::AudioClipPtr clip = platform::audio::LoadClip(path)) {
      config.clips.push_back(std::move(clip));
    } else {
      platform::Log::Warning("Sound {0}: clip {1} is left out", config.id, path);
    }
  }
  Read(json, "volume", config.volume);
  Read(json, "pitch", config.pitch);
  Read(json, "exclusiveTimeWindow", config.exclusiveTimeWindow);
  // A pitch of 0 never ends its clip and a negative one has no meaning here.
  if (!(config.pitch.minValue > 0.0f) || !(config.pitch.maxValue > 0.0f)) {
    // The conditions are written as "not above 0" so that NaN, which fails every comparison, is
    // refused as well. One bad end is enough: a range of 0 to 1 throws.
    throw nlohmann::json::other_error::create(
        501, fmt::format("member \"pitch\": both ends must be above 0, not {} and {}", config.pitch.minValue,
                         config.pitch.maxValue),
        &json);
  }
}

void from_json(const nlohmann::json& json, SRewardCurrency& value) {
  Read(json, "Type", value.Type);
  Read(json, "Value", value.Value);
}

void from_json(const nlohmann::json& json, SRewardCurrencyVariable& value) {
  Read(json, "Type", value.Type);
  Read(json, "Multiplier", value.Multiplier);
}

// A fixed unit is an object with the member "Unit", not a bare name or number.
void from_json(const nlohmann::json& json, SRewardUnit& value) { Read(json, "Unit", value.Unit); }

void from_json(const nlohmann::json& json, SRewardUnitVariable& value) {
  Read(json, "Type", value.Type);
  Read(json, "Rank", value.Rank);
}

// Only copies the reward's description; amounts and units are worked out later, when GetCurrencies
// or GetUnits is called with the economy.
void from_json(const nlohmann::json& json, CConfigReward& config) {
  ReadId(json, config.id);
  Read(json, "currencies", config.currencies);
  Read(json, "currenciesVariable", config.currenciesVariable);
  Read(json, "units", config.units);
  Read(json, "unitsVariable", config.unitsVariable);
}

}  // namespace Cobaltfern
