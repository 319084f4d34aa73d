// The currency, ad, other and settings parts, and the saved text's form.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/core/CPlayerData.h"
#include "game/core/CQualitySettings.h"
#include "platform/core/Application.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/device/Screen.h"
#include "platform/render/Material.h"
#include "tests/game/core/PlayerDataFakes.h"
#include "tests/support/WorldFixture.h"

namespace Cobaltfern {
namespace {

using Json = nlohmann::ordered_json;

// Fixture for the tests that need a world and a known device. The memory size is fixed before each
// test body runs, and the body builds its own CPlayerData, so a test can change the device first
// and then see what new data makes of it.
class PlayerDataPartsTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // This has to come before the test builds its CPlayerData, because new data picks its first
    // quality from the memory size. 6000 MB gives Epic at 60 frames per second, the last case of
    // DeviceMemoryChoosesTheFirstSettings.
    platform::Device::OverrideSystemMemoryMB(6000);
  }
  void TearDown() override {
    platform::Device::OverrideSystemMemoryMB(std::nullopt);
    // The screen size is static state that outlives the fixture. RenderScaleFollowsTheQualityWidth
    // leaves it at 600 x 900, which a later test would otherwise inherit.
    platform::Screen::Set(720, 1280);
    WorldTest::TearDown();
  }
  testing::RecordingServices services;
};

