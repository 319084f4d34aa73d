#pragma once
// A battle unit's AI state: a configuration asset (assets/Resources/UnitStates/<name>.json) that
// each unit copies for itself, so timers and targets are per unit. A state never moves, turns or
// fires anything itself: it fills the commands it made at Init and adds them to its unit's bus.
//
// The asset names its class and key:
//   { "class": "CUnitStateAttackTank", "type": "Attack", "projectile": "Basic", "fireTick": 1.5 }
// Fields left out keep their defaults.

#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "game/arena/units/UnitEnums.h"
#include "game/core/Enums.h"

namespace Cobaltfern {

class CUnitBase;
class CUnitCommand;

class CUnitStateBase {
 public:
  virtual ~CUnitStateBase() = default;

  // The unit's own copy: the editor fields only, no unit and no commands yet.
  virtual std::unique_ptr<CUnitStateBase> Clone() const = 0;
  virtual const char* ClassName() const = 0;

  // Stores the unit; concrete states build their commands here, once.
  virtual void Init(CUnitBase* pUnit) { unit = pUnit; }
  // Entry step: the state clock starts at 0.
  virtual void Enter() { stateTime = 0.0f; }
  // Per-frame step: the clock advances by the unit's delta time.
  virtual void Update();
  virtual void Release() {}
  virtual void OnUnitCommand(CUnitCommand* /*command*/) {}

  EUnitState Type() const { return type; }
  CUnitBase* Unit() const { return unit; }
  float StateTime() const { return stateTime; }

  EUnitState type = EUnitState::None;

 protected:
  CUnitBase* unit = nullptr;
  float stateTime = 0.0f;
};

// Reads one state asset: its class, its key and its editor fields. Null (logged) when the asset
// is missing, names no known class or does not parse. Assets are cached per path.
std::shared_ptr<const CUnitStateBase> LoadUnitState(const std::string& path);
// The same from JSON already read (tests); `origin` names it in log lines.
std::unique_ptr<CUnitStateBase> MakeUnitState(const nlohmann::json& json, const std::string& origin);

namespace UnitAi {

// The opponents of a side: Enemy for Player units, Player for anyone else.
ETeam OpponentTeam(ETeam team);
// The nearest living opponent of `unit`, or null.
CUnitBase* FindTarget(const CUnitBase& unit);
// Yaw of a rotation (the heading of its forward vector about the vertical axis) in [0, 360).
float Yaw(const glm::quat& rotation);
// The rotation that looks along `direction` with up as up; identity for a zero direction.
glm::quat LookRotation(const glm::vec3& direction);
// The body's yaw and the yaw of the flat look rotation toward `point` differ by at most 5 degrees
// (plain difference of the two angles in [0, 360)).
bool IsFacing(const CUnitBase& unit, const glm::vec3& point);
// The animation of a shot from the angle between the first gun and the body.
EUnitAnimation AimAnimation(const CUnitBase& unit);
// The same from that angle in degrees (any range).
EUnitAnimation AimAnimation(float gunMinusBodyDegrees);

}  // namespace UnitAi

}  // namespace Cobaltfern
