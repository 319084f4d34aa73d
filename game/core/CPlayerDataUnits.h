#pragma once
// Every unit the game must restore: the player's units on the board and in the storage drawer,
// the enemy units of the level in progress, and the set of kinds the player ever owned.
//
// Board: 4 columns (x 0..3) by 7 rows (y 0..6); rows 0..2 are the player's, 3..6 the enemy's.
// Drawer: 20 cells, Inventory.x 0..3 the drawer row and Inventory.y 0..4 the slot in the row.
// A board unit has Inventory (-1, -1); a drawer unit has Position (0, 0). Units are keyed by
// (Position.x, Position.y, Inventory.x x 1000 + Inventory.y).

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/CEvent.h"
#include "game/core/CPlayerDataBase.h"
#include "game/core/CPlayerDataSerialized.h"
#include "game/core/CPlayerDataServices.h"
#include "game/core/Enums.h"

namespace platform {
class Transform;
}

namespace Cobaltfern {

struct SUnit {
  static constexpr glm::ivec2 NoInventory{-1, -1};

  glm::ivec2 Position{0, 0};
  glm::ivec2 Inventory{-1, -1};

  SUnit() = default;
  SUnit(EUnit kind, ETeam team, glm::ivec2 position, glm::ivec2 inventory)
      : Position(position), Inventory(inventory), unit(kind), team(team) {}
  explicit SUnit(const SUnitSerialized& s) : SUnit(s.Unit, s.Team, s.Position, s.Inventory) {}

  // A unit on a board cell, and a player unit in a drawer cell.
  static SUnit OnBoard(EUnit kind, ETeam team, glm::ivec2 cell) { return SUnit(kind, team, cell, NoInventory); }
  static SUnit InDrawer(EUnit kind, glm::ivec2 cell) { return SUnit(kind, ETeam::Player, {0, 0}, cell); }

  EUnit Unit() const { return unit; }
  ETeam Team() const { return team; }
  bool IsInDrawer() const { return Inventory != NoInventory; }
  SUnitSerialized ToSerialized() const { return SUnitSerialized{unit, team, Position, Inventory}; }

  // Equal when kind, Position and Inventory are equal (the team is not compared).
  bool operator==(const SUnit& other) const {
    return unit == other.unit && Position == other.Position && Inventory == other.Inventory;
  }
  std::int32_t GetHashCode() const {
    return (static_cast<std::int32_t>(unit) * 397) ^ (Position.y + Position.x * 1000);
  }
  // "Tank_01_Pershing Player (0, 1)": kind, team and position.
  std::string ToString() const;

 private:
  EUnit unit = EUnit::None;
  ETeam team = ETeam::None;
};

using SUnitKey = glm::ivec3;

class CPlayerDataUnits : public CPlayerDataBase {
 public:
  static constexpr int BoardColumns = 4;
  static constexpr int BoardRows = 7;
  static constexpr int DrawerRows = 4;
  static constexpr int DrawerSlots = 5;
  // The room for player units (board and drawer) below level 3, and from level 3 on.
  static constexpr int CapacityEarly = 12;
  static constexpr int CapacityFull = 32;
  static constexpr int CapacityFullFromLevel = 3;
  static constexpr glm::ivec2 NoCell{-1, -1};
  static constexpr glm::ivec2 BossCell{2, 5};

  explicit CPlayerDataUnits(CPlayerData& owner) : CPlayerDataBase(owner) {}
  ~CPlayerDataUnits() override;

  // A new unit of the kind at the first free cell for its team and type. A player unit that
  // finds no board cell goes to the drawer; an enemy unit that finds no enemy cell is not
  // stored (logged). True when the unit was stored.
  bool AddUnit(EUnit kind, ETeam team, const platform::Transform* element = nullptr);
  // The keyed add: stores a prepared unit under its key; nothing when the key is taken.
  bool AddUnit(const SUnit& unit, const platform::Transform* element = nullptr);
  // A player unit of the kind in the first free drawer cell; with the drawer full nothing is
  // stored (logged).
  bool AddUnitInventory(EUnit kind);
  // Removes the entry with the unit's key; OnUnitRemoved is raised only when one was removed.
  bool RemoveUnit(const SUnit& unit);
  // Every player unit of a lower rank becomes, in place, the unit of its type at `rank`; no events.
  void UpgradeUnits(int rank);

