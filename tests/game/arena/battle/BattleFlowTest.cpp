#include <gtest/gtest.h>

#include "game/core/CSaveHandlerCobaltfern.h"
#include "platform/core/Time.h"
#include "tests/game/arena/battle/BattleFixture.h"

namespace Cobaltfern::testing {
namespace {

using BattleFlow = BattleTest;

TEST_F(BattleFlow, FightIsRefusedWithoutPlayerUnitsAndDuringABattle) {
  EXPECT_FALSE(level->TryStartBattle());
  EXPECT_FALSE(level->IsBattleActive());
  Buy(EUnit::Tank_01_Pershing);
  std::vector<bool> changes;
  level->OnBattleChanged.AddListener({this, [&](bool active) { changes.push_back(active); }});
  EXPECT_TRUE(level->TryStartBattle());
  EXPECT_TRUE(level->IsBattleActive());
  EXPECT_FALSE(level->TryStartBattle());
  EXPECT_EQ(changes, std::vector<bool>{true});
  // Every unit fights: each has its state, and the board takes no drags any more.
  for (CUnitBase* unit : units->GetUnits()) EXPECT_NE(unit->ActiveState(), nullptr);
}

TEST_F(BattleFlow, VictoryBooksRewardAndLevelTogetherThenTheWheelLeadsBackIntoTheArena) {
  Buy(EUnit::Tank_01_Pershing);
  const double coinsBefore = Coins();
  ASSERT_TRUE(level->TryStartBattle());
  Frames(3);
  KillTeam(ETeam::Enemy);
  std::vector<bool> changes;
  level->OnBattleChanged.AddListener({this, [&](bool active) { changes.push_back(active); }});
  RunUntilEnded();
  ASSERT_EQ(results, std::vector<EBattleResult>{EBattleResult::Victory});
  EXPECT_EQ(changes, std::vector<bool>{false});
  // The end is judged on a tenth frame; the result comes 1 + 1 + 1 s later.
  EXPECT_EQ(evaluationFrame % 10, 0);
  EXPECT_NEAR(endFrames[0] - evaluationFrame, 180, 1);
  EXPECT_FALSE(level->IsBattleActive());

  // One frame holds the whole booking: level, statistics, reward, and no enemy record left.
  EXPECT_EQ(data->Progress().Level, 2);
  EXPECT_EQ(data->Progress().VictoryCount, 1);
  EXPECT_EQ(data->Progress().KilledUnits, 1);
  const double reward = Coins() - coinsBefore;
  EXPECT_EQ(reward, 20.0);  // all destroyed at level 1: 20 x 1 x 1
  for (const SUnit& record : data->Units().GetUnits()) EXPECT_NE(record.Team(), ETeam::Enemy);
  EXPECT_EQ(CountEvents("CompleteLevelWin", "1"), 1);
  EXPECT_EQ(CountEvents("CompleteLevelFail"), 0);

  // The result background slides in, then the wheel opens. A game stopped now, with the wheel
  // open, keeps both the new level and the reward.
  ASSERT_TRUE(WaitForWheel());
  data->Save();
  CPlayerDataManager reloaded(*CGameController::Instance()->SaveHandler());
  reloaded.Load();
  EXPECT_EQ(reloaded.Progress().Level, 2);
  EXPECT_EQ(static_cast<double>(reloaded.Currency().GetCurrency(ECurrency::SoftCurrency).Value), Coins());
  for (const SUnit& record : reloaded.Units().GetUnits()) EXPECT_NE(record.Team(), ETeam::Enemy);

  // The wheel is open with the plain reward; every unit is back in its pool.
  CMenuArenaWheel* wheel = OpenWheel();
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(wheel->BattleResult(), EBattleResult::Victory);
  EXPECT_EQ(static_cast<double>(wheel->BattleReward().Value), reward);
  EXPECT_TRUE(units->GetUnits().empty());

  // Nothing more is judged while the wheel waits.
  Frames(120);
  EXPECT_EQ(results.size(), 1u);

  // Closing pays nothing on top and enters the arena of level 2.
  std::vector<int> entries;
  level->OnArenaEnter.AddListener({this, [&](int entered) { entries.push_back(entered); }});
  wheel->DiscardReward();
  EXPECT_EQ(OpenWheel(), nullptr);
  EXPECT_EQ(Coins() - coinsBefore, reward);
  ASSERT_TRUE(WaitForArena());  // the battle overlay covers the screen, then the arena is entered
  EXPECT_EQ(entries, std::vector<int>{2});
  EXPECT_EQ(units->GetAliveUnits(ETeam::Enemy), 2);  // level 2's line-up
  EXPECT_EQ(units->GetAliveUnits(ETeam::Player), 1);
  // A second close does nothing.
  wheel->DiscardReward();
  EXPECT_EQ(Coins() - coinsBefore, reward);
}

TEST_F(BattleFlow, DefeatKeepsTheLevelAndTheEnemiesForARetry) {
  Buy(EUnit::Tank_01_Pershing);
  ASSERT_TRUE(level->TryStartBattle());
  Frames(3);
  KillTeam(ETeam::Player);
  RunUntilEnded();
  ASSERT_EQ(results, std::vector<EBattleResult>{EBattleResult::Defeat});
  EXPECT_EQ(evaluationFrame % 10, 0);
  EXPECT_NEAR(endFrames[0] - evaluationFrame, 180, 1);  // 1 + 1.3 + 0.7 s
  EXPECT_EQ(data->Progress().Level, 1);
  EXPECT_EQ(data->Progress().DefeatCount, 1);
  EXPECT_EQ(CountEvents("CompleteLevelFail", "1"), 1);
  ASSERT_TRUE(WaitForWheel());
  OpenWheel()->DiscardReward();
  ASSERT_TRUE(WaitForArena());
  Frames(2);
  // The same enemy at full strength, and no new one.
  const std::vector<CUnitBase*> enemies = Team(ETeam::Enemy);
  ASSERT_EQ(enemies.size(), 1u);
  EXPECT_EQ(enemies[0]->Config()->Id(), EUnit::Helicopter_01_Hornet);
  EXPECT_FALSE(enemies[0]->Blackboard().IsDead);
}

TEST_F(BattleFlow, BothSidesFallingWithinTheSecondIsADraw) {
  Buy(EUnit::Tank_01_Pershing);
  ASSERT_TRUE(level->TryStartBattle());
  Frames(3);
  KillTeam(ETeam::Enemy);
  while (!level->IsEvaluating()) Frames(1);
  evaluationFrame = platform::Time::frameCount();
  Frames(40);  // inside the evaluation's second
  KillTeam(ETeam::Player);
  RunUntilEnded();
  ASSERT_EQ(results, std::vector<EBattleResult>{EBattleResult::Draw});
  EXPECT_NEAR(endFrames[0] - evaluationFrame, 180, 1);  // 1 + 2 s
  EXPECT_EQ(data->Progress().Level, 1);
  EXPECT_EQ(CountEvents("CompleteLevelFail"), 1);
}

TEST_F(BattleFlow, AUnitLeftWithoutAStateDoesNotHoldTheBattleOpen) {
  Buy(EUnit::Tank_01_Pershing);
  ASSERT_TRUE(level->TryStartBattle());
  Frames(1);
  // The enemy's record asks for a state it lacks: it stays without one.
  for (CUnitBase* enemy : Team(ETeam::Enemy)) enemy->ChangeState(EUnitState::None);
  RunUntilEnded(60 * 10);
  EXPECT_EQ(results, std::vector<EBattleResult>{EBattleResult::Victory});
}

TEST_F(BattleFlow, InterstitialsAreAskedForFromTheRemoteStartLevelOn) {
  int asked = 0;
  level->playInterstitial = [&] { ++asked; };
  const auto fight = [&](std::int32_t atLevel) { LoseABattleAt(atLevel); };
  fight(5);
  EXPECT_EQ(asked, 0);
  fight(6);  // "InterestStartLevel" is 6 by default
  EXPECT_EQ(asked, 1);
  fight(7);
  EXPECT_EQ(asked, 2);
}

// The destroyed share of the enemy's strength, which the reward is computed from.
TEST_F(BattleFlow, CompletenessWeighsEnemiesByTheirMergeCount) {
  Buy(EUnit::Tank_01_Pershing);
  units->Release();
  const auto spawn = [&](EUnit kind, glm::ivec2 cell) {
    CUnitBase* spawned = nullptr;
    units->Spawn(SUnit::OnBoard(kind, ETeam::Enemy, cell), [&](CUnitBase* unit) { spawned = unit; });
    return spawned;
  };
  CUnitBase* rank3 = spawn(EUnit::Tank_03_Challenger, {0, 5});
  CUnitBase* rank1 = spawn(EUnit::Tank_01_Pershing, {1, 5});
  ASSERT_NE(rank3, nullptr);
  ASSERT_NE(rank1, nullptr);
  units->Enable();
  rank3->StartBattle();
  rank1->StartBattle();
  EXPECT_FLOAT_EQ(units->ComputeLevelCompleteness(), 0.0f);  // full health
  rank3->Health().DealDamage(rank3->Health().MaxHealth() / 2, EDamageType::Normal);
  Kill(rank1);
  Frames(1);
  EXPECT_NEAR(units->ComputeLevelCompleteness(), 1.0f - (0.5f * 4.0f) / 5.0f, 1e-5f);  // 0.6
  Kill(rank3);
  Frames(1);
  EXPECT_FLOAT_EQ(units->ComputeLevelCompleteness(), 1.0f);
  units->Release();
  EXPECT_FLOAT_EQ(units->ComputeLevelCompleteness(), 0.0f);  // no line-up
}

}  // namespace
}  // namespace Cobaltfern::testing
