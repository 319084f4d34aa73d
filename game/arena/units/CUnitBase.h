#pragma once
// One battle unit: a tank, a helicopter or a boss, made from its record's object template and
// kept in the unit manager's pools. It bundles a blackboard, a command bus, health, attack,
// ambient sound, material effects, a time modifier, a shoot manager, the child components of its
// model and its own copy of each AI state of its record. The states decide; they reach the unit
// only through commands on the bus, which the unit executes at once.
//
// Driving it (the unit manager):
//   after Instantiate(record.Template()):  unit->Init(context, record, index)   once
//   pool:                                  OnEnqueue() / OnDequeue()             (IQueueComponent)
//   on spawn:                              SetTeam(team); SetRotation(...); the grid calls
//                                          SetPosition(...) and SetPositionGrid(cell)
//   fight button:                          StartBattle()
//   every frame:                           UpdateUnit()
//   reads:                                 Blackboard() (IsDead, Team, Position...), Health(),
//                                          Config(), Index(), GetPlayerData()

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/arena/CDataQueue.h"
#include "game/arena/commands/CUnitCommandHandler.h"
#include "game/arena/units/CUnitBlackboard.h"
#include "game/arena/units/CUnitParts.h"
#include "game/arena/units/SUnitDamage.h"
#include "game/core/CConfigUnit.h"
#include "game/core/CPlayerDataUnits.h"
#include "platform/core/Object.h"

namespace Cobaltfern {

class IUnitBattleContext;
class IUnitComponent;
class CUnitAnimator;
class CUnitMovement;
class CUnitHealthPoint;
class CUnitMaterial;
class CUnitStateBase;

class CUnitBase : public platform::Component, public IQueueComponent {
 public:
  static constexpr float PositionOffset = 0.5f;
  static constexpr float PositionOffsetHelicopter = 0.25f;

  CUnitBase();
  ~CUnitBase() override;

  // Once, right after the unit is instantiated. `context` (the unit manager) must outlive the unit.
  void Init(IUnitBattleContext* context, const CConfigUnit* record, int index);
  // The battle parts, for Init to call once it stored the manager, record and index: health,
  // attack, sound, material effects and time; the executor on the command bus; the shoot manager
  // and the first health point, animator and movement among the children; the centre height;
  // every child IUnitComponent's Init; the unit's own copy of each state asset; UpdateSpeed.
  void InitBattle();

  void OnEnqueue() override;
  void OnDequeue() override;
  // Health and attack for the battle, the ambient sound, the agent (not for helicopters), Idle.
  virtual void StartBattle();
  // The unit's executor of its own commands.
  virtual void OnUnitCommand(CUnitCommand* command);

  // Every frame, from the unit manager: the state's step, the components, the blackboard, the
  // time modifier.
  void UpdateUnit();

  void ChangeState(EUnitState state);
  CUnitStateBase* GetState(EUnitState type) const;
  CUnitStateBase* ActiveState() const { return activeState; }

  // A hit: ignored without an active state or in Death; at least 1.
  void DealDamage(const SUnitDamage& damage);

  void SetPosition(const glm::vec3& position);
  void SetPositionGrid(glm::ivec2 cell) { blackboard.PositionGrid = cell; }
  void SetRotation(const glm::quat& rotation);
  // The side and its tint.
  void SetTeam(ETeam team);
  void UpdateSpeed();
  // Back to the pool's resting state (OnEnqueue calls it): commands, state, movement,
  // blackboard, sound, material, health, attack, transform, components and routines.
  void Release();

  // The saved record of this unit on the board, or in a drawer cell.
  SUnit GetPlayerData() const;
  SUnit GetPlayerData(glm::ivec2 inventory) const;

  bool IsAlive() const { return !blackboard.IsDead; }
  bool IsHelicopter() const { return config != nullptr && config->Type() == EUnitType::Helicopter; }
  bool IsBoss() const { return config != nullptr && config->Type() == EUnitType::Boss; }

  IUnitBattleContext* Manager() const { return manager; }
  CUnitCommandHandler& CommandHandler() { return commandHandler; }
  CUnitBlackboard& Blackboard() { return blackboard; }
  const CUnitBlackboard& Blackboard() const { return blackboard; }
  CUnitMovement* Movement() const { return movement; }
  CUnitAnimator* Animator() const { return animator; }
  CUnitHealthPoint* HealthPoint() const { return healthPoint; }
  CUnitShootManager& ShootManager() { return *shootManager; }
  CUnitHealth& Health() { return *health; }
  const CUnitHealth& Health() const { return *health; }
  CUnitAttack& Attack() { return *attack; }
  CUnitTime& Time() { return *time; }
  const CUnitTime& Time() const { return *time; }
  CUnitSound& Sound() { return *sound; }
  CUnitMaterial& Material() { return *material; }
  const CConfigUnit* Config() const { return config; }
  int Index() const { return index; }
  float PositionOffsetValue() const { return positionOffset; }

 protected:
  void OnDestroyed() override;

 private:
  std::vector<IUnitComponent*> components;
  IUnitBattleContext* manager = nullptr;
  CUnitMovement* movement = nullptr;
  CUnitAnimator* animator = nullptr;
  CUnitCommandHandler commandHandler;
  CUnitBlackboard blackboard;
  CUnitHealthPoint* healthPoint = nullptr;
  std::unique_ptr<CUnitShootManager> shootManager;
  std::unique_ptr<CUnitHealth> health;
  std::unique_ptr<CUnitAttack> attack;
  std::unique_ptr<CUnitSound> sound;
  std::unique_ptr<CUnitTime> time;
  std::unique_ptr<CUnitMaterial> material;
  float positionOffset = PositionOffset;
  std::array<std::unique_ptr<CUnitStateBase>, 4> states;
  CUnitStateBase* activeState = nullptr;
  const CConfigUnit* config = nullptr;
  int index = 0;
  bool initialised = false;
  bool inBattle = false;  // from StartBattle until Release
};

}  // namespace Cobaltfern
