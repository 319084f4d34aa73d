#pragma once
// The 4 x 7 merge board. Rows 0 to 2 (the negative-z end) are the player's, rows 3 to 6 the
// enemy's. The grid makes the cells once, finds them by grid position or world point, hands out
// free cells, lights cells during a drag and starts a drag when a filled player cell is tapped.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/core/Enums.h"
#include "platform/core/Component.h"

namespace Cobaltfern {

class CArena;
class CArenaGridElement;
class CArenaLevelController;
class CArenaMovement;
class CPlayerDataUnits;
class CUnitBase;

class CArenaGrid : public platform::Component {
 public:
  static constexpr int Width = 4;
  static constexpr int Height = 7;
  // Object template of one cell.
  static constexpr const char* ElementTemplate = "Arena/GridElement";

  // Registers the cell template (base marking, selected and merge highlights, a collider on the
  // Grid layer).
  static void RegisterTemplate();

  // Keeps the arena's parts and builds the 4 x 7 board.
  void Init(CArena* arena);
  // The same with the collaborators named one by one (what Init(arena) takes from the arena).
  // `units` is the player's record part that the cells keep in step; the others may be null.
  void Init(CPlayerDataUnits* units, CArenaMovement* movement, CArenaLevelController* levelController);

  void GenerateGrid(int width, int height);
  void Release();

  CArenaGridElement* GetElement(glm::ivec2 position) const;
  // The nearest cell whose centre lies at a squared distance below 2 from the point; the first
  // of equal distances in index order wins; null when none is that close.
  CArenaGridElement* GetElement(float x, float y, float z) const;
  CArenaGridElement* GetElement(const glm::vec3& point) const { return GetElement(point.x, point.y, point.z); }
  // Places the unit on the cell when it exists and is empty; otherwise nothing happens.
  void AddUnit(CUnitBase* unit, glm::ivec2 position);
  // Enemy: the empty enemy cell of highest index; any other team: its empty cell of lowest index.
  CArenaGridElement* GetFreeElement(ETeam team) const;
  bool IsGridOccupied() const { return GetFreeElement(ETeam::Player) == nullptr; }
  int GetFreePositions(ETeam team) const;
  // Player cells show their base marking when `state` is set; enemy cells never do.
  void SetGraphics(bool state);
  // The merge highlight on exactly the cells holding a player unit of that kind.
  void SetGraphicsMerge(EUnit kind);
  // Hides every selected highlight, then (when `state`) lights the player cell under the point.
  void Select(const glm::vec3& point, bool state);
  bool IsMovementActive() const;
  // A tap on a filled player cell: the drag of its unit starts and the cell is emptied.
  void OnGridClick(CArenaGridElement* element);
  // Every cell forgets its unit; the records stay.
  void ReleaseUnits();
  // Every cell of the team is emptied, with its records.
  void RemoveUnits(ETeam team);

  const std::vector<CArenaGridElement*>& Elements() const { return grid; }
  CPlayerDataUnits* PlayerUnits() const { return playerUnits; }
  CArenaMovement* Movement() const { return movement; }

  // Whether the pointer is over the interface (taps there never reach the board). Set from the
  // camera controller; without one the pointer is never over the interface.
  std::function<bool()> isPointerOverUi;

 private:
  CArenaGridElement* InstantiateElement();

  std::vector<CArenaGridElement*> pool;
  std::vector<CArenaGridElement*> grid;
  struct IvecLess {
    bool operator()(const glm::ivec2& a, const glm::ivec2& b) const { return a.x != b.x ? a.x < b.x : a.y < b.y; }
  };
  std::map<glm::ivec2, CArenaGridElement*, IvecLess> elements;
  CArena* arena = nullptr;
  CPlayerDataUnits* playerUnits = nullptr;
  CArenaMovement* movement = nullptr;
  CArenaLevelController* levelController = nullptr;
};

}  // namespace Cobaltfern
