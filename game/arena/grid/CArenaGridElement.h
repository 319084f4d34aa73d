#pragma once
// One cell of the merge grid: its world and grid position, its team and the unit standing on it.
// Putting a unit on the cell or taking it off writes the player's saved unit records at once, so
// the board and the records never disagree.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/arena/input/ICollisionHandler.h"
#include "game/core/Enums.h"
#include "platform/core/Component.h"

namespace platform {
class MeshRenderer;
}

namespace Cobaltfern {

class CArenaGrid;
class CUnitBase;

class CArenaGridElement : public platform::Component, public ICollisionHandler {
 public:
  // Renderers of the cell template: the base marking, the highlight under the dragged unit and
  // the highlight of cells that can merge with it.
  platform::MeshRenderer* graphicsBase = nullptr;
  platform::MeshRenderer* graphicsSelected = nullptr;
  platform::MeshRenderer* graphicsMerge = nullptr;

  glm::vec3 Position{0.0f};
  glm::ivec2 PositionGrid{0, 0};
  ETeam Team = ETeam::None;
  bool State = false;
  CUnitBase* Unit = nullptr;

  void Init(CArenaGrid* owner);
  // Grid cell (x, y); the centre lies at (x * 2 - width + 1, 0, y * 2 - height + 1).
  void SetPosition(int x, int y, int width, int height);
  // Clears the cell (its unit's record removed), then places the unit: moved to the cell centre
  // (a boss to x = 0 of the row), given the cell's grid position, its record added.
  void SetUnit(CUnitBase* unit);
  // Removes the record of the unit standing here, then forgets it.
  void ClearUnit();
  // The cell centre, with x = 0 for a boss.
  glm::vec3 GetUnitPosition(EUnitType type) const;
  void SetState(bool on);
  void SetSelected(bool on);
  void SetMerge(bool on);
  bool IsSelected() const;
  bool IsMerge() const;
  // Forgets the unit without touching the records (units going back to their pools).
  void ReleaseUnit() { Unit = nullptr; }
  void Release() { Unit = nullptr; }

  CArenaGrid* Grid() const { return grid; }

  // A tap on the cell: a filled player cell starts a drag when none is active.
  void OnPointerClick() override;
  void OnPointerHold() override {}

 private:
  CArenaGrid* grid = nullptr;
};

}  // namespace Cobaltfern
