/*
 * Translates the saved player record to and from JSON. to_json writes a fixed tree with one object
 * per part and enums as numbers; from_json walks the same tree through small typed readers. The
 * readers are lenient about what is absent and strict about what is present: a missing member
 * keeps its default, while a wrong type or a number out of range throws and ends the whole read.
 * ParsePlayerDataSerialized puts text parsing in front of from_json, and CPlayerDataManager::Load
 * relies on its exceptions to tell a readable record from an unreadable one.
 */
#include "game/core/CPlayerDataSerialized.h"

#include <fmt/format.h>

#include <limits>
#include <optional>
#include <stdexcept>
#include <type_traits>

#include "platform/io/Json.h"

namespace Cobaltfern {
namespace {

using Json = nlohmann::ordered_json;

// Being noreturn, it may end functions that return a value, as in ReadInteger and ReadEnum,
// without a dummy return after it.
[[noreturn]] void Fail(const char* member, std::string_view problem) {
  throw std::runtime_error(fmt::format("player record member \"{}\": {}", member, problem));
}

const Json& RequireObject(const Json& json, const char* member) {
  if (!json.is_object()) Fail(member, fmt::format("expected an object, found {}", json.type_name()));
  return json;
}

// Integers of any width, range-checked (a JSON number never wraps into a field).
template <class T>
  requires std::is_integral_v<T>
T ReadInteger(const Json& value, const char* member) {
  // Tested first because is_number_integer is also true for unsigned numbers, and reading a value
  // above the signed 64-bit range as signed would wrap. For a 32-bit signed field, 3000000000
  // exceeds 2147483647 and fails here.
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) Fail(member, "number out of range");
    return static_cast<T>(number);
  }
  if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    if constexpr (std::is_signed_v<T>) {
      if (number < std::numeric_limits<T>::min() || number > std::numeric_limits<T>::max()) {
        Fail(member, "number out of range");
      }
    } else {
      // The parser stores numbers without a minus sign as unsigned, so from parsed text only
      // negative ones and -0 arrive here. An unsigned field takes -0 as 0 and refuses the rest.
      if (number < 0) Fail(member, "number out of range");
    }
    return static_cast<T>(number);
  }
  // Numbers written with a fraction or exponent are floating point to the parser, so 3.0 and 1e3
  // are refused although their values are whole.
  Fail(member, fmt::format("expected an integer, found {}", value.type_name()));
}

// A number as it stands (a saved setting may hold a value that names no member), or a name.
template <GameEnum E>
E ReadEnum(const Json& value, const char* member) {
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    if (const std::optional<E> named = EnumFromName<E>(text)) return *named;
    // An unknown name has no number to fall back on, so it fails the record, whereas an unknown
    // number is kept.
    Fail(member, fmt::format("\"{}\" is not a member of {}", text, EnumTypeName<E>()));
  }
  // Read at the width of the enum's underlying type, so the cast cannot cut off digits.
  return static_cast<E>(ReadInteger<std::underlying_type_t<E>>(value, member));
}

void Read(const Json& value, const char* member, bool& out) {
  // Numbers are not taken as flags: 0, 1 and null all fail.
  if (!value.is_boolean()) Fail(member, fmt::format("expected true or false, found {}", value.type_name()));
  out = value.get<bool>();
}

void Read(const Json& value, const char* member, std::string& out) {
  if (value.is_null()) {
    // A null profile id thus reads as empty, and CPlayerDataManager::Load then gives the player a
    // new one.
    out.clear();
    return;
  }
  if (!value.is_string()) Fail(member, fmt::format("expected a string, found {}", value.type_name()));
  out = value.get_ref<const std::string&>();
}

// bool is an integral type too, but for it the plain overload above is the better match, so true
// and false do not end up in ReadInteger.
template <class T>
  requires std::is_integral_v<T>
void Read(const Json& value, const char* member, T& out) {
  out = ReadInteger<T>(value, member);
}

template <GameEnum E>
void Read(const Json& value, const char* member, E& out) {
  out = ReadEnum<E>(value, member);
}

void Read(const Json& value, const char* member, Quad& out) {
  RequireObject(value, member);
  // Read into a local first, so a bad second field leaves the caller's amount untouched. A field
  // that is absent comes from Quad::Zero, not from the caller's old value.
  Quad read = Quad::Zero;
  if (const auto it = value.find("SignificandBits"); it != value.end()) {
    read.SignificandBits = ReadInteger<std::uint64_t>(*it, "SignificandBits");
  }
  if (const auto it = value.find("Exponent"); it != value.end()) read.Exponent = ReadInteger<std::int64_t>(*it, "Exponent");
  out = read;
}

