#pragma once
// The game's list asset of configuration records.
//
// Resources form: the list asset names its wrapper files in order,
//   {"scriptableObjects": ["Content/Units", "Content/Levels", ...]}
// and each wrapper file holds records of one kind,
//   {"Kind": "CConfigUnit", "ConfigAssetsByType": [{"id": "Tank_01_Pershing", ...}, ...]}.
// A wrapper that is missing, names an unknown kind or holds a malformed record makes the whole
// list asset invalid, with a message naming the file and the record.

#include <nlohmann/json_fwd.hpp>

#include <span>
#include <string>
#include <string_view>

#include "engine/core/CConfigsManager.h"

namespace Cobaltfern {

class CConfigData : public ZuvoEngine::CConfigsManager<CConfigData> {
 public:
  class CConfigComparator : public CConfigComparatorBase {
   public:
    // CConfigScene, CConfigGameSystem, CConfigCurrency, CConfigArena, CConfigUnit,
    // CConfigStatistic, CConfigParticleSystem, CConfigUnitType, CConfigAudioClip,
    // CConfigProjectile, CConfigArenaWheel, CConfigReward, CConfigBoss, CConfigLevel,
    // CConfigDynamicObject, in this order.
    std::span<const SConfigType> ConfigTypes() const override;
  };

  // The wrapper files' resources paths, in list order (for set-up error messages).
  std::vector<std::string> wrapperPaths;

 protected:
  const CConfigComparatorBase& Comparator() const override;
};

// Parses the list asset and every wrapper file it names (through platform::Resources).
void from_json(const nlohmann::json& json, CConfigData& data);

}  // namespace Cobaltfern
