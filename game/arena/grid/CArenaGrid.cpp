/*
 * Builds the merge board from pooled cell objects and answers queries about it by scanning them.
 * Generating returns the old cells to the pool, then fills two views of the same cells: a
 * row-major array for scans and a map keyed by grid position. Units are held by the cells, so
 * AddUnit and RemoveUnits go through a cell's SetUnit, which also updates the player's records. A
 * tap travels from the cell to OnGridClick, which hands the unit to the movement, empties the cell
 * and lights the possible merge partners.
 */
#include "game/arena/grid/CArenaGrid.h"

#include <limits>

#include "game/arena/CArena.h"
#include "game/arena/CArenaLevelController.h"
#include "game/arena/camera/CCameraController.h"
#include "game/core/CGameController.h"
#include "game/core/CPlayerDataManager.h"
#include "game/arena/CArenaMovement.h"
#include "game/arena/grid/CArenaGridElement.h"
#include "game/arena/units/CUnitBase.h"
#include "game/core/CLayer.h"
#include "platform/core/Resources.h"
#include "platform/physics/Physics.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Models.h"
#include "platform/scene/MeshRenderer.h"

namespace Cobaltfern {
namespace {

constexpr int kPoolCapacity = 20;
constexpr float kCellSize = 2.0f;

// One mesh per marking, made once per run and found again by name.
platform::MeshId CellMesh(const char* name, float size, platform::Color fill, platform::Color border) {
  if (const platform::MeshId id = platform::Meshes::Find(name)) return id;
  return platform::Meshes::Create(platform::Models::GridCell(size, 0.06f, fill, border), name);
}

std::shared_ptr<platform::Material> CellMaterial() {
  // The weak pointer lets all markings share one material without keeping it alive: once the last
  // owner is gone, the next call makes a new one.
  static std::weak_ptr<platform::Material> shared;
  if (auto material = shared.lock()) return material;
  auto material = std::make_shared<platform::Material>("Unlit/Transparent", "GridCell");
  shared = material;
  return material;
}

platform::MeshRenderer* AddMarking(platform::GameObject& cell, const char* name, platform::MeshId mesh, float height) {
  platform::GameObject* object = platform::GameObject::Create(name, &cell.transform());
  object->transform().SetLocalPosition({0.0f, height, 0.0f});
  auto* renderer = object->AddComponent<platform::MeshRenderer>(mesh, CellMaterial());
  renderer->castShadows = false;
  // Markings start hidden; the cell switches them on through its SetState, SetSelected and
  // SetMerge.
  renderer->SetEnabled(false);
  return renderer;
}

}  // namespace

void CArenaGrid::RegisterTemplate() {
  platform::Resources::RegisterTemplate(ElementTemplate, [](platform::GameObject& root) {
    root.SetLayer(CLayer::Grid);
    auto* element = root.AddComponent<CArenaGridElement>();
    auto* collider = root.AddComponent<platform::BoxCollider>();
    // The collider spans the full 2.0 cell pitch while the drawn cells are 1.9 or 1.8 wide, so
    // taps in the visible gaps between cells still hit one.
    collider->size = {kCellSize, 0.1f, kCellSize};
    // Base marking: a faint white cell; selected: a bright fill; merge: a green frame and fill.
    element->graphicsBase = AddMarking(root, "Base", CellMesh("GridCell.Base", 1.9f, {1, 1, 1, 0.18f}, {1, 1, 1, 0.7f}),
                                       0.0f);
    // The three markings lie at heights 0, 0.005 and 0.01, so that those shown together do not
    // share a plane and flicker.
    element->graphicsSelected = AddMarking(
        root, "Selected", CellMesh("GridCell.Selected", 1.9f, {1, 1, 1, 0.45f}, {1, 1, 1, 1}), 0.005f);
    element->graphicsMerge = AddMarking(
        root, "Merge", CellMesh("GridCell.Merge", 1.8f, {0.35f, 1, 0.45f, 0.35f}, {0.35f, 1, 0.45f, 1}), 0.01f);
  });
}

void CArenaGrid::Init(CArena* pArena) {
  arena = pArena;
  CGameController* game = CGameController::IsNull() ? nullptr : CGameController::Instance();
  if (CCameraController* camera = game != nullptr ? game->CameraController() : nullptr) {
    // The camera is captured as a plain pointer, so it has to outlive this callback.
    isPointerOverUi = [camera] { return camera->IsPointerOverUi(); };
  }
  CPlayerDataManager* data = game != nullptr ? game->PlayerDataManager() : nullptr;
  Init(data != nullptr ? &data->Units() : nullptr, arena != nullptr ? arena->Movement : nullptr,
       arena != nullptr ? arena->LevelController : nullptr);
}

void CArenaGrid::Init(CPlayerDataUnits* units, CArenaMovement* pMovement, CArenaLevelController* pLevelController) {
  playerUnits = units;
  movement = pMovement;
  levelController = pLevelController;
  pool.reserve(kPoolCapacity);
  GenerateGrid(Width, Height);
}

// Builds the board row by row, cell (x, y) at index y * width + x: on the 4-wide board cell (2, 3)
// is number 14.
void CArenaGrid::GenerateGrid(int width, int height) {
  Release();
  grid.assign(static_cast<std::size_t>(width * height), nullptr);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      CArenaGridElement* element = InstantiateElement();
      // A cell that could not be made leaves a null in the array and no entry in the map, which is
      // why the scans below test for null.
      if (element == nullptr) continue;
      element->SetPosition(x, y, width, height);
      grid[static_cast<std::size_t>(y * width + x)] = element;
      elements[{x, y}] = element;
      // The division rounds down: with height 7 the limit is 3, giving the player three rows and
      // the enemy four.
      element->Team = y < height / 2 ? ETeam::Player : ETeam::Enemy;
    }
  }
}

