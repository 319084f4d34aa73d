// Dragging units across the board: every drop outcome, from a cell or from the drawer, with the
// saved records kept exactly in step with what stands on the cells and in the drawer.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/arena/ArenaFixture.h"

namespace Cobaltfern {
namespace {

using testing::FakeDrawer;

// Plays whole drags through the movement component and compares three views afterwards: the saved
// records, the units on the cells, and the drawer's contents. Prepare sets up the units, Drag
// presses, moves and releases, and BoardAndDrawer reads back what is really standing there. A
// table of cases covers the drop outcomes, with one shared test body checking each row. The
// separate tests below look at states the table can't show, such as the middle of a drag or two
// merges in a row.
constexpr EUnit kTank1 = EUnit::Tank_01_Pershing;
constexpr EUnit kTank2 = EUnit::Tank_02_STRV;
constexpr EUnit kTank10 = EUnit::Tank_10_Leonardo;
constexpr EUnit kHeli1 = EUnit::Helicopter_01_Hornet;
// A marker, not a cell: Drag turns it into a ground point and never looks it up in the grid.
constexpr glm::ivec2 kOffBoard{-100, -100};

// One row of the drop table. The order inside `before` and `after` is free for the comparison,
// since both sides are sorted, but `sounds` must match in order.
struct SDropCase {
  const char* name;
  std::vector<SUnit> before;       // board units (spawned) and drawer units (stored)
  std::optional<glm::ivec2> from;  // the cell dragged from; none: drawer slot (0, 0)
  glm::ivec2 to;                   // the cell dropped on, or kOffBoard
  std::vector<SUnit> after;        // every saved record afterwards
  std::vector<EAudio> sounds;
  int unlocked = 0;                // "UnlockedUnit" events
};

SUnit Board(EUnit kind, glm::ivec2 cell) { return SUnit::OnBoard(kind, ETeam::Player, cell); }
SUnit Enemy(EUnit kind, glm::ivec2 cell) { return SUnit::OnBoard(kind, ETeam::Enemy, cell); }
SUnit Drawer(EUnit kind, glm::ivec2 slot) { return SUnit::InDrawer(kind, slot); }

class ArenaMovementTest : public testing::ArenaTest {
 protected:
  void SetUp() override {
    ArenaTest::SetUp();
    drawer = std::make_unique<FakeDrawer>(data.Units());
    // The movement is created by the base setup, so the drawer can only be attached after it.
    movement->SetInventory(drawer.get());
}
  void TearDown() override {
    // Detached first, so that the movement no longer points at the drawer when the fixture
    // destroys it.
    movement->SetInventory(nullptr);
    ArenaTest::TearDown();
}

  void Prepare(const std::vector<SUnit>& units) {
    for (const SUnit& unit : units) {
      // Both ways leave a record as well as a unit: Store writes the drawer record itself, and
      // Spawn does it for the board.
      if (unit.IsInDrawer()) {
        drawer->Store(unit.Unit(), unit.Inventory);
      } else {
        unitManager->Spawn(unit);
      }
    }
}
  // Presses on the cell (or the drawer slot (0, 0)), moves the pointer and releases.
  void Drag(std::optional<glm::ivec2> from, glm::ivec2 to) {
    if (from) {
      // The pointer is set before the press because the drag reads its ground point. With no
      // drawer slot set, the press takes nothing from the drawer, and the click on the cell starts
      // the drag.
      pointer = CellCentre(*from);
      movement->OnPointerDown(EInputKeyState::Down);
      grid->GetElement(*from)->OnPointerClick();
    } else {
      // From the drawer the press alone starts the drag: the fake hands out the unit in this slot
      // and remembers the slot for a later return. The slot is cleared again so that nothing more
      // can be taken.
      drawer->pointerSlot = glm::ivec2(0, 0);
      movement->OnPointerDown(EInputKeyState::Down);
      drawer->pointerSlot.reset();
    }
    // A failed assertion only leaves Drag, not the calling test, whose own checks still run.
    ASSERT_TRUE(movement->IsActive);
    // The first row stands at z = -6, so z = -12 lies 6 beyond it, out of reach of every cell.
    pointer = to == kOffBoard ? glm::vec3(0.0f, 0.0f, -12.0f) : CellCentre(to);
    // The movement follows the pointer in its frame update, so it needs frames at the new point
    // before the release.
    Frames(3);
    movement->OnPointerUp(EInputKeyState::Up);
}

  // The board as records: what every cell holds.
  std::vector<SUnit> BoardAndDrawer() const {
    std::vector<SUnit> seen;
    for (const CArenaGridElement* cell : grid->Elements()) {
      // Built from the cell's position and the unit's own kind and team, without reading the saved
      // records, so a mismatch between the two can show.
      if (cell->Unit != nullptr) seen.push_back(SUnit::OnBoard(KindOf(cell->Unit), cell->Unit->Blackboard().Team, cell->PositionGrid));
    }
    for (const SUnit& stored : drawer->stored) seen.push_back(stored);
    return seen;
}

