/*
 * Moves units between per-kind pools and the lists of units in play, and answers questions over
 * those lists. Init links the grid, player data and unit table and fills the pools; Enable has to
 * follow before frame updates and newly added records have an effect. Spawn, GetInventoryUnit and
 * Merge take a unit from its pool, set its team and list it; Return and Release go the other way.
 * The team selects the list, so it must be set before listing and stay the same until the unit is
 * returned.
 */
#include "game/arena/units/CUnitManager.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>

#include "game/arena/CArena.h"
#include "game/arena/camera/CCameraController.h"
#include "game/arena/camera/CCameraShake.h"
#include "game/arena/ai/CUnitStates.h"
#include "game/arena/commands/CUnitCommand.h"
#include "game/arena/effects/CParticleSystemManager.h"
#include "game/arena/projectiles/CProjectileManager.h"
#include "game/arena/scenery/CArenaNavigationMesh.h"
#include "game/arena/grid/CArenaGrid.h"
#include "game/core/CBaseGame.h"
#include "game/core/CGameController.h"
#include "game/core/CResources.h"
#include "game/arena/grid/CArenaGridElement.h"
#include "platform/core/World.h"
#include "game/arena/units/CUnitBase.h"
#include "game/core/CConfigUnit.h"
#include "game/core/CPlayerDataManager.h"
#include "game/core/CResourceManager.h"
#include "platform/core/Resources.h"

