// The merge grid: cell positions and teams, free-cell orders, finding cells by world point, and
// placing units (a boss stands in the middle of its row).
#include <gtest/gtest.h>

#include "tests/game/arena/ArenaFixture.h"

namespace Cobaltfern {
namespace {

// Runs a real grid with real pooled units on the fixture's wiring and compares its answers with
// literal cells and points. Units arrive either through the unit manager's spawn, which also
// leaves a saved record, or directly on a cell, which is enough where only occupancy matters. The
// later tests then read cells, unit blackboards and saved records side by side, since placing,
// releasing and removing treat those three differently.
class ArenaGridTest : public testing::ArenaTest {};

TEST_F(ArenaGridTest, CellsStandOnTheirCentresWithTheirTeams) {
  ASSERT_EQ(grid->Elements().size(), 28u);
  // Centres are 2 apart, so column c stands at x = -3 + 2c and row r at z = -6 + 2r: cell (3, 6)
  // gives (3, 0, 6).
  EXPECT_EQ(grid->GetElement({0, 0})->Position, glm::vec3(-3, 0, -6));
  EXPECT_EQ(grid->GetElement({3, 6})->Position, glm::vec3(3, 0, 6));
  EXPECT_EQ(grid->GetElement({2, 2})->Team, ETeam::Player);
  EXPECT_EQ(grid->GetElement({0, 3})->Team, ETeam::Enemy);
  EXPECT_EQ(grid->GetElement({4, 0}), nullptr);
}

TEST_F(ArenaGridTest, FreeCellsComeInTheirTeamsOrder) {
  const auto order = [&](ETeam team, int count) {
    std::vector<glm::ivec2> cells;
    for (int i = 0; i < count; ++i) {
      CArenaGridElement* cell = grid->GetFreeElement(team);
      cells.push_back(cell->PositionGrid);
      // The cell must be filled before the next question, or the grid would offer the same free
      // cell again.
      cell->SetUnit(unitManager->GetInventoryUnit(EUnit::Tank_01_Pershing));
    }
    return cells;
  };
  EXPECT_EQ(order(ETeam::Player, 6), (std::vector<glm::ivec2>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}}));
  EXPECT_EQ(order(ETeam::Enemy, 5), (std::vector<glm::ivec2>{{3, 6}, {2, 6}, {1, 6}, {0, 6}, {3, 5}}));
  EXPECT_FALSE(grid->IsGridOccupied());
  order(ETeam::Player, 6);
  // Only the player's side counts as occupied: its 12 cells are full while 16 - 5 = 11 enemy cells
  // are still free.
  EXPECT_TRUE(grid->IsGridOccupied());
  EXPECT_EQ(grid->GetFreePositions(ETeam::Player), 0);
  EXPECT_EQ(grid->GetFreeElement(ETeam::Player), nullptr);
  EXPECT_EQ(grid->GetFreePositions(ETeam::Enemy), 11);
}

TEST_F(ArenaGridTest, AWorldPointFindsTheNearestCellWithinReach) {
  // Halfway between (0, 0) and (1, 0): the lower index wins.
  EXPECT_EQ(grid->GetElement(-2.0f, 0.0f, -6.0f), grid->GetElement({0, 0}));
  EXPECT_EQ(grid->GetElement(-1.2f, 0.0f, -6.0f), grid->GetElement({1, 0}));
  // A squared distance of 2 from every centre is beside the board.
  EXPECT_EQ(grid->GetElement(-4.0f, 0.0f, -7.0f), nullptr);
  // Straight below the centre the squared distance is 1.5 * 1.5 = 2.25, out of reach; 1.3 * 1.3 =
  // 1.69 on the next line is within it.
  EXPECT_EQ(grid->GetElement(-3.0f, 0.0f, -7.5f), nullptr);
  EXPECT_EQ(grid->GetElement(-3.0f, 0.0f, -7.3f), grid->GetElement({0, 0}));
}

TEST_F(ArenaGridTest, AddUnitOnAFilledCellLeavesBothAlone) {
  CUnitBase* first = Place(EUnit::Tank_01_Pershing, {1, 1});
  CUnitBase* second = unitManager->GetInventoryUnit(EUnit::Helicopter_01_Hornet);
  grid->AddUnit(second, {1, 1});
  EXPECT_EQ(UnitAt({1, 1}), first);
  EXPECT_EQ(second->Blackboard().Position, CUnitManager::InventoryUnitPosition);
  EXPECT_EQ(data.Units().GetUnits(), (std::vector<SUnit>{SUnit::OnBoard(EUnit::Tank_01_Pershing, ETeam::Player, {1, 1})}));
  // A spawn onto a taken cell does nothing and reports nothing.
  bool completed = false;
  unitManager->Spawn(SUnit::OnBoard(EUnit::Tank_02_STRV, ETeam::Player, {1, 1}), [&](CUnitBase*) { completed = true; });
  EXPECT_FALSE(completed);
}

TEST_F(ArenaGridTest, ABossStandsInTheMiddleOfItsRowAndEnemiesFaceThePlayer) {
  CUnitBase* boss = Place(EUnit::Boss_01_DesertPhantom, {3, 5}, ETeam::Enemy);
  ASSERT_NE(boss, nullptr);
  // The cell's own centre is (3, 0, 4). Only x moves to the middle, and the grid position stays
  // (3, 5).
  EXPECT_EQ(boss->Blackboard().Position, glm::vec3(0, 0, 4));
  EXPECT_EQ(boss->Blackboard().PositionGrid, glm::ivec2(3, 5));
  EXPECT_NEAR(boss->transform().eulerAngles().y, 180.0f, 0.01f);
}

TEST_F(ArenaGridTest, ReleasingUnitsKeepsTheRecordsRemovingDoesNot) {
  Place(EUnit::Tank_01_Pershing, {0, 0});
  Place(EUnit::Tank_01_Pershing, {0, 4}, ETeam::Enemy);
  grid->ReleaseUnits();
  EXPECT_EQ(UnitAt({0, 0}), nullptr);
  EXPECT_EQ(data.Units().GetUnits().size(), 2u);
  unitManager->Release();
  // The removal needs an enemy standing on its cell again; the player's record survives although
  // its unit was never put back.
  unitManager->Spawn(SUnit::OnBoard(EUnit::Tank_01_Pershing, ETeam::Enemy, {0, 4}));
  grid->RemoveUnits(ETeam::Enemy);
  EXPECT_EQ(data.Units().GetUnits(), (std::vector<SUnit>{SUnit::OnBoard(EUnit::Tank_01_Pershing, ETeam::Player, {0, 0})}));
}

}  // namespace
}  // namespace Cobaltfern
