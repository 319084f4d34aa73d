/*
 * Checks how a reward record becomes currencies and units for a given player, and the rules of the
 * smaller single-asset configs. The reward tests load the shipped tables and put an economy
 * controller over a fake player; they set the player's fields, and the reward reads them through
 * the controller. The config tests further down mostly fill a config by hand and need no tables.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "game/core/CConfigReward.h"
#include "game/core/CConfigSingleAssets.h"
#include "game/core/CEconomyController.h"
#include "platform/core/Random.h"
#include "tests/game/core/ConfigTestSupport.h"

namespace Cobaltfern {
namespace {

using testing::ContentTest;
using testing::FakePlayer;
using testing::FakeRemote;

// Gives each test an economy controller over the shipped units and levels. Tests change the player
// after the controller is built, and later calls see the change. The controller is declared last,
// so it is destroyed before the player and the remote it was given.
class RewardTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    // A failed Init is a fatal failure here, and gtest then skips the test body, so no test uses
    // the null economy pointer.
    ASSERT_TRUE(resources->Init());
    economy = std::make_unique<CEconomyController>(player, resources->Units(), resources->Levels(), remote);
  }

  FakePlayer player;
  FakeRemote remote;
  std::unique_ptr<CEconomyController> economy;
};

// Fixed amounts come first, followed by variable ones multiplied by the level reward: 3 times 40
// gives 120. Two entries of one currency stay separate and are not added up to 220.
TEST_F(RewardTest, CurrenciesFixedThenScaledByTheLevelReward) {
  CConfigReward reward;
  reward.currencies = {{ECurrency::SoftCurrency, 100}};
  reward.currenciesVariable = {{ECurrency::SoftCurrency, 3}};
  player.level = 2;  // level reward 40
  const std::vector<SCurrency> amounts = reward.GetCurrencies(*economy);
  ASSERT_EQ(amounts.size(), 2u);
  EXPECT_EQ(amounts[0], SCurrency(ECurrency::SoftCurrency, Quad(100)));
  EXPECT_EQ(amounts[1], SCurrency(ECurrency::SoftCurrency, Quad(120)));

  SCurrency amount;
  // The first matching entry is returned, so the result is the fixed 100 and not the scaled 120.
  EXPECT_TRUE(reward.TryGetCurrency(*economy, ECurrency::SoftCurrency, amount));
  EXPECT_EQ(amount.Value, Quad(100));
  // The variable still holds the 100 from the call above, so the next check proves that a miss
  // resets it to None and zero.
  EXPECT_FALSE(CConfigReward().TryGetCurrency(*economy, ECurrency::SoftCurrency, amount));
  EXPECT_EQ(amount, SCurrency(ECurrency::None, Quad::Zero));
}

// The fixed unit is given whatever the player owns. The relative one counts down from the player's
// highest tank and does not go below rank 1.
TEST_F(RewardTest, FixedUnitThenRelativeUnitClampedToRankOne) {
  CConfigReward reward;
  reward.units = {{EUnit::Helicopter_03_Alouette}};
  reward.unitsVariable = {{EUnitType::Tank, ERewardRank::HighestSecond}};
  EXPECT_EQ(reward.GetUnits(*economy),
            (std::vector<EUnit>{EUnit::Helicopter_03_Alouette, EUnit::Tank_01_Pershing}));
  EUnit first = EUnit::None;
  EXPECT_TRUE(reward.TryGetUnit(*economy, first));
  EXPECT_EQ(first, EUnit::Helicopter_03_Alouette);
  EXPECT_FALSE(CConfigReward().TryGetUnit(*economy, first));
  EXPECT_EQ(first, EUnit::None);
}

// Highest tiers count down from the player's highest unit: third from rank 5 is 5 - 2 = 3, and
// fifth from rank 2 would be -2, so it becomes rank 1. Offer tiers ignore the highest unit and
// count up from the rank passed last: fifth from rank 1 is 1 + 4 = 5. Plain Highest returns the
// given unit itself, even when its type differs from the requested one.
TEST_F(RewardTest, TierRewards) {
  struct Case {
    ERewardRank rank;
    EUnitType type;
    EUnit highest;
    EUnit expected;
  };
  const Case cases[] = {
      {ERewardRank::Middle, EUnitType::Tank, EUnit::Tank_06_M50, EUnit::Tank_03_Challenger},
      {ERewardRank::Highest, EUnitType::Tank, EUnit::Helicopter_04_K_Max, EUnit::Helicopter_04_K_Max},
      {ERewardRank::HighestThird, EUnitType::Helicopter, EUnit::Helicopter_05_Ecureuil, EUnit::Helicopter_03_Alouette},
      {ERewardRank::HighestFifth, EUnitType::Tank, EUnit::Tank_02_STRV, EUnit::Tank_01_Pershing},
      {ERewardRank::OfferCurrent, EUnitType::Helicopter, EUnit::Helicopter_09_Osprey, EUnit::Helicopter_01_Hornet},
      {ERewardRank::OfferFifth, EUnitType::Tank, EUnit::Tank_01_Pershing, EUnit::Tank_05_TOS},
      {ERewardRank::None, EUnitType::Tank, EUnit::Tank_08_Mantis, EUnit::Tank_01_Pershing},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CConfigReward::ProcessTierReward(*economy, c.rank, c.type, c.highest, EUnitRank::Rank01), c.expected)
        << ToString(c.rank);
  }
  // Counting up is limited as well: fifth from rank 8 would be 12, so the unit of rank 10 is
  // given.
  EXPECT_EQ(CConfigReward::ProcessTierReward(*economy, ERewardRank::OfferFifth, EUnitType::Tank,
                                             EUnit::Tank_01_Pershing, EUnitRank::Rank08),
            EUnit::Tank_10_Leonardo);
}

// With both types at rank 3 the draw decides: below 0.5 is a tank, 0.5 and above a helicopter.
// With unequal ranks the higher one wins against the draw, so 0.1 still gives the helicopter of
// rank 4 and 0.9 the tank of rank 5.
TEST_F(RewardTest, UntypedUnitFollowsTheHigherRankOrTheDraw) {
  player.highestTank = EUnit::Tank_03_Challenger;
  player.highestHelicopter = EUnit::Helicopter_03_Alouette;
  EXPECT_EQ(CConfigReward::ProcessUnitRewardType(*economy, 0.49).first, EUnitType::Tank);
  EXPECT_EQ(CConfigReward::ProcessUnitRewardType(*economy, 0.5).first, EUnitType::Helicopter);
  player.highestHelicopter = EUnit::Helicopter_04_K_Max;
  EXPECT_EQ(CConfigReward::ProcessUnitRewardType(*economy, 0.1),
            std::make_pair(EUnitType::Helicopter, EUnit::Helicopter_04_K_Max));
  player.highestTank = EUnit::Tank_05_TOS;
  EXPECT_EQ(CConfigReward::ProcessUnitRewardType(*economy, 0.9).first, EUnitType::Tank);
}

// The draw is seeded with Seed + SessionCount: the same pair gives the same units, a save
// (one more session) reseeds it, and a sum past the 32-bit range wraps instead of overflowing.
TEST_F(RewardTest, UntypedDrawsAreSeededBySeedAndSessionCount) {
  CConfigReward reward;
  // Sixteen untyped entries make a match by chance unlikely: two fair sequences agree once in
  // 65536.
  for (int i = 0; i < 16; ++i) reward.unitsVariable.push_back({EUnitType::None, ERewardRank::Highest});
  const auto draws = [&] {
    std::vector<EUnitType> types;
    for (EUnit unit : reward.GetUnits(*economy)) types.push_back(economy->GetConfigUnit(unit)->Type());
    return types;
  };
  // Rebuilds the sequence independently: one generator serves the whole list, with one NextDouble
  // for each entry in order. An extra draw, or a new generator for each entry, would break the
  // match.
  const auto expected = [](std::uint32_t seed) {
    platform::Rng rng(seed);
    std::vector<EUnitType> types;
    for (int i = 0; i < 16; ++i) types.push_back(rng.NextDouble() < 0.5 ? EUnitType::Tank : EUnitType::Helicopter);
    return types;
  };
  player.seed = 1234;
  player.sessionCount = 7;
  const auto first = draws();
  EXPECT_EQ(first, expected(1241));
  // Asking again gives the same units because each GetUnits call starts from the seed and carries
  // nothing over from the last one.
  EXPECT_EQ(draws(), first);
  player.sessionCount = 8;
  EXPECT_EQ(draws(), expected(1242));

  // The sum is 2147483651, which is above INT_MAX but fits in 32 unsigned bits. Adding the two as
  // signed integers would be undefined behaviour.
  player.seed = INT_MAX - 1;
  player.sessionCount = 5;
  EXPECT_EQ(draws(), expected(static_cast<std::uint32_t>(INT_MAX) + 4u));
}

TEST_F(RewardTest, ShippedRewardRecordsGiveUnitsAndCoins) {
  player.level = 5;
  player.highestTank = EUnit::Tank_04_VT1;
  const auto units = [&](EReward id) { return resources->Rewards().GetConfig(id)->GetUnits(*economy); };
  EXPECT_EQ(units(EReward::HighestSecondUnitMelee), std::vector<EUnit>{EUnit::Tank_03_Challenger});
  // No highest helicopter is set in this test, since the third offer counts up from its starting
  // rank to 3.
  EXPECT_EQ(units(EReward::OfferThirdUnitRange), std::vector<EUnit>{EUnit::Helicopter_03_Alouette});
  EXPECT_EQ(resources->Rewards().GetConfig(EReward::SoftCurrency5x)->GetCurrencies(*economy),
            std::vector<SCurrency>{SCurrency(ECurrency::SoftCurrency, Quad(500))});
  EXPECT_EQ(resources->RateUsCfg()->Reward(resources->Rewards(), *economy),
            SCurrency(ECurrency::SoftCurrency, Quad(300)));
}

// The two prompts use separate lists: levels 5 and 15 bring up the native prompt and not the
// game's own, while 8 and 11 do the reverse.
TEST(ConfigRateUs, PromptLevelsWithDefaultRemoteValues) {
  CConfigRateUs rateUs;
  const CRemoteValueDefaults remote;
  for (std::int32_t level : {8, 11, 21, 31}) EXPECT_TRUE(rateUs.ShouldShowOurRateUs(level, remote)) << level;
  for (std::int32_t level : {1, 2, 5, 9, 10, 15, 20}) EXPECT_FALSE(rateUs.ShouldShowOurRateUs(level, remote)) << level;
  for (std::int32_t level : {5, 15}) EXPECT_TRUE(rateUs.ShouldShowNativeRateUs(level, remote)) << level;
  for (std::int32_t level : {1, 8, 11}) EXPECT_FALSE(rateUs.ShouldShowNativeRateUs(level, remote)) << level;

  // The list is parsed once while the asset stays enabled.
  FakeRemote changed;
  changed.values = {{"RateUsMenu", "3"}};
  EXPECT_FALSE(rateUs.ShouldShowOurRateUs(3, changed));
  // The default list is still held, so level 3 was refused above. OnEnable drops it, and the next
  // query parses the changed remote value.
  rateUs.OnEnable();
  EXPECT_TRUE(rateUs.ShouldShowOurRateUs(3, changed));
}

// Empty pieces are skipped, but a piece that is not a 32-bit number still takes a place, which
// ends up as a 0 behind the valid levels. "4,,x,9" has three non-empty pieces and two numbers,
// hence 4, 9, 0. Spaces around a number are accepted and negative numbers are kept.
TEST(ConfigRateUs, RemoteListParsing) {
  EXPECT_EQ(CConfigRateUs::ParseLevels("4,,x,9"), (std::vector<std::int32_t>{4, 9, 0}));
  EXPECT_EQ(CConfigRateUs::ParseLevels("5,15"), (std::vector<std::int32_t>{5, 15}));
  EXPECT_EQ(CConfigRateUs::ParseLevels(" 7 ,-2"), (std::vector<std::int32_t>{7, -2}));
  EXPECT_TRUE(CConfigRateUs::ParseLevels("").empty());
  EXPECT_EQ(CConfigRateUs::ParseLevels("99999999999,3"), (std::vector<std::int32_t>{3, 0}));
}

// The thresholds are upper bounds on one roll from 1 to 100. Up to 10 gives the last reward of the
// variant, 11 to 40 the middle one and the rest the first, so the middle reward covers 30 rolls
// and not 40.
TEST(ConfigUnitForFree, RollThresholds) {
  CConfigUnitForFree config;
  config.bestRankChanceToDrop = 10;
  config.middleRankChanceToDrop = 40;
  config.variants = {{EReward::OfferCurrentUnit, EReward::OfferSecondUnit, EReward::OfferThirdUnit}};
  for (int roll : {1, 10}) EXPECT_EQ(config.RollReward(0, roll), EReward::OfferThirdUnit) << roll;
  for (int roll : {11, 40}) EXPECT_EQ(config.RollReward(0, roll), EReward::OfferSecondUnit) << roll;
  for (int roll : {41, 100}) EXPECT_EQ(config.RollReward(0, roll), EReward::OfferCurrentUnit) << roll;
  platform::LogCapture log;
  EXPECT_EQ(config.RollReward(1), EReward::None);
  EXPECT_EQ(log.Count(platform::LogLevel::Error, "no variant 1"), 1);
  // With a single variant 0 is the only valid index. The call is repeated because one draw would
  // show little.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(config.GenerateVariant(), 0);
}

TEST(ConfigEarnExtraUnits, RewardsByType) {
  CConfigEarnExtraUnits config;
  config.rewardsTank = {EReward::OfferCurrentUnitMelee};
  config.rewardsHelicopter = {EReward::OfferCurrentUnitRange};
  EXPECT_EQ(config.GetRewards(EUnitType::Helicopter), config.rewardsHelicopter);
  EXPECT_EQ(config.GetRewards(EUnitType::Tank), config.rewardsTank);
  // A type without a list of its own gets the tank rewards.
  EXPECT_EQ(config.GetRewards(EUnitType::Boss), config.rewardsTank);
}

TEST(ConfigParticlesAmount, ConvertsAmountsToParticles) {
  CConfigParticlesAmount config;
  config.amounts = {{EParticleModule::Coins, {{10, 5}, {100, 10}, {1000, 20}}}};
  struct Case {
    std::int64_t amount;
    std::int32_t particles;
  };
  // The highest entry not above the amount sets the count, so 999 still gives the 10 of entry 100,
  // and 5000 stays at the top entry's 20. Amounts below the lowest entry give one particle for
  // each started ten: 5 and 9 give 1, and 0 gives none.
  for (const Case& c : {Case{1000, 20}, Case{5000, 20}, Case{999, 10}, Case{10, 5}, Case{5, 1}, Case{9, 1},
                        Case{0, 0}}) {
    EXPECT_EQ(config.Convert(Quad(c.amount), EParticleModule::Coins), c.particles) << c.amount;
  }
  config.amounts = {{EParticleModule::Coins, {{100, 10}}}};
  // Below the only entry of 100, 35 is rounded up from 3.5 to 4, while 30 divides evenly and gives
  // 3.
  EXPECT_EQ(config.Convert(Quad(35), EParticleModule::Coins), 4);
  EXPECT_EQ(config.Convert(Quad(30), EParticleModule::Coins), 3);
  platform::LogCapture log;
  // A module without entries still gives one particle, besides the logged error.
  EXPECT_EQ(config.Convert(Quad(30), EParticleModule::None), 1);
  EXPECT_EQ(log.Count(platform::LogLevel::Error, "Levels of amount not found for particle module: None"), 1);
}

TEST(ConfigParticlesAmount, ShippedAssetLoadsFromItsFolder) {
  // Clearing the cache first drops assets that earlier tests have loaded.
  platform::Resources::ClearCache();
  const CConfigParticlesAmount* config = CConfigParticlesAmount::Instance();
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(CConfigParticlesAmount::ResourcesKey(), "Configs/ParticleAmounts/ConfigParticlesAmount");
  EXPECT_EQ(config->Convert(Quad(1000), EParticleModule::Coins), 20);
}

// Level 10 is a boss level without being listed, while 15 is in the special list. The bonus check
// is static, so it does not depend on the config's lists.
TEST(ConfigLevelProgression, BossAndBonusLevels) {
  CConfigLevelProgression config;
  config.specialBossLevels = {15};
  EXPECT_TRUE(config.IsBossLevel(10));
  EXPECT_TRUE(config.IsBossLevel(15));
  EXPECT_FALSE(config.IsBossLevel(11));
  EXPECT_TRUE(CConfigLevelProgression::IsSpecialBonusLevel(25));
  EXPECT_FALSE(CConfigLevelProgression::IsSpecialBonusLevel(5));
  EXPECT_FALSE(CConfigLevelProgression::IsSpecialBonusLevel(30));
  platform::LogCapture log;
  // No features are filled in, so the lookup returns null and logs the id; a caller has to check
  // the pointer.
  EXPECT_EQ(config.GetFeature(ENewFeature::PiggyBank), nullptr);
  EXPECT_EQ(log.Count(platform::LogLevel::Error, "Feature with id:PiggyBank not found"), 1);
}

}  // namespace
}  // namespace Cobaltfern