namespace Cobaltfern {

CUnitManager::CUnitManager() { units.reserve(UnitListCapacity); }

CUnitManager::~CUnitManager() = default;

// Either singleton may be absent; its collaborator is then passed on as null, which the other Init
// accepts. An effect function that is already set is kept in preference to the arena's.
void CUnitManager::Init(CArena* pArena) {
  arena = pArena;
  CGameController* game = CGameController::IsNull() ? nullptr : CGameController::Instance();
  const CResources* resources = CBaseGame::IsNull() ? nullptr : CBaseGame::Instance()->Resources();
  // Arrivals puff through the arena's effects (made after this manager, so looked up when played).
  auto effect = playEffect ? playEffect : [this](EParticleSystem kind, glm::vec3 position) {
    if (CParticleSystemManager* effects = ParticleSystemManager()) effects->Spawn(kind, position);
  };
  Init(arena != nullptr ? arena->Grid : nullptr, game != nullptr ? game->PlayerDataManager() : nullptr,
       resources != nullptr ? &resources->Units() : nullptr, effect);
}

void CUnitManager::Init(CArenaGrid* pGrid, CPlayerDataManager* playerData, const CResourceManagerUnit* table,
                        std::function<void(EParticleSystem, glm::vec3)> effect) {
  grid = pGrid;
  unitTable = table;
  playEffect = std::move(effect);
  index = 0;
  // The old subscription goes before the new one is made, so a second Init neither listens twice
  // nor stays attached to the former player data.
  if (playerDataManager != nullptr) playerDataManager->Units().OnUnitAdded.RemoveListener({this, &CUnitManager::OnUnitAdded});
  playerDataManager = playerData;
  if (playerDataManager != nullptr) playerDataManager->Units().OnUnitAdded.AddListener({this, &CUnitManager::OnUnitAdded});
  for (auto& list : teams) list.reset();
  units.clear();
  InitPool();
}

void CUnitManager::InitPool() {
  pool.clear();
  if (unitTable == nullptr) return;
  for (const auto& config : unitTable->GetAllConfigs()) {
    const int capacity = config->Type() == EUnitType::Boss ? SQueueRules::CapacityUnitBoss : SQueueRules::CapacityUnit;
    pool[config->Id()] = std::make_unique<CUnitQueue>(capacity);
    // The queue has to be in the map by now, because Instantiate looks the kind up there and makes
    // nothing without it.
    Instantiate(config->Id(), SQueueRules::MadeAtSetUpUnit);
  }
}

// Adds up to `count` new units to the kind's pool. The first template that yields no unit ends the
// loop, so the pool can receive fewer than asked.
void CUnitManager::Instantiate(EUnit kind, int count) {
  const auto it = pool.find(kind);
  if (it == pool.end() || unitTable == nullptr) return;
  const CConfigUnit* config = unitTable->GetConfig(kind, false);
  if (config == nullptr) return;
  for (int i = 0; i < count; ++i) {
    platform::GameObject* object = platform::Resources::Instantiate(config->Template(), &transform());
    CUnitBase* unit = object != nullptr ? object->GetComponent<CUnitBase>() : nullptr;
    if (unit == nullptr) {
      platform::Log::Error("CUnitManager: the template '{}' of {} made no unit", config->Template(), kind);
      // An object without the unit component would otherwise stay in the world as a child of this
      // manager, with nothing referring to it.
      if (object != nullptr) platform::World::Destroy(object);
      return;
    }
    // The index runs on across all kinds, so no two units made since the last Init share a number.
    unit->Init(this, config, index++);
    it->second->Add(unit);
  }
}

// Takes a unit out of the pool without listing it. Callers have to check for null, which a kind
// without a pool gives, and must pass the unit to AddToLists once its team is set.
CUnitBase* CUnitManager::TakeUnit(EUnit kind) {
  const auto it = pool.find(kind);
  if (it == pool.end()) return nullptr;
  if (it->second->IsEmpty()) Instantiate(kind, SQueueRules::GrowUnit);
  return it->second->Dequeue();
}

const CUnitQueue* CUnitManager::GetPool(EUnit kind) const {
  const auto it = pool.find(kind);
  return it != pool.end() ? it->second.get() : nullptr;
}

std::vector<CUnitBase*>* CUnitManager::TeamList(ETeam team) {
  const auto slot = static_cast<std::size_t>(team);
  // Null has two causes here: a team value outside the four slots, or a team that has had no unit
  // listed since Init. Callers treat both as an empty team.
  return slot < teams.size() ? teams[slot].get() : nullptr;
}

const std::vector<CUnitBase*>* CUnitManager::TeamList(ETeam team) const {
  const auto slot = static_cast<std::size_t>(team);
  return slot < teams.size() ? teams[slot].get() : nullptr;
}

void CUnitManager::AddToLists(CUnitBase* unit) {
  const auto slot = static_cast<std::size_t>(unit->Blackboard().Team);
  if (slot < teams.size()) {
    if (!teams[slot]) {
      teams[slot] = std::make_unique<std::vector<CUnitBase*>>();
      teams[slot]->reserve(TeamListCapacity);
    }
    teams[slot]->push_back(unit);
  }
  units.push_back(unit);
  // Raised once both lists hold the unit, so a listener that queries the manager already finds it.
  OnUnitChanged.Invoke(unit);
}

void CUnitManager::Spawn(const SUnit& record, const std::function<void(CUnitBase*)>& onComplete) {
  if (record.Inventory.x >= 0 || grid == nullptr) return;
  CArenaGridElement* element = grid->GetElement(record.Position);
  // Every check on the record and its cell comes before TakeUnit, so a refused record takes
  // nothing out of the pool.
  if (element == nullptr || element->Unit != nullptr) return;
  CUnitBase* unit = TakeUnit(record.Unit());
  if (unit == nullptr) return;
  unit->SetTeam(record.Team());
  // The player's units keep the identity rotation and the others are turned 180 degrees about the
  // vertical axis, so the two sides face each other.
  unit->SetRotation(record.Team() == ETeam::Player ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f)
                                                   : glm::quat(glm::radians(glm::vec3(0.0f, 180.0f, 0.0f))));
  // The grid gets the unit before the lists do, so OnUnitChanged listeners and onComplete run when
  // it has been handed its cell.
  grid->AddUnit(unit, record.Position);
  AddToLists(unit);
  if (onComplete) onComplete(unit);
}

CUnitBase* CUnitManager::GetInventoryUnit(EUnit kind) {
  CUnitBase* unit = TakeUnit(kind);
  if (unit == nullptr) return nullptr;
  unit->SetTeam(ETeam::Player);
  unit->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // The unit gets no grid cell here. It is moved off the board before listing, so listeners do not
  // see it at the place of its last use.
  unit->SetPosition(InventoryUnitPosition);
  AddToLists(unit);
  return unit;
}

