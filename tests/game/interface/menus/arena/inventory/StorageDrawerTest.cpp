// The storage drawer in the running game: a finger drags units from the board into its cells and
// back, the saved records follow every move and survive a restart, the drawer is there only from
// level 3, its rows grow with what it holds, and it slides shut when another menu opens.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <tuple>
#include <string>
#include <vector>

#include "game/arena/CArena.h"
#include "game/arena/CArenaController.h"
#include "game/arena/CArenaMovement.h"
#include "game/arena/camera/CCameraController.h"
#include "game/arena/camera/CCameraMovement.h"
#include "game/arena/grid/CArenaGrid.h"
#include "game/arena/grid/CArenaGridElement.h"
#include "game/arena/units/CUnitBase.h"
#include "game/core/CConfigUnit.h"
#include "game/arena/CUnitOpeningController.h"
#include "game/core/CGameSystemManager.h"
#include "game/core/CPlayerDataProgress.h"
#include "game/interface/menus/arena/CMenuArena.h"
#include "game/interface/menus/arena/inventory/CMenuArenaInventory.h"
#include "game/interface/menus/arena/inventory/CMenuArenaInventoryCore.h"
#include "platform/ui/Canvas.h"
#include "tests/game/interface/menus/GameMenuFixture.h"

namespace Cobaltfern {

// Failures name the units.
static void PrintTo(const SUnit& unit, std::ostream* os) {
  const glm::ivec2 cell = unit.IsInDrawer() ? unit.Inventory : unit.Position;
  *os << fmt::format("{} {} ({}, {})", unit.Unit(), unit.IsInDrawer() ? "drawer" : "board", cell.x, cell.y);
}

namespace menutest {
namespace {

using platform::ui::RectTransform;

constexpr EUnit kTank1 = EUnit::Tank_01_Pershing;
constexpr EUnit kTank2 = EUnit::Tank_02_STRV;
constexpr EUnit kHeli1 = EUnit::Helicopter_01_Hornet;

SUnit Board(EUnit kind, glm::ivec2 cell) { return SUnit::OnBoard(kind, ETeam::Player, cell); }
SUnit Drawer(EUnit kind, glm::ivec2 cell) { return SUnit::InDrawer(kind, cell); }

class StorageDrawer : public GameMenuTest {
 protected:
  // A player at `level` whose save holds `units`, in the arena with its menu open.
  void EnterArena(int level, const std::vector<SUnit>& units) {
    StartNewPlayer(6000);
    data->Progress().Level = level;
    for (const SUnit& unit : units) ASSERT_TRUE(data->Units().AddUnit(unit)) << unit.ToString();
    data->Save();
    Restart();
    LoadArena();
  }
  void LoadArena() {
    CGameController::Instance()->GameSystemManager()->LoadGameSystem(EGameSystemType::Arena, false, {});
    for (int i = 0; i < 600 && !TakesPresses("MenuArena/ButtonSettings"); ++i) Frames(1);
    ASSERT_TRUE(TakesPresses("MenuArena/ButtonSettings"));
    Frames(60);  // the camera settles on the arena view
    const auto* menu = manager->GetExistingMenu<CMenuArena>(ToId(EMenuId::Arena));
    ASSERT_NE(menu, nullptr);
    drawer = menu->gameObject().GetComponentInChildren<CMenuArenaInventory>(true);
    ASSERT_NE(drawer, nullptr);
    ASSERT_NE(drawer->Core(), nullptr);
    log.Clear();
  }

  static CArena* Arena() {
    const auto* controller = CGameController::Instance()->GameSystemManager()->TryGetController<CArenaController>();
    return controller != nullptr ? controller->Arena() : nullptr;
  }
  static glm::vec2 BoardPoint(glm::ivec2 cell) {
    const CArenaGridElement* element = Arena()->Grid->GetElement(cell);
    const glm::vec3 screen = CGameController::Instance()->CameraController()->ConvertWorldToScreen(element->Position);
    return glm::vec2(screen.x, screen.y);
  }
  static glm::vec2 DrawerPoint(glm::ivec2 cell) {
    return platform::ui::UiElementScreenCentre(fmt::format("Row_{}/Cell_{}_{}", cell.x, cell.x, cell.y)).value();
  }
  static glm::vec2 AreaPoint() { return platform::ui::UiElementScreenCentre("Inventory/Area").value(); }

