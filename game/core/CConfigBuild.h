#pragma once
// The build's own settings, assets under assets/Resources/Configs/Inspector/: the build type
// (ConfigBuild.json) and the developer's start values (ConfigDebug.json). The game reads neither
// at run time; they are kept for the developer's tools.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/CScriptableSingleton.h"
#include "game/core/Enums.h"

namespace Cobaltfern {

enum class EBuildType : std::int32_t { Debug = 0, Master = 1 };

const char* EBuildTypeName(EBuildType type);
// The member of a name ("Debug", "Master"); nothing for any other text.
std::optional<EBuildType> EBuildTypeFromName(std::string_view name);

class CConfigBuild : public ZuvoEngine::CScriptableSingleton<CConfigBuild> {
 public:
  static constexpr const char* AssetPath = "Configs/Inspector";
  EBuildType buildType = EBuildType::Debug;
};

class CConfigDebug : public ZuvoEngine::CScriptableSingleton<CConfigDebug> {
 public:
  static constexpr const char* AssetPath = "Configs/Inspector";
  int Level = 0;
  ETutorialState Tutorial = ETutorialState::Done;
  bool DeletePlayer = false;
  std::int64_t TimeOffsetH = 0;
  std::int64_t TimeOffsetD = 0;
  // Set whenever the asset is edited in the editor.
  bool DisablePopupMenus = false;
};

// A member of the wrong type (or a build type that is no member) makes the asset invalid; an
// absent member keeps its default.
void from_json(const nlohmann::json& j, CConfigBuild& out);
void from_json(const nlohmann::json& j, CConfigDebug& out);

}  // namespace Cobaltfern