// Takes a cell from the pool first and makes a new one only when the pool is empty. The template
// is registered on first need, so no earlier call to RegisterTemplate is required.
CArenaGridElement* CArenaGrid::InstantiateElement() {
  if (!pool.empty()) {
    CArenaGridElement* element = pool.back();
    pool.pop_back();
    return element;
  }
  if (!platform::Resources::HasTemplate(ElementTemplate)) RegisterTemplate();
  platform::GameObject* object = platform::Resources::Instantiate(ElementTemplate, &transform());
  CArenaGridElement* element = object != nullptr ? object->GetComponent<CArenaGridElement>() : nullptr;
  if (element == nullptr) {
    platform::Log::Error("CArenaGrid: the cell template '{}' made no cell", ElementTemplate);
    return nullptr;
  }
  element->Init(this);
  return element;
}

// The cells are not destroyed: they move to the pool, from which the next GenerateGrid draws them.
void CArenaGrid::Release() {
  for (CArenaGridElement* element : grid) {
    if (element != nullptr) pool.push_back(element);
  }
  grid.clear();
  elements.clear();
}

CArenaGridElement* CArenaGrid::GetElement(glm::ivec2 position) const {
  const auto it = elements.find(position);
  return it != elements.end() ? it->second : nullptr;
}

CArenaGridElement* CArenaGrid::GetElement(float x, float y, float z) const {
  CArenaGridElement* best = nullptr;
  // With centres 2 apart, the corner shared by four cells is at squared distance 1 + 1 = 2 from
  // each, so the strict comparison finds no cell exactly there, while a point on the middle of an
  // edge (distance 1) goes to the lower index.
  float bestDistance = 2.0f;
  const glm::vec3 point{x, y, z};
  for (CArenaGridElement* element : grid) {
    if (element == nullptr) continue;
    const glm::vec3 d = element->Position - point;
    const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = element;
    }
  }
  return best;
}