TEST_F(PlayerDataPartsTest, CurrencyChangesOnlyForPositiveAmountsAndReportsInOrder) {
  CPlayerData data;
  CPlayerDataCurrency& currency = data.Currency();
  // A currency with no entry is not the same as a balance of zero: asking for 0 fails here and
  // succeeds further down, once the balance really is 0. The lookup returns a None entry rather
  // than a SoftCurrency one.
  EXPECT_FALSE(currency.HaveCurrency(ECurrency::SoftCurrency, Quad(0)));
  EXPECT_EQ(currency.GetCurrency(ECurrency::SoftCurrency), SCurrency(ECurrency::None, Quad::Zero));

  std::vector<SCurrencyChangeData> changes;
  std::vector<Quad> amountsSeen;
  // The listener gets the balance after the change together with the change itself, so amountsSeen
  // collects running balances, not differences.
  currency.OnCurrencyChanged.AddListener({&changes, [&](const SCurrency& c, const SCurrencyChangeData& d) {
                                            changes.push_back(d);
                                            amountsSeen.push_back(c.Value);
                                          }});
  // Zero, a negative amount and NaN are each refused by all three calls, before any listener or
  // service hears of them. A negative amount therefore cannot turn an add into a spend.
  for (const Quad& nothing : {Quad(0), Quad(-5), Quad::NaN}) {
    currency.AddCurrency(ECurrency::SoftCurrency, nothing, ERewardSource::BonusIncome);
    currency.SpendCurrency(ECurrency::SoftCurrency, nothing, ERewardSource::BuyUnit);
    currency.SetCurrency(ECurrency::SoftCurrency, nothing, ERewardSource::NewPlayer);
  }
  EXPECT_TRUE(changes.empty());
  EXPECT_TRUE(services.currencyChanges.empty());

  // The balance runs 20, then 20 - 30 = -10, then -10 + 10 = 0, and 5 after the add below.
  // Spending does not check the balance, so a caller that skips HaveCurrency can drive it below
  // zero.
  currency.SetCurrency(ECurrency::SoftCurrency, Quad(20), ERewardSource::NewPlayer);
  currency.SpendCurrency(ECurrency::SoftCurrency, Quad(30), ERewardSource::BuyUnit);
  EXPECT_EQ(currency.GetCurrency(ECurrency::SoftCurrency).Value, Quad(-10));  // callers check first
  EXPECT_FALSE(currency.HaveCurrency(ECurrency::SoftCurrency, Quad(0)));
  currency.UpdateCurrency(ECurrency::SoftCurrency, Quad(10), ERewardSource::None);
  EXPECT_TRUE(currency.HaveCurrency(ECurrency::SoftCurrency, Quad(0)));

  platform::GameObject* button = platform::GameObject::Create("Button");
  button->transform().SetPosition({1.0f, 2.0f, 3.0f});
  // The transform gives the change its position, which is how the listener can receive (1, 2, 3).
  // The calls without one leave Position empty.
  currency.AddCurrency(SCurrency(ECurrency::SoftCurrency, Quad(5)), ERewardSource::RateUs, &button->transform());

  // An assertion that stops the test, because the lines below index into the list.
  ASSERT_EQ(changes.size(), 4u);
  EXPECT_EQ(amountsSeen, (std::vector<Quad>{Quad(20), Quad(-10), Quad(0), Quad(5)}));
  // The difference is signed: spending 30 is reported as -30, although the caller passed a
  // positive amount.
  EXPECT_EQ(changes[1].ValueDifference, Quad(-30));
  EXPECT_FALSE(changes[1].Position.has_value());
  EXPECT_EQ(changes[3].Position, glm::vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(changes[3].Source, ERewardSource::RateUs);
  EXPECT_EQ(services.coinSounds, 1);
  // All four changes reach the service, including the one whose source is None.
  ASSERT_EQ(services.currencyChanges.size(), 4u);
  EXPECT_EQ(services.currencyChanges[3].Amount, Quad(5));
  EXPECT_EQ(SCurrency(ECurrency::SoftCurrency, Quad(5)).ToString(), "SoftCurrency " + Quad(5).ToString());
}

TEST_F(PlayerDataPartsTest, AdRecordsAndOneOffFlags) {
  CPlayerData data;
  // The starting value depends on the source: the free reward counts as taken for UnitForFree from
  // the beginning, but not for ArenaWheel.
  EXPECT_TRUE(data.Ads().Item(EAdSourceRewarded::UnitForFree).IsFreeRewardTaken());
  // This must be a reference to the stored record. With a copy, the mark set through it would not
  // show up in the lookup that follows.
  CPlayerDataAd& wheel = data.Ads()[EAdSourceRewarded::ArenaWheel];
  EXPECT_FALSE(wheel.IsFreeRewardTaken());
  wheel.SetRewardIsTaken();
  EXPECT_TRUE(data.Ads().Item(EAdSourceRewarded::ArenaWheel).IsFreeRewardTaken());
  // Two sources were asked for, so there are two records; looking up ArenaWheel a second time
  // added no duplicate.
  EXPECT_EQ(data.Ads().GetAll().size(), 2u);

  data.Other().SetRateUsSeen();
  EXPECT_TRUE(data.Other().RateUsSeen());
  // The flag holds for one level: a level gained in the progress part clears it in the other part.
  data.Progress().IncreaseLevel();
  EXPECT_FALSE(data.Other().RateUsSeen());
}

TEST_F(PlayerDataPartsTest, DeviceMemoryChoosesTheFirstSettings) {
  struct Case {
    int memoryMB;
    ESettingsQuality quality;
    ETargetFPS fps;
    int qualityLevel;
  };
  // The pairs bracket the limits: Low still applies at 3200 MB, Medium covers at least 4000 to
  // 4500, and Epic is reached by 6000.
  for (const Case& c : {Case{3000, ESettingsQuality::Low, ETargetFPS::FPS30, 0},
                        Case{3200, ESettingsQuality::Low, ETargetFPS::FPS30, 0},
                        Case{4000, ESettingsQuality::Medium, ETargetFPS::FPS60, 1},
                        Case{4500, ESettingsQuality::Medium, ETargetFPS::FPS60, 1},
                        Case{6000, ESettingsQuality::Epic, ETargetFPS::FPS60, 2}}) {
    // Each case sets the memory before building fresh data, since an existing CPlayerData has
    // already made its choice.
    platform::Device::OverrideSystemMemoryMB(c.memoryMB);
    CPlayerData data;
    const CPlayerDataSettings& settings = data.Settings();
    EXPECT_EQ(settings.Quality(), c.quality) << c.memoryMB;
    EXPECT_EQ(settings.TargetFPS(), c.fps) << c.memoryMB;
    EXPECT_EQ(CQualitySettings::GetQualityLevel(), c.qualityLevel) << c.memoryMB;
    // The keywords build on each other: level 0 has neither, level 1 has the medium one, and level
    // 2 has both, so medium stays on at the highest level.
    EXPECT_EQ(platform::ShaderKeyword::IsGlobalEnabled("_QUALITY_MEDIUM"), c.qualityLevel >= 1);
    EXPECT_EQ(platform::ShaderKeyword::IsGlobalEnabled("_QUALITY_HIGH"), c.qualityLevel == 2);
    EXPECT_TRUE(settings.SoundEnabled && settings.MusicEnabled && !settings.BatterySaverMode());
  }
}

TEST_F(PlayerDataPartsTest, BatterySaverForcesTheLowestQualityAndFrameRate) {
  CPlayerData data;
  CPlayerDataSettings& settings = data.Settings();
  std::vector<ESettingsQuality> changes;
  settings.OnQualityChange.AddListener({&changes, [&changes](const ESettingsQuality& q) { changes.push_back(q); }});

  // FPSMax is not a frame rate to pass on; it is saved as 999 and has to be resolved to the
  // refresh rate of the screen.
  settings.ChangeFps(ETargetFPS::FPSMax);
  EXPECT_EQ(platform::Application::targetFrameRate(), 60);  // the screen's refresh rate
  settings.ChangeFps(ETargetFPS::FPS45);
  EXPECT_EQ(platform::Application::targetFrameRate(), 45);

  settings.SetBatterySaverMode(true);
  EXPECT_EQ(settings.Quality(), ESettingsQuality::Low);
  EXPECT_EQ(settings.TargetFPS(), ETargetFPS::FPS30);
  EXPECT_EQ(platform::Application::targetFrameRate(), 30);
  // While the saver is on, a request for another quality is dropped without raising an event.
  settings.SetQuality(ESettingsQuality::Epic);
  EXPECT_EQ(settings.Quality(), ESettingsQuality::Low);
  // Switching the saver off does not bring back the earlier Epic and 45 frames per second. Its
  // values stay until the player chooses again.
  settings.SetBatterySaverMode(false);
  EXPECT_EQ(settings.Quality(), ESettingsQuality::Low);
  EXPECT_EQ(settings.TargetFPS(), ETargetFPS::FPS30);

  settings.SetQuality(ESettingsQuality::Medium);
  settings.SetQuality(ESettingsQuality::Medium);
  // Two entries result from five calls: Low when the saver went on, nothing for the refused Epic
  // or for switching off, and Medium once, as setting the same quality again is no change.
  EXPECT_EQ(changes, (std::vector<ESettingsQuality>{ESettingsQuality::Low, ESettingsQuality::Medium}));

  settings.Dispose();
  // Going from Medium to Epic is a real change, so the count staying at 2 shows that Dispose cut
  // the listener off.
  settings.SetQuality(ESettingsQuality::Epic);
  EXPECT_EQ(changes.size(), 2u);
}

TEST_F(PlayerDataPartsTest, RenderScaleFollowsTheQualityWidth) {
  CPlayerData data;
  CPlayerDataSettings& settings = data.Settings();
  platform::Screen::Set(1080, 1920);
  settings.SetQuality(ESettingsQuality::Medium);
  // Medium aims at a width of 720, so a screen 1080 wide is scaled by 720 / 1080, about 0.667.
  EXPECT_FLOAT_EQ(settings.ScreenDownsample(), 720.0f / 1080.0f);
  EXPECT_EQ(settings.RawScreenSize(), glm::ivec2(720, 1280));
  platform::Screen::Set(600, 900);
  settings.SetQuality(ESettingsQuality::Epic);
  // A narrow screen is not scaled up: 600 wide at Epic gives exactly 1.
  EXPECT_FLOAT_EQ(settings.ScreenDownsample(), 1.0f);

  // None has no width to look up. Setting it succeeds, and the exception comes when the scale is
  // read.
  settings.SetQuality(ESettingsQuality::None);
  EXPECT_THROW((void)settings.ScreenDownsample(), std::out_of_range);
}

TEST_F(PlayerDataPartsTest, SavedTextHasTheMembersInOrderAndExactValues) {
  CPlayerDataSerialized record;
  // The 64-bit limits need more than the 53 bits of precision in a double, so a detour through
  // floating point would break the comparison below.
  record.Profile.PlayerGeneratedTime = std::numeric_limits<std::int64_t>::max();
  record.Profile.SaveTime = std::numeric_limits<std::int64_t>::min();
  const std::vector<Quad> extremes{Quad::MaxValue, Quad::MinValue,       Quad::Epsilon,
                                   Quad::NaN,      Quad::NegativeInfinity, Quad::Zero,
                                   Quad(std::uint64_t{0xFFFFFFFFFFFFFFFFu}, Quad::exponentLowerBound)};
  // All seven entries share one id on purpose: the record is a plain list, and saving must not
  // merge or drop duplicates.
  for (const Quad& value : extremes) record.Currency.Currencies.push_back({ECurrency::SoftCurrency, value});
  record.Units.Units.push_back({EUnit::Boss_01_DesertPhantom, ETeam::Enemy, {2, 5}, {-1, -1}});
  record.Units.UnlockedUnits = {EUnit::Helicopter_10_Defiant};
  record.Settings = {ESettingsQuality::Epic, true, false, ETargetFPS::FPSMax, true};
  record.Ads.Ads.push_back({EAdSourceRewarded::UnitForFree, true, std::numeric_limits<std::int32_t>::min(),
                            std::numeric_limits<std::int64_t>::max()});
  record.Progress.TutorialState = ETutorialState::Done;
  record.Other.UnitForFreeLastTime = -1;

  const std::string text = Json(record).dump();
  // NaN is among the values, so this holds only because comparing records treats two NaN amounts
  // as equal.
  EXPECT_EQ(ParsePlayerDataSerialized(text), record);

  // The ordered JSON type keeps the order of the text. The default nlohmann::json sorts its keys,
  // which would hide a wrong order.
  const Json json = Json::parse(text);
  std::vector<std::string> keys;
  for (const auto& [key, value] : json.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"Profile", "Currency", "Units", "Settings", "Ads", "Progress", "Other"}));
  std::vector<std::string> progressKeys;
  for (const auto& [key, value] : json["Progress"].items()) progressKeys.push_back(key);
  EXPECT_EQ(progressKeys.front(), "Level");
  EXPECT_EQ(progressKeys.back(), "TutorialState");
  EXPECT_EQ(json["Currency"]["Currencies"][0].dump(),
            R"({"Id":1,"Value":{"SignificandBits":9223372036854775807,"Exponent":9223372036854775742}})");
  // Enum values are written as numbers, so renumbering an enumerator would change the meaning of
  // texts already saved.
  EXPECT_EQ(json["Units"]["Units"][0].dump(),
            R"({"Unit":1000,"Team":2,"Position":{"x":2,"y":5},"Inventory":{"x":-1,"y":-1}})");
  EXPECT_EQ(json["Settings"].dump(),
            R"({"Quality":3,"SoundEnabled":true,"MusicEnabled":false,"TargetFPS":999,"BatterySaverMode":true})");
}

