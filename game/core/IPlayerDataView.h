#pragma once
// What the economy and the reward records read of the player's record. The player data
// manager implements it; tests give a plain fake.

#include <cstdint>

#include "game/core/Enums.h"

namespace Cobaltfern {

class IPlayerDataView {
 public:
  virtual ~IPlayerDataView() = default;

  // Progress.
  virtual std::int32_t GetLevel() const = 0;
  virtual std::int32_t GetBoughtUnitsTank() const = 0;
  virtual std::int32_t GetBoughtUnitsHelicopter() const = 0;
  virtual std::int32_t GetDefeatSeries() const = 0;

  // Profile: the seed of reward unit choices and the number of saves made.
  virtual std::int32_t GetSeed() const = 0;
  virtual std::int32_t GetSessionCount() const = 0;

  // Units: the player's highest owned kind of a type (Tank_01_Pershing or Helicopter_01_Hornet
  // when the player owns none of it).
  virtual EUnit GetHighestUnit(EUnitType type) const = 0;
};

}  // namespace Cobaltfern
