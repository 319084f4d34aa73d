/*
 * Checks how the game system manager switches systems, seen through its change event, its active
 * type and the arena controller. The fixture registers the game, creates the base game and then
 * the game controller, and takes the manager from the latter. A switch needs frames to complete,
 * so the tests run some before they look at the result.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/Game.h"
#include "game/arena/CArenaController.h"
#include "game/core/CBaseGame.h"
#include "game/core/CGameController.h"
#include "game/core/CGameSystemManager.h"
#include "platform/core/World.h"
#include "support/WorldFixture.h"

namespace Cobaltfern {
namespace {

class GameSystems : public testsupport::WorldTest {
 protected:
  CGameSystemManager* manager = nullptr;
  std::vector<EGameSystemType> changes;

  void SetUp() override {
    WorldTest::SetUp();
    RegisterGame();
    ASSERT_NE(CBaseGame::CreateInstance(), nullptr);
    ASSERT_NE(CGameController::CreateInstance(), nullptr);
    manager = CGameController::Instance()->GameSystemManager();
    ASSERT_NE(manager, nullptr);
    // Records each announced type in order, so tests can check both how often and in which
    // sequence changes were announced.
    manager->OnGameSystemChanged.AddListener({this, [this](EGameSystemType t) { changes.push_back(t); }});
  }

  // Counts loaded scenes by name, so loading the arena a second time would show up as 2.
  int ArenaScenes() const {
    int n = 0;
    for (platform::Scene* s : platform::World::LoadedScenes()) n += s->name() == "Arena" ? 1 : 0;
    return n;
  }
};

TEST_F(GameSystems, FirstSwitchLoadsRegistersEnablesAndAnnouncesOnce) {
  int completions = 0;
  manager->LoadGameSystem(EGameSystemType::Arena, false, [&] { ++completions; });
  // The call only requests the switch: before any frame has run, no system is active yet.
  EXPECT_EQ(manager->ActiveSystem(), EGameSystemType::None);
  Frames(5);
  EXPECT_EQ(manager->ActiveSystem(), EGameSystemType::Arena);
  EXPECT_TRUE(manager->IsLoaded(EGameSystemType::Arena));
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(changes, std::vector<EGameSystemType>{EGameSystemType::Arena});
  auto* arena = manager->TryGetController<CArenaController>();
  ASSERT_NE(arena, nullptr);
  EXPECT_TRUE(arena->IsActive());

  // The active type again: nothing happens and no completion comes.
  manager->LoadGameSystem(EGameSystemType::Arena, false, [&] { ++completions; });
  Frames(3);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(changes.size(), 1u);
}

TEST_F(GameSystems, ASystemlessTypeTurnsTheArenaOffAndBackLoadsNothing) {
  manager->LoadGameSystem(EGameSystemType::Arena, false, {});
  Frames(5);
  auto* arena = manager->TryGetController<CArenaController>();
  ASSERT_NE(arena, nullptr);
  manager->LoadGameSystem(EGameSystemType::World, false, {});
  Frames(3);
  // A type without a system leaves the active type at None, yet the listeners are told the
  // requested type, World.
  EXPECT_EQ(manager->ActiveSystem(), EGameSystemType::None);
  EXPECT_FALSE(arena->IsActive());
  EXPECT_FALSE(arena->gameObject().activeSelf());
  EXPECT_EQ(changes, (std::vector<EGameSystemType>{EGameSystemType::Arena, EGameSystemType::World}));
  // The arena was switched off, not unloaded, so the controller pointer fetched earlier is still
  // used here. Going back turns the same object on, and the scene count stays at 1.
  manager->LoadGameSystem(EGameSystemType::Arena, false, {});
  Frames(3);
  EXPECT_EQ(manager->ActiveSystem(), EGameSystemType::Arena);
  EXPECT_TRUE(arena->gameObject().activeSelf());
  EXPECT_EQ(ArenaScenes(), 1);
}

}  // namespace
}  // namespace Cobaltfern