  std::unique_ptr<FakeDrawer> drawer;
};

std::vector<SUnit> Sorted(std::vector<SUnit> units) {
  // Ordered by board cell, then by drawer slot; kind and team take no part in the order.
  std::sort(units.begin(), units.end(), [](const SUnit& a, const SUnit& b) {
    return std::tie(a.Position.x, a.Position.y, a.Inventory.x, a.Inventory.y) <
           std::tie(b.Position.x, b.Position.y, b.Inventory.x, b.Inventory.y);
  });
  return units;
}

class ArenaDropTest : public ArenaMovementTest, public ::testing::WithParamInterface<SDropCase> {};

// The source matters as much as the target. A tank dragged from (0, 0) onto a helicopter at (1, 0)
// trades places with it, while the same tank from the drawer returns to its slot. Two equal first
// tanks become one second tank on the target cell, but the tenth tank has no merge result, so two
// of them swap and the records look unchanged.
const SDropCase kDropCases[] = {
    {"own cell", {Board(kTank1, {0, 0})}, glm::ivec2{0, 0}, {0, 0}, {Board(kTank1, {0, 0})}, {}, 0},
    {"empty cell", {Board(kTank1, {0, 0})}, glm::ivec2{0, 0}, {2, 1}, {Board(kTank1, {2, 1})}, {}, 0},
    {"equal unit merges", {Board(kTank1, {0, 0}), Board(kTank1, {1, 0})}, glm::ivec2{0, 0}, {1, 0},
     {Board(kTank2, {1, 0})}, {EAudio::NewTank}, 1},
    {"equal unit without a merge result swaps", {Board(kTank10, {0, 0}), Board(kTank10, {1, 0})}, glm::ivec2{0, 0},
     {1, 0}, {Board(kTank10, {0, 0}), Board(kTank10, {1, 0})}, {}, 0},
    {"another kind swaps", {Board(kTank1, {0, 0}), Board(kHeli1, {1, 0})}, glm::ivec2{0, 0}, {1, 0},
     {Board(kHeli1, {0, 0}), Board(kTank1, {1, 0})}, {}, 0},
    {"enemy cell goes back", {Board(kTank1, {0, 0}), Enemy(kHeli1, {0, 4})}, glm::ivec2{0, 0}, {0, 4},
     {Board(kTank1, {0, 0}), Enemy(kHeli1, {0, 4})}, {}, 0},
    {"empty enemy cell goes back", {Board(kTank1, {0, 0})}, glm::ivec2{0, 0}, {2, 5}, {Board(kTank1, {0, 0})}, {}, 0},
    {"off the board goes into the drawer", {Board(kTank1, {0, 0})}, glm::ivec2{0, 0}, kOffBoard,
     {Drawer(kTank1, {0, 0})}, {}, 0},
    {"drawer to an empty cell", {Drawer(kTank1, {0, 0})}, std::nullopt, {3, 2}, {Board(kTank1, {3, 2})}, {}, 0},
    {"drawer onto an equal unit merges", {Drawer(kTank1, {0, 0}), Board(kTank1, {1, 1})}, std::nullopt, {1, 1},
     {Board(kTank2, {1, 1})}, {EAudio::NewTank}, 1},
    {"drawer onto another kind goes back", {Drawer(kTank1, {0, 0}), Board(kHeli1, {1, 1})}, std::nullopt, {1, 1},
     {Drawer(kTank1, {0, 0}), Board(kHeli1, {1, 1})}, {}, 0},
    {"drawer onto an enemy cell goes back", {Drawer(kTank1, {0, 0})}, std::nullopt, {1, 5}, {Drawer(kTank1, {0, 0})}, {}, 0},
    {"drawer off the board goes back", {Drawer(kTank1, {0, 0})}, std::nullopt, kOffBoard, {Drawer(kTank1, {0, 0})}, {}, 0},
};

TEST_P(ArenaDropTest, KeepsCellsDrawerAndRecordsInStep) {
  const SDropCase& c = GetParam();
  Prepare(c.before);
  Drag(c.from, c.to);
  EXPECT_FALSE(movement->IsActive);
  EXPECT_EQ(Sorted(data.Units().GetUnits()), Sorted(c.after));
  EXPECT_EQ(Sorted(BoardAndDrawer()), Sorted(c.after)) << "cells and drawer differ from the records";
  // Units out of the pools are exactly the ones on the board.
  int onBoard = 0;
  for (const SUnit& unit : c.after) onBoard += unit.IsInDrawer() ? 0 : 1;
  // This catches units that leave the board without going back to their pool: after a merge of two
  // units exactly one may remain in use.
  EXPECT_EQ(static_cast<int>(unitManager->GetUnits().size()), onBoard);
  EXPECT_EQ(sounds, c.sounds);
  EXPECT_EQ(static_cast<int>(unlockedEvents.size()), c.unlocked);
  // The screen and the event must be asked for together, with the same kinds in the same order.
  EXPECT_EQ(unlockedScreens, unlockedEvents);
  // Every cell is checked, not just the two involved, because a drag also lights cells elsewhere
  // on the board.
  for (const CArenaGridElement* cell : grid->Elements()) {
    EXPECT_FALSE(cell->IsSelected());
    EXPECT_FALSE(cell->IsMerge());
}
}

// Test names may hold only letters, digits and underscores, and must be unique, so "own cell"
// becomes own_cell. Two rows must not share a name.
INSTANTIATE_TEST_SUITE_P(Outcomes, ArenaDropTest, ::testing::ValuesIn(kDropCases), [](const ::testing::TestParamInfo<SDropCase>& param) {
  std::string name = param.param.name;
  std::replace(name.begin(), name.end(), ' ', '_');
  std::erase(name, '-');
  return name;
});

TEST_F(ArenaMovementTest, WithoutADrawerADropOffTheBoardGoesBackToItsCell) {
  // The fake now refuses every unit, which leaves the origin cell as the only place to go.
  drawer->available = false;
  Prepare({Board(kTank1, {2, 2})});
  Drag(glm::ivec2{2, 2}, kOffBoard);
  EXPECT_EQ(data.Units().GetUnits(), (std::vector<SUnit>{Board(kTank1, {2, 2})}));
  EXPECT_NE(UnitAt({2, 2}), nullptr);
}

TEST_F(ArenaMovementTest, OnlyTheFirstMergeIntoAKindUnlocksIt) {
  // Two separate pairs of the same kind, so the second merge makes a kind that the first has
  // already unlocked.
  Prepare({Board(kTank1, {0, 0}), Board(kTank1, {1, 0}), Board(kTank1, {2, 0}), Board(kTank1, {3, 0})});
  Drag(glm::ivec2{0, 0}, {1, 0});
  Drag(glm::ivec2{2, 0}, {3, 0});
  EXPECT_EQ(sounds, (std::vector<EAudio>{EAudio::NewTank, EAudio::Merge}));
  EXPECT_EQ(unlockedEvents, (std::vector<EUnit>{kTank2}));
  EXPECT_TRUE(data.Units().ContainsUnit(kTank2));
  // Each result stands on the cell that was dropped on, so (0, 0) and (2, 0) end up empty.
  EXPECT_EQ(Sorted(data.Units().GetUnits()), Sorted({Board(kTank2, {1, 0}), Board(kTank2, {3, 0})}));
}

TEST_F(ArenaMovementTest, APressLightsEqualUnitsAndTheCellUnderThePointer) {
  // One unit for each answer: an equal tank at (3, 1) that lights up, another kind at (1, 0), and
  // an equal tank of the enemy at (0, 4); the last two must stay dark.
  Prepare({Board(kTank1, {0, 0}), Board(kTank1, {3, 1}), Board(kHeli1, {1, 0}), Enemy(kTank1, {0, 4})});
  pointer = CellCentre({0, 0});
  movement->OnPointerDown(EInputKeyState::Down);
  grid->GetElement({0, 0})->OnPointerClick();
  pointer = CellCentre({2, 2});
  Frames(1);
  EXPECT_TRUE(grid->GetElement({3, 1})->IsMerge());
  EXPECT_FALSE(grid->GetElement({1, 0})->IsMerge());
  EXPECT_FALSE(grid->GetElement({0, 4})->IsMerge());
  EXPECT_TRUE(grid->GetElement({2, 2})->IsSelected());
  // Mid-drag the unit has left the records, and the save hook holds it at its cell.
  ASSERT_TRUE(data.Units().HeldUnit().has_value());
  EXPECT_EQ(*data.Units().HeldUnit(), Board(kTank1, {0, 0}));
  EXPECT_EQ(data.Serialize().Units.Units.size(), 4u);  // three on the board and the held one
  // The pointer is still over the empty cell (2, 2), so this release is a normal drop and ends the
  // hold.
  movement->OnPointerUp(EInputKeyState::Up);
  EXPECT_FALSE(data.Units().HeldUnit().has_value());
}

TEST_F(ArenaMovementTest, TapsOnEmptyOrEnemyCellsOrDuringADragStartNothing) {
  Prepare({Board(kTank1, {0, 0}), Board(kTank1, {1, 0}), Enemy(kTank1, {0, 4})});
  grid->GetElement({2, 0})->OnPointerClick();
  grid->GetElement({0, 4})->OnPointerClick();
  EXPECT_FALSE(movement->IsActive);
  // A click on the cell is enough to start a drag, even without a press reported to the movement
  // first.
  grid->GetElement({0, 0})->OnPointerClick();
  ASSERT_TRUE(movement->IsActive);
  grid->GetElement({1, 0})->OnPointerClick();
  // The second tap would have replaced the command or lifted the unit at (1, 0); the drag still
  // belongs to (0, 0) and the other tank stands where it was.
  EXPECT_EQ(movement->ActiveCommand().Element, grid->GetElement({0, 0}));
  EXPECT_NE(UnitAt({1, 0}), nullptr);
}

}  // namespace
}  // namespace Cobaltfern
