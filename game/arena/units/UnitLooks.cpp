/*
 * Turns unit model descriptions in JSON into look structures and keeps them for the life of the
 * program. GraphicsOf finds the resource name for a type and rank in the unit table; Of loads that
 * resource once and hands it to Parse, which starts from the plain look and overwrites only the
 * values that are present and of the right kind. Missing or malformed data therefore ends in a
 * warning and plain values, and an empty name from GraphicsOf leads Of to the plain look as well.
 */
#include "game/arena/units/UnitLooks.h"

#include <algorithm>
#include <map>
#include <type_traits>
#include <memory>

#include <nlohmann/json.hpp>

#include "game/core/EnumTable.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace Cobaltfern::UnitLooks {
namespace {

constexpr const char* kUnitTable = "Content/Units";

// Reads `json[key]` into `out` when it is there; a value of the wrong kind is logged and skipped.
template <class T>
void Field(const nlohmann::json& json, const char* key, T& out, const std::string& where) {
  const auto it = json.find(key);
  if (it == json.end()) return;
  // bool has to come first because it is an integral type in C++ too; otherwise a flag would land
  // in the whole-number branch and true would be refused.
  if constexpr (std::is_same_v<T, bool>) {
    if (it->is_boolean()) {
      out = it->get<bool>();
      return;
    }
  } else if constexpr (std::is_integral_v<T>) {
    // Strict about the number's form: 4.0 is refused for a whole-number field, whereas the branch
    // below takes both 4 and 4.5.
    if (it->is_number_integer()) {
      out = it->get<T>();
      return;
    }
  } else {
    if (it->is_number()) {
      out = it->get<T>();
      return;
    }
  }
  platform::Log::Warning("Unit model {}: '{}' is not a {}; the plain value is kept", where, key,
                         std::is_same_v<T, bool> ? "true or false" : std::is_integral_v<T> ? "whole number" : "number");
}

void Tint(const nlohmann::json& json, platform::Color& out, const std::string& where) {
  const auto it = json.find("tint");
  if (it == json.end()) return;
  // The whole list is checked before anything is written, so a bad entry cannot leave a
  // half-changed colour.
  if (it->is_array() && (it->size() == 3 || it->size() == 4) &&
      std::all_of(it->begin(), it->end(), [](const nlohmann::json& v) { return v.is_number(); })) {
    // With three numbers the fourth component keeps its plain value.
    for (std::size_t i = 0; i < it->size(); ++i) out[static_cast<int>(i)] = (*it)[i].get<float>();
    return;
  }
  platform::Log::Warning("Unit model {}: 'tint' is not a list of 3 or 4 numbers; the plain tint is kept", where);
}

}  // namespace

SUnitLook Parse(const nlohmann::json& json, EUnitType type, const std::string& where) {
  SUnitLook look;
  // Set before the first early return, so that even a refused description yields a look of the
  // right kind. Any type other than Helicopter is treated as a tank.
  look.isHelicopter = type == EUnitType::Helicopter;
  if (!json.is_object()) {
    platform::Log::Warning("Unit model {}: not an object; the plain look is used", where);
    return look;
  }
  const std::string wanted = look.isHelicopter ? "Helicopter" : "Tank";
  const auto model = json.find("model");
  // The order matters: get would throw on a value that is not a string, so the kind is tested
  // first.
  if (model == json.end() || !model->is_string() || model->get<std::string>() != wanted) {
    platform::Log::Warning("Unit model {}: the model is not a {} as the unit's type wants; the plain look is used",
                           where, wanted);
    return look;
  }
  Tint(json, look.tint, where);
  // Only the keys of the chosen kind are read; a tank key in a helicopter description is ignored
  // without a warning.
  if (look.isHelicopter) {
    platform::HelicopterLook& h = look.helicopter;
    Field(json, "length", h.length, where);
    Field(json, "width", h.width, where);
    Field(json, "height", h.height, where);
    Field(json, "blades", h.blades, where);
    Field(json, "rotorDiameter", h.rotorDiameter, where);
    Field(json, "coaxial", h.coaxial, where);
    Field(json, "tailLength", h.tailLength, where);
    Field(json, "pods", h.pods, where);
    Field(json, "wheels", h.wheels, where);
  } else {
    platform::TankLook& t = look.tank;
    Field(json, "length", t.length, where);
    Field(json, "width", t.width, where);
    Field(json, "hullHeight", t.hullHeight, where);
    Field(json, "turretRadius", t.turretRadius, where);
    Field(json, "turretHeight", t.turretHeight, where);
    Field(json, "turretSides", t.turretSides, where);
    Field(json, "barrels", t.barrels, where);
    Field(json, "barrelLength", t.barrelLength, where);
    Field(json, "barrelRadius", t.barrelRadius, where);
    Field(json, "muzzleBrake", t.muzzleBrake, where);
    Field(json, "wheels", t.wheels, where);
    Field(json, "skirts", t.skirts, where);
    Field(json, "rocketPods", t.rocketPods, where);
    Field(json, "antenna", t.antenna, where);
  }
  return look;
}

const SUnitLook& Of(const std::string& graphics, EUnitType type) {
  // Entries are never removed and each look lives in its own allocation, so the returned
  // references stay valid as the map grows. The flag in the key gives one resource separate looks
  // when it is asked for as a tank and as a helicopter.
  static std::map<std::pair<std::string, bool>, std::unique_ptr<SUnitLook>> made;
  const bool helicopter = type == EUnitType::Helicopter;
  std::unique_ptr<SUnitLook>& slot = made[{graphics, helicopter}];
  if (slot) return *slot;
  // An empty name skips the load and takes the plain look below. That result is kept as well, so
  // the warning comes once per key and the resource is not tried again.
  const std::shared_ptr<const nlohmann::json> json = graphics.empty() ? nullptr : platform::Resources::LoadJson(graphics);
  if (json) {
    slot = std::make_unique<SUnitLook>(Parse(*json, type, graphics));
  } else {
    platform::Log::Warning("Unit model '{}' not found; the plain {} look is used", graphics,
                           helicopter ? "helicopter" : "tank");
    slot = std::make_unique<SUnitLook>();
    slot->isHelicopter = helicopter;
  }
  return *slot;
}

std::string GraphicsOf(EUnitType type, int rank) {
  const std::shared_ptr<const nlohmann::json> table = platform::Resources::LoadJson(kUnitTable);
  // The key is checked first because operator[] on a const JSON object does not insert a missing
  // key and must not be used with one.
  if (!table || !table->is_object() || !table->contains("ConfigAssetsByType")) return {};
  const nlohmann::json& records = (*table)["ConfigAssetsByType"];
  if (!records.is_array()) return {};
  // A missing or non-text field reads as empty, so such a record simply fails the comparison
  // below.
  const auto text = [](const nlohmann::json& record, const char* key) {
    const auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  const std::string typeName(EnumName(type));
  const std::string rankName(EnumName(static_cast<EUnitRank>(rank)));
  for (const nlohmann::json& record : records) {
    if (!record.is_object() || text(record, "type") != typeName || text(record, "rank") != rankName) continue;
    // The first matching record decides, even when its graphics field is missing and the answer is
    // empty.
    return text(record, "graphics");
  }
  return {};
}

}  // namespace Cobaltfern::UnitLooks
