/*
 * Keeps the units on the board and in the drawer in one map, unitsDb, keyed by the cell a unit
 * occupies, so a cell holds at most one unit. The AddUnit overloads and AddUnitInventory first
 * find a free cell and then meet in AddUnit(const SUnit&), which stores, marks the record changed
 * and raises the events. unitSet separately remembers the player's unlocked kinds. A unit being
 * held is outside the map, so counting and saving have to include heldUnit themselves.
 */
#include "game/core/CPlayerDataUnits.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "game/core/CPlayerData.h"
#include "platform/core/Log.h"

namespace Cobaltfern {
namespace {

// The order is the search order. Enemy tanks fill from row 4 up and other enemies from row 6 down,
// so the two groups meet only as the rows fill; row 3 is searched for neither side.
constexpr std::array<int, 3> kEnemyTankRows{4, 5, 6};
constexpr std::array<int, 3> kEnemyOtherRows{6, 5, 4};
constexpr std::array<int, 3> kPlayerRows{0, 1, 2};

}  // namespace

std::string SUnit::ToString() const {
  return fmt::format("{0} {1} {2}", unit, team, fmt::format("({}, {})", Position.x, Position.y));
}

CPlayerDataUnits::~CPlayerDataUnits() {
  OnUnitAdded.RemoveAllListeners();
  OnUnitRemoved.RemoveAllListeners();
  OnUnitAddedUi.RemoveAllListeners();
}

bool CPlayerDataUnits::AddUnit(EUnit kind, ETeam team, const platform::Transform* element) {
  const std::optional<SUnitRecordInfo> record = GetConfigUnit(kind);
  if (!record) return false;  // logged by the lookup
  // A boss takes the boss cell or an enemy row whatever team is passed. Negative coordinates mean
  // that no cell was free; then only a player unit can fall back to the drawer.
  const glm::ivec2 cell = record->Type == EUnitType::Boss ? GetGridPositionBoss() : GetGridPosition(team, record->Type);
  if (cell.x >= 0 && cell.y >= 0) return AddUnit(SUnit::OnBoard(kind, team, cell), element);
  if (team == ETeam::Player) return AddUnitInventory(kind);
  platform::Log::Warning("CPlayerDataUnits: the enemy rows are full; the enemy unit {} was not placed", kind);
  return false;
}

bool CPlayerDataUnits::AddUnit(const SUnit& unit, const platform::Transform* element) {
  // try_emplace leaves an occupant untouched, so a taken cell returns false with no change mark
  // and no event. On success the map and unitSet are updated before the events, so listeners see
  // the finished state.
  const auto [it, stored] = unitsDb.try_emplace(GetUnitIndex(unit), unit);
  if (!stored) return false;
  MarkChanged();
  if (unit.Team() == ETeam::Player) AddToUnitSet(unit.Unit());
  OnUnitAdded.Invoke(unit);
  if (element != nullptr) OnUnitAddedUi.Invoke(unit, element);
  return true;
}

bool CPlayerDataUnits::AddUnitInventory(EUnit kind) {
  const SUnit unit = SUnit::InDrawer(kind, GetInventoryPosition());
  // GetInventoryPosition returns {0, 0} both when that cell is free and when the drawer is full;
  // this lookup tells the two apart.
  if (unitsDb.contains(GetUnitIndex(unit))) {
    platform::Log::Warning("CPlayerDataUnits: the board and the drawer are full; the player unit {} was not stored",
                           kind);
    return false;
  }
  return AddUnit(unit);
}

bool CPlayerDataUnits::RemoveUnit(const SUnit& unit) {
  // The entry is found by the key alone; the stored kind is not compared with the one passed in.
  // unitSet is left as it is, so a kind stays unlocked after its last unit is gone.
  if (unitsDb.erase(GetUnitIndex(unit)) == 0) return false;
  MarkChanged();
  OnUnitRemoved.Invoke(unit);
  return true;
}

void CPlayerDataUnits::UpgradeUnits(int rank) {
  for (auto& [key, unit] : unitsDb) {
    if (unit.Team() != ETeam::Player) continue;
    const std::optional<SUnitRecordInfo> record = GetConfigUnit(unit.Unit());
    if (!record || record->Rank >= rank) continue;
    const EUnit upgraded = GetConfigUnit(record->Type, rank);
    if (upgraded == EUnit::None || upgraded == unit.Unit()) continue;
    // Replaced in place with the same Position and Inventory, so the map key still fits the unit.
    // With the default numbering and rank 3, helicopter 100 becomes 102 if that kind exists;
    // otherwise the unit was skipped above.
    unit = SUnit(upgraded, unit.Team(), unit.Position, unit.Inventory);
    MarkChanged();
  }
}

std::vector<SUnit> CPlayerDataUnits::GetUnits() const {
  std::vector<SUnit> units;
  units.reserve(unitsDb.size());
  for (const auto& [key, unit] : unitsDb) units.push_back(unit);
  return units;
}

bool CPlayerDataUnits::ContainsUnit(EUnit kind) const {
  return std::find(unitSet.begin(), unitSet.end(), kind) != unitSet.end();
}

bool CPlayerDataUnits::CanAddUnit(int required, bool showTooltip) const {
  // The held unit was taken out of the map but still needs room when it is put down, so it counts
  // towards the capacity.
  int count = heldUnit && heldUnit->Team() == ETeam::Player ? 1 : 0;
  for (const auto& [key, unit] : unitsDb) {
    if (unit.Team() == ETeam::Player) ++count;
  }
  const int capacity = data->Progress().Level < CapacityFullFromLevel ? CapacityEarly : CapacityFull;
  const bool fits = count + required <= capacity;
  if (!fits && showTooltip) PlayerDataServices().ShowToast("Generic.NotEnoughSpace");
  return fits;
}

EUnit CPlayerDataUnits::GetHighestUnit(EUnitType type) const {
  EUnit best = type == EUnitType::None || type == EUnitType::Tank ? EUnit::Tank_01_Pershing : EUnit::Helicopter_01_Hornet;
  int bestRank = 0;
  for (const EUnit kind : unitSet) {
    const std::optional<SUnitRecordInfo> record = GetConfigUnit(kind);
    if (!record) continue;
    if (type != EUnitType::None && record->Type != type) continue;
    // Strictly greater, so among equal ranks the kind unlocked first wins; the order of unitSet
    // therefore matters. With nothing suitable unlocked, the starting value of best is returned.
    if (record->Rank > bestRank) {
      best = kind;
      bestRank = record->Rank;
    }
  }
  return best;
}

bool CPlayerDataUnits::IsBoardCellFree(int x, int y) const {
  return !unitsDb.contains(GetUnitIndex({x, y}, SUnit::NoInventory));
}

glm::ivec2 CPlayerDataUnits::GetGridPosition(ETeam team, EUnitType type) const {
  if (team == ETeam::Enemy) {
    // Enemies stay on their own rows: an enemy on a player cell would take the player's room
    // and stand inside the player's line-up.
    const auto& rows = type == EUnitType::Tank ? kEnemyTankRows : kEnemyOtherRows;
    for (const int y : rows) {
      // Enemies fill each row from the last column down, players from column 0 up. On an empty
      // board the first enemy tank gets (BoardColumns - 1, 4) and the first player unit (0, 0).
      for (int x = BoardColumns - 1; x >= 0; --x) {
        if (IsBoardCellFree(x, y)) return {x, y};
      }
    }
    return NoCell;
  }
  for (const int y : kPlayerRows) {
    for (int x = 0; x < BoardColumns; ++x) {
      if (IsBoardCellFree(x, y)) return {x, y};
    }
  }
  return NoCell;
}

glm::ivec2 CPlayerDataUnits::GetGridPositionBoss() const {
  if (IsBoardCellFree(BossCell.x, BossCell.y)) return BossCell;
  return GetGridPosition(ETeam::Enemy, EUnitType::Boss);
}

glm::ivec2 CPlayerDataUnits::GetInventoryPosition() const {
  std::array<bool, DrawerRows * DrawerSlots> taken{};
  for (const auto& [key, unit] : unitsDb) {
    const glm::ivec2 cell = unit.Inventory;
    // Cells outside the drawer are skipped, which also keeps the index below within the array.
    if (cell.x >= 0 && cell.x < DrawerRows && cell.y >= 0 && cell.y < DrawerSlots) {
      taken[static_cast<std::size_t>(cell.x * DrawerSlots + cell.y)] = true;
    }
  }
  for (int x = 0; x < DrawerRows; ++x) {
    for (int y = 0; y < DrawerSlots; ++y) {
      if (!taken[static_cast<std::size_t>(x * DrawerSlots + y)]) return {x, y};
    }
  }
  // Not a sign of success: a full drawer also ends here, so callers must check whether the cell is
  // taken.
  return {0, 0};
}

std::optional<SUnitRecordInfo> CPlayerDataUnits::GetConfigUnit(EUnit kind) {
  return PlayerDataServices().GetConfigUnit(kind);
}

EUnit CPlayerDataUnits::GetConfigUnit(EUnitType type, int rank) { return PlayerDataServices().GetConfigUnit(type, rank); }

void CPlayerDataUnits::AddToUnitSet(EUnit kind) {
  if (!ContainsUnit(kind)) unitSet.push_back(kind);
}

// Requires heldUnit to be set. Tries the unit's own cell, then a free board cell if it came from
// the board, then the drawer for a player unit. It only computes a place; the map and the held
// unit stay as they are.
std::optional<SUnit> CPlayerDataUnits::PlaceHeldUnit() const {
  const SUnit& held = *heldUnit;
  if (!unitsDb.contains(GetUnitIndex(held))) return held;
  // The cell it came from was filled while it was held.
  if (!held.IsInDrawer()) {
    const std::optional<SUnitRecordInfo> record = GetConfigUnit(held.Unit());
    const glm::ivec2 cell = GetGridPosition(held.Team(), record ? record->Type : EUnitType::None);
    if (cell != NoCell) return SUnit::OnBoard(held.Unit(), held.Team(), cell);
  }
  if (held.Team() == ETeam::Player) {
    const SUnit drawer = SUnit::InDrawer(held.Unit(), GetInventoryPosition());
    if (!unitsDb.contains(GetUnitIndex(drawer))) return drawer;
  }
  platform::Log::Error("CPlayerDataUnits: no free cell for the held unit {}; it is not saved", held.ToString());
  return std::nullopt;
}

CPlayerDataUnitsSerialized CPlayerDataUnits::Serialize() const {
  CPlayerDataUnitsSerialized serialized;
  serialized.Units.reserve(unitsDb.size() + 1);
  for (const auto& [key, unit] : unitsDb) serialized.Units.push_back(unit.ToSerialized());
  // Saving while a unit is held writes it with a cell of its own, so it is not lost if the game
  // closes before it is put down.
  if (heldUnit) {
    if (const std::optional<SUnit> placed = PlaceHeldUnit()) serialized.Units.push_back(placed->ToSerialized());
  }
  serialized.UnlockedUnits = unitSet;
  return serialized;
}

void CPlayerDataUnits::Deserialize(const CPlayerDataUnitsSerialized& serialized) {
  unitsDb.clear();
  unitSet.clear();
  heldUnit.reset();
  // Unlocked kinds go in first to keep their saved order; the AddUnit calls below then append only
  // player kinds missing from that list.
  for (const EUnit kind : serialized.UnlockedUnits) AddToUnitSet(kind);
  // A drawer cell outside the drawer's rows and slots (a damaged or foreign file) would hold a
  // unit no drawer shows: such units are placed once the others are in, in the first free cell.
  std::vector<SUnit> outside;
  for (const SUnitSerialized& saved : serialized.Units) {
    const SUnit unit(saved);
    if (unit.Team() == ETeam::Player && unit.IsInDrawer() && !IsDrawerCell(unit.Inventory)) {
      outside.push_back(unit);
      continue;
    }
    AddUnit(unit);
  }
  // Placing these earlier could take a cell that a later saved unit names as its own. The free
  // cell is looked up again for each unit because the previous one may have filled it.
  for (const SUnit& unit : outside) {
    const glm::ivec2 cell = GetInventoryPosition();
    platform::Log::Warning("CPlayerDataUnits: the saved drawer cell ({}, {}) of {} lies outside the drawer's {} rows "
                           "and {} slots; it goes to the first free cell",
                           unit.Inventory.x, unit.Inventory.y, unit.Unit(), DrawerRows, DrawerSlots);
    // InDrawer fails only when the drawer is full; the overload by kind then looks for a free
    // board cell and logs a warning if there is none.
    if (!AddUnit(SUnit::InDrawer(unit.Unit(), cell))) AddUnit(unit.Unit(), ETeam::Player);
  }
}

bool CPlayerDataUnits::IsDrawerCell(glm::ivec2 cell) {
  return cell.x >= 0 && cell.x < DrawerRows && cell.y >= 0 && cell.y < DrawerSlots;
}

}  // namespace Cobaltfern
