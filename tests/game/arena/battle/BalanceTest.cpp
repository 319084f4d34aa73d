// The first 20 levels played as a plain player plays them: buy whatever the coins allow (the
// cheaper of tank and helicopter at the arena menu's prices) while a board cell is free, merge
// every equal pair, fight, and close the wheel for the plain reward. Every battle must end; the
// content must let such a player win most battles, lose some (the bosses and the bought line-up
// of level 15 take a few tries) and get past level 20. The table of levels, line-ups (with their
// strength in rank-1 units), results and rewards is printed for the balance notes.
//
// The run is seeded before the game starts, as the game binary's --seed does: the arena fills its
// unit pools at start-up, and each pooled unit draws its hover speed then, so a seed set later
// leaves those draws to the unseeded generator and the battles would not replay.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "game/core/CEconomyController.h"
#include "game/core/CResources.h"
#include "platform/core/Random.h"
#include "game/arena/ai/CUnitStateBase.h"
#include "tests/game/arena/battle/BattleFixture.h"

namespace Cobaltfern::testing {
namespace {

struct SBalanceRow {
  int level = 0;
  std::string player;
  std::string enemy;
  EBattleResult result = EBattleResult::None;
  double reward = 0.0;
  double seconds = 0.0;
  int playerStrength = 0;
  int enemyStrength = 0;
};

constexpr int Seed = 20;

class Balance : public BattleTest {
 protected:
  void SetUp() override {
    platform::Random::InitState(Seed);
    BattleTest::SetUp();
  }

  const CResources& Resources() const { return *CBaseGame::Instance()->Resources(); }
  const CEconomyController& Economy() const { return *CGameController::Instance()->EconomyController(); }

  // One purchase, as the arena menu's buy button makes it; false when nothing can be bought.
  bool BuyCheapest() {
    struct SOffer {
      EUnitType type;
      SCurrency price;
      EUnitRank rank;
    };
    std::vector<SOffer> offers;
    for (const EUnitType type : {EUnitType::Tank, EUnitType::Helicopter}) {
      EUnitRank rank = EUnitRank::Rank01;
      const SCurrency price = Economy().ComputeUnitPrice(type, rank);
      if (data->Units().GetGridPosition(ETeam::Player, type).x < 0) continue;
      if (!data->Currency().HaveCurrency(price.Id, price.Value)) continue;
      offers.push_back({type, price, rank});
    }
    if (offers.empty()) return false;
    const SOffer& offer = *std::min_element(offers.begin(), offers.end(), [](const SOffer& a, const SOffer& b) {
      return a.price.Value < b.price.Value;
    });
    const CConfigUnit* unit = Resources().Units().GetConfig(offer.type, offer.rank);
    if (unit == nullptr || !data->Units().AddUnit(unit->Id(), ETeam::Player)) return false;
    data->Progress().BuyUnit(offer.type);
    data->Currency().SpendCurrency(offer.price.Id, offer.price.Value, ERewardSource::BuyUnit);
    return true;
  }

  // Merges one equal pair of board units, as a drag of one onto the other does.
  bool MergeOnePair() {
    std::map<EUnit, SUnit> seen;
    for (const SUnit& record : data->Units().GetUnits()) {
      if (record.Team() != ETeam::Player || record.IsInDrawer()) continue;
      const auto it = seen.find(record.Unit());
      if (it == seen.end()) {
        seen.emplace(record.Unit(), record);
        continue;
      }
      const CConfigUnit* config = Resources().Units().GetConfig(record.Unit(), false);
      if (config == nullptr || config->MergeUnit() == EUnit::None) continue;
      const SUnit first = it->second;
      data->Units().RemoveUnit(first);
      data->Units().RemoveUnit(record);
      data->Units().AddUnit(SUnit::OnBoard(config->MergeUnit(), ETeam::Player, first.Position));
      return true;
    }
    return false;
  }

  void PrepareArmy() {
    for (bool changed = true; changed;) {
      changed = false;
      while (BuyCheapest()) changed = true;
      while (MergeOnePair()) changed = true;
    }
    level->Enable();  // the board again from the records, as after a drag
    Frames(60 * 5);   // past a boss showcase
  }

  // The line-up's strength in rank-1 units (merge counts).
  int Strength(ETeam team) const {
    int sum = 0;
    for (const CUnitBase* unit : Team(team)) sum += unit->Config()->GetMergeCount();
    return sum;
  }

