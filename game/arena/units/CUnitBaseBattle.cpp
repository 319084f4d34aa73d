// The battle side of a unit: its parts, the battle start, the per-frame update, the state
// machine, the executor of its commands and the hits it takes. The board side (Init, pool
// hooks, team, position and saved record) lives in CUnitBase.cpp.

#include <algorithm>
#include <cmath>

#include "engine/core/CMath.h"
#include "game/arena/ai/CUnitStates.h"
#include "game/core/GameSound.h"
#include "game/arena/units/CUnitBase.h"
#include "game/arena/units/CUnitComponents.h"
#include "game/arena/units/CUnitMaterial.h"
#include "game/arena/units/CUnitMovement.h"
#include "game/arena/units/IUnitBattleContext.h"
#include "game/core/CTime.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"

#include "game/arena/effects/CParticleSystemManager.h"
#include "game/arena/projectiles/CProjectileManager.h"

namespace Cobaltfern {

CUnitBase::CUnitBase() = default;
CUnitBase::~CUnitBase() = default;

// CUnitHealth reads the record and the manager in its constructor, so Init has to store both
// before this runs. Parts and child lookups come before the components' and states' Init, so that
// those find the unit's parts already in place.
void CUnitBase::InitBattle() {
  health = std::make_unique<CUnitHealth>(this);
  attack = std::make_unique<CUnitAttack>(this);
  sound = std::make_unique<CUnitSound>(this);
  material = std::make_unique<CUnitMaterial>(this);
  time = std::make_unique<CUnitTime>(this);
  commandHandler.OnUnitCommand.AddListener({this, &CUnitBase::OnUnitCommand});

  std::vector<CUnitGun*> guns;
  std::vector<CUnitShootPoint*> points;
  gameObject().GetComponentsInChildren(guns, true);
  gameObject().GetComponentsInChildren(points, true);
  shootManager = std::make_unique<CUnitShootManager>(this, guns, points);
  healthPoint = gameObject().GetComponentInChildren<CUnitHealthPoint>(true);
  animator = gameObject().GetComponentInChildren<CUnitAnimator>(true);
  movement = gameObject().GetComponentInChildren<CUnitMovement>(true);

  positionOffset = IsHelicopter() ? PositionOffsetHelicopter : PositionOffset;

  components.clear();
  gameObject().GetComponentsInChildren(components, true);
  for (IUnitComponent* component : components) component->Init(this);

  // The loaded assets are shared and const, so the unit clones each one and binds the copy to
  // itself. A state's type is its slot: 1 to 3 are usable, 0 and anything from 4 up is logged and
  // skipped. If two paths give the same type, the later one replaces the earlier.
  for (auto& state : states) state.reset();
  if (config != nullptr) {
    for (const std::string& path : config->States()) {
      const std::shared_ptr<const CUnitStateBase> asset = LoadUnitState(path);
      if (!asset) continue;
      const auto key = static_cast<std::size_t>(asset->Type());
      if (key == 0 || key >= states.size()) {
        platform::Log::Error("Unit state '{0}' has no valid type", path);
        continue;
      }
      std::unique_ptr<CUnitStateBase> copy = asset->Clone();
      copy->Init(this);
      states[key] = std::move(copy);
    }
  }
  UpdateSpeed();
}

// Both resets are needed here although InitBattle and Release set values too: the statistics
// depend on the team, which Release puts back to None, and the attack factor depends on the Attack
// state, which is loaded after CUnitAttack is built. SetTeam therefore has to come before this
// call.
void CUnitBase::StartBattle() {
  health->Reset();
  attack->Reset();
  sound->PlaySound();
  if (movement != nullptr && !IsHelicopter()) movement->SetAgentState(true);
  inBattle = true;
  ChangeState(EUnitState::Idle);
}

// The state and the components run first, so the position copied to the blackboard already
// includes what they moved this frame. IsDead is derived again on every call; a death that happens
// after this unit's update shows in the flag at its next one.
void CUnitBase::UpdateUnit() {
  if (activeState != nullptr) activeState->Update();
  for (IUnitComponent* component : components) component->UpdateComponent();
  blackboard.Position = transform().position();
  blackboard.PositionCenter = blackboard.Position + glm::vec3(0.0f, positionOffset, 0.0f);
  // A unit left without a state in battle (its record lacks the state asked for) can neither act
  // nor be hit: it is out of the fight, so its side can still lose and the battle end.
  blackboard.IsDead = activeState != nullptr ? activeState->Type() == EUnitState::Death : inBattle;
  time->Update();
  if (material) material->Update();
}

// The old state is released before the new one enters, and activeState is set before Enter so that
// commands issued from there reach the new state. If the record lacks the state, activeState stays
// null and UpdateUnit counts the unit as dead while in battle.
void CUnitBase::ChangeState(EUnitState state) {
  if (activeState != nullptr) activeState->Release();
  activeState = nullptr;
  CUnitStateBase* next = GetState(state);
  if (next == nullptr) {
    platform::Log::Error("Unknown state {0}:{1}", config != nullptr ? config->Id() : EUnit::None, state);
    return;
  }
  activeState = next;
  next->Enter();
}

// Returns null both for a type outside the array and for a slot that no state of the record
// filled.
CUnitStateBase* CUnitBase::GetState(EUnitState type) const {
  const auto key = static_cast<std::size_t>(type);
  if (key >= states.size()) return nullptr;
  return states[key].get();
}

// Checks the active state instead of Blackboard().IsDead, which is refreshed only in UpdateUnit,
// so a second hit in the frame of the death is already ignored.
void CUnitBase::DealDamage(const SUnitDamage& damage) {
  if (activeState == nullptr || activeState->Type() == EUnitState::Death) return;
  const double attackValue = damage.Unit != nullptr ? static_cast<double>(damage.Unit->Attack().GetAttack()) : 0.0;
  const double raw = damage.Multiplier * attackValue;
  // Starts at 1, which stands for a missing attacker, a product of 1 or less, and a NaN or
  // infinite one. Otherwise the fraction is cut off: multiplier 0.5 with attack 25 gives 12.5, so
  // 12. From 9.2e18 up the value is pinned to INT64_MAX, because converting a double beyond the
  // int64 range is undefined.
  std::int64_t value = 1;
  if (std::isfinite(raw) && raw > 1.0) {
    value = raw >= 9.2e18 ? INT64_MAX : static_cast<std::int64_t>(raw);
  }
  health->DealDamage(value, damage.Type);
}

// Only a command in the Active status is carried out. The unit's own effect comes first, then the
// active state is told, and the status turns to Success last, even when the part that the command
// needs is absent.
void CUnitBase::OnUnitCommand(CUnitCommand* command) {
  if (command == nullptr || command->Status != EUnitCommandState::Active) return;
  switch (command->Type()) {
    case EUnitCommandType::Move:
      if (movement != nullptr) movement->SetTarget(static_cast<CUnitCommandMove*>(command)->Position);
      break;
    case EUnitCommandType::Animation:
      if (animator != nullptr) animator->SetState(static_cast<CUnitCommandAnimation*>(command)->Animation);
      break;
    case EUnitCommandType::AttackMelee: {
      CUnitBase* target = static_cast<CUnitCommandAttackMelee*>(command)->Target;
      if (target != nullptr) target->DealDamage(SUnitDamage(this, target->Blackboard().Position));
      break;
    }
    case EUnitCommandType::RotateTo: {
      const auto* rotate = static_cast<CUnitCommandRotateTo*>(command);
      // A Gun rotation turns every gun; on a unit without guns it falls through to the movement,
      // which turns instead. None turns nothing.
      if (rotate->Rotation == ERotationType::Gun && !shootManager->Guns().empty()) {
        for (CUnitGun* gun : shootManager->Guns()) gun->Rotate(rotate->Position, rotate->Speed);
      } else if (rotate->Rotation != ERotationType::None && movement != nullptr) {
        movement->Rotate(rotate->Position, rotate->Speed);
      }
      break;
    }
    case EUnitCommandType::Death:
      // The state changes before the death is reported, so the manager finds the unit already out
      // of its former state. The notification after the switch then goes to the Death state, or to
      // nobody if the record has none.
      ChangeState(EUnitState::Death);
      sound->Release();
      if (manager != nullptr) manager->ReportUnitDeath(this);
      break;
    case EUnitCommandType::AttackRange: {
      const auto* shot = static_cast<CUnitCommandAttackRange*>(command);
      if (manager != nullptr && shot->Target != nullptr) {
        if (CProjectileManager* projectiles = manager->ProjectileManager()) {
          projectiles->Fire(shot->Projectile, this, shot->Target);
        }
      }
      break;
    }
    case EUnitCommandType::ParticleSystem: {
      const auto* effect = static_cast<CUnitCommandParticleSystem*>(command);
      if (manager != nullptr) {
        if (CParticleSystemManager* effects = manager->ParticleSystemManager()) {
          effects->Spawn(effect->ParticleType, effect->Position, effect->Rotation, glm::vec3(1.0f));
        }
      }
      break;
    }
    case EUnitCommandType::Sound:
      PlaySound(static_cast<CUnitCommandSound*>(command)->Audio);
      break;
    case EUnitCommandType::Shake:
      if (manager != nullptr) manager->AddShake(static_cast<CUnitCommandShake*>(command)->Intensity);
      break;
    case EUnitCommandType::AddForce: {
      const auto* push = static_cast<CUnitCommandAddForce*>(command);
      CUnitBase* target = push->Target;
      // Bosses, units flagged dead and units without a movement part are not pushed.
      if (target != nullptr && !target->IsBoss() && !target->Blackboard().IsDead && target->Movement() != nullptr) {
        target->Movement()->AddForce(push->Force);
      }
      break;
    }
    default:
      break;
  }
  if (activeState != nullptr) activeState->OnUnitCommand(command);
  command->SetStatus(EUnitCommandState::Success);
}

// Half time modifier gives speed 1 for a normal unit and 2 for a boss. Called again by
// CUnitTime::Update whenever the unit's own modifier rises, since animator and movement are handed
// the result.
void CUnitBase::UpdateSpeed() {
  const float modifier = time != nullptr ? time->GetModifier() : CTime::GetDeltaTimeModifier();
  const float speed = modifier * (IsBoss() ? 4.0f : 2.0f);
  if (animator != nullptr) animator->SetSpeed(speed, modifier);
  if (movement != nullptr) movement->SetSpeed(speed);
}

// Keeps the parts, the state copies and the record for the next use. The team is cleared before
// the health and attack resets, so those values are computed for ETeam::None and hold only until
// StartBattle. The null checks allow a call on a unit whose parts were not built.
void CUnitBase::Release() {
  commandHandler.Release();
  if (activeState != nullptr) activeState->Release();
  activeState = nullptr;
  inBattle = false;
  if (movement != nullptr) movement->Release();
  blackboard.Position = glm::vec3(0.0f);
  blackboard.Velocity = glm::vec3(0.0f);
  blackboard.PositionGrid = {0, 0};
  blackboard.IsDead = false;
  blackboard.IsActive = false;
  blackboard.Team = ETeam::None;
  if (sound) sound->Release();
  if (material) material->Release();
  if (health) health->Reset();
  if (attack) attack->Reset();
  transform().SetPosition(glm::vec3(0.0f));
  transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  for (IUnitComponent* component : components) component->Release();
  StopAllRoutines();
}

void CUnitBase::OnDestroyed() {
  commandHandler.Dispose();
  // activeState points into states, so it is cleared before the copies are destroyed.
  activeState = nullptr;
  for (auto& state : states) state.reset();
}

// ---------------------------------------------------------------------------------------------
// Health

CUnitHealth::CUnitHealth(CUnitBase* unit) : unit(unit), commandDeath(unit), commandTakeDamage(unit) { Reset(); }

// With a manager the statistic is computed for the unit's team; without one the record's plain
// value is used, and without a record it is 0. Current and maximum health become equal, so the
// unit is at full health.
void CUnitHealth::Reset() {
  std::int64_t value = 0;
  if (const CConfigUnit* config = unit->Config(); config != nullptr) {
    value = unit->Manager() != nullptr
                ? unit->Manager()->ComputeUnitStatistic(*config, EStatistic::Health, unit->Blackboard().Team).Value
                : config->GetStatistic(EStatistic::Health).Value;
  }
  health = maxHealth = value;
}

// Expects a value of at least 1, as CUnitBase::DealDamage passes. Health stops at 0: 30 left and a
// hit of 45 gives 0, while the report still carries 45. The damage command goes out before the
// death command, and both are members reused for every hit.
void CUnitHealth::DealDamage(std::int64_t value, EDamageType type) {
  health = std::max<std::int64_t>(0, health - value);
  unit->CommandHandler().Add(&commandTakeDamage);
  if (health == 0) unit->CommandHandler().Add(&commandDeath);
  if (unit->Manager() != nullptr) unit->Manager()->ReportUnitDamaged(SDamageInfo{unit, value, type});
}

float CUnitHealth::GetHealthPercentage() const {
  // A record without a Health statistic has nothing to lose: 0, not 0/0.
  if (maxHealth <= 0) return 0.0f;
  return static_cast<float>(health) / static_cast<float>(maxHealth);
}

// ---------------------------------------------------------------------------------------------
// Attack

double CUnitAttack::GetParameter() const {
  // The cast also yields null when there is no Attack state, so melee units and units without one
  // get the factor 1. For a ranged state a FireTick of 3 gives 2.
  if (const auto* ranged = dynamic_cast<const CUnitStateRanged*>(unit->GetState(EUnitState::Attack))) {
    return static_cast<double>(ranged->FireTick()) / 1.5;
  }
  return 1.0;
}

// The factor scales the statistic before rounding: factor 2 with a statistic of 15 gives an attack
// of 30.
void CUnitAttack::Reset() {
  const double p = GetParameter();
  std::int64_t statistic = 0;
  if (const CConfigUnit* config = unit->Config(); config != nullptr) {
    statistic = unit->Manager() != nullptr
                    ? unit->Manager()->ComputeUnitStatistic(*config, EStatistic::Attack, unit->Blackboard().Team).Value
                    : config->GetStatistic(EStatistic::Attack).Value;
  }
  parameter = static_cast<float>(p);
  attack = ZuvoEngine::CMath::RoundToLong(p * static_cast<double>(statistic));
}

// ---------------------------------------------------------------------------------------------
// Time

float CUnitTime::GetModifier() const { return CTime::GetDeltaTimeModifier() * modifier; }

float CUnitTime::GetDeltaTime() const { return CTime::GetDeltaTime() * modifier; }

// Recovers a lowered modifier by 0.1 per second up to 1, so from 0.5 it takes five seconds. The
// step that reaches 1 still calls UpdateSpeed; after that the early return saves the work.
void CUnitTime::Update() {
  if (modifier >= 1.0f) return;
  modifier = std::min(1.0f, modifier + 0.1f * platform::Time::deltaTime());
  unit->UpdateSpeed();
}

// ---------------------------------------------------------------------------------------------
// Ambient sound

void CUnitSound::PlaySound() {
  // Lets go of a sound still held, so a repeated call does not leave two ambient sounds running.
  Release();
  if (unit->Config() == nullptr) return;
  source = ZuvoEngine::CPlayingSound(SourceOf(Cobaltfern::PlaySound(unit->Config()->SoundAmbient(), true)));
}

void CUnitSound::Release() {
  // The fade works on a copy, which frees source for a new sound at once. The callback captures
  // that copy by value and asks for the wrapper again, since it may be gone when the fade ends.
  const ZuvoEngine::CPlayingSound fading = source;
  source.Reset();
  ZuvoEngine::CAudioSourceWrapper* playing = fading.Get();
  if (playing == nullptr) return;
  playing->FadeOut(0.5f, 0.0f, [fading] {
    if (ZuvoEngine::CAudioSourceWrapper* wrapper = fading.Get()) wrapper->StopPlaying();
  });
}

// ---------------------------------------------------------------------------------------------
// Shoot points

CUnitShootManager::CUnitShootManager(CUnitBase* unit, const std::vector<CUnitGun*>& guns,
                                     const std::vector<CUnitShootPoint*>& points)
    : guns(guns), unit(unit) {
  // Groups the points by projectile kind and keeps their order within a group, which sets the
  // firing order.
  for (CUnitShootPoint* point : points) {
    auto it = std::find_if(shootPoints.begin(), shootPoints.end(),
                           [point](const auto& entry) { return entry.first == point->projectile; });
    if (it == shootPoints.end()) {
      shootPoints.push_back({point->projectile, SUnitShootInfo{}});
      // push_back may move the storage, so the iterator is taken anew.
      it = shootPoints.end() - 1;
    }
    it->second.Points.push_back(point);
  }
}

// Tries the points of this kind, then those marked None, and finally falls back to the unit's
// centre.
glm::vec3 CUnitShootManager::GetShootPoint(EProjectile kind) {
  auto find = [this](EProjectile k) {
    return std::find_if(shootPoints.begin(), shootPoints.end(), [k](const auto& entry) { return entry.first == k; });
  };
  auto it = find(kind);
  if (it == shootPoints.end()) it = find(EProjectile::None);
  if (it == shootPoints.end() || it->second.Points.empty()) return unit->Blackboard().PositionCenter;
  SUnitShootInfo& info = it->second;
  const glm::vec3 position = info.Points[static_cast<std::size_t>(info.Index)]->Position();
  // Each group has its own turn counter: three points are used as 0, 1, 2 and then 0 again.
  info.Index = (info.Index + 1) % static_cast<int>(info.Points.size());
  return position;
}

}  // namespace Cobaltfern
