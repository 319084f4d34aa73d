/*
 * Drives battle units through waiting, roaming, chasing, attacking and dying, and builds those
 * states from JSON. MakeUnitState creates a configured state, Clone gives a unit its own copy,
 * Init ties the copy's commands to that unit, and Enter and Update fill the commands and send them
 * to the unit's command handler. Init has to come before Enter, which uses the stored unit without
 * a check. States fall back to Idle when they find no target or no reachable point, and Idle draws
 * the next state from its list. A send or a helper can change the active state, so the attack
 * states check ActiveState before they continue.
 */
#include "game/arena/ai/CUnitStates.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "game/arena/units/CUnitBase.h"
#include "game/arena/units/CUnitComponents.h"
#include "game/arena/units/CUnitMaterial.h"
#include "game/arena/units/CUnitMovement.h"
#include "game/arena/units/IUnitBattleContext.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"

namespace Cobaltfern {
namespace {

float U(float a, float b) { return platform::Random::Range(a, b); }

// Done once per command in Init. The later Set calls are not given the unit, so a new command
// member has to be bound here too.
void Bind(CUnitCommand& command, CUnitBase* unit) { command.Unit = unit; }

// The handler receives a pointer to the state's own command object, which is refilled for the next
// send. One attack frame can send commandRotate twice, for Body and then for Gun, so the states
// count on each send being taken in before the next Set.
void Send(CUnitBase* unit, CUnitCommand& command) { unit->CommandHandler().Add(&command); }

void Animate(CUnitBase* unit, CUnitCommandAnimation& command, EUnitAnimation animation) {
  command.Set(animation);
  Send(unit, command);
}

// The point on the line from the unit toward `enemy`, `along` from the unit.
glm::vec3 PointToward(const CUnitBase& unit, const CUnitBase& enemy, float along) {
  const glm::vec3 from = unit.Blackboard().Position;
  glm::vec3 direction = enemy.Blackboard().Position - from;
  const float length = glm::length(direction);
  // Two units on the same spot have no direction between them; returning the unit's own position
  // avoids a division by zero.
  if (length <= 1e-6f) return from;
  return from + direction / length * along;
}

// Measured from the unit's centre to the enemy's rim: centres 10 apart and an enemy radius of 2
// give 8. The result is negative when the unit stands inside that radius.
float EdgeDistance(const CUnitBase& unit, const CUnitBase& enemy) {
  return glm::length(enemy.Blackboard().Position - unit.Blackboard().Position) - enemy.Blackboard().AgentRadius;
}

// On false the result may never have been written, so callers must test the return value before
// they use the point.
bool SamplePosition(CUnitBase* unit, const glm::vec3& point, glm::vec3& result) {
  return unit->Manager() != nullptr && unit->Manager()->SamplePosition(point, result);
}

}  // namespace

// The clock runs on the unit's own time, so the delays and shot intervals measured with stateTime
// follow that unit's delta time and not the global frame time.
void CUnitStateBase::Update() { stateTime += unit != nullptr ? unit->Time().GetDeltaTime() : 0.0f; }

// ---------------------------------------------------------------------------------------------
// Shared rules

namespace UnitAi {

ETeam OpponentTeam(ETeam team) { return team == ETeam::Player ? ETeam::Enemy : ETeam::Player; }

// Null covers both a unit without a manager and a field without living opponents; callers treat
// the two alike.
CUnitBase* FindTarget(const CUnitBase& unit) {
  if (unit.Manager() == nullptr) return nullptr;
  return unit.Manager()->FindNearestUnit(unit.Blackboard().Position, OpponentTeam(unit.Blackboard().Team));
}

float Yaw(const glm::quat& rotation) {
  const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
  // With x first, the angle is 0 along +z and grows toward +x: forward +x gives 90, and forward -x
  // gives -90, which becomes 270.
  float yaw = glm::degrees(std::atan2(forward.x, forward.z));
  if (yaw < 0.0f) yaw += 360.0f;
  // A tiny negative angle such as -0.000001 rounds to exactly 360 once 360 is added, so this
  // second step keeps the result below 360.
  if (yaw >= 360.0f) yaw -= 360.0f;
  return yaw;
}

glm::quat LookRotation(const glm::vec3& direction) {
  const float length = glm::length(direction);
  if (length <= 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  const glm::vec3 d = direction / length;
  // Straight up or down: any yaw will do; keep the look well defined.
  const glm::vec3 up = std::fabs(d.y) > 0.9999f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
  // The left-handed form maps +z onto the direction, which matches the forward vector that Yaw
  // reads back.
  return glm::quatLookAtLH(d, up);
}

bool IsFacing(const CUnitBase& unit, const glm::vec3& point) {
  glm::vec3 direction = point - unit.Blackboard().Position;
  // Height is dropped so that a point on a slope or above the unit does not affect the heading. A
  // body at 93 degrees and a point at 90 differ by 3, which counts as facing.
  direction.y = 0.0f;
  const float body = Yaw(unit.Movement() != nullptr ? unit.Movement()->GetRotation() : unit.transform().rotation());
  return std::fabs(body - Yaw(LookRotation(direction))) <= 5.0f;
}

EUnitAnimation AimAnimation(float a) {
  // Brings the angle into (-180, 180], so that its sign gives the side and its size the sector:
  // 350 becomes -10 and picks Attack_N, while -270 becomes 90 and picks Attack_W.
  a = std::fmod(a, 360.0f);
  if (a < 0.0f) a += 360.0f;
  if (a > 180.0f) a -= 360.0f;
  const float m = std::fabs(a);
  if (m < 22.5f) return EUnitAnimation::Attack_N;
  if (m > 157.5f) return EUnitAnimation::Attack_S;
  // The eight sectors are 45 degrees wide and centred on multiples of 45, hence the limits at
  // 22.5, 67.5, 112.5 and 157.5. Negative angles take the east side.
  if (m < 67.5f) return a < 0.0f ? EUnitAnimation::Attack_NE : EUnitAnimation::Attack_NW;
  if (m < 112.5f) return a < 0.0f ? EUnitAnimation::Attack_E : EUnitAnimation::Attack_W;
  return a < 0.0f ? EUnitAnimation::Attack_SE : EUnitAnimation::Attack_SW;
}

EUnitAnimation AimAnimation(const CUnitBase& unit) {
  if (unit.Movement() == nullptr) return EUnitAnimation::Attack_N;
  // This heading is measured from +x toward +z, so it falls as Yaw rises. With the body along +z
  // (90) and the gun along +x (0), the difference is -90, which gives Attack_E. Using Yaw here
  // would swap the east and west animations.
  auto heading = [](const glm::quat& q) {
    const glm::vec3 f = q * glm::vec3(0.0f, 0.0f, 1.0f);
    return glm::degrees(std::atan2(f.z, f.x));
  };
  return AimAnimation(heading(unit.Movement()->GetRotationGun()) - heading(unit.Movement()->GetRotation()));
}

}  // namespace UnitAi

// ---------------------------------------------------------------------------------------------
// Idle

std::unique_ptr<CUnitStateBase> CUnitStateIdle::Clone() const {
  // Clone copies just the fields that come from the asset. A new asset field needs a line here as
  // well as in MakeUnitState, or units would run with its default.
  auto copy = std::make_unique<CUnitStateIdle>();
  copy->type = type;
  copy->waitingTime = waitingTime;
  copy->nextStates = nextStates;
  return copy;
}

void CUnitStateIdle::Init(CUnitBase* pUnit) {
  CUnitStateBase::Init(pUnit);
  Bind(commandAnimation, pUnit);
}

void CUnitStateIdle::Enter() {
  CUnitStateBase::Enter();
  // The wait is spread by 40 percent either way so that units do not act in step: a waitingTime of
  // 2 gives 1.2 to 2.8 seconds.
  targetTime = U(0.6f * waitingTime, 1.4f * waitingTime);
  // A helicopter with no opponent left sends no Idle animation, but its waiting time still runs.
  if (unit->IsHelicopter() && UnitAi::FindTarget(*unit) == nullptr) return;
  Animate(unit, commandAnimation, EUnitAnimation::Idle);
}

void CUnitStateIdle::Update() {
  CUnitStateBase::Update();
  if (stateTime <= targetTime) return;
  if (nextStates.empty()) {
    unit->ChangeState(EUnitState::Idle);
    return;
  }
  // The pick is used as an index, so the upper bound has to be exclusive: three entries give 0, 1
  // or 2. Listing a state twice doubles its share.
  const int pick = platform::Random::Range(0, static_cast<int>(nextStates.size()));
  unit->ChangeState(nextStates[static_cast<std::size_t>(pick)]);
}

// ---------------------------------------------------------------------------------------------
// Tank attack

std::unique_ptr<CUnitStateBase> CUnitStateAttackTank::Clone() const {
  auto copy = std::make_unique<CUnitStateAttackTank>();
  copy->type = type;
  copy->projectile = projectile;
  copy->fireTick = fireTick;
  return copy;
}

void CUnitStateAttackTank::Init(CUnitBase* pUnit) {
  CUnitStateBase::Init(pUnit);
  Bind(commandMove, pUnit);
  Bind(commandAnimation, pUnit);
  Bind(commandRotate, pUnit);
  Bind(commandAttackRange, pUnit);
  Bind(commandSound, pUnit);
}

void CUnitStateAttackTank::Enter() {
  CUnitStateBase::Enter();
  isTargeting = false;
  isRunning = false;
  targetDelay = U(4.0f, 6.0f);
  // Both marks start at 0 together with the state clock, so the first shot comes a full fireTick
  // after entry and not at once.
  fireTime = targetTime = 0.0f;
  target = UnitAi::FindTarget(*unit);
  if (target == nullptr) {
    unit->ChangeState(EUnitState::Idle);
    return;
  }
  TargetEnemy(target);
}

// The time is noted before the early returns, so a unit that decides to stay put also waits
// targetDelay before it looks again. Half of the calls leave the unit where it is. Otherwise it
// closes in just far enough: with d at 19 and a FireDistance of 12, it would go 7 along the line.
void CUnitStateAttackTank::TargetEnemy(CUnitBase* enemy) {
  targetTime = stateTime;
  if (isRunning || U(0.0f, 1.0f) < 0.5f) return;
  const float d = EdgeDistance(*unit, *enemy);
  if (d < FireDistance) return;
  if (!MoveToPosition(PointToward(*unit, *enemy, d - FireDistance))) unit->ChangeState(EUnitState::Idle);
}

// Moving takes two steps: the body is turned first, and Update sends the real move once it faces
// the point. False means that no usable point was found and no command was sent.
bool CUnitStateAttackTank::MoveToPosition(const glm::vec3& point) {
  glm::vec3 sampled;
  if (!SamplePosition(unit, point, sampled)) return false;
  targetPosition = sampled;
  isTargeting = true;
  commandRotate.Set(ERotationType::Body, targetPosition, 3.0f);
  Send(unit, commandRotate);
  // A move to its own position holds the unit in place while the body turns.
  commandMove.Set(unit->Blackboard().Position);
  Send(unit, commandMove);
  return true;
}

void CUnitStateAttackTank::TryRunAway() {
  // Only units with an odd index flee, and the check runs on every tenth frame. Once isRunning is
  // set it stays set until the next Enter, so a unit flees at most once per attack state.
  if (unit->Index() % 2 == 0 || platform::Time::frameCount() % 10 != 0 || isRunning) return;
  if (unit->Health().GetHealthPercentage() > ActiveHealth) return;
  const glm::quat body = unit->Movement() != nullptr ? unit->Movement()->GetRotation() : unit->transform().rotation();
  // The backward vector turned by the body, taken as a point of the world as it stands.
  const glm::vec3 destination = body * glm::vec3(0.0f, 0.0f, -1.0f) * U(5.0f, 10.0f);
  // When no point can be sampled the flag stays false, and a later tenth frame tries again with a
  // new random distance.
  if (MoveToPosition(destination)) isRunning = true;
}

void CUnitStateAttackTank::Update() {
  CUnitStateBase::Update();
  // A new search starts when the target is missing or dead, or when targetDelay has passed, so a
  // unit can turn to a nearer opponent in the middle of a fight.
  if (target == nullptr || target->Blackboard().IsDead || stateTime > targetTime + targetDelay) {
    target = UnitAi::FindTarget(*unit);
    if (target == nullptr) {
      unit->ChangeState(EUnitState::Idle);
      return;
    }
    TargetEnemy(target);
    // TargetEnemy switches to Idle when it finds no reachable point; going on would send attack
    // commands from a state that is no longer active.
    if (unit->ActiveState() != this) return;
  }
  TryRunAway();
  // Clearing isTargeting below makes this send the move and its animation once per chosen point.
  if (isTargeting && UnitAi::IsFacing(*unit, targetPosition)) {
    commandMove.Set(targetPosition);
    Send(unit, commandMove);
    Animate(unit, commandAnimation, EUnitAnimation::Move);
    isTargeting = false;
  }
  // The gun is aimed each frame, separately from the body, so the unit keeps tracking and shooting
  // while it drives.
  commandRotate.Set(ERotationType::Gun, target->Blackboard().Position, 3.0f);
  Send(unit, commandRotate);
  if (stateTime - fireTime >= fireTick) {
    // The mark is set to the current time and not advanced by fireTick, so a late frame delays the
    // following shots and never causes a quick double shot.
    fireTime = stateTime;
    commandAttackRange.Set(projectile, target);
    Send(unit, commandAttackRange);
    // Handling the shot can change this unit's state; the old state must then not add its sound
    // and animation on top.
    if (unit->ActiveState() != this) return;
    commandSound.Set(EAudio::ShotTank);
    Send(unit, commandSound);
    Animate(unit, commandAnimation, UnitAi::AimAnimation(*unit));
  }
}

// ---------------------------------------------------------------------------------------------
// Boss attack

std::unique_ptr<CUnitStateBase> CUnitStateAttackBoss::Clone() const {
  auto copy = std::make_unique<CUnitStateAttackBoss>();
  copy->type = type;
  copy->mainProjectile = mainProjectile;
  copy->secondaryProjectile = secondaryProjectile;
  copy->fireTick = fireTick;
  return copy;
}

void CUnitStateAttackBoss::Init(CUnitBase* pUnit) {
  CUnitStateBase::Init(pUnit);
  Bind(commandMove, pUnit);
  Bind(commandAnimation, pUnit);
  Bind(commandRotate, pUnit);
  Bind(commandAttackRange, pUnit);
  Bind(commandSound, pUnit);
  Bind(commandShake, pUnit);
}

// Secondary shots come twice as fast: a fireTick of 2 gives 1 second between them. Enter calls
// this first, so each new attack starts with the other weapon.
void CUnitStateAttackBoss::SwitchAttack() {
  if (attackType == EAttackType::Main) {
    attackType = EAttackType::Secondary;
    attackTick = fireTick * 0.5f;
  } else {
    attackType = EAttackType::Main;
    attackTick = fireTick;
  }
  attackCount = 0;
}

void CUnitStateAttackBoss::Enter() {
  CUnitStateBase::Enter();
  SwitchAttack();
  isTargeting = false;
  targetDelay = U(4.0f, 6.0f);
  fireTime = targetTime = 0.0f;
  target = UnitAi::FindTarget(*unit);
  if (target == nullptr) {
    unit->ChangeState(EUnitState::Idle);
    return;
  }
  TargetEnemy(target);
}

void CUnitStateAttackBoss::TargetEnemy(CUnitBase* enemy) {
  targetTime = stateTime;
  if (U(0.0f, 1.0f) < 0.5f) return;
  const float d = EdgeDistance(*unit, *enemy);
  if (d < FireDistance) return;
  if (!MoveToPosition(PointToward(*unit, *enemy, d - FireDistance))) unit->ChangeState(EUnitState::Idle);
}

bool CUnitStateAttackBoss::MoveToPosition(const glm::vec3& point) {
  glm::vec3 sampled;
  if (!SamplePosition(unit, point, sampled)) return false;
  const glm::vec3 delta = sampled - targetPosition;
  // A squared length below 4 means the new point lies within 2 of the last accepted one, which is
  // not worth another move. An offset of (1, 0, 1) gives 2 and is skipped; (2, 0, 1) gives 5 and
  // is taken. The result is still true, so the caller does not go Idle.
  if (glm::dot(delta, delta) < 4.0f) return true;
  targetPosition = sampled;
  isTargeting = true;
  commandRotate.Set(ERotationType::Body, targetPosition, 3.0f);
  Send(unit, commandRotate);
  commandMove.Set(unit->Blackboard().Position);
  Send(unit, commandMove);
  return true;
}

void CUnitStateAttackBoss::Update() {
  CUnitStateBase::Update();
  if (target == nullptr || target->Blackboard().IsDead || stateTime > targetTime + targetDelay) {
    target = UnitAi::FindTarget(*unit);
    if (target == nullptr) {
      unit->ChangeState(EUnitState::Idle);
      return;
    }
    TargetEnemy(target);
    if (unit->ActiveState() != this) return;
  }
  if (isTargeting && UnitAi::IsFacing(*unit, targetPosition)) {
    commandMove.Set(targetPosition);
    Send(unit, commandMove);
    Animate(unit, commandAnimation, EUnitAnimation::Move);
    isTargeting = false;
  }
  commandRotate.Set(ERotationType::Gun, target->Blackboard().Position, 3.0f);
  Send(unit, commandRotate);
  if (stateTime - fireTime >= attackTick) {
    fireTime = stateTime;
    const bool main = attackType == EAttackType::Main;
    commandAttackRange.Set(main ? mainProjectile : secondaryProjectile, target);
    Send(unit, commandAttackRange);
    if (unit->ActiveState() != this) return;
    commandSound.Set(EAudio::ShotTank);
    Send(unit, commandSound);
    // Only the main weapon uses the aimed animations and shakes the camera; the secondary one
    // plays Idle.
    Animate(unit, commandAnimation, main ? UnitAi::AimAnimation(*unit) : EUnitAnimation::Idle);
    if (main) {
      commandShake.Set(U(0.25f, 0.35f));
      Send(unit, commandShake);
    }
    attackCount += 1;
    const float r = U(0.0f, 1.0f);
    // The chance to switch grows with the shots fired: none after the first, 1/2 after the second,
    // 2/3 after the third and 3/4 after the fourth.
    if (attackCount > 1 && r > 1.0f / static_cast<float>(attackCount)) SwitchAttack();
  }
}

// ---------------------------------------------------------------------------------------------
// Helicopter attack

std::unique_ptr<CUnitStateBase> CUnitStateAttackHelicopter::Clone() const {
  auto copy = std::make_unique<CUnitStateAttackHelicopter>();
  copy->type = type;
  copy->projectile = projectile;
  copy->fireTick = fireTick;
  return copy;
}

void CUnitStateAttackHelicopter::Init(CUnitBase* pUnit) {
  CUnitStateBase::Init(pUnit);
  Bind(commandAnimation, pUnit);
  Bind(commandRotate, pUnit);
  Bind(commandAttackRange, pUnit);
  Bind(commandSound, pUnit);
}

void CUnitStateAttackHelicopter::Enter() {
  CUnitStateBase::Enter();
  fireTime = 0.0f;
  target = UnitAi::FindTarget(*unit);
  if (target == nullptr) {
    unit->ChangeState(EUnitState::Idle);
    return;
  }
  // The helicopter attack sends no move command; the state only aims and fires, and it keeps its
  // target until that target dies.
  Animate(unit, commandAnimation, EUnitAnimation::Move);
}

void CUnitStateAttackHelicopter::Update() {
  CUnitStateBase::Update();
  if (target == nullptr || target->Blackboard().IsDead) {
    target = UnitAi::FindTarget(*unit);
    if (target == nullptr) {
      unit->ChangeState(EUnitState::Idle);
      return;
    }
  }
  commandRotate.Set(ERotationType::Gun, target->Blackboard().Position, 2.0f);
  Send(unit, commandRotate);
  if (stateTime - fireTime >= fireTick) {
    fireTime = stateTime;
    commandAttackRange.Set(projectile, target);
    Send(unit, commandAttackRange);
    if (unit->ActiveState() != this) return;
    commandSound.Set(EAudio::ShotTank);
    Send(unit, commandSound);
    Animate(unit, commandAnimation, EUnitAnimation::Attack);
  }
}

// ---------------------------------------------------------------------------------------------
// Melee attack

std::unique_ptr<CUnitStateBase> CUnitStateAttackMelee::Clone() const {
  auto copy = std::make_unique<CUnitStateAttackMelee>();
  copy->type = type;
  // Here fireTime is a setting, the moment of the blow within the swing. In the gun states the
  // same name holds the clock time of the last shot.
  copy->fireTime = fireTime;
  return copy;
}

void CUnitStateAttackMelee::Init(CUnitBase* pUnit) {
  CUnitStateBase::Init(pUnit);
  Bind(commandAnimation, pUnit);
  Bind(commandRotate, pUnit);
  Bind(commandAttackMelee, pUnit);
  Bind(commandParticleSystem, pUnit);
  Bind(commandShake, pUnit);
  Bind(commandForce, pUnit);
}

void CUnitStateAttackMelee::Enter() {
  CUnitStateBase::Enter();
  attacked = false;
  target = UnitAi::FindTarget(*unit);
  if (target == nullptr || target->Blackboard().IsDead) {
    target = nullptr;
    unit->ChangeState(EUnitState::Idle);
    return;
  }
  Animate(unit, commandAnimation, EUnitAnimation::Attack);
}

void CUnitStateAttackMelee::Update() {
  CUnitStateBase::Update();
  // The attacked flag limits the swing to one blow. The state ends after 1 second, so fireTime has
  // to be below that for the blow to land.
  if (!attacked && stateTime > fireTime) {
    attacked = true;
    commandAttackMelee.Set(target);
    Send(unit, commandAttackMelee);
    if (unit->ActiveState() != this) return;
    if (unit->IsBoss()) {
      commandShake.Set(U(0.4f, 0.5f));
      Send(unit, commandShake);
      // A boss's blow also pushes its target away by a random strength of up to 7; helicopters are
      // left out. When both stand on the same spot the direction is zero, and so is the push.
      if (target != nullptr && !target->IsHelicopter()) {
        glm::vec3 direction = target->Blackboard().Position - unit->Blackboard().Position;
        const float length = glm::length(direction);
        direction = length > 1e-6f ? direction / length : glm::vec3(0.0f);
        commandForce.Set(direction * U(0.0f, 7.0f), target);
        Send(unit, commandForce);
      }
    }
  }
  if (stateTime > 1.0f) unit->ChangeState(EUnitState::Idle);
}

// ---------------------------------------------------------------------------------------------
// Chase

std::unique_ptr<CUnitStateBase> CUnitStateChase::Clone() const {
  auto copy = std::make_unique<CUnitStateChase>();
  copy->type = type;
  return copy;
}

void CUnitStateChase::Init(CUnitBase* pUnit) {
  CUnitStateBase::Init(pUnit);
  Bind(commandMove, pUnit);
  Bind(commandAnimation, pUnit);
  Bind(commandSound, pUnit);
}

// True means that the state may continue, not that a target was found, so Enter tests target as
// well. False means that the state has already changed to Idle.
bool CUnitStateChase::PickTarget() {
  target = UnitAi::FindTarget(*unit);
  if (target == nullptr) return true;
  // Walking the edge distance ends at the enemy's rim: with centres 10 apart and a radius of 2,
  // the point lies 8 from the unit.
  const glm::vec3 point = PointToward(*unit, *target, EdgeDistance(*unit, *target));
  glm::vec3 sampled;
  if (!SamplePosition(unit, point, sampled)) {
    unit->ChangeState(EUnitState::Idle);
    return false;
  }
  commandMove.Set(sampled);
  Send(unit, commandMove);
  return true;
}

void CUnitStateChase::Enter() {
  CUnitStateBase::Enter();
  target = nullptr;
  soundTime = 0.0f;
  if (!PickTarget()) return;
  if (target != nullptr) Animate(unit, commandAnimation, EUnitAnimation::Move);
}

void CUnitStateChase::Update() {
  CUnitStateBase::Update();
  const int id = unit->Config() != nullptr ? static_cast<int>(unit->Config()->Id()) : 0;
  // Path refreshes are spread over frames by the last digit of the record id: id 23 refreshes when
  // the remainder is 3. Units with the same id refresh on the same frame.
  if (platform::Time::frameCount() % RefreshFrame == id % 10) {
    if (!PickTarget()) return;
  }
  if (unit->Movement() != nullptr && unit->Movement()->IsInRange()) {
    // Stops the unit where it stands, so that it does not enter the attack still travelling toward
    // the old point.
    commandMove.Set(unit->Blackboard().Position);
    Send(unit, commandMove);
    unit->ChangeState(EUnitState::Attack);
    return;
  }
  soundTime += unit->Time().GetDeltaTime();
  if (soundTime > soundDelay) {
    commandSound.Set(EAudio::None);
    Send(unit, commandSound);
    // A new random gap after each sound keeps a group of chasing units from sounding in unison.
    soundDelay = U(0.4f, 0.6f);
    soundTime = 0.0f;
  }
}

// ---------------------------------------------------------------------------------------------
// Move

std::unique_ptr<CUnitStateBase> CUnitStateMove::Clone() const {
  auto copy = std::make_unique<CUnitStateMove>();
  copy->type = type;
  return copy;
}

void CUnitStateMove::Init(CUnitBase* pUnit) {
  CUnitStateBase::Init(pUnit);
  Bind(commandMove, pUnit);
  Bind(commandAnimation, pUnit);
  Bind(commandSound, pUnit);
}

void CUnitStateMove::Enter() {
  CUnitStateBase::Enter();
  soundTime = 0.0f;
  glm::vec3 point;
  // The && order matters: the point is written by GetRandomPosition and is used below only when
  // that call succeeded.
  if (unit->Manager() == nullptr || !unit->Manager()->GetRandomPosition(point)) {
    unit->ChangeState(EUnitState::Idle);
    return;
  }
  commandMove.Set(point);
  Send(unit, commandMove);
  Animate(unit, commandAnimation, EUnitAnimation::Move);
}

void CUnitStateMove::Update() {
  CUnitStateBase::Update();
  if (unit->Movement() != nullptr && unit->Movement()->IsInRange()) {
    unit->ChangeState(EUnitState::Idle);
    return;
  }
  soundTime += unit->Time().GetDeltaTime();
  if (soundTime >= 0.5f) {
    soundTime = 0.0f;
    commandSound.Set(EAudio::None);
    Send(unit, commandSound);
  }
}

// ---------------------------------------------------------------------------------------------
// Death

std::unique_ptr<CUnitStateBase> CUnitStateDeath::Clone() const {
  auto copy = std::make_unique<CUnitStateDeath>();
  copy->type = type;
  return copy;
}

void CUnitStateDeath::Init(CUnitBase* pUnit) {
  CUnitStateBase::Init(pUnit);
  Bind(commandAnimation, pUnit);
  Bind(commandSound, pUnit);
  Bind(commandParticleSystem, pUnit);
}

void CUnitStateDeath::Enter() {
  CUnitStateBase::Enter();
  isReleased = false;
  Animate(unit, commandAnimation, EUnitAnimation::Death);
  commandSound.Set(EAudio::DeathTank);
  Send(unit, commandSound);
  // The effect is placed just above the ground at y 0.05, whatever the unit's own height, with a
  // random turn about the vertical axis so that repeated deaths look different. Helicopters get
  // none.
  if (!unit->IsHelicopter()) {
    const glm::vec3 p = unit->Blackboard().Position;
    const glm::quat spin = glm::angleAxis(glm::radians(U(0.0f, 1.0f) * 360.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    commandParticleSystem.Set(unit->IsBoss() ? EParticleSystem::Death_Boss : EParticleSystem::Death,
                              glm::vec3(p.x, 0.05f, p.z), spin);
    Send(unit, commandParticleSystem);
  }
  if (unit->Movement() != nullptr) unit->Movement()->SetAgentState(false);
}

void CUnitStateDeath::Update() {
  CUnitStateBase::Update();
  // The renderers go off once, after DisableDelay, which leaves the death animation time to show.
  // This state never asks for another one.
  if (isReleased || stateTime <= DisableDelay) return;
  unit->Material().SetRenderers(false);
  isReleased = true;
}

// ---------------------------------------------------------------------------------------------
// Assets

namespace {

template <class T>
void Read(const nlohmann::json& json, const char* key, T& field) {
  // A missing key leaves the default in place, while a value of the wrong type throws and makes
  // MakeUnitState reject the whole asset.
  if (const auto it = json.find(key); it != json.end()) field = it->template get<T>();
}

// A time between shots, in seconds: a number no battle can use (not above 0, above a minute, not
// finite, not a number) keeps the state's default, with a log line naming the asset.
void ReadInterval(const nlohmann::json& json, const char* key, float& field, const std::string& origin) {
  const auto it = json.find(key);
  if (it == json.end()) return;
  constexpr double kMaxInterval = 60.0;
  if (it->is_number()) {
    const double value = it->get<double>();
    // The limits are tested before the conversion to float: 1.5 and 60 pass, 0 and 60.5 do not. An
    // interval of 0 would let a state fire on every frame.
    if (std::isfinite(value) && value > 0.0 && value <= kMaxInterval) {
      field = static_cast<float>(value);
      return;
    }
  }
  platform::Log::Error("Unit state '{0}': \"{1}\" {2} is not a time between shots above 0 and at most {3} s; {4} s is used",
                       origin, key, it->dump(), kMaxInterval, field);
}

}  // namespace

// The branches are the full list of accepted class names, so a new state class needs its own
// branch. JSON errors thrown while reading are caught below, and the caller gets null instead of
// an exception.
std::unique_ptr<CUnitStateBase> MakeUnitState(const nlohmann::json& json, const std::string& origin) {
  try {
    const std::string kind = json.value("class", std::string());
    std::unique_ptr<CUnitStateBase> state;
    if (kind == "CUnitStateIdle") {
      auto s = std::make_unique<CUnitStateIdle>();
      Read(json, "waitingTime", s->waitingTime);
      Read(json, "nextStates", s->nextStates);
      state = std::move(s);
    } else if (kind == "CUnitStateAttackTank") {
      auto s = std::make_unique<CUnitStateAttackTank>();
      Read(json, "projectile", s->projectile);
      ReadInterval(json, "fireTick", s->fireTick, origin);
      state = std::move(s);
    } else if (kind == "CUnitStateAttackBoss") {
      auto s = std::make_unique<CUnitStateAttackBoss>();
      Read(json, "mainProjectile", s->mainProjectile);
      Read(json, "secondaryProjectile", s->secondaryProjectile);
      ReadInterval(json, "fireTick", s->fireTick, origin);
      state = std::move(s);
    } else if (kind == "CUnitStateAttackHelicopter") {
      auto s = std::make_unique<CUnitStateAttackHelicopter>();
      Read(json, "projectile", s->projectile);
      ReadInterval(json, "fireTick", s->fireTick, origin);
      state = std::move(s);
    } else if (kind == "CUnitStateAttackMelee") {
      auto s = std::make_unique<CUnitStateAttackMelee>();
      ReadInterval(json, "fireTime", s->fireTime, origin);
      state = std::move(s);
    } else if (kind == "CUnitStateChase") {
      state = std::make_unique<CUnitStateChase>();
    } else if (kind == "CUnitStateMove") {
      state = std::make_unique<CUnitStateMove>();
    } else if (kind == "CUnitStateDeath") {
      state = std::make_unique<CUnitStateDeath>();
    } else {
      platform::Log::Error("Unit state '{0}' names no known class '{1}'", origin, kind);
      return nullptr;
    }
    // Read after the branches because each class has this key; without it the state keeps the type
    // it was constructed with.
    Read(json, "type", state->type);
    return state;
  } catch (const std::exception& e) {
    platform::Log::Error("Unit state '{0}' is not valid: {1}", origin, e.what());
    return nullptr;
  }
}

std::shared_ptr<const CUnitStateBase> LoadUnitState(const std::string& path) {
  // The JSON is cached by the resources; a state is read once per unit, at its Init.
  const std::shared_ptr<const nlohmann::json> json = platform::Resources::LoadJson(path);
  if (!json) {
    platform::Log::Error("Unit state '{0}' not found", path);
    return nullptr;
  }
  // Each call builds a new state, handed out as const; since Init is not const, a unit has to
  // Clone it before use.
  return MakeUnitState(*json, path);
}

}  // namespace Cobaltfern