void Read(const Json& value, const char* member, glm::ivec2& out) {
  RequireObject(value, member);
  // Unlike an amount, a cell is filled in place: an absent coordinate keeps what the caller had.
  if (const auto it = value.find("x"); it != value.end()) out.x = ReadInteger<int>(*it, "x");
  if (const auto it = value.find("y"); it != value.end()) out.y = ReadInteger<int>(*it, "y");
}

// The member when the object holds it; otherwise `out` keeps its value.
template <class T>
void ReadMember(const Json& object, const char* member, T& out) {
  const auto it = object.find(member);
  if (it == object.end()) return;
  // The Read overloads have to be declared above this template, because for types such as bool,
  // std::string and glm::ivec2 a later overload in this namespace would not be found. A null
  // member counts as present: it is passed on, and only the string overload accepts it.
  Read(*it, member, out);
}

// An array member: each element read onto a new element; null reads as empty.
template <class T, class ReadElement>
void ReadArray(const Json& object, const char* member, std::vector<T>& out, ReadElement readElement) {
  const auto it = object.find(member);
  if (it == object.end()) return;
  // Cleared only once the member is known to exist, so an absent array keeps the caller's content
  // while null empties it.
  out.clear();
  if (it->is_null()) return;
  if (!it->is_array()) Fail(member, fmt::format("expected an array, found {}", it->type_name()));
  out.reserve(it->size());
  for (const Json& element : *it) {
    T item{};
    // One bad element throws and fails the whole record; elements are not skipped, so no unit or
    // currency disappears silently.
    readElement(element, item);
    out.push_back(std::move(item));
  }
}

// An object member read by `readObject`; a missing or null member leaves the defaults.
template <class T, class ReadObject>
void ReadPart(const Json& object, const char* member, T& out, ReadObject readObject) {
  const auto it = object.find(member);
  // Checked before RequireObject, which would refuse null.
  if (it == object.end() || it->is_null()) return;
  readObject(RequireObject(*it, member), out);
}

Json WriteQuad(const Quad& value) {
  Json json = Json::object();
  // The two raw fields are saved rather than the amount's text, so the amount comes back exactly,
  // without rounding.
  json["SignificandBits"] = value.SignificandBits;
  json["Exponent"] = value.Exponent;
  return json;
}

Json WriteCell(const glm::ivec2& cell) {
  Json json = Json::object();
  json["x"] = cell.x;
  json["y"] = cell.y;
  return json;
}

template <GameEnum E>
std::underlying_type_t<E> Number(E value) {
  // ReadEnum takes this number back as it stands, so a value that names no member survives saving
  // and loading.
  return static_cast<std::underlying_type_t<E>>(value);
}

}  // namespace

