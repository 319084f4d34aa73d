/*
 * Reads the build type and the developer's start values from JSON. Each reader leaves the field
 * alone when its member is absent and throws, quoting the offending value, when the member is
 * present but unusable.
 */
#include "game/core/CConfigBuild.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

#include <fmt/format.h>

#include "game/core/EnumJson.h"
#include "platform/io/JsonNumber.h"

namespace Cobaltfern {
namespace {

// The number is checked before it is stored, so a value too large for T throws instead of being
// cut down, and out keeps its old value.
template <class T>
void ReadWhole(const nlohmann::json& j, const char* key, T& out) {
  const auto it = j.find(key);
  if (it == j.end()) return;
  const std::optional<T> number = platform::Json::WholeNumber<T>(*it);
  if (!number) throw std::out_of_range(fmt::format("\"{}\" {} is not a whole number of its size", key, it->dump()));
  out = *number;
}

void ReadBool(const nlohmann::json& j, const char* key, bool& out) {
  const auto it = j.find(key);
  if (it == j.end()) return;
  // Nothing is converted: 1, "true" and null all throw.
  if (!it->is_boolean()) throw std::invalid_argument(fmt::format("\"{}\" {} is not true or false", key, it->dump()));
  out = it->get<bool>();
}

}  // namespace

// Any value other than Master is named Debug.
const char* EBuildTypeName(EBuildType type) { return type == EBuildType::Master ? "Master" : "Debug"; }

std::optional<EBuildType> EBuildTypeFromName(std::string_view name) {
  if (name == "Debug") return EBuildType::Debug;
  if (name == "Master") return EBuildType::Master;
  return std::nullopt;
}

void from_json(const nlohmann::json& j, CConfigBuild& out) {
  const auto it = j.find("buildType");
  if (it == j.end()) return;
  // The type may be given by name or by number: "Master" and 1 both give Master. Names are matched
  // exactly, so "master" throws.
  if (it->is_string()) {
    const auto type = EBuildTypeFromName(it->get<std::string>());
    if (!type) throw std::invalid_argument(fmt::format("\"buildType\" {} is no build type (Debug, Master)", it->dump()));
    out.buildType = *type;
    return;
  }
  const std::optional<int> number = platform::Json::WholeNumber<int>(*it);
  // The range check has to precede the cast below, which would otherwise turn a 2 into an
  // EBuildType with no member.
  if (!number || (*number != 0 && *number != 1)) {
    throw std::invalid_argument(fmt::format("\"buildType\" {} is no build type (Debug, Master)", it->dump()));
  }
  out.buildType = static_cast<EBuildType>(*number);
}

void from_json(const nlohmann::json& j, CConfigDebug& out) {
  ReadWhole(j, "Level", out.Level);
  if (const auto it = j.find("Tutorial"); it != j.end()) out.Tutorial = it->get<ETutorialState>();
  ReadBool(j, "DeletePlayer", out.DeletePlayer);
  ReadWhole(j, "TimeOffsetH", out.TimeOffsetH);
  ReadWhole(j, "TimeOffsetD", out.TimeOffsetD);
  ReadBool(j, "DisablePopupMenus", out.DisablePopupMenus);
}

}  // namespace Cobaltfern