  // Who is still standing, for a battle that does not end.
  std::string Survivors() const {
    std::string text = fmt::format("\n  battle active {}, evaluating {}, alive {} : {}", level->IsBattleActive(),
                                   level->IsEvaluating(), units->GetAliveUnits(ETeam::Player),
                                   units->GetAliveUnits(ETeam::Enemy));
    for (const CUnitBase* unit : units->GetUnits()) {
      if (unit->Blackboard().IsDead) continue;
      const glm::vec3 p = unit->Blackboard().Position;
      text += fmt::format("\n  {} {} health {}/{} state {} at ({:.1f}, {:.1f}, {:.1f})", unit->Config()->Id(),
                          unit->Blackboard().Team, unit->Health().Health(), unit->Health().MaxHealth(),
                          unit->ActiveState() != nullptr ? unit->ActiveState()->Type() : EUnitState::None, p.x, p.y, p.z);
    }
    return text;
  }

  std::string LineUp(ETeam team) const {
    std::map<std::string, int> counts;
    for (const CUnitBase* unit : Team(team)) counts[fmt::format("{}", unit->Config()->Id())]++;
    std::string text;
    for (const auto& [name, count] : counts) {
      if (!text.empty()) text += ", ";
      text += count > 1 ? fmt::format("{} x{}", name, count) : name;
    }
    return text;
  }
};

// Enough for a player who wins a level in three tries on average.
constexpr int MaxBattles = 120;

TEST_F(Balance, APlainPlayerFightsTheFirstTwentyLevels) {
  // The same run every time: the board generator seeds the generator from the player's seed.
  data->Profile().Seed = Seed;
  platform::Random::InitState(Seed);
  // Interstitials answer on the ad service's own clock; the balance is the battles' alone.
  level->playInterstitial = [] {};
  std::vector<SBalanceRow> rows;
  int battles = 0;
  while (data->Progress().Level <= 20 && battles < MaxBattles) {
    PrepareArmy();
    SBalanceRow row;
    row.level = data->Progress().Level;
    row.player = LineUp(ETeam::Player);
    row.enemy = LineUp(ETeam::Enemy);
    row.playerStrength = Strength(ETeam::Player);
    row.enemyStrength = Strength(ETeam::Enemy);
    const double coins = Coins();
    ASSERT_TRUE(level->TryStartBattle()) << "level " << row.level;
    const int frames = RunUntilEnded(60 * 180);
    ASSERT_LT(frames, 60 * 180) << "the battle at level " << row.level << " did not end:" << Survivors();
    row.result = results.back();
    row.seconds = frames / 60.0;
    row.reward = Coins() - coins;
    rows.push_back(row);
    ++battles;
    ASSERT_TRUE(WaitForWheel());
    OpenWheel()->DiscardReward();
    ASSERT_TRUE(WaitForArena());
  }

  std::printf("\n| battle | level | player line-up (strength) | enemy line-up (strength) | result | reward | seconds |\n");
  std::printf("|---|---|---|---|---|---|---|\n");
  int wins = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const SBalanceRow& row = rows[i];
    wins += row.result == EBattleResult::Victory ? 1 : 0;
    std::printf("| %zu | %d | %s (%d) | %s (%d) | %s | %.0f | %.1f |\n", i + 1, row.level, row.player.c_str(),
                row.playerStrength, row.enemy.c_str(), row.enemyStrength, fmt::format("{}", row.result).c_str(),
                row.reward, row.seconds);
  }
  const int played = static_cast<int>(rows.size());
  std::printf("\n%d battles, %d won (%.0f%%); level %d reached\n", played, wins,
              played > 0 ? 100.0 * wins / played : 0.0, data->Progress().Level);
  // Every level is won in the end, most battles are won, and some are lost. Well tuned content
  // wins about two battles in three; a share below two in five means the enemies outgrow the
  // player.
  EXPECT_GT(data->Progress().Level, 20) << "after " << played << " battles";
  EXPECT_GE(wins * 5, played * 2) << wins << " of " << played << " battles won";
  EXPECT_LT(wins, played) << "a plain player never lost a battle";
  RecordProperty("battles", static_cast<int>(rows.size()));
  RecordProperty("wins", wins);
  RecordProperty("level", data->Progress().Level);
}

}  // namespace
}  // namespace Cobaltfern::testing