  // A finger: press, moves (a few frames at each point) and release.
  void Press(glm::vec2 point) {
    platform::Input::QueuePointerDown(point);
    Frames(2);
  }
  void MoveTo(glm::vec2 point, int frames = 4) {
    platform::Input::QueuePointerMove(point);
    Frames(frames);
  }
  void Lift(glm::vec2 point) {
    platform::Input::QueuePointerUp(point);
    Frames(2);
  }
  // Drags the unit on a board cell over the drop area (the drawer opens) onto a drawer cell.
  void DragBoardToDrawer(glm::ivec2 from, glm::ivec2 cell) {
    Press(BoardPoint(from));
    ASSERT_TRUE(Arena()->Movement->IsActive);
    MoveTo(AreaPoint(), 40);  // the drawer slides open and the camera lifts the board
    ASSERT_EQ(drawer->ActiveState(), EInventoryState::Open);
    const glm::vec2 target = DrawerPoint(cell);
    MoveTo(target);
    Lift(target);
  }
  void DragDrawerToBoard(glm::ivec2 cell, glm::ivec2 to) {
    const glm::vec2 start = DrawerPoint(cell);
    Press(start);
    ASSERT_TRUE(Arena()->Movement->IsActive);
    MoveTo(BoardPoint(to), 30);
    Lift(BoardPoint(to));
  }
  void OpenDrawer() {
    Tap("Inventory/Panel/ButtonInventory");
    Frames(40);
    ASSERT_EQ(drawer->ActiveState(), EInventoryState::Open);
  }

  // The player's saved units, board first, in a fixed order.
  std::vector<SUnit> PlayerUnits() const {
    std::vector<SUnit> units;
    for (const SUnit& unit : data->Units().GetUnits()) {
      if (unit.Team() == ETeam::Player) units.push_back(unit);
    }
    std::sort(units.begin(), units.end(), [](const SUnit& a, const SUnit& b) {
      const auto key = [](const SUnit& u) {
        return std::make_tuple(u.IsInDrawer(), u.Position.x, u.Position.y, u.Inventory.x, u.Inventory.y);
      };
      return key(a) < key(b);
    });
    return units;
  }
  // What the drawer shows: every shown widget's kind and cell.
  std::vector<SUnit> DrawerShows() const {
    std::vector<SUnit> shown;
    for (int row = 0; row < CMenuArenaInventory::MaxRowCount; ++row) {
      for (int slot = 0; slot < CMenuArenaInventory::RowItemCount; ++slot) {
        if (const CMenuArenaInventoryUnit* widget = drawer->GetUnit({row, slot})) {
          shown.push_back(Drawer(widget->ActiveUnit(), {row, slot}));
        }
      }
    }
    return shown;
  }
  // The widget shows over its cell, and moves with the panel.
  void ExpectWidgetOnItsCell(glm::ivec2 cell) const {
    CMenuArenaInventoryUnit* widget = drawer->GetUnit(cell);
    ASSERT_NE(widget, nullptr);
    platform::ui::Canvas::ForceUpdateCanvases();
    const platform::Rect shown = widget->gameObject().GetComponent<platform::ui::RectTransform>()->ScreenRect();
    const glm::vec2 centre(shown.x + shown.width * 0.5f, shown.y + shown.height * 0.5f);
    EXPECT_NEAR(centre.x, DrawerPoint(cell).x, 1.0f);
    EXPECT_NEAR(centre.y, DrawerPoint(cell).y, 1.0f);
  }
  static EUnit BoardUnit(glm::ivec2 cell) {
    const CArenaGridElement* element = Arena()->Grid->GetElement(cell);
    return element->Unit != nullptr && element->Unit->Config() != nullptr ? element->Unit->Config()->Id() : EUnit::None;
  }

