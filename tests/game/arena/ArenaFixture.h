#pragma once
// A small arena for tests: the shipped content, a player record, the 4 x 7 grid, the unit pools
// and the drag, wired to each other without a gameplay root. The drag reads the pointer's ground
// point from `pointer`; the drawer is a fake that tests fill.

#include <algorithm>
#include <optional>
#include <vector>

#include "game/arena/CArenaMovement.h"
#include "game/arena/grid/CArenaGrid.h"
#include "game/arena/grid/CArenaGridElement.h"
#include "game/arena/units/CUnitBase.h"
#include "game/arena/units/CUnitManager.h"
#include "game/arena/units/UnitTemplates.h"
#include "game/core/CPlayerData.h"
#include "game/core/CPlayerDataManager.h"
#include "game/core/CSaveHandlerCobaltfern.h"
#include "tests/game/core/ConfigTestSupport.h"
#include "tests/game/core/PlayerDataFakes.h"

namespace Cobaltfern::testing {

// A drawer with slots the test fills; the pointer is "on" slot `pointerSlot` when set.
class FakeDrawer : public IArenaInventory {
 public:
  explicit FakeDrawer(CPlayerDataUnits& units) : units(units) {}

  EUnit TryRemoveUnit() override {
    if (!pointerSlot) return EUnit::None;
    const auto it = std::find_if(stored.begin(), stored.end(), [&](const SUnit& u) { return u.Inventory == *pointerSlot; });
    if (it == stored.end()) return EUnit::None;
    const SUnit unit = *it;
    stored.erase(it);
    units.RemoveUnit(unit);
    takenFrom = unit.Inventory;
    return unit.Unit();
  }
  bool TryAddUnit(CUnitBase* unit) override {
    if (!available || unit == nullptr) return false;
    const glm::ivec2 slot = takenFrom.value_or(glm::ivec2(0, 0));
    const SUnit record = unit->GetPlayerData(slot);
    units.AddUnit(record);
    stored.push_back(record);
    return true;
  }
  void Store(EUnit kind, glm::ivec2 slot) {
    const SUnit record = SUnit::InDrawer(kind, slot);
    units.AddUnit(record);
    stored.push_back(record);
  }

  CPlayerDataUnits& units;
  std::vector<SUnit> stored;
  std::optional<glm::ivec2> pointerSlot;
  std::optional<glm::ivec2> takenFrom;
  bool available = true;
};

class ArenaTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    ASSERT_TRUE(resources->Init());
    CArenaGrid::RegisterTemplate();
    RegisterUnitTemplates();
    platform::GameObject* root = platform::GameObject::Create("Arena");
    grid = platform::GameObject::Create("Grid", &root->transform())->AddComponent<CArenaGrid>();
    movement = platform::GameObject::Create("Movement", &root->transform())->AddComponent<CArenaMovement>();
    unitManager = platform::GameObject::Create("Units", &root->transform())->AddComponent<CUnitManager>();
    grid->Init(&data.Units(), movement, nullptr);
    unitManager->Init(grid, nullptr, &resources->Units());
    movement->Init(grid, unitManager, &data.Units());
    movement->pointerGroundPoint = [this]() -> std::optional<glm::vec3> { return pointer; };
    movement->playSound = [this](EAudio sound) { sounds.push_back(sound); };
    movement->openUnlockedUnit = [this](EUnit kind) { unlockedScreens.push_back(kind); };
    movement->sendUnlockedUnit = [this](EUnit kind) { unlockedEvents.push_back(kind); };
  }

  // Puts a saved unit on its cell, as an arena entry does.
  CUnitBase* Place(EUnit kind, glm::ivec2 cell, ETeam team = ETeam::Player) {
    CUnitBase* placed = nullptr;
    unitManager->Spawn(SUnit::OnBoard(kind, team, cell), [&](CUnitBase* unit) { placed = unit; });
    return placed;
  }
  glm::vec3 CellCentre(glm::ivec2 cell) const { return grid->GetElement(cell)->Position; }
  CUnitBase* UnitAt(glm::ivec2 cell) const { return grid->GetElement(cell)->Unit; }
  static EUnit KindOf(const CUnitBase* unit) { return unit != nullptr ? unit->Config()->Id() : EUnit::None; }

  // The saved records, sorted, for comparing whole sets.
  std::vector<SUnit> Records() const {
    std::vector<SUnit> records = data.Units().GetUnits();
    std::sort(records.begin(), records.end(), [](const SUnit& a, const SUnit& b) {
      return std::tie(a.Position.x, a.Position.y, a.Inventory.x, a.Inventory.y) <
             std::tie(b.Position.x, b.Position.y, b.Inventory.x, b.Inventory.y);
    });
    return records;
  }

  RecordingServices services;
  CSaveHandlerCobaltfern handler;
  CPlayerDataManager manager{handler};
  CPlayerData& data = manager.Data();
  CArenaGrid* grid = nullptr;
  CArenaMovement* movement = nullptr;
  CUnitManager* unitManager = nullptr;
  std::optional<glm::vec3> pointer;
  std::vector<EAudio> sounds;
  std::vector<EUnit> unlockedScreens;
  std::vector<EUnit> unlockedEvents;
};

}  // namespace Cobaltfern::testing
