/*
 * Builds extra indexes beside the base's id table: units by type and rank, bosses by level and in
 * a sorted list. The base Init must run first because it fills configs, which the loops then read.
 * The indexes hold raw pointers to records that configs keeps alive, so each Init clears and
 * rebuilds them.
 */
#include "game/core/CResourceManager.h"

namespace Cobaltfern {

std::vector<std::string> CResourceManagerUnit::Init(std::vector<ConfigPtr> pConfigs) {
  std::vector<std::string> errors = CResourceManagerBase::Init(std::move(pConfigs));
  unitConfigDb.clear();
  unitConfigDb.reserve(EnumMembers<EUnitType>().size());
  for (const ConfigPtr& config : configs) {
    auto& ranks = unitConfigDb[config->Type()];
    if (ranks.empty()) ranks.reserve(EnumMembers<EUnitRank>().size());
    // emplace keeps an existing entry, so of two records with the same type and rank the first
    // stays in the index.
    if (!ranks.emplace(config->Rank(), config.get()).second) {
      errors.push_back(fmt::format("in {}: duplicate unit of type {} and rank {} ({})",
                                   config->AssetPath(), config->Type(), config->Rank(), config->Id()));
    }
  }
  return errors;
}

const CConfigUnit* CResourceManagerUnit::GetConfig(EUnitType type, EUnitRank rank) const {
  auto byType = unitConfigDb.find(type);
  if (byType == unitConfigDb.end()) return nullptr;
  auto byRank = byType->second.find(rank);
  return byRank == byType->second.end() ? nullptr : byRank->second;
}

std::vector<std::string> CResourceManagerBoss::Init(std::vector<ConfigPtr> pConfigs) {
  std::vector<std::string> errors = CResourceManagerBase::Init(std::move(pConfigs));
  bossConfigDb.clear();
  bossConfigDb.reserve(20);
  sortedDb.clear();
  sortedDb.reserve(20);
  for (const ConfigPtr& config : configs) {
    if (!bossConfigDb.emplace(config->Level(), config.get()).second) {
      errors.push_back(fmt::format("in {}: duplicate boss level {} ({})", config->AssetPath(),
                                   config->Level(), config->Id()));
    }
    // A boss with a duplicate level is missing from the level index but is still listed here.
    sortedDb.push_back(config.get());
  }
  // The stable sort keeps equal levels in load order: levels 3 (A), 1, 3 (B) become 1, 3 (A), 3
  // (B).
  std::stable_sort(sortedDb.begin(), sortedDb.end(),
                   [](const CConfigBoss* a, const CConfigBoss* b) { return a->Level() < b->Level(); });
  return errors;
}

const CConfigBoss* CResourceManagerBoss::GetConfig(std::int32_t level) const {
  auto it = bossConfigDb.find(level);
  return it == bossConfigDb.end() ? nullptr : it->second;
}

}  // namespace Cobaltfern