TEST_F(PlayerDataPartsTest, SavedTextWithAMemberOfTheWrongKindIsRefusedNamingTheMember) {
  struct Case {
    const char* text;
    const char* member;
  };
  // Each case breaks one rule: text for a number, 2^31 for a 32-bit field whose largest value is
  // 2^31 - 1, an unknown state name, an object for a list, a negative value for unsigned bits, and
  // a list for the whole record, reported as "(record)".
  for (const Case& c : {Case{R"({"Profile": {"Seed": "7"}})", "Seed"},
                        Case{R"({"Profile": {"Seed": 2147483648}})", "Seed"},
                        Case{R"({"Progress": {"TutorialState": "Finished"}})", "TutorialState"},
                        Case{R"({"Units": {"Units": {}}})", "Units"},
                        Case{R"({"Currency": {"Currencies": [{"Value": {"SignificandBits": -1}}]}})", "SignificandBits"},
                        Case{R"([1, 2])", "(record)"}}) {
    // A try block instead of EXPECT_THROW, because the message has to be examined as well. Text
    // that parses without an exception reaches ADD_FAILURE.
    try {
      (void)ParsePlayerDataSerialized(c.text);
      ADD_FAILURE() << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.member), std::string::npos) << e.what();
    }
  }
  // Names of members read as well as numbers; unknown members are ignored.
  const CPlayerDataSerialized named =
      ParsePlayerDataSerialized(R"({"Progress": {"TutorialState": "MergeUnit", "Stars": 3}, "Extra": []})");
  // The text leaves out most parts, such as Units and Settings, and that alone is no error.
  EXPECT_EQ(named.Progress.TutorialState, ETutorialState::MergeUnit);
}

}  // namespace
}  // namespace Cobaltfern