// The member names here are the file format and must match those in from_json. A name changed on
// one side only raises no error: the value would just load as its default.
void to_json(nlohmann::ordered_json& json, const CPlayerDataSerialized& record) {
  json = Json::object();

  // ordered_json keeps its members in a vector, so adding a key to an object may move the ones
  // already there. Each part is therefore filled completely before the next key is added to json;
  // a reference such as profile must not be used after that.
  Json& profile = json["Profile"] = Json::object();
  profile["Id"] = record.Profile.Id;
  profile["Seed"] = record.Profile.Seed;
  profile["SeedVariable"] = record.Profile.SeedVariable;
  profile["PlayerGeneratedTime"] = record.Profile.PlayerGeneratedTime;
  profile["SaveTime"] = record.Profile.SaveTime;
  profile["SessionCount"] = record.Profile.SessionCount;

  Json& currency = json["Currency"] = Json::object();
  Json& currencies = currency["Currencies"] = Json::array();
  for (const SCurrencySerialized& entry : record.Currency.Currencies) {
    Json item = Json::object();
    item["Id"] = Number(entry.Id);
    item["Value"] = WriteQuad(entry.Value);
    currencies.push_back(std::move(item));
  }

  Json& units = json["Units"] = Json::object();
  Json& unitList = units["Units"] = Json::array();
  for (const SUnitSerialized& unit : record.Units.Units) {
    Json item = Json::object();
    item["Unit"] = Number(unit.Unit);
    item["Team"] = Number(unit.Team);
    item["Position"] = WriteCell(unit.Position);
    item["Inventory"] = WriteCell(unit.Inventory);
    unitList.push_back(std::move(item));
  }
  // Added after the unit list is finished, because this insertion into units may leave unitList
  // dangling.
  Json& unlocked = units["UnlockedUnits"] = Json::array();
  // Unlocked units are bare numbers, not objects, and are read back the same way.
  for (const EUnit kind : record.Units.UnlockedUnits) unlocked.push_back(Number(kind));

  Json& settings = json["Settings"] = Json::object();
  settings["Quality"] = Number(record.Settings.Quality);
  settings["SoundEnabled"] = record.Settings.SoundEnabled;
  settings["MusicEnabled"] = record.Settings.MusicEnabled;
  settings["TargetFPS"] = Number(record.Settings.TargetFPS);
  settings["BatterySaverMode"] = record.Settings.BatterySaverMode;

  Json& ads = json["Ads"] = Json::object();
  Json& adList = ads["Ads"] = Json::array();
  for (const SPlayerDataAdSerialized& ad : record.Ads.Ads) {
    Json item = Json::object();
    item["AdSource"] = Number(ad.AdSource);
    item["IsFreeRewardTaken"] = ad.IsFreeRewardTaken;
    item["AdsWatchedCount"] = ad.AdsWatchedCount;
    item["LastDayWatched"] = ad.LastDayWatched;
    adList.push_back(std::move(item));
  }

  // Refers to the record being saved, not to the JSON tree, so it stays valid while keys are
  // added.
  const CPlayerDataProgressSerialized& p = record.Progress;
  Json& progress = json["Progress"] = Json::object();
  progress["Level"] = p.Level;
  progress["ArenaRound"] = p.ArenaRound;
  progress["VictoryCount"] = p.VictoryCount;
  progress["DefeatCount"] = p.DefeatCount;
  progress["DefeatSeries"] = p.DefeatSeries;
  progress["VictorySeries"] = p.VictorySeries;
  progress["VictorySeriesDaily"] = p.VictorySeriesDaily;
  progress["KilledUnits"] = p.KilledUnits;
  progress["KilledBosses"] = p.KilledBosses;
  progress["BoughtUnitsTank"] = p.BoughtUnitsTank;
  progress["BoughtUnitsHelicopter"] = p.BoughtUnitsHelicopter;
  progress["TutorialState"] = Number(p.TutorialState);

  const CPlayerDataOtherSerialized& o = record.Other;
  Json& other = json["Other"] = Json::object();
  other["RateUsDone"] = o.RateUsDone;
  other["RateUsSeenAtLevel"] = o.RateUsSeenAtLevel;
  other["UnitForFreeLastTime"] = o.UnitForFreeLastTime;
  other["UnitForFreeFirstRewardTaken"] = o.UnitForFreeFirstRewardTaken;
  other["LastCrossPromoMenuShowDay"] = o.LastCrossPromoMenuShowDay;
  other["CrossPromoGameInstalled"] = o.CrossPromoGameInstalled;
  other["BossIsComingSeen"] = o.BossIsComingSeen;
}

