// Entering the arena: the board emptied and filled again from the saved records, the level's
// enemies made once per attempt series, the boss shown at the first entry of its level only.
#include <gtest/gtest.h>

#include "game/arena/CArenaLevelController.h"
#include "tests/game/arena/ArenaFixture.h"

namespace Cobaltfern {
namespace {

class ArenaEntryTest : public testing::ArenaTest {
 protected:
  void SetUp() override {
    ArenaTest::SetUp();
    level = platform::GameObject::Create("Level")->AddComponent<CArenaLevelController>();
    level->Init(grid, unitManager, &manager, nullptr, resources);
    level->enemyBudget = [](std::int32_t) { return std::int64_t{3}; };
    level->refreshScenery = [this] { ++sceneryRefreshes; };
    level->OnArenaEnter.AddListener({this, &ArenaEntryTest::OnEnter});
  }
  void OnEnter(int entered) { enters.push_back(entered); }
  int Enemies() const { return unitManager->GetUnits(ETeam::Enemy) != nullptr ? static_cast<int>(unitManager->GetUnits(ETeam::Enemy)->size()) : 0; }

  CArenaLevelController* level = nullptr;
  int sceneryRefreshes = 0;
  std::vector<int> enters;
};

TEST_F(ArenaEntryTest, EntrySpawnsTheSavedUnitsAndTheLevelsEnemiesOnce) {
  data.Units().AddUnit(SUnit::OnBoard(EUnit::Tank_02_STRV, ETeam::Player, {1, 0}));
  data.Units().AddUnit(SUnit::InDrawer(EUnit::Tank_01_Pershing, {0, 0}));
  manager.Progress().Level = 1;
  level->Enable();
  EXPECT_EQ(sceneryRefreshes, 1);
  EXPECT_TRUE(unitManager->IsActive);
  EXPECT_EQ(KindOf(UnitAt({1, 0})), EUnit::Tank_02_STRV);
  EXPECT_EQ(KindOf(UnitAt({3, 6})), EUnit::Helicopter_01_Hornet);
  EXPECT_EQ(unitManager->GetUnits().size(), 2u);  // the drawer unit stays in the drawer
  EXPECT_TRUE(grid->GetElement({0, 0})->State);
  EXPECT_FALSE(grid->GetElement({0, 3})->State);
  EXPECT_EQ(enters, (std::vector<int>{1}));

  // Entering again (a battle not won): the same enemies wait, nothing new is made.
  level->Enable();
  EXPECT_EQ(Enemies(), 1);
  EXPECT_EQ(unitManager->GetUnits().size(), 2u);
  EXPECT_EQ(data.Units().GetUnits().size(), 3u);
  EXPECT_EQ(enters, (std::vector<int>{1, 1}));
}

TEST_F(ArenaEntryTest, AnEnemyRecordOnAPlayerCellIsDroppedNotSpawned) {
  data.Units().AddUnit(SUnit::OnBoard(EUnit::Tank_01_Pershing, ETeam::Enemy, {2, 1}));
  data.Units().AddUnit(SUnit::OnBoard(EUnit::Tank_01_Pershing, ETeam::Enemy, {2, 5}));
  manager.Progress().Level = 5;
  level->Enable();
  EXPECT_EQ(UnitAt({2, 1}), nullptr);
  EXPECT_NE(UnitAt({2, 5}), nullptr);
  EXPECT_EQ(data.Units().GetUnits(), (std::vector<SUnit>{SUnit::OnBoard(EUnit::Tank_01_Pershing, ETeam::Enemy, {2, 5})}));
}

TEST_F(ArenaEntryTest, TheBossIsShownAtTheFirstEntryOfItsLevelOnly) {
  manager.Progress().Level = 10;
  level->Enable();
  EXPECT_EQ(Enemies(), 1);
  EXPECT_TRUE(enters.empty()) << "the showcase runs first";
  Frames(60 * 4 + 20);
  EXPECT_TRUE(enters.empty()) << "1 + 2 + 1.7 seconds";
  Frames(30);
  EXPECT_EQ(enters, (std::vector<int>{10}));
  level->Enable();
  EXPECT_EQ(enters, (std::vector<int>{10, 10}));
}

}  // namespace
}  // namespace Cobaltfern
