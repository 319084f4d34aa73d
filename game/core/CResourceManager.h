#pragma once
// Lookup tables of the configuration records, one per kind, keyed by the record's id.
//
// Init indexes the records and returns the set-up errors it found (duplicate ids, and for
// units a duplicate type and rank, for bosses a duplicate level), each naming the file and the
// id; an empty list means the table is sound. Lookups never fail hard: a missing id gives null
// and, when asked to, logs "Config with <id> is not present".

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/core/CConfigAudioClip.h"
#include "game/core/CConfigRecords.h"
#include "game/core/CConfigReward.h"
#include "game/core/CConfigUnit.h"
#include "game/core/Enums.h"
#include "platform/core/Log.h"

namespace Cobaltfern {

template <class TId, class TConfig>
class CResourceManagerBase {
 public:
  using ConfigPtr = std::shared_ptr<const TConfig>;

  virtual ~CResourceManagerBase() = default;

  virtual std::vector<std::string> Init(std::vector<ConfigPtr> pConfigs) {
    configs = std::move(pConfigs);
    configDb.clear();
    configDb.reserve(configs.size());
    std::vector<std::string> errors;
    for (const ConfigPtr& config : configs) {
      if (!configDb.emplace(config->Id(), config.get()).second) {
        errors.push_back(fmt::format("in {}: duplicate id {}", config->AssetPath(), config->Id()));
      }
    }
    return errors;
  }

  const TConfig* GetConfig(TId id, bool log = true) const {
    if (auto it = configDb.find(id); it != configDb.end()) return it->second;
    if (log) platform::Log::Error("Config with {0} is not present", id);
    return nullptr;
  }

  // The records in the editor's order.
  std::vector<ConfigPtr> GetAllConfigs() const { return configs; }

 protected:
  std::vector<ConfigPtr> configs;
  std::unordered_map<TId, const TConfig*> configDb;
};

class CResourceManagerUnit : public CResourceManagerBase<EUnit, CConfigUnit> {
 public:
  std::vector<std::string> Init(std::vector<ConfigPtr> pConfigs) override;
  // The unit of that type and rank, or null (never logs).
  const CConfigUnit* GetConfig(EUnitType type, EUnitRank rank) const;
  using CResourceManagerBase::GetConfig;

 private:
  std::unordered_map<EUnitType, std::unordered_map<EUnitRank, const CConfigUnit*>> unitConfigDb;
};

class CResourceManagerBoss : public CResourceManagerBase<EUnit, CConfigBoss> {
 public:
  std::vector<std::string> Init(std::vector<ConfigPtr> pConfigs) override;
  // The boss fought at that level, or null.
  const CConfigBoss* GetConfig(std::int32_t level) const;
  using CResourceManagerBase::GetConfig;
  // The boss records by level, ascending.
  const std::vector<const CConfigBoss*>& SortedConfigs() const { return sortedDb; }

 private:
  std::unordered_map<std::int32_t, const CConfigBoss*> bossConfigDb;
  std::vector<const CConfigBoss*> sortedDb;
};

class CResourceManagerLevel : public CResourceManagerBase<ELevel, CConfigLevel> {
 public:
  // The record keyed by that level number, or null (never logs).
  const CConfigLevel* GetConfig(std::int32_t level) const {
    return CResourceManagerBase::GetConfig(static_cast<ELevel>(level), false);
  }
  using CResourceManagerBase::GetConfig;
};

using CResourceManagerScene = CResourceManagerBase<ESceneId, CConfigScene>;
using CResourceManagerGameSystem = CResourceManagerBase<EGameSystemType, CConfigGameSystem>;
using CResourceManagerCurrency = CResourceManagerBase<ECurrency, CConfigCurrency>;
using CResourceManagerArena = CResourceManagerBase<EArena, CConfigArena>;
using CResourceManagerStatistic = CResourceManagerBase<EStatistic, CConfigStatistic>;
using CResourceManagerParticleSystem = CResourceManagerBase<EParticleSystem, CConfigParticleSystem>;
using CResourceManagerUnitType = CResourceManagerBase<EUnitType, CConfigUnitType>;
using CResourceManagerAudioClips = CResourceManagerBase<EAudio, CConfigAudioClip>;
using CResourceManagerProjectile = CResourceManagerBase<EProjectile, CConfigProjectile>;
using CResourceManagerArenaWheel = CResourceManagerBase<EArenaWheelType, CConfigArenaWheel>;
using CResourceManagerReward = CResourceManagerBase<EReward, CConfigReward>;
using CResourceManagerDynamicObject = CResourceManagerBase<EDynamicObject, CConfigDynamicObject>;

}  // namespace Cobaltfern