// Reads onto the record it is given, so absent parts and members keep what that record holds. An
// exception midway leaves the parts read so far in place; a caller that needs all or nothing
// should pass a fresh record.
void from_json(const nlohmann::ordered_json& json, CPlayerDataSerialized& record) {
  RequireObject(json, "(record)");

  ReadPart(json, "Profile", record.Profile, [](const Json& j, CPlayerDataProfileSerialized& out) {
    ReadMember(j, "Id", out.Id);
    ReadMember(j, "Seed", out.Seed);
    ReadMember(j, "SeedVariable", out.SeedVariable);
    // The reader's range follows the field's type. These times need 64 bits: seconds counted from
    // year 1 come to more than 60 billion, far past the 32-bit limit.
    ReadMember(j, "PlayerGeneratedTime", out.PlayerGeneratedTime);
    ReadMember(j, "SaveTime", out.SaveTime);
    ReadMember(j, "SessionCount", out.SessionCount);
  });

  ReadPart(json, "Currency", record.Currency, [](const Json& j, CPlayerDataCurrencySerialized& out) {
    ReadArray(j, "Currencies", out.Currencies, [](const Json& e, SCurrencySerialized& item) {
      // ReadArray does not check its elements, and find on a value that is not an object simply
      // finds nothing. Without this check an element such as 5 would load as an entry made of
      // defaults.
      RequireObject(e, "Currencies");
      ReadMember(e, "Id", item.Id);
      ReadMember(e, "Value", item.Value);
    });
  });

  ReadPart(json, "Units", record.Units, [](const Json& j, CPlayerDataUnitsSerialized& out) {
    ReadArray(j, "Units", out.Units, [](const Json& e, SUnitSerialized& item) {
      RequireObject(e, "Units");
      ReadMember(e, "Unit", item.Unit);
      ReadMember(e, "Team", item.Team);
      ReadMember(e, "Position", item.Position);
      ReadMember(e, "Inventory", item.Inventory);
    });
    // Elements go straight to ReadEnum, so a null or an object in this list fails the record.
    ReadArray(j, "UnlockedUnits", out.UnlockedUnits,
              [](const Json& e, EUnit& item) { item = ReadEnum<EUnit>(e, "UnlockedUnits"); });
  });

  ReadPart(json, "Settings", record.Settings, [](const Json& j, CPlayerDataSettingsSerialized& out) {
    ReadMember(j, "Quality", out.Quality);
    ReadMember(j, "SoundEnabled", out.SoundEnabled);
    ReadMember(j, "MusicEnabled", out.MusicEnabled);
    ReadMember(j, "TargetFPS", out.TargetFPS);
    ReadMember(j, "BatterySaverMode", out.BatterySaverMode);
  });

  ReadPart(json, "Ads", record.Ads, [](const Json& j, CPlayerDataAdsSerialized& out) {
    ReadArray(j, "Ads", out.Ads, [](const Json& e, SPlayerDataAdSerialized& item) {
      RequireObject(e, "Ads");
      ReadMember(e, "AdSource", item.AdSource);
      ReadMember(e, "IsFreeRewardTaken", item.IsFreeRewardTaken);
      ReadMember(e, "AdsWatchedCount", item.AdsWatchedCount);
      ReadMember(e, "LastDayWatched", item.LastDayWatched);
    });
  });

  ReadPart(json, "Progress", record.Progress, [](const Json& j, CPlayerDataProgressSerialized& out) {
    // Only the integer range is checked here; CPlayerDataProgress::Deserialize later clamps the
    // level to 0..MaxLevel.
    ReadMember(j, "Level", out.Level);
    ReadMember(j, "ArenaRound", out.ArenaRound);
    ReadMember(j, "VictoryCount", out.VictoryCount);
    ReadMember(j, "DefeatCount", out.DefeatCount);
    ReadMember(j, "DefeatSeries", out.DefeatSeries);
    ReadMember(j, "VictorySeries", out.VictorySeries);
    ReadMember(j, "VictorySeriesDaily", out.VictorySeriesDaily);
    ReadMember(j, "KilledUnits", out.KilledUnits);
    ReadMember(j, "KilledBosses", out.KilledBosses);
    ReadMember(j, "BoughtUnitsTank", out.BoughtUnitsTank);
    ReadMember(j, "BoughtUnitsHelicopter", out.BoughtUnitsHelicopter);
    ReadMember(j, "TutorialState", out.TutorialState);
  });

  ReadPart(json, "Other", record.Other, [](const Json& j, CPlayerDataOtherSerialized& out) {
    ReadMember(j, "RateUsDone", out.RateUsDone);
    ReadMember(j, "RateUsSeenAtLevel", out.RateUsSeenAtLevel);
    ReadMember(j, "UnitForFreeLastTime", out.UnitForFreeLastTime);
    ReadMember(j, "UnitForFreeFirstRewardTaken", out.UnitForFreeFirstRewardTaken);
    ReadMember(j, "LastCrossPromoMenuShowDay", out.LastCrossPromoMenuShowDay);
    ReadMember(j, "CrossPromoGameInstalled", out.CrossPromoGameInstalled);
    ReadMember(j, "BossIsComingSeen", out.BossIsComingSeen);
  });
}

CPlayerDataSerialized ParsePlayerDataSerialized(const std::string& text) {
  std::string error;
  const std::optional<Json> parsed = platform::Json::Parse<Json>(text, error);
  // The parser's error text completes this sentence, and Load logs it.
  if (!parsed) throw std::runtime_error(fmt::format("the player record is {}", error));
  const Json& json = *parsed;
  // A local record, so a failure part way hands nothing half-read to the caller.
  CPlayerDataSerialized record;
  from_json(json, record);
  return record;
}

}  // namespace Cobaltfern