void CUnitManager::Return(CUnitBase* unit) {
  if (unit == nullptr) return;
  // A unit missing from a list is tolerated. Erasing, rather than swapping with the last entry,
  // keeps the remaining units in the order they were taken.
  if (const auto it = std::find(units.begin(), units.end(), unit); it != units.end()) units.erase(it);
  if (std::vector<CUnitBase*>* list = TeamList(unit->Blackboard().Team)) {
    if (const auto it = std::find(list->begin(), list->end(), unit); it != list->end()) list->erase(it);
  }
  if (unit->Config() != nullptr) {
    if (const auto it = pool.find(unit->Config()->Id()); it != pool.end()) it->second->Enqueue(unit);
  }
  // Raised last, when the lists no longer hold the unit, so counts made by a listener leave it
  // out.
  OnUnitChanged.Invoke(unit);
}

CUnitBase* CUnitManager::Merge(CUnitBase* first, CUnitBase* second) {
  if (first == nullptr || second == nullptr || first->Config() == nullptr || second->Config() == nullptr) return nullptr;
  if (first->Config()->Id() != second->Config()->Id()) return nullptr;
  // The result is taken before either input is returned; if none can be had, both inputs are still
  // in play.
  CUnitBase* merged = TakeUnit(first->Config()->MergeUnit());
  if (merged == nullptr) return nullptr;
  // The merged unit gets a team but no cell, position or rotation here; placing it is left to the
  // caller.
  merged->SetTeam(ETeam::Player);
  Return(first);
  Return(second);
  AddToLists(merged);
  return merged;
}

void CUnitManager::StartBattle() {
  for (CUnitBase* unit : units) unit->StartBattle();
}

namespace {

// Projectile kinds a unit's attack state fires (none for a unit without a ranged attack).
int ProjectileKinds(const CUnitBase& unit, std::array<EProjectile, 2>& kinds) {
  // A unit without an attack state gives null, every cast of null fails, and the result is 0. Only
  // the first entries of `kinds`, as many as the returned count, are meaningful.
  const CUnitStateBase* attack = unit.GetState(EUnitState::Attack);
  if (const auto* tank = dynamic_cast<const CUnitStateAttackTank*>(attack)) {
    kinds[0] = tank->projectile;
    return 1;
  }
  if (const auto* helicopter = dynamic_cast<const CUnitStateAttackHelicopter*>(attack)) {
    kinds[0] = helicopter->projectile;
    return 1;
  }
  if (const auto* boss = dynamic_cast<const CUnitStateAttackBoss*>(attack)) {
    kinds[0] = boss->mainProjectile;
    kinds[1] = boss->secondaryProjectile;
    // A boss that fires the same kind from both weapons counts it once, so it asks for two
    // projectiles of that kind and not four.
    return kinds[0] == kinds[1] ? 1 : 2;
  }
  return 0;
}

constexpr int ProjectilesInFlightPerShooter = 2;

// An event's invocation borrows a list for its listeners from the pool of their type (one per
// invocation in progress, so nested ones take more): `lists` lists with room for `room`
// listeners wait there, so the first hit, death or command of a battle takes no room.
template <class Event>
void WarmListenerLists(std::size_t lists, std::size_t room) {
  using Pool = typename Event::ListsPool;
  // Every list already waiting is given room too, so whichever comes first has it.
  std::vector<typename Pool::List> taken(std::max(lists, Pool::FreeCount()));
  // All lists are taken before any goes back. Returning each one at once could hand out the same
  // list again and leave the others without room. With five lists free and `lists` at 2, five are
  // taken and given room.
  for (auto& list : taken) {
    list = Pool::GetList();
    if (list.capacity() < room) list.reserve(room);
  }
  // Moving passes the reserved storage along; a copy of an empty list would not carry its
  // capacity.
  for (auto& list : taken) Pool::ReturnAndClearList(std::move(list));
}

}  // namespace