  CMenuArenaInventory* drawer = nullptr;
};

TEST_F(StorageDrawer, BelowLevelThreeItIsHiddenAndTakesNothing) {
  EnterArena(2, {Board(kTank1, {0, 0})});
  EXPECT_FALSE(drawer->IsAvailable());
  EXPECT_FALSE(drawer->gameObject().activeSelf());
  EXPECT_EQ(platform::ui::FindUiElement("Inventory/Panel/ButtonInventory"), nullptr);
  EXPECT_EQ(drawer->TryRemoveUnit(), EUnit::None);
  EXPECT_FALSE(drawer->TryAddUnit(Arena()->Grid->GetElement(glm::ivec2(0, 0))->Unit));

  // Dropped at the bottom edge, where the drawer would be, the tank goes back to its cell.
  Press(BoardPoint({0, 0}));
  MoveTo(glm::vec2(360.0f, 60.0f), 30);
  Lift(glm::vec2(360.0f, 60.0f));
  EXPECT_EQ(PlayerUnits(), (std::vector<SUnit>{Board(kTank1, {0, 0})}));

  // The level that opens it shows it for good.
  data->Progress().IncreaseLevel();
  EXPECT_TRUE(drawer->IsAvailable());
  EXPECT_TRUE(drawer->gameObject().activeSelf());
}

TEST_F(StorageDrawer, AUnitDraggedFromTheBoardIsStoredAndStaysThereAfterARestart) {
  EnterArena(3, {Board(kTank1, {0, 0}), Board(kHeli1, {1, 0})});
  EXPECT_EQ(drawer->ActiveState(), EInventoryState::Close);

  DragBoardToDrawer({0, 0}, {0, 2});
  EXPECT_EQ(PlayerUnits(), (std::vector<SUnit>{Board(kHeli1, {1, 0}), Drawer(kTank1, {0, 2})}));
  EXPECT_EQ(BoardUnit({0, 0}), EUnit::None);
  EXPECT_EQ(DrawerShows(), (std::vector<SUnit>{Drawer(kTank1, {0, 2})}));
  ExpectWidgetOnItsCell({0, 2});
  EXPECT_EQ(drawer->Core()->ActiveUnit(), nullptr);  // the widget that followed the finger went back

  data->Save();
  Restart();
  LoadArena();
  EXPECT_EQ(PlayerUnits(), (std::vector<SUnit>{Board(kHeli1, {1, 0}), Drawer(kTank1, {0, 2})}));
  EXPECT_EQ(DrawerShows(), (std::vector<SUnit>{Drawer(kTank1, {0, 2})}));
  EXPECT_EQ(BoardUnit({0, 0}), EUnit::None);
  OpenDrawer();
  ExpectWidgetOnItsCell({0, 2});
}

TEST_F(StorageDrawer, AStoredUnitIsPressedOutAndDraggedOntoTheBoard) {
  EnterArena(3, {Board(kHeli1, {1, 0}), Drawer(kTank2, {0, 3})});
  OpenDrawer();
  DragDrawerToBoard({0, 3}, {2, 1});
  EXPECT_EQ(PlayerUnits(), (std::vector<SUnit>{Board(kHeli1, {1, 0}), Board(kTank2, {2, 1})}));
  EXPECT_EQ(BoardUnit({2, 1}), kTank2);
  EXPECT_TRUE(DrawerShows().empty());

  data->Save();
  Restart();
  LoadArena();
  EXPECT_EQ(PlayerUnits(), (std::vector<SUnit>{Board(kHeli1, {1, 0}), Board(kTank2, {2, 1})}));
  EXPECT_EQ(BoardUnit({2, 1}), kTank2);
}

TEST_F(StorageDrawer, AStoredUnitMergesWithItsEqualOnTheBoard) {
  EnterArena(3, {Board(kTank1, {3, 2}), Drawer(kTank1, {0, 0})});
  OpenDrawer();
  DragDrawerToBoard({0, 0}, {3, 2});
  EXPECT_EQ(PlayerUnits(), (std::vector<SUnit>{Board(kTank2, {3, 2})}));
}

// A taken cell does not take a second unit: a unit from the board goes back to its cell, one
// from the drawer goes back to the cell it came from.
TEST_F(StorageDrawer, ATakenCellSendsTheUnitBackWhereItCameFrom) {
  EnterArena(3, {Board(kTank1, {0, 0}), Drawer(kHeli1, {0, 1}), Drawer(kTank2, {0, 4})});
  DragBoardToDrawer({0, 0}, {0, 1});
  EXPECT_EQ(PlayerUnits(), (std::vector<SUnit>{Board(kTank1, {0, 0}), Drawer(kHeli1, {0, 1}), Drawer(kTank2, {0, 4})}));
  EXPECT_EQ(BoardUnit({0, 0}), kTank1);

  const glm::vec2 from = DrawerPoint({0, 4});
  Press(from);
  ASSERT_TRUE(Arena()->Movement->IsActive);
  const glm::vec2 taken = DrawerPoint({0, 1});
  MoveTo(taken);
  Lift(taken);
  EXPECT_EQ(PlayerUnits(), (std::vector<SUnit>{Board(kTank1, {0, 0}), Drawer(kHeli1, {0, 1}), Drawer(kTank2, {0, 4})}));
  EXPECT_EQ(DrawerShows(), (std::vector<SUnit>{Drawer(kHeli1, {0, 1}), Drawer(kTank2, {0, 4})}));

  // A press on an empty cell takes nothing out.
  Press(DrawerPoint({0, 2}));
  EXPECT_FALSE(Arena()->Movement->IsActive);
  Lift(DrawerPoint({0, 2}));
  EXPECT_EQ(DrawerShows().size(), 2u);
}

// A closed drawer's cells wait under the lower edge of the arena menu. Where the menu does not
// reach the bottom of the screen (a banner below it), a press there finds no cell.
TEST_F(StorageDrawer, ACellUnderTheMenusLowerEdgeTakesNoPress) {
  EnterArena(3, {Drawer(kTank2, {0, 2})});
  RectTransform& root = *drawer->gameObject().GetComponent<platform::ui::RectTransform>();
  root.SetSizeDelta(glm::vec2(0.0f, -200.0f));
  root.SetAnchoredPosition(glm::vec2(0.0f, 100.0f));  // its lower edge 200 units up
  Frames(2);
  const glm::vec2 cell = DrawerPoint({0, 2});
  ASSERT_LT(cell.y, 200.0f);
  ASSERT_GT(cell.y, 0.0f);
  Press(cell);
  EXPECT_FALSE(Arena()->Movement->IsActive);
  Lift(cell);
  EXPECT_EQ(PlayerUnits(), (std::vector<SUnit>{Drawer(kTank2, {0, 2})}));
}

// While a unit is out of the drawer it has no record of its own; a save meanwhile (a pause, a
// quit) writes it back into its cell.
TEST_F(StorageDrawer, ASaveDuringADragOutOfTheDrawerKeepsTheUnit) {
  EnterArena(3, {Drawer(kTank2, {1, 2})});
  OpenDrawer();
  Press(DrawerPoint({1, 2}));
  ASSERT_TRUE(Arena()->Movement->IsActive);
  MoveTo(BoardPoint({1, 1}), 10);
  data->Save();
  Restart();
  EXPECT_EQ(PlayerUnits(), (std::vector<SUnit>{Drawer(kTank2, {1, 2})}));
}

// Units that reach the drawer: while the arena shows, the drawer opens at once; while it does not,
// the unit reveal pops the new widget in once the arena is back, after opening the drawer.
TEST_F(StorageDrawer, UnitsAddedToTheDrawerAreShownOrRevealed) {
  StartNewPlayer(6000);
  data->Progress().Level = 3;
  data->Save();
  Restart();
  // Before the arena is loaded (as from another game system), the unit waits for the reveal.
  ASSERT_TRUE(data->Units().AddUnit(Drawer(kTank2, {0, 1})));
  EXPECT_EQ(CGameController::Instance()->UnitOpeningController()->QueuedCount(), 1u);
  const auto* menu = manager->GetExistingMenu<CMenuArena>(ToId(EMenuId::Arena));
  drawer = menu->gameObject().GetComponentInChildren<CMenuArenaInventory>(true);
  CMenuArenaInventoryUnit* widget = drawer->GetUnit({0, 1});
  ASSERT_NE(widget, nullptr);
  CGameController::Instance()->GameSystemManager()->LoadGameSystem(EGameSystemType::Arena, false, {});
  // Hidden first; the drawer opens, then the widget grows back to its size.
  bool hidden = false;
  bool openWhileSmall = false;
  for (int i = 0; i < 300; ++i) {
    Frames(1);
    const float scale = widget->transform().localScale().x;
    hidden = hidden || scale == 0.0f;
    openWhileSmall = openWhileSmall || (scale < 1.0f && drawer->ActiveState() == EInventoryState::Open);
  }
  EXPECT_TRUE(hidden);
  EXPECT_TRUE(openWhileSmall);
  EXPECT_EQ(drawer->ActiveState(), EInventoryState::Open);
  EXPECT_EQ(widget->transform().localScale(), glm::vec3(1.0f));
  EXPECT_FALSE(CGameController::Instance()->UnitOpeningController()->IsRevealing());

  // In the arena: a unit put into the drawer by the record opens a closed drawer at once.
  Tap("Inventory/Panel/ButtonInventory");
  Frames(40);
  ASSERT_EQ(drawer->ActiveState(), EInventoryState::Close);
  ASSERT_TRUE(data->Units().AddUnitInventory(kHeli1));
  EXPECT_EQ(drawer->ActiveState(), EInventoryState::Open);
  EXPECT_NE(drawer->GetUnit({0, 0}), nullptr);
}

// Rows follow what is stored: 4 units need one row, the 5th a second (the open position rises by
// a row's height), and a unit in row 2 needs three rows whatever the count.
TEST_F(StorageDrawer, RowsGrowWithTheStoredUnits) {
  EnterArena(3, {Drawer(kTank1, {0, 0}), Drawer(kTank1, {0, 1}), Drawer(kTank1, {0, 2}), Drawer(kTank1, {0, 3})});
  CMenuArenaInventoryCore& core = *drawer->Core();
  const float closed = drawer->PositionClosed().y;
  EXPECT_EQ(core.RowsNeeded(), 1);
  const float rowHeight = drawer->PositionOpened().y - closed;
  EXPECT_GT(rowHeight, 100.0f);

  // A unit bought with a full board goes to the first free drawer cell and shows there at once.
  ASSERT_TRUE(data->Units().AddUnitInventory(kHeli1));
  EXPECT_EQ(core.RowsNeeded(), 2);
  EXPECT_FLOAT_EQ(drawer->PositionOpened().y - closed, 2.0f * rowHeight);
  EXPECT_NE(drawer->GetUnit({0, 4}), nullptr);

  ASSERT_TRUE(data->Units().AddUnit(Drawer(kTank2, {2, 0})));
  EXPECT_EQ(core.RowsNeeded(), 3);
  EXPECT_EQ(core.RowCount(), 3);
  EXPECT_NE(drawer->GetUnit({2, 0}), nullptr);
  EXPECT_NE(platform::ui::FindUiElement("Row_2/Cell_2_4"), nullptr);

  // Opened, the panel's top stands three rows above where it waits.
  OpenDrawer();
  EXPECT_FLOAT_EQ(drawer->Panel()->anchoredPosition().y, closed + 3.0f * rowHeight);
}

TEST_F(StorageDrawer, TheHandleSlidesItAndMovesTheCameraAndAnotherMenuClosesIt) {
  EnterArena(3, {Board(kTank1, {0, 0})});
  CCameraMovement& camera = *CGameController::Instance()->CameraController()->Movement;
  const glm::vec3 arenaView = camera.TargetPosition();

  Tap("Inventory/Panel/ButtonInventory");
  EXPECT_EQ(drawer->ActiveState(), EInventoryState::Open);
  EXPECT_TRUE(drawer->IsSliding());
  // A second press while it slides is ignored.
  Tap("Inventory/Panel/ButtonInventory");
  EXPECT_EQ(drawer->ActiveState(), EInventoryState::Open);
  Frames(40);
  EXPECT_FALSE(drawer->IsSliding());
  EXPECT_FLOAT_EQ(drawer->Panel()->anchoredPosition().y, drawer->PositionOpened().y);
  EXPECT_NE(camera.TargetPosition(), arenaView);  // the inventory view

  // A tap on the empty board closes it; a tap on its cells does not.
  TapAt(DrawerPoint({0, 3}));
  EXPECT_EQ(drawer->ActiveState(), EInventoryState::Open);
  TapAt(BoardPoint({2, 1}));
  EXPECT_EQ(drawer->ActiveState(), EInventoryState::Close);
  Frames(40);
  EXPECT_EQ(camera.TargetPosition(), arenaView);

  // Opening the settings over an open drawer closes it and brings the arena view back.
  OpenDrawer();
  Tap("MenuArena/ButtonSettings");
  EXPECT_EQ(drawer->ActiveState(), EInventoryState::Close);
  Frames(40);
  EXPECT_EQ(camera.TargetPosition(), arenaView);
}

// A cell outside the drawer in a damaged save: the unit shows in the first free cell (the log
// line is checked with the record's own tests).
TEST_F(StorageDrawer, ASavedCellOutsideTheDrawerIsMovedToTheFirstFreeCell) {
  StartNewPlayer(6000);
  data->Progress().Level = 3;
  ASSERT_TRUE(data->Units().AddUnit(Drawer(kTank1, {0, 0})));
  ASSERT_TRUE(data->Units().AddUnit(Drawer(kTank2, {7, 9})));
  data->Save();
  Restart();
  LoadArena();
  EXPECT_EQ(PlayerUnits(), (std::vector<SUnit>{Drawer(kTank1, {0, 0}), Drawer(kTank2, {0, 1})}));
  EXPECT_EQ(DrawerShows(), (std::vector<SUnit>{Drawer(kTank1, {0, 0}), Drawer(kTank2, {0, 1})}));
}

}  // namespace
}  // namespace menutest
}  // namespace Cobaltfern
