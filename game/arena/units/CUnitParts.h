#pragma once
// The plain parts a battle unit owns: health, attack, time modifier, ambient sound and the
// shoot manager with its muzzle points.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/presentation/audio/CAudioSourceWrapper.h"
#include "game/arena/commands/CUnitCommand.h"
#include "game/arena/units/SUnitDamage.h"
#include "game/core/Enums.h"

namespace Cobaltfern {

class CUnitBase;
class CUnitGun;
class CUnitShootPoint;

class CUnitHealth {
 public:
  explicit CUnitHealth(CUnitBase* unit);

  // health = maxHealth = the unit's Health statistic for its team.
  void Reset();
  // health falls (not below 0); a TakeDamage command, a Death command at 0, and the report.
  void DealDamage(std::int64_t value, EDamageType type);
  float GetHealthPercentage() const;
  std::int64_t Health() const { return health; }
  std::int64_t MaxHealth() const { return maxHealth; }

 private:
  std::int64_t health = 0;
  std::int64_t maxHealth = 0;
  CUnitBase* unit;
  CUnitCommandDeath commandDeath;
  CUnitCommandTakeDamage commandTakeDamage;
};

class CUnitAttack {
 public:
  explicit CUnitAttack(CUnitBase* unit) : unit(unit) {}

  // fireTick / 1.5 of the unit's ranged Attack state, 1 otherwise.
  double GetParameter() const;
  // attack = RoundToLong(parameter x the Attack statistic for the unit's team).
  void Reset();
  std::int64_t GetAttack() const { return attack; }
  float Parameter() const { return parameter; }

 private:
  std::int64_t attack = 0;
  float parameter = 1.0f;
  CUnitBase* unit;
};

class CUnitTime {
 public:
  explicit CUnitTime(CUnitBase* unit) : unit(unit) {}

  // Global game-speed modifier x this unit's modifier.
  float GetModifier() const;
  // The game's frame time x this unit's modifier: all unit timing runs on it.
  float GetDeltaTime() const;
  // Each frame the modifier recovers toward 1 by 0.1 per second of engine time.
  void Update();
  void Reset() { modifier = 1.0f; }
  float Modifier() const { return modifier; }
  void SetModifier(float value) { modifier = value; }

 private:
  CUnitBase* unit;
  float modifier = 1.0f;
};

class CUnitSound {
 public:
  explicit CUnitSound(CUnitBase* unit) : unit(unit) {}

  // Starts the record's ambient loop (none: nothing).
  void PlaySound();
  // Fades the ambient loop out over 0.5 s and forgets it.
  void Release();
  bool IsPlaying() const { return source.Get() != nullptr; }

 private:
  CUnitBase* unit;
  // The pooled source of the playing loop (none when nothing plays).
  ZuvoEngine::CPlayingSound source;
};

struct SUnitShootInfo {
  std::vector<CUnitShootPoint*> Points;
  int Index = 0;
};

class CUnitShootManager {
 public:
  CUnitShootManager(CUnitBase* unit, const std::vector<CUnitGun*>& guns, const std::vector<CUnitShootPoint*>& points);

  // The next muzzle of that kind (else of kind None, else the unit's centre); muzzles of a kind
  // take turns.
  glm::vec3 GetShootPoint(EProjectile kind);
  const std::vector<CUnitGun*>& Guns() const { return guns; }

 private:
  std::vector<std::pair<EProjectile, SUnitShootInfo>> shootPoints;
  std::vector<CUnitGun*> guns;
  CUnitBase* unit;
};

}  // namespace Cobaltfern
