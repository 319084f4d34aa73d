// Drawer cells read from a saved record: a cell outside the drawer's 4 rows and 5 slots would
// hold a unit that no drawer shows; it is logged and the unit goes to the first free cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "game/core/CPlayerData.h"
#include "platform/core/Log.h"
#include "tests/game/core/PlayerDataFakes.h"

namespace Cobaltfern {
namespace {

constexpr EUnit kTank = EUnit::Tank_02_STRV;
constexpr EUnit kHeli = EUnit::Helicopter_01_Hornet;

SUnitSerialized InDrawer(EUnit kind, glm::ivec2 cell) { return SUnit::InDrawer(kind, cell).ToSerialized(); }

class PlayerDataDrawerCellsTest : public ::testing::Test {
 protected:
  // Loads a record of `saved` units and answers where the last one of them ended up.
  std::optional<SUnit> LoadAndFind(const std::vector<SUnitSerialized>& saved, EUnit kind) {
    CPlayerDataUnitsSerialized record;
    record.Units = saved;
    data.Units().Deserialize(record);
    std::optional<SUnit> found;
    for (const SUnit& unit : data.Units().GetUnits()) {
      if (unit.Unit() == kind) found = unit;
    }
    return found;
  }

  testing::RecordingServices services;
  CPlayerData data;
  platform::LogCapture log;
};

TEST_F(PlayerDataDrawerCellsTest, ACellOutsideTheDrawerGoesToTheFirstFreeCell) {
  struct Case {
    glm::ivec2 saved;
    bool outside;
  };
  const Case cases[] = {
      {{0, 0}, false}, {{3, 4}, false},  // the drawer's corners
      {{4, 0}, true},  {{0, 5}, true},   // one past its rows, one past its slots
      {{-2, 3}, true}, {{2, -7}, true},  // below them
      {{1000, 1000}, true},
  };
  for (const Case& c : cases) {
    log.Clear();
    // Cell (0, 0) is taken by a tank saved first, so the first free cell is (0, 1).
    const std::vector<SUnitSerialized> saved = c.saved == glm::ivec2(0, 0)
                                                   ? std::vector<SUnitSerialized>{InDrawer(kHeli, c.saved)}
                                                   : std::vector<SUnitSerialized>{InDrawer(kTank, {0, 0}), InDrawer(kHeli, c.saved)};
    const std::optional<SUnit> unit = LoadAndFind(saved, kHeli);
    const std::string where = "saved at (" + std::to_string(c.saved.x) + ", " + std::to_string(c.saved.y) + ")";
    ASSERT_TRUE(unit) << where;
    EXPECT_TRUE(unit->IsInDrawer()) << where;
    EXPECT_EQ(unit->Inventory, c.outside ? glm::ivec2(0, 1) : c.saved) << where;
    EXPECT_EQ(log.Count(platform::LogLevel::Warning, "lies outside the drawer's 4 rows and 5 slots"), c.outside ? 1 : 0)
        << where;
    EXPECT_EQ(data.Units().GetUnits().size(), saved.size()) << where;
  }
}

// Several units outside take the free cells in order, also one before a unit saved in place.
TEST_F(PlayerDataDrawerCellsTest, UnitsOutsideFillTheFreeCellsInOrder) {
  CPlayerDataUnitsSerialized record;
  record.Units = {InDrawer(kHeli, {9, 9}), InDrawer(kTank, {0, 0}), InDrawer(kHeli, {0, 7}), InDrawer(kTank, {0, 1})};
  data.Units().Deserialize(record);
  std::vector<glm::ivec2> cells;
  for (const SUnit& unit : data.Units().GetUnits()) cells.push_back(unit.Inventory);
  std::sort(cells.begin(), cells.end(), [](glm::ivec2 a, glm::ivec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  EXPECT_EQ(cells, (std::vector<glm::ivec2>{{0, 0}, {0, 1}, {0, 2}, {0, 3}}));
  // The record saved next holds the mended cells.
  for (const SUnitSerialized& unit : data.Units().Serialize().Units) {
    EXPECT_TRUE(CPlayerDataUnits::IsDrawerCell(unit.Inventory)) << unit.Inventory.x << ", " << unit.Inventory.y;
  }
}

// With the drawer full, a unit saved outside it goes to the first free board cell.
TEST_F(PlayerDataDrawerCellsTest, WithTheDrawerFullItGoesToTheBoard) {
  std::vector<SUnitSerialized> saved;
  for (int row = 0; row < CPlayerDataUnits::DrawerRows; ++row) {
    for (int slot = 0; slot < CPlayerDataUnits::DrawerSlots; ++slot) saved.push_back(InDrawer(kTank, {row, slot}));
  }
  saved.push_back(InDrawer(kHeli, {5, 0}));
  const std::optional<SUnit> unit = LoadAndFind(saved, kHeli);
  ASSERT_TRUE(unit);
  EXPECT_FALSE(unit->IsInDrawer());
  EXPECT_EQ(unit->Position, glm::ivec2(0, 0));
}

}  // namespace
}  // namespace Cobaltfern
