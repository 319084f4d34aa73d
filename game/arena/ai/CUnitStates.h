/*
 * Gives each unit behaviour its own class with the same five overrides, so a unit can be driven
 * through a CUnitStateBase pointer by code that does not know which behaviour runs. Init hands a
 * state its unit; Enter and Update take no arguments and work from what the object already holds.
 * Public fields carry settings with their defaults, while private ones hold running data and the
 * commands through which a state acts. Those commands are values built on a null pointer, before
 * any unit is known, so Init has to come first.
 */
#pragma once
// The concrete AI states of battle units. Tanks use Idle, AttackTank and Death; helicopters
// AttackHelicopter in place of AttackTank; the boss AttackBoss. Melee, Chase and Move are there
// for records that list them.

#include <memory>
#include <vector>

#include "game/arena/ai/CUnitStateBase.h"
#include "game/arena/commands/CUnitCommand.h"

namespace Cobaltfern {

class CUnitStateIdle : public CUnitStateBase {
 public:
  // The caller owns the result. It comes back as the base type, so code holding a state can
  // duplicate it without naming its class.
  std::unique_ptr<CUnitStateBase> Clone() const override;
  const char* ClassName() const override { return "CUnitStateIdle"; }
  void Init(CUnitBase* pUnit) override;
  void Enter() override;
  void Update() override;

  float waitingTime = 1.0f;
  // The braces make a list with one entry, Idle, so a state left unconfigured has no other
  // behaviour listed.
  std::vector<EUnitState> nextStates{EUnitState::Idle};

  float TargetTime() const { return targetTime; }

 private:
  float targetTime = 0.0f;
  CUnitCommandAnimation commandAnimation{nullptr};
};

// Shared by the three ranged attack states: the shot interval that also scales the damage.
class CUnitStateRanged : public CUnitStateBase {
 public:
  float FireTick() const { return fireTick; }
  // A per-object value that the derived states inherit instead of declaring their own, so changing
  // it on one state leaves the others at their setting.
  float fireTick = 1.5f;
};

class CUnitStateAttackTank : public CUnitStateRanged {
 public:
  // Belongs to the tank alone: the boss declares its own 6, so changing this 4 leaves the boss as
  // it is.
  static constexpr float FireDistance = 4.0f;
  static constexpr float ActiveHealth = 0.4f;

  std::unique_ptr<CUnitStateBase> Clone() const override;
  const char* ClassName() const override { return "CUnitStateAttackTank"; }
  void Init(CUnitBase* pUnit) override;
  void Enter() override;
  void Update() override;

  EProjectile projectile = EProjectile::Basic;

  CUnitBase* Target() const { return target; }
  const glm::vec3& TargetPosition() const { return targetPosition; }
  bool IsTargeting() const { return isTargeting; }
  bool IsRunning() const { return isRunning; }

 private:
  void TargetEnemy(CUnitBase* enemy);
  bool MoveToPosition(const glm::vec3& point);
  void TryRunAway();

  CUnitCommandMove commandMove{nullptr};
  CUnitCommandAnimation commandAnimation{nullptr};
  CUnitCommandRotateTo commandRotate{nullptr};
  CUnitCommandAttackRange commandAttackRange{nullptr};
  CUnitCommandSound commandSound{nullptr};
  // Plain pointer, not owned: destroying the state leaves the target unit alone.
  CUnitBase* target = nullptr;
  glm::vec3 targetPosition{0.0f};
  float fireTime = 0.0f;
  float targetTime = 0.0f;
  float targetDelay = 0.0f;
  bool isTargeting = false;
  bool isRunning = false;
};

// Keeps a second projectile and a current attack type beside the same kind of targeting data the
// tank has. It derives from CUnitStateRanged and not from the tank state, so a change to the
// tank's movement or targeting methods has to be repeated here if the boss should follow.
class CUnitStateAttackBoss : public CUnitStateRanged {
 public:
  static constexpr float FireDistance = 6.0f;

  std::unique_ptr<CUnitStateBase> Clone() const override;
  const char* ClassName() const override { return "CUnitStateAttackBoss"; }
  void Init(CUnitBase* pUnit) override;
  void Enter() override;
  void Update() override;

  EProjectile mainProjectile = EProjectile::Basic;
  EProjectile secondaryProjectile = EProjectile::Ballistic;

  EAttackType AttackType() const { return attackType; }
  int AttackCount() const { return attackCount; }
  // Separate from the inherited FireTick(), which defaults to 1.5; this one starts at 0 and
  // outside code can only read it.
  float AttackTick() const { return attackTick; }
  CUnitBase* Target() const { return target; }

