#pragma once
// The record of one unit kind: its type and rank, what two of it merge into, its statistics,
// its battle template and AI states.

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/CConfig.h"
#include "game/core/Enums.h"

namespace Cobaltfern {

struct SStatistic {
  EStatistic Type = EStatistic::None;
  std::int64_t Value = 0;

  friend bool operator==(const SStatistic&, const SStatistic&) = default;
};

class CConfigUnit : public ZuvoEngine::CConfig<EUnit> {
 public:
  // The largest Health or Attack a record may hold (and a boss's computed sum may reach). A
  // battle multiplies statistics by fire-rate, boss and easing factors in double precision;
  // below this the products stay exact in a double and far inside 64 bits.
  static constexpr std::int64_t MaxStatisticValue = 1'000'000'000'000'000;

  // Localisation key of the unit's name: "Unit.<number>.Name" (Helicopter_02_Fiat: Unit.101.Name).
  std::string NameKey() const;
  // The unit's name in the current language.
  std::string Name() const;

  EUnitType Type() const { return type; }
  EUnitRank Rank() const { return rank; }
  const std::string& Icon() const { return icon; }
  const std::string& Image() const { return image; }
  const std::string& Template() const { return template_; }
  const std::string& Graphics() const { return graphics; }
  EUnit MergeUnit() const { return mergeUnit; }
  const std::vector<std::string>& States() const { return states; }
  EAudio SoundAmbient() const { return soundAmbient; }
  const glm::vec3& ShowcaseScale() const { return showcaseScale; }
  const glm::vec3& ShowcaseOffset() const { return showcaseOffset; }

  // The number of rank-1 units this unit stands for: 2^(rank - 1); 0 below rank 1.
  std::int64_t GetMergeCount() const;
  // The first statistic of that type, or (None, 0) when the unit has none.
  SStatistic GetStatistic(EStatistic statisticType) const;
  const std::vector<SStatistic>& GetStatistics() const { return statistics; }

  EUnitType type = EUnitType::None;
  EUnitRank rank = EUnitRank::None;
  std::string icon;
  std::string image;
  std::string template_;  // JSON "template": object template of the battle unit
  std::string graphics;   // the unit's model (animator) name
  std::vector<SStatistic> statistics;
  EUnit mergeUnit = EUnit::None;
  std::vector<std::string> states;  // resources paths of the AI state assets
  EAudio soundAmbient = EAudio::None;
  glm::vec3 showcaseScale{1.0f, 1.0f, 1.0f};
  glm::vec3 showcaseOffset{0.0f, 0.0f, 0.0f};
};

// A Health or Attack must be 1 to CConfigUnit::MaxStatisticValue (an Attack of 0 would fight a
// battle that never ends, a Health of 0 a unit dead before it starts); a tank or helicopter must
// have both. Anything else throws, naming the statistic and its value.
void from_json(const nlohmann::json& json, SStatistic& statistic);
void from_json(const nlohmann::json& json, CConfigUnit& config);

}  // namespace Cobaltfern
