/*
 * Defines the base command and one class for each kind of request. A sender calls Set, where the
 * class has one, and passes the object to the bus, which files it by Type and reports it by
 * pointer. The listener uses Type to tell which class it holds and reads the public fields
 * directly. Values stay in the object after the command has run, so a field that is not refilled
 * carries over to the next use.
 */
#pragma once
// Unit commands: small reusable objects that a sender fills and adds to a unit's command bus;
// the unit executes each at once (CUnitBase::OnUnitCommand). A sender makes each command once
// and refills it before every add.

#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "game/arena/units/UnitEnums.h"
#include "game/core/CConfigRecords.h"
#include "game/core/Enums.h"

namespace Cobaltfern {

class CUnitBase;

// The bus keeps plain pointers and never deletes a command, so its owner must keep it alive while
// it is listed.
class CUnitCommand {
 public:
  // The unit is not owned. It may be null, in which case SetStatus has no bus to take the command
  // off.
  explicit CUnitCommand(CUnitBase* unit) : Unit(unit) {}
  virtual ~CUnitCommand() = default;
  // Remove finds a command by its address, so a copy would be a different command that the bus
  // could not match.
  CUnitCommand(const CUnitCommand&) = delete;
  CUnitCommand& operator=(const CUnitCommand&) = delete;

  // "<class name> <status name>".
  virtual std::string ToString() const;
  // Used as the index into the bus's lists, so it must stay the same between Add and Remove. The
  // lists run up to EUnitCommandType::Ability; a type placed after it would be reported but not
  // filed.
  virtual EUnitCommandType Type() const = 0;
  // Written out by hand in each class and used by ToString, so renaming a class means changing its
  // string too.
  virtual const char* ClassName() const = 0;

  // Success or Failed also takes the command off its unit's bus (which reports it again).
  void SetStatus(EUnitCommandState status);

  // Add sets this to Active directly; later changes should go through SetStatus, since writing
  // Success here would leave the command in its list.
  EUnitCommandState Status = EUnitCommandState::None;
  CUnitBase* Unit = nullptr;
};

// Carries no data: the type alone is the request, so the same object can be added again without a
// Set.
class CUnitCommandIdle final : public CUnitCommand {
 public:
  using CUnitCommand::CUnitCommand;
  EUnitCommandType Type() const override { return EUnitCommandType::Idle; }
  const char* ClassName() const override { return "CUnitCommandIdle"; }
};

class CUnitCommandMove final : public CUnitCommand {
 public:
  using CUnitCommand::CUnitCommand;
  EUnitCommandType Type() const override { return EUnitCommandType::Move; }
  const char* ClassName() const override { return "CUnitCommandMove"; }
  void Set(const glm::vec3& position) { Position = position; }
  glm::vec3 Position{0.0f};
};

class CUnitCommandAnimation final : public CUnitCommand {
 public:
  using CUnitCommand::CUnitCommand;
  EUnitCommandType Type() const override { return EUnitCommandType::Animation; }
  const char* ClassName() const override { return "CUnitCommandAnimation"; }
  void Set(EUnitAnimation animation) { Animation = animation; }
  EUnitAnimation Animation = EUnitAnimation::None;
};

// Target is a plain pointer that outlives the add, so it can point to a unit that is gone by the
// next use unless Set is called again.
class CUnitCommandAttackMelee final : public CUnitCommand {
 public:
  using CUnitCommand::CUnitCommand;
  EUnitCommandType Type() const override { return EUnitCommandType::AttackMelee; }
  const char* ClassName() const override { return "CUnitCommandAttackMelee"; }
  void Set(CUnitBase* target) { Target = target; }
  CUnitBase* Target = nullptr;
};

// Set takes all three values together, so a new rotation mode cannot run with the position or
// speed of the previous request.
class CUnitCommandRotateTo final : public CUnitCommand {
 public:
  using CUnitCommand::CUnitCommand;
  EUnitCommandType Type() const override { return EUnitCommandType::RotateTo; }
  const char* ClassName() const override { return "CUnitCommandRotateTo"; }
  void Set(ERotationType rotation, const glm::vec3& position, float speed) {
    Rotation = rotation;
    Position = position;
    Speed = speed;
  }
  ERotationType Rotation = ERotationType::None;
  glm::vec3 Position{0.0f};
  float Speed = 0.0f;
};

class CUnitCommandDeath final : public CUnitCommand {
 public:
  using CUnitCommand::CUnitCommand;
  EUnitCommandType Type() const override { return EUnitCommandType::Death; }
  const char* ClassName() const override { return "CUnitCommandDeath"; }
};

// Projectile and target are set as a pair; as in the melee command, the target is not owned.
class CUnitCommandAttackRange final : public CUnitCommand {
 public:
  using CUnitCommand::CUnitCommand;
  EUnitCommandType Type() const override { return EUnitCommandType::AttackRange; }
  const char* ClassName() const override { return "CUnitCommandAttackRange"; }
  void Set(EProjectile projectile, CUnitBase* target) {
    Projectile = projectile;
    Target = target;
  }
  EProjectile Projectile = EProjectile::None;
  CUnitBase* Target = nullptr;
};

// Position and rotation are copied in, so the sender's values may change afterwards. The default
// rotation is the identity, as glm's quaternion constructor takes w first.
class CUnitCommandParticleSystem final : public CUnitCommand {
 public:
  using CUnitCommand::CUnitCommand;
  EUnitCommandType Type() const override { return EUnitCommandType::ParticleSystem; }
  const char* ClassName() const override { return "CUnitCommandParticleSystem"; }
  void Set(EParticleSystem particleType, const glm::vec3& position, const glm::quat& rotation) {
    ParticleType = particleType;
    Position = position;
    Rotation = rotation;
  }
  EParticleSystem ParticleType = EParticleSystem::None;
  glm::vec3 Position{0.0f};
  glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class CUnitCommandSound final : public CUnitCommand {
 public:
  using CUnitCommand::CUnitCommand;
  EUnitCommandType Type() const override { return EUnitCommandType::Sound; }
  const char* ClassName() const override { return "CUnitCommandSound"; }
  void Set(EAudio audio) { Audio = audio; }
  EAudio Audio = EAudio::None;
};

class CUnitCommandShake final : public CUnitCommand {
 public:
  using CUnitCommand::CUnitCommand;
  EUnitCommandType Type() const override { return EUnitCommandType::Shake; }
  const char* ClassName() const override { return "CUnitCommandShake"; }
  void Set(float intensity) { Intensity = intensity; }
  float Intensity = 0.0f;
};

// Holds no amount: a listener learns only that this unit was hit.
class CUnitCommandTakeDamage final : public CUnitCommand {
 public:
  using CUnitCommand::CUnitCommand;
  EUnitCommandType Type() const override { return EUnitCommandType::TakeDamage; }
  const char* ClassName() const override { return "CUnitCommandTakeDamage"; }
};

// Target is separate from the inherited Unit: Unit decides whose bus the command is taken off,
// whatever target is set.
class CUnitCommandAddForce final : public CUnitCommand {
 public:
  using CUnitCommand::CUnitCommand;
  EUnitCommandType Type() const override { return EUnitCommandType::AddForce; }
  const char* ClassName() const override { return "CUnitCommandAddForce"; }
  void Set(const glm::vec3& force, CUnitBase* target) {
    Force = force;
    Target = target;
  }
  glm::vec3 Force{0.0f};
  CUnitBase* Target = nullptr;
};

}  // namespace Cobaltfern
