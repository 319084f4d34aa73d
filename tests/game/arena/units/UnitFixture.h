/*
 * Sets up a flat ground, a crowd and a fake arena for each test, then lets the test build units in
 * code and play frames by hand. MakeUnit gives a unit its configuration record and the arena as
 * its battle context, but leaves it without a state until the test calls StartBattle. From then on
 * the unit asks the arena for opponents and positions and reports damage and deaths to it, which
 * the arena keeps in plain lists for the test to read. A BusLog hooked to a unit shows the
 * commands in between. Each Step advances the world first and the units after it.
 */
#pragma once
// Battle units built the way the unit templates build them, around a fake arena: opponents from
// plain lists, reports recorded, a navigation mesh answer that can be switched off. Units are
// stepped by hand, as the unit manager does, on the fixed 1/60 s test clock.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "game/arena/ai/CUnitStates.h"
#include "game/arena/projectiles/CProjectileManager.h"
#include "game/arena/projectiles/ProjectileTemplates.h"
#include "game/arena/units/CUnitBase.h"
#include "game/arena/units/CUnitComponents.h"
#include "game/arena/units/CUnitMaterial.h"
#include "game/arena/units/CUnitMovement.h"
#include "game/arena/units/IUnitBattleContext.h"
#include "game/arena/units/UnitBattleParts.h"
#include "game/core/CTime.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/navigation/Crowd.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavMesh.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/scene/MeshRenderer.h"
#include "tests/support/WorldFixture.h"

namespace unittest {

using namespace Cobaltfern;

class FakeArena : public IUnitBattleContext {
 public:
  // Goes through all units and keeps the closest living one of the given team. Squared distances
  // are enough to compare, so no root is taken. The comparison is strict: of two units equally far
  // away the one made first wins. Without a match the answer is null.
  CUnitBase* FindNearestUnit(const glm::vec3& position, ETeam team) override {
    CUnitBase* best = nullptr;
    // The largest finite float, so that the first matching unit is taken as the best so far.
    float bestDistance = 3.4028235e38f;
    for (CUnitBase* unit : units) {
      if (unit->Blackboard().Team != team || unit->Blackboard().IsDead) continue;
      const glm::vec3 d = unit->Blackboard().Position - position;
      if (glm::dot(d, d) < bestDistance) {
        bestDistance = glm::dot(d, d);
        best = unit;
      }
    }
    return best;
  }
  void ReportUnitDamaged(const SDamageInfo& info) override { damaged.push_back(info); }
  void ReportUnitDeath(CUnitBase* unit) override { deaths.push_back(unit); }
  // Answers in one of three ways: false with the result untouched when the mesh is switched off,
  // the real mesh's answer when there is one, and otherwise the point itself.
  bool SamplePosition(const glm::vec3& point, glm::vec3& result) override {
    if (!meshAnswers) return false;
    if (mesh != nullptr) return mesh->SamplePosition(point, 10.0f, result);
    result = point;
    return true;
  }
  bool GetRandomPosition(glm::vec3& result) override {
    if (!meshAnswers) return false;
    // A fixed spot in place of a random one, so that a test can tell where a unit is sent.
    result = {3.0f, 0.0f, 3.0f};
    return true;
  }
  void AddShake(float intensity) override { shake += intensity; }
  CProjectileManager* ProjectileManager() override { return projectiles; }

