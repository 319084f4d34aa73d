/*
 * Keeps one board cell's place, unit and markings in step with each other. SetUnit is the central
 * step: it clears the previous unit with its record, then places the new unit and records it
 * through the owning grid. Taps are filtered here before the grid starts a drag.
 */
#include "game/arena/grid/CArenaGridElement.h"

#include "game/arena/grid/CArenaGrid.h"
#include "game/arena/units/CUnitBase.h"
#include "game/core/CPlayerDataUnits.h"
#include "platform/scene/MeshRenderer.h"

namespace Cobaltfern {
namespace {

void Show(platform::MeshRenderer* renderer, bool on) {
  if (renderer != nullptr && renderer->enabled() != on) renderer->SetEnabled(on);
}

}  // namespace

void CArenaGridElement::Init(CArenaGrid* owner) {
  grid = owner;
  SetState(false);
  SetSelected(false);
  SetMerge(false);
}

void CArenaGridElement::SetPosition(int x, int y, int width, int height) {
  PositionGrid = {x, y};
  // Centres the board on the origin with cells 2 apart: for width 4 the columns lie at -3, -1, 1
  // and 3, for height 7 the rows run from -6 to 6.
  Position = {static_cast<float>(x * 2 - width + 1), 0.0f, static_cast<float>(y * 2 - height + 1)};
  transform().SetPosition(Position);
}

// Null just empties the cell. A unit coming from another cell must be cleared there by the caller,
// since this cell does not know of the other.
void CArenaGridElement::SetUnit(CUnitBase* unit) {
  ClearUnit();
  Unit = unit;
  if (unit == nullptr) return;
  const EUnitType type = unit->Config() != nullptr ? unit->Config()->Type() : EUnitType::None;
  unit->SetPosition(GetUnitPosition(type));
  unit->SetPositionGrid(PositionGrid);
  if (grid != nullptr && grid->PlayerUnits() != nullptr) grid->PlayerUnits()->AddUnit(unit->GetPlayerData());
}

void CArenaGridElement::ClearUnit() {
  if (Unit != nullptr && grid != nullptr && grid->PlayerUnits() != nullptr) {
    grid->PlayerUnits()->RemoveUnit(Unit->GetPlayerData());
  }
  Unit = nullptr;
}

glm::vec3 CArenaGridElement::GetUnitPosition(EUnitType type) const {
  glm::vec3 position = Position;
  // A boss stands midway between the columns whichever cell holds it; the cell's own Position is
  // unchanged, so lookups by point are unaffected.
  if (type == EUnitType::Boss) position.x = 0.0f;
  return position;
}

void CArenaGridElement::SetState(bool on) {
  State = on;
  Show(graphicsBase, on);
}

void CArenaGridElement::SetSelected(bool on) { Show(graphicsSelected, on); }
void CArenaGridElement::SetMerge(bool on) { Show(graphicsMerge, on); }
bool CArenaGridElement::IsSelected() const { return graphicsSelected != nullptr && graphicsSelected->enabled(); }
bool CArenaGridElement::IsMerge() const { return graphicsMerge != nullptr && graphicsMerge->enabled(); }

void CArenaGridElement::OnPointerClick() {
  if (Team != ETeam::Player || Unit == nullptr || grid == nullptr || grid->IsMovementActive()) return;
  grid->OnGridClick(this);
}

}  // namespace Cobaltfern
