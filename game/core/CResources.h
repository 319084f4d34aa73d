#pragma once
// The game root's record tables and single configuration assets.
//
// Init reads the list asset (`configDb`, a resources path) and the single assets, builds one
// table per record kind and checks the set-up: duplicate ids, a duplicate unit type and rank or
// boss level, a missing required record (tank and helicopter ranks 1 to 10, an arena), and any
// reference to a record that does not exist (merge results, level line-ups, bosses, rewards,
// game-system scenes, the single assets' rewards). Each problem is logged as
// "Invalid configuration in <file>: <problem>"; Init then returns false and the game must not
// start on that content.

#include <memory>
#include <string>
#include <vector>

#include "game/core/CConfigData.h"
#include "game/core/CConfigSingleAssets.h"
#include "game/core/CResourceManager.h"
#include "platform/core/Component.h"

namespace Cobaltfern {

class CResources : public platform::Component {
 public:
  // True when every table and single asset was built and the set-up is sound.
  bool Init();
  // The problems the last Init found, in the form logged.
  const std::vector<std::string>& SetUpErrors() const { return setUpErrors; }

  const CResourceManagerScene& Scenes() const { return scenes; }
  const CResourceManagerGameSystem& GameSystems() const { return gameSystems; }
  const CResourceManagerCurrency& Currencies() const { return currencies; }
  const CResourceManagerArena& Arenas() const { return arenas; }
  const CResourceManagerUnit& Units() const { return units; }
  const CResourceManagerStatistic& Statistics() const { return statistics; }
  const CResourceManagerParticleSystem& ParticleSystems() const { return particleSystems; }
  const CResourceManagerUnitType& UnitTypes() const { return unitTypes; }
  const CResourceManagerAudioClips& AudioClips() const { return audioClips; }
  const CResourceManagerProjectile& Projectiles() const { return projectiles; }
  const CResourceManagerArenaWheel& ArenaWheels() const { return arenaWheels; }
  const CResourceManagerReward& Rewards() const { return rewards; }
  const CResourceManagerBoss& Bosses() const { return bosses; }
  const CResourceManagerLevel& Levels() const { return levels; }
  const CResourceManagerDynamicObject& DynamicObjects() const { return dynamicObjects; }

  const CConfigRateUs* RateUsCfg() const { return rateUsCfg.get(); }
  const CConfigEarnExtraUnits* EarnExtraUnits() const { return earnExtraUnits.get(); }
  const CConfigUnitForFree* UnitForFree() const { return unitForFree.get(); }
  const CConfigCrossPromo* CrossPromo() const { return crossPromo.get(); }
  const CConfigBossIncoming* BossIncoming() const { return bossIncoming.get(); }

  // Resources paths of the assets, set by the game root's template.
  std::string configDb = "Content/ConfigData";
  std::string rateUsCfgPath = "Content/ConfigRateUs";
  std::string earnExtraUnitsPath = "Content/ConfigEarnExtraUnits";
  std::string unitForFreePath = "Content/ConfigUnitForFree";
  std::string crossPromoPath = "Content/ConfigCrossPromo";
  std::string bossIncomingPath = "Content/ConfigBossIncoming";

 private:
  void Fail(const std::string& file, const std::string& problem);
  void AddTableErrors(const std::vector<std::string>& errors);
  template <class T>
  std::shared_ptr<T> LoadSingle(const std::string& path);
  void Validate();

  std::shared_ptr<CConfigData> data;
  std::vector<std::string> setUpErrors;

  CResourceManagerScene scenes;
  CResourceManagerGameSystem gameSystems;
  CResourceManagerCurrency currencies;
  CResourceManagerArena arenas;
  CResourceManagerUnit units;
  CResourceManagerStatistic statistics;
  CResourceManagerParticleSystem particleSystems;
  CResourceManagerUnitType unitTypes;
  CResourceManagerAudioClips audioClips;
  CResourceManagerProjectile projectiles;
  CResourceManagerArenaWheel arenaWheels;
  CResourceManagerReward rewards;
  CResourceManagerBoss bosses;
  CResourceManagerLevel levels;
  CResourceManagerDynamicObject dynamicObjects;

  std::shared_ptr<const CConfigRateUs> rateUsCfg;
  std::shared_ptr<const CConfigEarnExtraUnits> earnExtraUnits;
  std::shared_ptr<const CConfigUnitForFree> unitForFree;
  std::shared_ptr<const CConfigCrossPromo> crossPromo;
  std::shared_ptr<const CConfigBossIncoming> bossIncoming;
};

}  // namespace Cobaltfern
