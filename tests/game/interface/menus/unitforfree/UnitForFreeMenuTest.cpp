// The unit-for-free roulette in the running game: the strip's cards and geometry, the roll
// against its cards, the claim paid by a rewarded video (the first one a Medium, marked only once
// it is paid), a video that fails, and a roll that must end even when its reward is on no card.

#include <gtest/gtest.h>

#include <vector>

#include "game/core/CConfigSingleAssets.h"
#include "game/core/CPlayerDataManager.h"
#include "game/core/CResources.h"
#include "tests/game/interface/menus/unitforfree/UnitForFreeFixture.h"

namespace Cobaltfern::menutest {
namespace {

using ERollingState = CMenuUnitForFreePool::ERollingState;

class UnitForFreeMenu : public UnitForFreeTest {
 protected:
  static constexpr const char* kHint = "MenuUnitForFree/TapToContinue";

  // In the arena at the unlock level with the roulette open from the crate.
  void OpenFromCrate(const std::function<void()>& beforeEntry = {}, bool restart = false) {
    EnterArena(kUnlockLevel, beforeEntry, restart);
    for (int i = 0; i < 60 && !CrateShown(); ++i) Frames(1);
    ASSERT_TRUE(CrateShown());
    Frames(60);  // the crate has landed
    TapCrate();
    ASSERT_NE(menu = manager->GetExistingMenu<CMenuUnitForFree>(ToId(EMenuId::UnitForFree)), nullptr);
    ASSERT_TRUE(MenuOpen());
    ASSERT_TRUE(TakesPresses(kClaim));
    // The hint below the panel has faded in: the menu waits for no animation of its own.
    for (int i = 0; i < 180 && !TakesPresses(kHint); ++i) Frames(1);
    ASSERT_TRUE(TakesPresses(kHint));
    ASSERT_FALSE(menu->WaitingForAnimation());
    FakeVideos();
  }
  CMenuUnitForFreePool& Pool() const { return *menu->Pool(); }
  const CConfigUnitForFree& Config() const { return *CBaseGame::Instance()->Resources()->UnitForFree(); }
  SZibForFreeReward Variant() const { return Config().GetReward(menu->VariantIndex()); }
};

TEST(UnitForFreeStrip, CardsRepeatLowMediumHigh) {
  using R = EReward;
  const std::vector<std::pair<std::size_t, std::vector<R>>> cases = {
      {0, {}},
      {1, {R::MiddleUnit}},
      {4, {R::MiddleUnit, R::OfferSecondUnit, R::OfferThirdUnit, R::MiddleUnit}},
      {7, {R::MiddleUnit, R::OfferSecondUnit, R::OfferThirdUnit, R::MiddleUnit, R::OfferSecondUnit, R::OfferThirdUnit,
           R::MiddleUnit}},
  };
  for (const auto& [count, expected] : cases) {
    EXPECT_EQ(CMenuUnitForFreePool::GetRewards(R::MiddleUnit, R::OfferSecondUnit, R::OfferThirdUnit, count), expected)
        << count;
  }
}

// A 720-wide screen and 200-wide cards: ceil(720 / 200) = 4 cards, 3 x 50 + 4 x 200 = 950 wide,
// Low, Medium, High, Low from the left edge of the strip, each following the one before.
TEST_F(UnitForFreeMenu, TheStripHoldsFourCardsInARing) {
  OpenFromCrate();
  CMenuUnitForFreePool& pool = Pool();
  ASSERT_FLOAT_EQ(pool.TemplateWidth(), 200.0f);
  EXPECT_FLOAT_EQ(pool.StripWidth(), 950.0f);
  const std::vector<CMenuUnitForFreePoolUnit*>& cards = pool.Cards();
  ASSERT_EQ(cards.size(), 4u);
  const SZibForFreeReward variant = Variant();
  const EReward shown[] = {variant.Low, variant.Medium, variant.High, variant.Low};
  pool.SetPositions();
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(cards[i]->Reward, shown[i]) << i;
    EXPECT_NE(cards[i]->Unit, EUnit::None) << i;
    EXPECT_FLOAT_EQ(cards[i]->X(), -475.0f + 250.0f * static_cast<float>(i)) << i;
    EXPECT_EQ(cards[i]->previousItem, cards[(i + 3) % 4]) << i;
  }
  // Idle, the strip drifts left at the idle speed and wraps a card that passes the left edge.
  EXPECT_EQ(pool.RollingState(), ERollingState::Idle);
  pool.UpdatePositionsAndSize(0.5f);  // 60 units at 120 a second
  EXPECT_FLOAT_EQ(cards[1]->X(), -285.0f);
  EXPECT_FLOAT_EQ(cards[0]->X(), cards[3]->X() + 250.0f);
}

// Each reward of the variant: the roll speeds up, holds, slows down and stops with the first card
// of that reward in the centre; the completion runs a second later, once.
TEST_F(UnitForFreeMenu, TheRollStopsOnTheFirstCardOfItsReward) {
  OpenFromCrate();
  CMenuUnitForFreePool& pool = Pool();
  const SZibForFreeReward variant = Variant();
  const std::pair<EReward, std::size_t> cases[] = {{variant.Low, 0}, {variant.Medium, 1}, {variant.High, 2}};
  for (const auto& [reward, card] : cases) {
    SCOPED_TRACE(card);
    int completed = 0;
    pool.StopAt(reward, [&completed] { ++completed; });
    EXPECT_EQ(pool.StopAtUnit(), pool.Cards()[card]);
    std::vector<ERollingState> states{pool.RollingState()};
    int frames = 0;
    for (; frames < 1200 && completed == 0; ++frames) {
      Frames(1);
      if (pool.RollingState() != states.back()) states.push_back(pool.RollingState());
    }
    ASSERT_EQ(completed, 1);
    EXPECT_EQ(states, (std::vector<ERollingState>{ERollingState::StartsRolling, ERollingState::Rolls,
                                                  ERollingState::StopsRolling, ERollingState::Idle}));
    EXPECT_LE(std::abs(pool.Cards()[card]->X()), CMenuUnitForFreePool::StopDistance);
    EXPECT_TRUE(pool.Cards()[card]->GlowOn());
    // It holds still after the stop.
    const float x = pool.Cards()[card]->X();
    Frames(60);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(pool.Cards()[card]->X(), x);
  }
}

// A reward that no card shows still ends the roll, on the first card.
TEST_F(UnitForFreeMenu, ARewardOnNoCardStillEndsTheRoll) {
  OpenFromCrate();
  CMenuUnitForFreePool& pool = Pool();
  int completed = 0;
  pool.StopAt(EReward::SoftCurrency500, [&completed] { ++completed; });
  EXPECT_EQ(log.Count(platform::LogLevel::Error, "No zib for free reward found!"), 1);
  EXPECT_EQ(pool.StopAtUnit(), pool.Cards().front());
  for (int i = 0; i < 1200 && completed == 0; ++i) Frames(1);
  EXPECT_EQ(completed, 1);
  EXPECT_LE(std::abs(pool.Cards().front()->X()), CMenuUnitForFreePool::StopDistance);
}

// Every card that reaches the centre lights its glow with the tile sound: a full turn of the
// ring (1,000 units) brings four cards there.
TEST_F(UnitForFreeMenu, EachCardCrossingTheCentreGlowsWithTheTileSound) {
  OpenFromCrate();
  CMenuUnitForFreePool& pool = Pool();
  pool.SetPositions();  // card 2 sits at x = 25, already lit
  log.Clear();
  int lit = 0;
  for (int step = 0; step < 100; ++step) {  // 10 units a step at the idle speed
    std::vector<bool> before;
    for (const CMenuUnitForFreePoolUnit* card : pool.Cards()) before.push_back(card->GlowOn());
    pool.UpdatePositionsAndSize(1.0f / 12.0f);
    int onNow = 0;
    for (std::size_t i = 0; i < pool.Cards().size(); ++i) {
      onNow += pool.Cards()[i]->GlowOn() ? 1 : 0;
      lit += !before[i] && pool.Cards()[i]->GlowOn() ? 1 : 0;
    }
    EXPECT_LE(onNow, 1) << step;
  }
  EXPECT_EQ(lit, 4);
  EXPECT_EQ(Sounds("Sound Tile"), 4);
}

// The first claim of a player's life pays the variant's Medium unit after its video. The flag
// that spends the first free roll is stored with the unit: a game stopped during the roll gives
// the first roll again.
TEST_F(UnitForFreeMenu, TheFirstClaimIsMediumAndIsSpentOnlyWhenPaid) {
  OpenFromCrate();
  const SZibForFreeReward variant = Variant();
  const int unitsBefore = PlayerUnits();
  Tap(kClaim);
  ASSERT_EQ(videos, 1);
  EXPECT_TRUE(menu->ClaimButton()->IsProcessing());
  EXPECT_TRUE(menu->WaitingForAnimation());
  Answer(true);
  EXPECT_EQ(menu->DrawnReward(), variant.Medium);
  EXPECT_TRUE(ScreenBlocked());
  Frames(30);
  data->Save();
  EXPECT_FALSE(data->Other().UnitForFreeFirstRewardTaken);

  // Stopped mid-roll: the next run still has its first free roll.
  videos = 0;
  OpenFromCrate([this, unitsBefore] {
    EXPECT_FALSE(data->Other().UnitForFreeFirstRewardTaken);
    EXPECT_EQ(PlayerUnits(), unitsBefore);
  }, true);
  const SZibForFreeReward again = Variant();
  Tap(kClaim);
  Answer(true);
  EXPECT_EQ(menu->DrawnReward(), again.Medium);
  UntilClosed();
  ASSERT_TRUE(MenuClosed());
  EXPECT_FALSE(ScreenBlocked());
  EXPECT_FALSE(menu->WaitingForAnimation());
  EXPECT_TRUE(data->Other().UnitForFreeFirstRewardTaken);
  EXPECT_EQ(PlayerUnits(), unitsBefore + 1);
  EXPECT_EQ(Sounds("Sound UnitForFreeWhoosh"), 1);
}

// The unit paid is the one the stop card shows, not a second draw of the reward (a unit relative
// to the best one may come out as either type on a tie).
TEST_F(UnitForFreeMenu, ThePlayerGetsTheUnitTheStopCardShows) {
  OpenFromCrate();
  Tap(kClaim);
  Answer(true);
  CMenuUnitForFreePoolUnit* card = Pool().StopAtUnit();
  ASSERT_NE(card, nullptr);
  ASSERT_EQ(card->Reward, menu->DrawnReward());
  card->Unit = EUnit::Helicopter_03_Alouette;  // what this card shows, as far as the payment knows
  UntilClosed();
  ASSERT_TRUE(MenuClosed());
  EXPECT_TRUE(data->Units().ContainsUnit(EUnit::Helicopter_03_Alouette));
}

// A video that fails draws nothing: the button is usable again and a second video pays.
TEST_F(UnitForFreeMenu, AFailedVideoKeepsTheButtonUsable) {
  OpenFromCrate();
  Tap(kClaim);
  ASSERT_EQ(videos, 1);
  EXPECT_TRUE(menu->ClaimButton()->LooksUnusable());
  Tap(kClaim);  // ignored while the video plays
  EXPECT_EQ(videos, 1);
  Answer(false);
  EXPECT_FALSE(menu->ClaimButton()->IsProcessing());
  EXPECT_FALSE(menu->ClaimButton()->LooksUnusable());
  EXPECT_FALSE(menu->WaitingForAnimation());
  EXPECT_FALSE(menu->FinalRewardShown());
  EXPECT_FALSE(ScreenBlocked());
  EXPECT_EQ(Pool().RollingState(), ERollingState::Idle);
  EXPECT_TRUE(MenuOpen());
  ASSERT_TRUE(TakesPresses(kClaim));

  const int unitsBefore = PlayerUnits();
  Tap(kClaim);
  ASSERT_EQ(videos, 2);
  Answer(true);
  UntilClosed();
  EXPECT_TRUE(MenuClosed());
  EXPECT_EQ(PlayerUnits(), unitsBefore + 1);
}

// A configuration without variants draws no reward: the roll still ends, nothing is given, and
// the screen is free again once the menu has closed.
TEST_F(UnitForFreeMenu, ARollWithNothingDrawnStillEndsAndFreesTheScreen) {
  OverrideConfig({{"variants", nlohmann::json::array()}});
  OpenFromCrate();
  const int unitsBefore = PlayerUnits();
  Tap(kClaim);
  Answer(true);
  EXPECT_EQ(menu->DrawnReward(), EReward::None);
  EXPECT_TRUE(ScreenBlocked());
  UntilClosed();
  EXPECT_TRUE(MenuClosed());
  EXPECT_FALSE(ScreenBlocked());
  EXPECT_EQ(PlayerUnits(), unitsBefore);
  EXPECT_FALSE(data->Other().UnitForFreeFirstRewardTaken);
}

// The back key before a claim closes the roulette with nothing drawn; during the video it waits.
TEST_F(UnitForFreeMenu, TheBackKeyClosesOnlyBeforeTheClaim) {
  OpenFromCrate();
  Tap(kClaim);
  EXPECT_FALSE(menu->CanBeClosedByEscape());
  Answer(false);
  EXPECT_TRUE(menu->CanBeClosedByEscape());
}

}  // namespace
}  // namespace Cobaltfern::menutest