// Totals the needs of all listed units first, then makes one Reserve call per kind: three tanks
// with the same projectile ask for 6. Units listed after this call are not counted, so the line-up
// has to be complete.
void CUnitManager::ReservePoolsForBattle() {
  CProjectileManager* projectiles = ProjectileManager();
  CParticleSystemManager* effects = ParticleSystemManager();
  std::map<EProjectile, int> projectileNeed;
  std::map<EParticleSystem, int> effectNeed;
  for (CUnitBase* unit : units) {
    if (unit->Config() == nullptr) continue;
    const bool boss = unit->Config()->Type() == EUnitType::Boss;
    ++effectNeed[boss ? EParticleSystem::Death_Boss : EParticleSystem::Death];
    std::array<EProjectile, 2> kinds{};
    const int count = ProjectileKinds(*unit, kinds);
    // A unit that fires nothing has its death effect counted above, but needs no projectile,
    // muzzle flash or hit effect.
    if (count == 0) continue;
    for (int i = 0; i < count; ++i) projectileNeed[kinds[static_cast<std::size_t>(i)]] += ProjectilesInFlightPerShooter;
    ++effectNeed[EParticleSystem::Shot];
    // The hit effect a projectile of this shooter shows.
    const bool small = unit->Config()->Type() == EUnitType::Helicopter || unit->Attack().GetParameter() < 0.6;
    ++effectNeed[small ? EParticleSystem::HitSmall : EParticleSystem::Hit];
  }
  WarmListenerLists<decltype(OnUnitDamaged)>(2, 16);
  // OnUnitChanged has the same event type and therefore draws on these lists too.
  WarmListenerLists<decltype(OnUnitDeath)>(2, 16);
  WarmListenerLists<ZuvoEngine::CEvent<CUnitCommand*>>(4, 16);
  ++effectNeed[EParticleSystem::Victory];
  ++effectNeed[EParticleSystem::Defeat];
  if (projectiles != nullptr) {
    for (const auto& [kind, need] : projectileNeed) projectiles->Reserve(kind, need);
  }
  if (effects != nullptr) {
    for (const auto& [kind, need] : effectNeed) effects->Reserve(kind, need);
  }
}

// Compares squared distances, which gives the same order without a square root: an offset of (3,
// 0, 4) counts as 25. The comparison is strict, so of two equally near units the one listed first
// wins. Null means that the team has no living unit.
CUnitBase* CUnitManager::FindNearestUnit(const glm::vec3& position, ETeam team) const {
  const std::vector<CUnitBase*>* list = TeamList(team);
  if (list == nullptr) return nullptr;
  CUnitBase* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (CUnitBase* unit : *list) {
    if (unit->Blackboard().IsDead) continue;
    const glm::vec3 d = unit->Blackboard().Position - position;
    const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = unit;
    }
  }
  return best;
}

CProjectileManager* CUnitManager::ProjectileManager() { return arena != nullptr ? arena->ProjectileManager : nullptr; }

CParticleSystemManager* CUnitManager::ParticleSystemManager() {
  return arena != nullptr ? arena->ParticleSystemManager : nullptr;
}

bool CUnitManager::SamplePosition(const glm::vec3& point, glm::vec3& result) {
  // Without an arena or a mesh this returns false and leaves `result` as it was, so the return
  // value has to be checked before `result` is used.
  return arena != nullptr && arena->NavigationMesh != nullptr && arena->NavigationMesh->SamplePosition(point, result);
}

bool CUnitManager::GetRandomPosition(glm::vec3& result) {
  return arena != nullptr && arena->NavigationMesh != nullptr && arena->NavigationMesh->GetRandomPosition(result);
}

void CUnitManager::AddShake(float intensity) {
  CCameraController* camera = arena != nullptr ? arena->CameraController() : nullptr;
  if (camera != nullptr && camera->Shake != nullptr) camera->Shake->AddNoise(intensity);
}

int CUnitManager::GetAliveUnits(ETeam team) const {
  const std::vector<CUnitBase*>* list = TeamList(team);
  if (list == nullptr) return 0;
  int alive = 0;
  for (const CUnitBase* unit : *list) alive += unit->Blackboard().IsDead ? 0 : 1;
  return alive;
}

