// Units added while the arena is off screen are remembered and revealed one after another when
// the arena comes back; enemies and vanished units are not.
#include <gtest/gtest.h>

#include "game/arena/CUnitOpeningController.h"
#include "tests/game/arena/ArenaFixture.h"

namespace Cobaltfern {
namespace {

// Drives the opening controller by hand: OnUnitAdded queues player units, a switch to the Arena
// system empties the queue and starts the reveal, and the frames that follow scale the units up
// one by one. The two hooks set in SetUp let the controller find the fixture's units and count how
// often it opens the drawer.
class UnitOpeningTest : public testing::ArenaTest {
 protected:
  void SetUp() override {
    ArenaTest::SetUp();
    opening = platform::GameObject::Create("Opening")->AddComponent<CUnitOpeningController>();
    opening->Init(nullptr, nullptr);
    opening->unitManager = [this] { return unitManager; };
    opening->openDrawer = [this] { ++drawerOpened; };
  }
  CUnitOpeningController* opening = nullptr;
  int drawerOpened = 0;
};

TEST_F(UnitOpeningTest, BoardUnitsPopInHalfASecondApartAfterAPause) {
  CUnitBase* first = Place(EUnit::Tank_01_Pershing, {0, 0});
  CUnitBase* second = Place(EUnit::Tank_01_Pershing, {1, 0});
  opening->OnUnitAdded(SUnit::OnBoard(EUnit::Tank_01_Pershing, ETeam::Player, {0, 0}));
  opening->OnUnitAdded(SUnit::OnBoard(EUnit::Tank_01_Pershing, ETeam::Player, {1, 0}));
  // No unit was placed on this cell, so it is queued like the others but there is nothing to
  // reveal.
  opening->OnUnitAdded(SUnit::OnBoard(EUnit::Tank_02_STRV, ETeam::Player, {2, 0}));  // gone meanwhile
  opening->OnUnitAdded(SUnit::OnBoard(EUnit::Tank_01_Pershing, ETeam::Enemy, {0, 5}));
  // Three player units; the enemy was never queued.
  EXPECT_EQ(opening->QueuedCount(), 3u);

  opening->OnGameSystemChanged(EGameSystemType::Arena);
  EXPECT_EQ(opening->QueuedCount(), 0u);
  // Both units are hidden within the switch itself, before any frame could show them at full size.
  EXPECT_EQ(first->transform().localScale(), glm::vec3(0.0f));
  EXPECT_EQ(second->transform().localScale(), glm::vec3(0.0f));
  Frames(30 + 30);  // the pause and the first unit's half second
  EXPECT_EQ(first->transform().localScale(), glm::vec3(1.0f));
  EXPECT_LT(second->transform().localScale().x, 1.0f);
  Frames(30);
  EXPECT_EQ(second->transform().localScale(), glm::vec3(1.0f));
  // 90 frames cover the pause and two reveals of 30 each, so the vanished unit takes no turn of
  // its own.
  EXPECT_FALSE(opening->IsRevealing());
  EXPECT_EQ(drawerOpened, 0);
}

TEST_F(UnitOpeningTest, OnlyASwitchToTheArenaWithQueuedUnitsRevealsAnything) {
  opening->OnGameSystemChanged(EGameSystemType::Arena);
  EXPECT_FALSE(opening->IsRevealing());
  opening->OnUnitAdded(SUnit::OnBoard(EUnit::Tank_01_Pershing, ETeam::Player, {0, 0}));
  opening->OnGameSystemChanged(EGameSystemType::World);
  EXPECT_FALSE(opening->IsRevealing());
  // A switch to another system leaves the queue as it is for the next return to the arena.
  EXPECT_EQ(opening->QueuedCount(), 1u);
}

}  // namespace
}  // namespace Cobaltfern