  // All stored units of both teams, board and drawer.
  std::vector<SUnit> GetUnits() const;
  std::vector<EUnit> GetUnlockedUnits() const { return unitSet; }
  bool ContainsUnit(EUnit kind) const;
  // Whether `required` more player units fit: 12 below level 3, 32 from level 3 on. When they
  // do not and `showTooltip` is set, the "Generic.NotEnoughSpace" toast shows.
  bool CanAddUnit(int required, bool showTooltip) const;
  // The player's highest owned kind of a type (any type for None).
  EUnit GetHighestUnit(EUnitType type) const;

  // The first free board cell for a team and type, or (-1, -1). Enemy units search only the
  // enemy rows: tanks rows 4, 5, 6, other types rows 6, 5, 4, columns 3 to 0 in each. Player
  // units search rows 0, 1, 2, columns 0 to 3. Row 3 is never chosen.
  glm::ivec2 GetGridPosition(ETeam team, EUnitType type) const;
  // (2, 5) when free, else the enemy search for a non-tank type.
  glm::ivec2 GetGridPositionBoss() const;
  // The first free drawer cell, row by row and slot by slot; (0, 0) (taken) when the drawer is full.
  glm::ivec2 GetInventoryPosition() const;

  // Whether (row, slot) is one of the drawer's cells.
  static bool IsDrawerCell(glm::ivec2 cell);

  static std::optional<SUnitRecordInfo> GetConfigUnit(EUnit kind);
  static EUnit GetConfigUnit(EUnitType type, int rank);

  static SUnitKey GetUnitIndex(const SUnit& unit) { return GetUnitIndex(unit.Position, unit.Inventory); }
  static SUnitKey GetUnitIndex(glm::ivec2 position, glm::ivec2 inventory) {
    return SUnitKey(position.x, position.y, inventory.x * 1000 + inventory.y);
  }

  // The drag hook. The drag code takes a picked-up unit out of the record and hands it here,
  // as it was at the cell it came from, until it is dropped; a save in between writes it back
  // at that cell (or, when that cell was filled meanwhile, at the first free cell), so no pause
  // loses a unit. The held unit counts towards CanAddUnit.
  void HoldUnit(const SUnit& unit) { heldUnit = unit; }
  void ReleaseHeldUnit() { heldUnit.reset(); }
  const std::optional<SUnit>& HeldUnit() const { return heldUnit; }

  CPlayerDataUnitsSerialized Serialize() const;
  // Empties both tables, takes the owned kinds, then adds every unit with the keyed add (so
  // OnUnitAdded fires per unit). A player unit saved in a drawer cell outside the drawer is
  // logged and placed in the first free drawer cell (else the first free cell for it).
  void Deserialize(const CPlayerDataUnitsSerialized& serialized);

  ZuvoEngine::CEvent<SUnit> OnUnitAdded;
  ZuvoEngine::CEvent<SUnit> OnUnitRemoved;
  // A unit was stored for a screen element (reward effects).
  ZuvoEngine::CEvent<SUnit, const platform::Transform*> OnUnitAddedUi;

 private:
  struct KeyLess {
    bool operator()(const SUnitKey& a, const SUnitKey& b) const {
      if (a.x != b.x) return a.x < b.x;
      if (a.y != b.y) return a.y < b.y;
      return a.z < b.z;
    }
  };

  bool IsBoardCellFree(int x, int y) const;
  void AddToUnitSet(EUnit kind);
  // Where the held unit is written: its own cell, or the first free one; nothing when none is free.
  std::optional<SUnit> PlaceHeldUnit() const;

  std::map<SUnitKey, SUnit, KeyLess> unitsDb;
  // Owned kinds in the order they were first owned (ties of GetHighestUnit keep the earlier).
  std::vector<EUnit> unitSet;
  std::optional<SUnit> heldUnit;
};

}  // namespace Cobaltfern