// Dead units still on the list count here, unlike in GetAliveUnits.
bool CUnitManager::HasPlayerUnits() const {
  const std::vector<CUnitBase*>* list = TeamList(ETeam::Player);
  return list != nullptr && !list->empty();
}

float CUnitManager::ComputeLevelCompleteness() const {
  const std::vector<CUnitBase*>* list = TeamList(ETeam::Enemy);
  if (list == nullptr) return 0.0f;
  float total = 0.0f;
  float alive = 0.0f;
  for (CUnitBase* unit : *list) {
    // Each unit weighs as much as its merge count. With one enemy of count 4 at health share 0.5
    // and a dead one of count 2, `alive` is 2 and `total` is 6, so the result is 1 - 2/6, about
    // 0.67.
    const float count = unit->Config() != nullptr ? static_cast<float>(unit->Config()->GetMergeCount()) : 0.0f;
    total += count;
    if (!unit->Blackboard().IsDead) alive += unit->Health().GetHealthPercentage() * count;
  }
  // No enemy strength at all: nothing was destroyed (a 0 / 0 share would reach the reward).
  if (total <= 0.0f) return 0.0f;
  return 1.0f - alive / total;
}

// Scans both teams in the order the units were taken and returns the first match. Death is not
// checked, so a fallen unit that is still listed can be found.
CUnitBase* CUnitManager::GetUnit(glm::ivec2 positionGrid) const {
  for (CUnitBase* unit : units) {
    if (unit->Blackboard().PositionGrid == positionGrid) return unit;
  }
  return nullptr;
}

// Hands out the live list, not a copy. Spawning or returning a unit of that team while a caller
// iterates over it invalidates the iterators.
const std::vector<CUnitBase*>* CUnitManager::GetUnits(ETeam team) const { return TeamList(team); }

// A kind appears once for every matching unit, so three equal units give three entries.
std::vector<EUnit> CUnitManager::GetLevelUnits(ETeam team, bool dead) const {
  std::vector<EUnit> kinds;
  if (const std::vector<CUnitBase*>* list = TeamList(team)) {
    for (const CUnitBase* unit : *list) {
      if (unit->Blackboard().IsDead == dead && unit->Config() != nullptr) kinds.push_back(unit->Config()->Id());
    }
  }
  return kinds;
}

void CUnitManager::Release() {
  for (CUnitBase* unit : units) {
    if (unit->Config() != nullptr) {
      if (const auto it = pool.find(unit->Config()->Id()); it != pool.end()) it->second->Enqueue(unit);
    }
    // Listeners run while the lists are still full, unlike in Return. They must not add or remove
    // units, because this loop is walking `units`.
    OnUnitChanged.Invoke(unit);
  }
  for (auto& list : teams) {
    // Cleared and not reset, so the next level reuses the reserved storage.
    if (list) list->clear();
  }
  units.clear();
  IsActive = false;
}

void CUnitManager::OnUpdate() {
  if (!IsActive) return;
  // An update may list or return units. The count is fixed up front so that newcomers wait for the
  // next frame, the second bound covers a shrinking list, and indexing stays valid if the vector
  // reallocates.
  const std::size_t count = units.size();
  for (std::size_t i = 0; i < count && i < units.size(); ++i) units[i]->UpdateUnit();
}

void CUnitManager::OnUnitAdded(SUnit record) {
  if (!IsActive) return;
  // The callback runs only for a unit that reached its cell, so ignored records play no effect.
  Spawn(record, [this](CUnitBase* unit) {
    if (playEffect) playEffect(EParticleSystem::BuyUnit, unit->Blackboard().Position);
  });
}

void CUnitManager::OnDestroyed() {
  OnUnitChanged.RemoveAllListeners();
  OnUnitDeath.RemoveAllListeners();
  OnUnitDamaged.RemoveAllListeners();
  if (playerDataManager != nullptr) {
    // A subscription left behind would have the player data call into a destroyed manager.
    playerDataManager->Units().OnUnitAdded.RemoveListener({this, &CUnitManager::OnUnitAdded});
    playerDataManager = nullptr;
  }
}

}  // namespace Cobaltfern
