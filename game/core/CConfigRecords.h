#pragma once
// The game's keyed configuration records (all but units, rewards and sounds, which have their
// own headers). Each is read from JSON: the field names below are the JSON member names, an
// enumeration may be given by member name or number, and a member left out keeps the default.
// Sprites, object templates and components are given by their resources path or name.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/CConfig.h"
#include "game/core/EnumTable.h"
#include "game/core/Enums.h"

namespace Cobaltfern {

// Kinds of one-shot particle effects played by the arena.
#define COBALTFERN_EPARTICLESYSTEM(X)                                                     \
  X(None, 0) X(Merge, 1) X(Hit, 2) X(Victory, 3) X(BuyUnit, 4) X(Shot, 5) X(Death, 6)     \
      X(HitSmall, 7) X(Defeat, 8) X(Death_Boss, 9)
COBALTFERN_ENUM(EParticleSystem, COBALTFERN_EPARTICLESYSTEM)

class CConfigScene : public ZuvoEngine::CConfig<ESceneId> {
 public:
  const std::string& SceneName() const { return sceneName; }
  const std::string& ScenePath() const { return scenePath; }

  std::string sceneName;
  std::string scenePath;
};

class CConfigGameSystem : public ZuvoEngine::CConfig<EGameSystemType> {
 public:
  // The scenes of the game system, linked from `sceneIds` when the tables are built.
  const std::vector<std::shared_ptr<const CConfigScene>>& Scenes() const { return scenes; }

  std::vector<ESceneId> sceneIds;
  std::vector<std::shared_ptr<const CConfigScene>> scenes;
};

// Sizes of a currency's sprites (CConfigCurrency::ECurrencySize).
#define COBALTFERN_ECURRENCYSIZE(X) X(Small, 0) X(Medium, 1) X(Big, 2)
COBALTFERN_ENUM(ECurrencySize, COBALTFERN_ECURRENCYSIZE)

class CConfigCurrency : public ZuvoEngine::CConfig<ECurrency> {
 public:
  using ECurrencySize = Cobaltfern::ECurrencySize;

  struct SCurrencyImage {
    ECurrencySize Size = ECurrencySize::Small;
    std::string Sprite;
  };

  // The first sprite of that size; none (logged) when there is none.
  const std::string* GetIcon(ECurrencySize size) const;
  const std::string* GetImage(ECurrencySize size) const;

  std::vector<SCurrencyImage> icons;
  std::vector<SCurrencyImage> images;
};

class CConfigArena : public ZuvoEngine::CConfig<EArena> {
 public:
  // Localisation key of the arena's name: "Arena.<number>.Name".
  std::string NameKey() const;
  // The arena's name in the current language.
  std::string Name() const;
  std::int32_t Level() const { return level; }
  const std::vector<std::string>& ArenaParts() const { return arenaParts; }
  const std::string& Outskirt() const { return outksirt; }
  EAudio AmbientAudio() const { return ambientAudio; }
  const glm::vec4& Color() const { return color; }

  std::int32_t level = 0;
  std::vector<std::string> arenaParts;  // object templates of the arena pieces
  std::string outksirt;                 // object template of the outskirt
  EAudio ambientAudio = EAudio::None;
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
};

class CConfigStatistic : public ZuvoEngine::CConfig<EStatistic> {
 public:
  const std::string& Icon() const { return icon; }
  const glm::vec4& IconColor() const { return iconColor; }

  std::string icon;
  glm::vec4 iconColor{1.0f, 1.0f, 1.0f, 1.0f};
};

class CConfigParticleSystem : public ZuvoEngine::CConfig<EParticleSystem> {
 public:
  const std::string& Template() const { return template_; }

  std::string template_;  // JSON "template"
};

class CConfigUnitType : public ZuvoEngine::CConfig<EUnitType> {
 public:
  const std::string& Icon() const { return icon; }

  std::string icon;
};

class CConfigProjectile : public ZuvoEngine::CConfig<EProjectile> {
 public:
  const std::string& Template() const { return template_; }

  std::string template_;
};

class CConfigArenaWheel : public ZuvoEngine::CConfig<EArenaWheelType> {
 public:
  EBattleResult BattleResult() const { return battleResult; }
  const std::vector<std::int32_t>& Multipliers() const { return multipliers; }

  EBattleResult battleResult = EBattleResult::None;
  std::vector<std::int32_t> multipliers = std::vector<std::int32_t>(6, 0);
};

class CConfigBoss : public ZuvoEngine::CConfig<EUnit> {
 public:
  std::int32_t Level() const { return level; }

  std::int32_t level = 0;
};

class CConfigLevel : public ZuvoEngine::CConfig<ELevel> {
 public:
  const std::vector<EUnit>& Units() const { return units; }
  std::int32_t LevelReward() const { return levelReward; }

  std::vector<EUnit> units;
  std::int32_t levelReward = 0;  // 0: the economy computes the reward
};

class CConfigDynamicObject : public ZuvoEngine::CConfig<EDynamicObject> {
 public:
  const std::string& Template() const { return template_; }

  std::string template_;
};

void from_json(const nlohmann::json& json, CConfigScene& config);
void from_json(const nlohmann::json& json, CConfigGameSystem& config);
void from_json(const nlohmann::json& json, CConfigCurrency& config);
void from_json(const nlohmann::json& json, CConfigArena& config);
void from_json(const nlohmann::json& json, CConfigStatistic& config);
void from_json(const nlohmann::json& json, CConfigParticleSystem& config);
void from_json(const nlohmann::json& json, CConfigUnitType& config);
void from_json(const nlohmann::json& json, CConfigProjectile& config);
void from_json(const nlohmann::json& json, CConfigArenaWheel& config);
void from_json(const nlohmann::json& json, CConfigBoss& config);
void from_json(const nlohmann::json& json, CConfigLevel& config);
void from_json(const nlohmann::json& json, CConfigDynamicObject& config);

}  // namespace Cobaltfern
