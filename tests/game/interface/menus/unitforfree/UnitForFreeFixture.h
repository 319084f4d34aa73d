#pragma once
// The running game in the arena at a level with airdrops, for the crate and its roulette: the
// crate's screen point, the menu and a rewarded video the test answers.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/presentation/menu/EMenuState.h"
#include "game/arena/CArena.h"
#include "game/arena/camera/CCameraController.h"
#include "game/arena/unitforfree/CArenaUnitForFreeAirdrop.h"
#include "game/arena/unitforfree/CArenaUnitForFreeController.h"
#include "game/core/CGameSystemManager.h"
#include "game/interface/CGameScreen.h"
#include "game/interface/menus/unitforfree/CMenuUnitForFree.h"
#include "game/interface/menus/unitforfree/CMenuUnitForFreeClaimButton.h"
#include "game/interface/menus/unitforfree/CMenuUnitForFreePool.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "tests/game/interface/menus/TestVideos.h"
#include "tests/game/interface/menus/GameMenuFixture.h"

namespace Cobaltfern::menutest {

class UnitForFreeTest : public GameMenuTest, protected TestVideos {
 protected:
  static constexpr const char* kConfig = "Content/ConfigUnitForFree";
  static constexpr const char* kFight = "MenuArena/ButtonFight";
  static constexpr const char* kClaim = "MenuUnitForFree/ButtonClaim";
  static constexpr int kUnlockLevel = 4;  // the game's content

  void TearDown() override {
    platform::Resources::OverrideJson(kConfig, nullptr);
    platform::Resources::ClearCache();
    GameMenuTest::TearDown();
  }

  // Replaces fields of the game's airdrop configuration before the game starts.
  static void OverrideConfig(const nlohmann::json& changes) {
    nlohmann::json config = *platform::Resources::LoadJson(kConfig);
    config.merge_patch(changes);
    platform::Resources::OverrideJson(kConfig, std::make_shared<const nlohmann::json>(config));
    platform::Resources::ClearCache();
  }

  // A new player at `level` in the arena (with `restart`, the saved player), its menu taking
  // presses.
  void EnterArena(int level, const std::function<void()>& beforeEntry = {}, bool restart = false) {
    if (restart) {
      Restart();
    } else {
      StartNewPlayer(6000);
    }
    data->Progress().Level = level;
    if (beforeEntry) beforeEntry();
    CGameController::Instance()->GameSystemManager()->LoadGameSystem(EGameSystemType::Arena, false, {});
    for (int i = 0; i < 600 && !TakesPresses(kFight); ++i) Frames(1);
    ASSERT_TRUE(TakesPresses(kFight));
    const std::vector<CArena*> arenas = platform::World::FindObjectsOfType<CArena>();
    ASSERT_EQ(arenas.size(), 1u);
    arena = arenas.front();
    controller = arena->UnitForFreeController;
    ASSERT_NE(controller, nullptr);
    menu = manager->GetExistingMenu<CMenuUnitForFree>(ToId(EMenuId::UnitForFree));
  }

  CArenaUnitForFreeAirdrop* Crate() const { return controller->Airdrop(); }
  bool CrateShown() const { return Crate()->IsActive() && Crate()->gameObject().activeInHierarchy(); }
  // The crate's middle on the screen.
  glm::vec2 CratePoint() const {
    const glm::vec3 world = Crate()->transform().position() + glm::vec3(0.0f, 0.55f, 0.0f);
    return glm::vec2(CGameController::Instance()->CameraController()->ConvertWorldToScreen(world));
  }
  // A finger on the crate, as a player taps it, and frames until the roulette takes presses.
  void TapCrate() {
    TapAt(CratePoint());
    for (int i = 0; i < 120 && !TakesPresses(kClaim); ++i) Frames(1);
  }
  bool MenuOpen() const { return menu != nullptr && menu->MenuState() == ZuvoEngine::EMenuState::Opened; }
  bool MenuClosed() const { return menu == nullptr || menu->MenuState() == ZuvoEngine::EMenuState::Closed; }
  bool ScreenBlocked() const { return CGameController::Instance()->GameScreen()->IsScreenBlocked(); }

  // The claim's video answered by the test.
  void FakeVideos() { menu->ClaimButton()->rewardedPlayer = VideoPlayer(); }
  // Frames until the menu has closed (at most `limit`).
  void UntilClosed(int limit = 1200) {
    for (int i = 0; i < limit && !MenuClosed(); ++i) Frames(1);
  }
  int PlayerUnits() const {
    int n = 0;
    for (const SUnit& unit : data->Units().GetUnits()) n += unit.Team() == ETeam::Player ? 1 : 0;
    return n;
  }

  CArena* arena = nullptr;
  CArenaUnitForFreeController* controller = nullptr;
  CMenuUnitForFree* menu = nullptr;
};

}  // namespace Cobaltfern::menutest