void CArenaGrid::AddUnit(CUnitBase* unit, glm::ivec2 position) {
  CArenaGridElement* element = GetElement(position);
  // An occupied cell has to be refused here, because SetUnit would push out the standing unit and
  // drop its record.
  if (element == nullptr || element->Unit != nullptr) return;
  element->SetUnit(unit);
}

CArenaGridElement* CArenaGrid::GetFreeElement(ETeam team) const {
  if (team == ETeam::Enemy) {
    // Walking backwards fills the enemy side from its far row: on the 4 x 7 board cell (3, 6)
    // comes first, whereas the player's side starts at (0, 0).
    for (auto it = grid.rbegin(); it != grid.rend(); ++it) {
      if (*it != nullptr && (*it)->Team == team && (*it)->Unit == nullptr) return *it;
    }
    return nullptr;
  }
  for (CArenaGridElement* element : grid) {
    if (element != nullptr && element->Team == team && element->Unit == nullptr) return element;
  }
  return nullptr;
}

int CArenaGrid::GetFreePositions(ETeam team) const {
  int count = 0;
  for (const CArenaGridElement* element : grid) {
    if (element != nullptr && element->Team == team && element->Unit == nullptr) ++count;
  }
  return count;
}

void CArenaGrid::SetGraphics(bool state) {
  for (CArenaGridElement* element : grid) {
    if (element != nullptr) element->SetState(state && element->Team == ETeam::Player);
  }
}

void CArenaGrid::SetGraphicsMerge(EUnit kind) {
  for (CArenaGridElement* element : grid) {
    if (element == nullptr) continue;
    const CUnitBase* unit = element->Unit;
    // The unit's own team decides here, not the cell's. Cells that fail the test are switched off,
    // so an earlier highlight does not linger.
    element->SetMerge(unit != nullptr && unit->Blackboard().Team == ETeam::Player && unit->Config() != nullptr &&
                      unit->Config()->Id() == kind);
  }
}

void CArenaGrid::Select(const glm::vec3& point, bool state) {
  for (CArenaGridElement* element : grid) {
    if (element != nullptr) element->SetSelected(false);
  }
  if (!state) return;
  // Height is set to 0, the level of the cell centres, so a point above the board does not lose
  // its cell through the distance limit.
  CArenaGridElement* element = GetElement(point.x, 0.0f, point.z);
  if (element != nullptr && element->Team == ETeam::Player) element->SetSelected(true);
}

bool CArenaGrid::IsMovementActive() const { return movement != nullptr && movement->IsActive; }

// Does not check the team or a drag already under way; the cell's OnPointerClick does so before
// calling.
void CArenaGrid::OnGridClick(CArenaGridElement* element) {
  if (element == nullptr || element->Unit == nullptr) return;
  if (levelController != nullptr && levelController->IsBattleActive()) return;
  if (isPointerOverUi && isPointerOverUi()) return;
  if (movement == nullptr) return;  // no drag without the arena's movement
  // The unit is kept in a local because emptying the cell clears its pointer, and the comparison
  // below still needs the kind. MoveUnit comes first so that it receives the cell while the unit
  // is still in it.
  CUnitBase* unit = element->Unit;
  movement->MoveUnit(element);
  element->SetUnit(nullptr);
  for (CArenaGridElement* other : grid) {
    if (other == nullptr) continue;
    const CUnitBase* standing = other->Unit;
    other->SetMerge(other != element && other->Team == ETeam::Player && standing != nullptr &&
                    standing->Config() != nullptr && unit->Config() != nullptr &&
                    standing->Config()->Id() == unit->Config()->Id());
  }
}

void CArenaGrid::ReleaseUnits() {
  for (CArenaGridElement* element : grid) {
    if (element != nullptr) element->ReleaseUnit();
  }
}

void CArenaGrid::RemoveUnits(ETeam team) {
  for (CArenaGridElement* element : grid) {
    if (element != nullptr && element->Team == team) element->SetUnit(nullptr);
  }
}

}  // namespace Cobaltfern