  std::vector<CUnitBase*> units;
  std::vector<SDamageInfo> damaged;
  std::vector<CUnitBase*> deaths;
  bool meshAnswers = true;
  const platform::navigation::NavMesh* mesh = nullptr;
  float shake = 0.0f;
  CProjectileManager* projectiles = nullptr;
};

// Every report on a unit's bus, as "<type> <status>".
struct BusLog {
  void Listen(CUnitBase* unit) {
    // The callback captures this log's address, so a log must not be moved or destroyed while its
    // unit can still report. Each command reports when it becomes active and again at its end:
    // entries takes both, active just the first.
    unit->CommandHandler().OnUnitCommand.AddListener({this, [this](CUnitCommand* c) {
                                                        entries.push_back(std::string(EnumName(c->Type())) + " " +
                                                                          std::string(EnumName(c->Status)));
                                                        if (c->Status == EUnitCommandState::Active) active.push_back(c->Type());
                                                      }});
  }
  int Count(EUnitCommandType type) const {
    return static_cast<int>(std::count(active.begin(), active.end(), type));
  }
  void Clear() {
    entries.clear();
    active.clear();
  }
  std::vector<std::string> entries;
  std::vector<EUnitCommandType> active;  // the commands executed, in order
};

// Tests fill this with designated initializers, which must follow the order of the members, so
// moving a member breaks those calls. By default ten plain hits of 10 use up the 100 health.
struct UnitSpec {
  EUnitType type = EUnitType::Tank;
  std::int64_t health = 100;
  std::int64_t attack = 10;
  std::vector<std::string> states{"UnitStates/TankIdle", "UnitStates/TankAttack", "UnitStates/TankDeath"};
  EUnit id = EUnit::Tank_01_Pershing;
};

class UnitTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The time source and modifier are static, so every test sets them anew and does not inherit
    // them from the one before.
    CTime::SetFrameDeltaSource(&platform::Time::deltaTime);
    CTime::UpdateDeltaTimeModifier(1.0f);
    // A fixed seed makes random values, such as a helicopter's climb factor, repeat from run to
    // run.
    platform::Random::InitState(7);
    // A flat 40 x 40 ground around the origin and the crowd that walks it.
    platform::navigation::NavMeshSource source;
    const float h = 20.0f;
    // Two triangles share the diagonal from corner 0 to corner 2. Their index order makes both
    // normals point up (+y).
    source.Append({{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}}, {0, 2, 1, 0, 3, 2});
    ASSERT_TRUE(mesh.Build(source));
    // The crowd is built on the mesh's data, so the mesh comes first.
    crowd = std::make_unique<platform::Crowd>(mesh.DetourNavMesh());
    platform::Crowd::SetActive(crowd.get());
    arena.mesh = &mesh;
  }
  void TearDown() override {
    // The world goes first, because its units were given raw pointers to the records and have
    // agents that walk in the crowd.
    WorldTest::TearDown();
    records.clear();
    crowd.reset();
  }

  // A unit with a tank model (turret and barrel) or a helicopter model (body and rotor).
  CUnitBase* MakeUnit(const UnitSpec& spec, ETeam team, const glm::vec3& position, bool withGun = true) {
    auto record = std::make_unique<CConfigUnit>();
    record->id = spec.id;
    record->type = spec.type;
    record->rank = EUnitRank::Rank01;
    record->statistics = {{EStatistic::Health, spec.health}, {EStatistic::Attack, spec.attack}};
    record->states = spec.states;

    platform::GameObject* root = platform::GameObject::Create("Unit");
    auto* unit = root->AddComponent<CUnitBase>();
    platform::GameObject* model = platform::GameObject::Create("Model", &root->transform());
    if (spec.type == EUnitType::Helicopter) {
      platform::GameObject* body = platform::GameObject::Create("Body", &model->transform());
      platform::GameObject::Create("Rotor", &body->transform());
    } else {
      platform::GameObject* hull = platform::GameObject::Create("Hull", &model->transform());
      if (withGun) {
        platform::GameObject* turret = platform::GameObject::Create("Turret", &hull->transform());
        platform::GameObject::Create("Barrel", &turret->transform());
      }
    }
    // The model gets its renderer before the shadow does. The material tests rely on that order,
    // taking renderer 0 as the model and renderer 1 as the shadow.
    auto material = std::make_shared<platform::Material>("Standard", "UnitTest");
    model->AddComponent<platform::MeshRenderer>(1u, material);
    auto* shadow = platform::GameObject::Create("Shadow", &root->transform())
                       ->AddComponent<platform::MeshRenderer>(1u, material);
    shadow->shadowsOnly = true;
    // Called once the whole hierarchy stands, so that the parts can be attached to what is there.
    AddUnitBattleParts(*root, *model, spec.type == EUnitType::Helicopter, spec.type == EUnitType::Boss);

    // The unit receives a bare pointer to the record, which is why the record is moved into the
    // fixture's list below and not left to die here.
    unit->Init(&arena, record.get(), nextIndex++);
    unit->SetTeam(team);
    unit->SetPosition(position);
    unit->Blackboard().IsActive = true;
    records.push_back(std::move(record));
    arena.units.push_back(unit);
    return unit;
  }

  // One frame: the world (clock, routines), then every unit as the unit manager drives them.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      platform::World::Frame();
      // Nothing may add to or clear the arena's units while this loop runs, since that would
      // invalidate its iterator.
      for (CUnitBase* unit : arena.units) unit->UpdateUnit();
    }
  }

  // A real projectile manager with the three kinds, handed to the units.
  CProjectileManager* UseProjectiles() {
    // Registers the templates, fills the table and then starts the manager on it. The table is a
    // fixture member because the manager is given its address.
    RegisterProjectileTemplates();
    std::vector<std::shared_ptr<const CConfigProjectile>> list;
    for (const auto& [kind, path] : {std::pair{EProjectile::Basic, "Projectiles/Basic"},
                                     std::pair{EProjectile::Heli, "Projectiles/Heli"},
                                     std::pair{EProjectile::Ballistic, "Projectiles/Ballistic"}}) {
      auto record = std::make_shared<CConfigProjectile>();
      record->id = kind;
      record->template_ = path;
      list.push_back(record);
    }
    projectileTable.Init(list);
    auto* projectiles = platform::GameObject::Create("Projectiles")->AddComponent<CProjectileManager>();
    projectiles->Init(&projectileTable, nullptr);
    arena.projectiles = projectiles;
    return projectiles;
  }

  // No damage value is passed: the target works it out from the attacker's attack and this
  // multiplier.
  static SUnitDamage Hit(CUnitBase* attacker, double multiplier = 1.0) {
    SUnitDamage damage(attacker, glm::vec3(0.0f));
    damage.Multiplier = multiplier;
    return damage;
  }

  // Declared before the crowd that is built on it, so it is destroyed after it.
  platform::navigation::NavMesh mesh;
  std::unique_ptr<platform::Crowd> crowd;
  FakeArena arena;
  CResourceManagerProjectile projectileTable;
  // Held by pointer, so a record keeps its address when the vector grows.
  std::vector<std::unique_ptr<CConfigUnit>> records;
  int nextIndex = 0;
};

}  // namespace unittest