 private:
  void SwitchAttack();
  void TargetEnemy(CUnitBase* enemy);
  bool MoveToPosition(const glm::vec3& point);

  CUnitCommandMove commandMove{nullptr};
  CUnitCommandAnimation commandAnimation{nullptr};
  CUnitCommandRotateTo commandRotate{nullptr};
  CUnitCommandAttackRange commandAttackRange{nullptr};
  CUnitCommandSound commandSound{nullptr};
  CUnitCommandShake commandShake{nullptr};
  CUnitBase* target = nullptr;
  glm::vec3 targetPosition{0.0f};
  float fireTime = 0.0f;
  float targetTime = 0.0f;
  float targetDelay = 0.0f;
  bool isTargeting = false;
  EAttackType attackType = EAttackType::None;
  int attackCount = 0;
  float attackTick = 0.0f;
};

// The one ranged state with no move command, fire distance or target position: its commands cover
// animation, turning, the ranged attack and sound.
class CUnitStateAttackHelicopter : public CUnitStateRanged {
 public:
  std::unique_ptr<CUnitStateBase> Clone() const override;
  const char* ClassName() const override { return "CUnitStateAttackHelicopter"; }
  void Init(CUnitBase* pUnit) override;
  void Enter() override;
  void Update() override;

  EProjectile projectile = EProjectile::Basic;

  CUnitBase* Target() const { return target; }

 private:
  CUnitCommandAnimation commandAnimation{nullptr};
  CUnitCommandRotateTo commandRotate{nullptr};
  CUnitCommandAttackRange commandAttackRange{nullptr};
  CUnitCommandSound commandSound{nullptr};
  CUnitBase* target = nullptr;
  float fireTime = 0.0f;
};

class CUnitStateAttackMelee : public CUnitStateBase {
 public:
  std::unique_ptr<CUnitStateBase> Clone() const override;
  const char* ClassName() const override { return "CUnitStateAttackMelee"; }
  void Init(CUnitBase* pUnit) override;
  void Enter() override;
  void Update() override;

  // A public setting, unlike the private fireTime of the ranged states, which starts at 0. There
  // is no fireTick here, since this class does not derive from CUnitStateRanged.
  float fireTime = 0.5f;

 private:
  CUnitCommandAnimation commandAnimation{nullptr};
  CUnitCommandRotateTo commandRotate{nullptr};
  CUnitCommandAttackMelee commandAttackMelee{nullptr};
  CUnitCommandParticleSystem commandParticleSystem{nullptr};
  CUnitCommandShake commandShake{nullptr};
  CUnitCommandAddForce commandForce{nullptr};
  CUnitBase* target = nullptr;
  bool attacked = false;
};

class CUnitStateChase : public CUnitStateBase {
 public:
  static constexpr int RefreshFrame = 10;

  std::unique_ptr<CUnitStateBase> Clone() const override;
  const char* ClassName() const override { return "CUnitStateChase"; }
  void Init(CUnitBase* pUnit) override;
  void Enter() override;
  void Update() override;

 private:
  // False when the unit changed state.
  bool PickTarget();

  CUnitCommandMove commandMove{nullptr};
  CUnitCommandAnimation commandAnimation{nullptr};
  CUnitCommandSound commandSound{nullptr};
  CUnitBase* target = nullptr;
  float soundTime = 0.0f;
  float soundDelay = 0.0f;
};

// Holds no target, unlike the chase state, and so has no counterpart to PickTarget.
class CUnitStateMove : public CUnitStateBase {
 public:
  std::unique_ptr<CUnitStateBase> Clone() const override;
  const char* ClassName() const override { return "CUnitStateMove"; }
  void Init(CUnitBase* pUnit) override;
  void Enter() override;
  void Update() override;

 private:
  CUnitCommandMove commandMove{nullptr};
  CUnitCommandAnimation commandAnimation{nullptr};
  CUnitCommandSound commandSound{nullptr};
  float soundTime = 0.0f;
};

class CUnitStateDeath : public CUnitStateBase {
 public:
  static constexpr float DisableDelay = 2.0f;

  std::unique_ptr<CUnitStateBase> Clone() const override;
  const char* ClassName() const override { return "CUnitStateDeath"; }
  void Init(CUnitBase* pUnit) override;
  void Enter() override;
  void Update() override;

  bool IsReleased() const { return isReleased; }

 private:
  CUnitCommandAnimation commandAnimation{nullptr};
  CUnitCommandSound commandSound{nullptr};
  CUnitCommandParticleSystem commandParticleSystem{nullptr};
  // Has no setter, so outside code can only read it through IsReleased().
  bool isReleased = false;
};

}  // namespace Cobaltfern
