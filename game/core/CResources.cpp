/*
 * Turns the list asset and five single assets into the game's configuration, and decides whether
 * the game may start on it. Init copies the list asset, hands each record kind to its table, loads
 * the single assets, and then lets Validate look up ids from one table in another. Problems from
 * every stage gather in setUpErrors, and Init succeeds only when that list is still empty at the
 * end. Validate must therefore come last: it reads the filled tables and the single assets, and it
 * also writes the scene links into the game-system records.
 */
#include "game/core/CResources.h"

#include <fmt/format.h>

#include <typeindex>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace Cobaltfern {

namespace {

// Validate requires ranks 1 to 10 for each type listed here, so one more entry demands ten more
// unit records. The reward check also leans on this list when it skips untyped units.
constexpr EUnitType kRankedTypes[] = {EUnitType::Tank, EUnitType::Helicopter};

// The file a kind's records came from, for problems with the kind as a whole.
template <class TTable>
std::string KindFile(const TTable& table, const std::string& fallback) {
  // The first record's path stands for the whole kind, since a missing record has no path of its
  // own to report. A kind without records gives the fallback instead.
  const auto configs = table.GetAllConfigs();
  return configs.empty() ? fallback : configs.front()->AssetPath();
}

// A kind's records; none when the kind is not registered (logged by GetConfigs).
template <class TConfig>
std::vector<std::shared_ptr<const TConfig>> Records(const CConfigData& data) {
  auto configs = data.GetConfigs<TConfig>();
  return configs ? std::move(*configs) : std::vector<std::shared_ptr<const TConfig>>{};
}

}  // namespace

// The finished message is passed as an argument to "{}", so braces inside a path or problem are
// not read as placeholders. Logging comes before the move, which gives up the text.
void CResources::Fail(const std::string& file, const std::string& problem) {
  std::string message = fmt::format("Invalid configuration in {}: {}", file, problem);
  platform::Log::Error("{}", message);
  setUpErrors.push_back(std::move(message));
}

void CResources::AddTableErrors(const std::vector<std::string>& errors) {
  for (const std::string& error : errors) {
    std::string message = "Invalid configuration " + error;
    platform::Log::Error("{}", message);
    setUpErrors.push_back(std::move(message));
  }
}

// Gives back a copy of the loaded asset, so later changes, such as the OnEnable call in Init, do
// not touch the object Load returned. The path carries no extension; ".json" is added for the
// message only.
template <class T>
std::shared_ptr<T> CResources::LoadSingle(const std::string& path) {
  auto asset = platform::Resources::Load<T>(path);
  if (!asset) {
    Fail(path + ".json", "the asset is missing or not valid");
    return nullptr;
  }
  return std::make_shared<T>(*asset);
}

bool CResources::Init() {
  // A repeated Init reports its own problems only.
  setUpErrors.clear();
  const std::string listFile = configDb + ".json";
  // Without the list asset the tables stay empty and nothing else is checked: every record
  // would be reported missing, which says nothing the first error does not.
  auto loaded = platform::Resources::Load<CConfigData>(configDb);
  if (!loaded) Fail(listFile, "the list asset is missing or not valid");
  // A failed load still yields an object, so the calls below need no null check and the tables run
  // on empty record lists.
  data = loaded ? std::make_shared<CConfigData>(*loaded) : std::make_shared<CConfigData>();
  data->Init();

  // No table's errors stop the next one, so a single start reports the problems of all kinds
  // together.
  AddTableErrors(scenes.Init(Records<CConfigScene>(*data)));
  AddTableErrors(gameSystems.Init(Records<CConfigGameSystem>(*data)));
  AddTableErrors(currencies.Init(Records<CConfigCurrency>(*data)));
  AddTableErrors(arenas.Init(Records<CConfigArena>(*data)));
  AddTableErrors(units.Init(Records<CConfigUnit>(*data)));
  AddTableErrors(statistics.Init(Records<CConfigStatistic>(*data)));
  AddTableErrors(particleSystems.Init(Records<CConfigParticleSystem>(*data)));
  AddTableErrors(unitTypes.Init(Records<CConfigUnitType>(*data)));
  AddTableErrors(audioClips.Init(Records<CConfigAudioClip>(*data)));
  AddTableErrors(projectiles.Init(Records<CConfigProjectile>(*data)));
  AddTableErrors(arenaWheels.Init(Records<CConfigArenaWheel>(*data)));
  AddTableErrors(rewards.Init(Records<CConfigReward>(*data)));
  AddTableErrors(bosses.Init(Records<CConfigBoss>(*data)));
  AddTableErrors(levels.Init(Records<CConfigLevel>(*data)));
  AddTableErrors(dynamicObjects.Init(Records<CConfigDynamicObject>(*data)));

  if (!loaded) return false;

  if (auto rateUs = LoadSingle<CConfigRateUs>(rateUsCfgPath)) {
    // Needs write access, so it runs before the record is stored behind a pointer to const.
    rateUs->OnEnable();
    rateUsCfg = std::move(rateUs);
  } else {
    rateUsCfg = nullptr;
  }
  // A failed load is logged and stored as null, so users of the getters, and Validate below, must
  // be ready for a null asset.
  earnExtraUnits = LoadSingle<CConfigEarnExtraUnits>(earnExtraUnitsPath);
  unitForFree = LoadSingle<CConfigUnitForFree>(unitForFreePath);
  crossPromo = LoadSingle<CConfigCrossPromo>(crossPromoPath);
  bossIncoming = LoadSingle<CConfigBossIncoming>(bossIncomingPath);

  Validate();
  // Taken after Validate, which adds to the same list; a single asset that failed to load makes
  // this false as well.
  return setUpErrors.empty();
}

