#pragma once
// The whole game for battle tests: the game root, the gameplay root with a new player, and the
// Arena game system entered, with helpers to look at and end a battle.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/arena/CArenaLevelController.h"
#include "game/arena/units/CUnitBase.h"
#include "game/arena/units/CUnitManager.h"
#include "game/core/CBaseGame.h"
#include "game/core/CGameController.h"
#include "game/core/CGameSystemManager.h"
#include "game/core/CPlayerDataManager.h"
#include "game/interface/menus/CMenuManager.h"
#include "game/interface/menus/wheel/CMenuArenaWheel.h"
#include "game/services/CAnalytics.h"
#include "platform/core/Task.h"
#include "platform/core/World.h"
#include "platform/io/Files.h"
#include "platform/sdk/Analytics.h"
#include "support/WorldFixture.h"

namespace Cobaltfern::testing {

class BattleTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    platform::Files::Remove(platform::sdk::Analytics::EventsFilePath());
    // A new player every time (a test may save its record).
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(platform::Files::PersistentDataPath()) / "GameSave", ignored);
    RegisterGame();
    ASSERT_NE(CBaseGame::CreateInstance(), nullptr);
    ASSERT_NE(CGameController::CreateInstance(), nullptr);
    platform::Task<void> analytics = CAnalytics::InitializeProviders();
    for (int i = 0; i < 10 && !analytics.IsCompleted(); ++i) Frames(1);
    data = CGameController::Instance()->PlayerDataManager();
    ASSERT_NE(data, nullptr);
    CGameController::Instance()->GameSystemManager()->LoadGameSystem(EGameSystemType::Arena, false, {});
    Frames(5);
    level = platform::World::FindObjectOfType<CArenaLevelController>();
    units = platform::World::FindObjectOfType<CUnitManager>();
    ASSERT_NE(level, nullptr);
    ASSERT_NE(units, nullptr);
    level->OnBattleEnded.AddListener({this, [this](EBattleResult result) {
                                        results.push_back(result);
                                        endFrames.push_back(platform::Time::frameCount());
                                      }});
  }

  // Adds a player unit on the first free player cell (it arrives on the board at once).
  void Buy(EUnit kind) { ASSERT_TRUE(data->Units().AddUnit(kind, ETeam::Player)); }

  std::vector<CUnitBase*> Team(ETeam team) const {
    const std::vector<CUnitBase*>* list = units->GetUnits(team);
    return list != nullptr ? *list : std::vector<CUnitBase*>{};
  }
  static void Kill(CUnitBase* unit) { unit->Health().DealDamage(unit->Health().Health(), EDamageType::Normal); }
  void KillTeam(ETeam team) const {
    for (CUnitBase* unit : Team(team)) {
      if (!unit->Blackboard().IsDead) Kill(unit);
    }
  }

  // Frames until the battle has ended (or the limit); the frame count run. Notes the frame in
  // which the end's evaluation was first seen running.
  int RunUntilEnded(int maxFrames = 60 * 120) {
    int n = 0;
    const std::size_t before = results.size();
    while (results.size() == before && n < maxFrames) {
      Frames(1);
      ++n;
      if (evaluationFrame < 0 && level->IsEvaluating()) evaluationFrame = platform::Time::frameCount();
    }
    return n;
  }

  // Frames until `done` holds (or the limit); true when it held. The result background slides in
  // before the wheel opens, and the battle overlay plays before the arena is entered again.
  bool WaitFor(const std::function<bool()>& done, int maxFrames = 600) {
    for (int n = 0; n < maxFrames && !done(); ++n) Frames(1);
    return done();
  }
  // The reward wheel once it has opened and takes presses; null before and once it is closing.
  static CMenuArenaWheel* OpenWheel() {
    CMenuManager* menus = CGameController::IsNull() ? nullptr : CGameController::Instance()->MenuManager();
    auto* wheel = menus != nullptr ? menus->GetExistingMenu<CMenuArenaWheel>(ToId(EMenuId::ArenaWheel)) : nullptr;
    return wheel != nullptr && wheel->MenuState() == ZuvoEngine::EMenuState::Opened ? wheel : nullptr;
  }
  bool WaitForWheel() { return WaitFor([] { return OpenWheel() != nullptr; }); }
  // After the wheel closes: until the arena has been entered again (a boss level first shows
  // its boss, for about 5 s).
  bool WaitForArena() {
    int entered = 0;
    level->OnArenaEnter.AddListener({&entered, [&entered](int) { ++entered; }});
    const bool done = WaitFor([&entered] { return entered > 0; });
    level->OnArenaEnter.RemoveListener(ZuvoEngine::CEvent<int>::Listener::Key(&entered));
    return done;
  }
  // A battle lost at `atLevel` (a defeat keeps the level), through its wheel back to the arena.
  void LoseABattleAt(std::int32_t atLevel) {
    data->Progress().Level = atLevel;
    if (!units->HasPlayerUnits()) Buy(EUnit::Tank_01_Pershing);
    ASSERT_TRUE(level->TryStartBattle());
    Frames(2);
    KillTeam(ETeam::Player);
    RunUntilEnded();
    ASSERT_TRUE(WaitForWheel());
    OpenWheel()->DiscardReward();
    ASSERT_TRUE(WaitForArena());
    Frames(2);
  }

  // The analytics events of that name sent so far; with `info`, only those carrying it.
  static int CountEvents(const std::string& name, const std::string& info = {}) {
    std::ifstream in(platform::sdk::Analytics::EventsFilePath());
    int n = 0;
    for (std::string line; std::getline(in, line);) {
      const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
      if (!event.is_object() || event.value("event", "") != name) continue;
      if (!info.empty() && (!event.contains("params") || event["params"].value("Info", "") != info)) continue;
      ++n;
    }
    return n;
  }

  double Coins() const { return static_cast<double>(data->Currency().GetCurrency(ECurrency::SoftCurrency).Value); }

  CPlayerDataManager* data = nullptr;
  CArenaLevelController* level = nullptr;
  CUnitManager* units = nullptr;
  std::vector<EBattleResult> results;
  int evaluationFrame = -1;
  std::vector<int> endFrames;
};

}  // namespace Cobaltfern::testing