void CResources::Validate() {
  const std::string listFile = configDb + ".json";

  // Units: every rank of both buyable types, and every merge result.
  const std::string unitFile = KindFile(units, listFile);
  // Two types with ten ranks make 20 lookups, and each gap gets its own message. With no unit
  // records at all, that is 20 messages naming the list file.
  for (EUnitType type : kRankedTypes) {
    for (int rank = 1; rank <= 10; ++rank) {
      if (units.GetConfig(type, static_cast<EUnitRank>(rank)) == nullptr) {
        Fail(unitFile, fmt::format("no unit record of type {} and rank {}", type,
                                   static_cast<EUnitRank>(rank)));
      }
    }
  }
  for (const auto& unit : units.GetAllConfigs()) {
    // None marks a unit that merges into nothing and needs no record.
    if (unit->MergeUnit() != EUnit::None && units.GetConfig(unit->MergeUnit(), false) == nullptr) {
      Fail(unit->AssetPath(), fmt::format("unit {} merges into {}, which has no record", unit->Id(),
                                          unit->MergeUnit()));
    }
  }

  if (arenas.GetAllConfigs().empty()) Fail(listFile, "no arena record");

  // Game systems: link their scenes.
  const auto& dictionary = data->ConfigDictionary();
  // The tables hold const records, so the writable game systems are fetched from the data's
  // dictionary, which is keyed by record type. No entry means there is nothing to link.
  if (auto it = dictionary.find(std::type_index(typeid(CConfigGameSystem))); it != dictionary.end()) {
    for (const auto& asset : it->second) {
      auto* system = dynamic_cast<CConfigGameSystem*>(asset.get());
      if (system == nullptr) continue;
      // Emptied first so that linking again does not append the same scenes twice.
      system->scenes.clear();
      for (ESceneId sceneId : system->sceneIds) {
        const CConfigScene* scene = scenes.GetConfig(sceneId, false);
        if (scene == nullptr) {
          Fail(system->AssetPath(), fmt::format("game system {} names scene {}, which has no record",
                                                system->Id(), sceneId));
          // Only the unknown id is dropped; with three ids and the second unknown, the first and
          // third are still linked, in that order.
          continue;
        }
        // The lookup gives a raw pointer, but the system keeps shared ones. Matching by address
        // finds the existing shared pointer, whereas wrapping the raw one would create a second
        // owner and a double delete.
        for (const auto& record : scenes.GetAllConfigs()) {
          if (record.get() == scene) system->scenes.push_back(record);
        }
      }
    }
  }

  for (const auto& boss : bosses.GetAllConfigs()) {
    // A boss has no unit field of its own: its id is itself the unit id.
    if (units.GetConfig(boss->Id(), false) == nullptr) {
      Fail(boss->AssetPath(), fmt::format("boss {} has no unit record", boss->Id()));
    }
  }

  for (const auto& level : levels.GetAllConfigs()) {
    for (EUnit unit : level->Units()) {
      if (units.GetConfig(unit, false) == nullptr) {
        Fail(level->AssetPath(), fmt::format("level {} names unit {}, which has no record",
                                             static_cast<std::int32_t>(level->Id()), unit));
      }
    }
  }

  for (const auto& reward : rewards.GetAllConfigs()) {
    for (const SRewardUnit& unit : reward->Units()) {
      if (units.GetConfig(unit.Unit, false) == nullptr) {
        Fail(reward->AssetPath(), fmt::format("reward {} names unit {}, which has no record",
                                              reward->Id(), unit.Unit));
      }
    }
    // A relative unit may land on any rank of its type (an untyped one on a tank or helicopter,
    // whose ranks are checked above).
    for (const SRewardUnitVariable& unit : reward->UnitsVariable()) {
      if (unit.Type == EUnitType::None) continue;
      for (int rank = 1; rank <= 10; ++rank) {
        if (units.GetConfig(unit.Type, static_cast<EUnitRank>(rank)) == nullptr) {
          Fail(reward->AssetPath(),
               fmt::format("reward {} gives a unit of type {}, which has no record of rank {}",
                           reward->Id(), unit.Type, static_cast<EUnitRank>(rank)));
          // One gap is enough to reject the type: with ranks 1 to 3 present, only rank 4 is
          // reported, not all seven missing ones.
          break;
        }
      }
    }
  }

  // Rewards named by the single assets.
  auto checkReward = [this](const std::string& path, EReward reward) {
    if (rewards.GetConfig(reward, false) == nullptr) {
      // Adds the extension as LoadSingle does, so both kinds of problem name the same file.
      Fail(path + ".json", fmt::format("reward {} has no record", reward));
    }
  };
  // Null assets are skipped here and below because LoadSingle has already reported them.
  if (rateUsCfg) checkReward(rateUsCfgPath, rateUsCfg->RewardId());
  if (unitForFree) {
    for (const SZibForFreeReward& variant : unitForFree->variants) {
      checkReward(unitForFreePath, variant.Low);
      checkReward(unitForFreePath, variant.Medium);
      checkReward(unitForFreePath, variant.High);
    }
  }
  if (earnExtraUnits) {
    for (EReward reward : earnExtraUnits->rewardsTank) checkReward(earnExtraUnitsPath, reward);
    for (EReward reward : earnExtraUnits->rewardsHelicopter) checkReward(earnExtraUnitsPath, reward);
  }
  if (crossPromo) checkReward(crossPromoPath, crossPromo->Reward());
}

}  // namespace Cobaltfern
