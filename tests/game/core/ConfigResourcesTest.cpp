/*
 * Checks how the content tables are built from JSON assets, how records are looked up in them, and
 * which invalid data makes Init refuse the content. Most tests run Init on the fixture's
 * resources, some after spoiling one asset, and then read the tables, the set-up errors or the
 * log. An asset has to be changed before Init, and a LogCapture has to exist before the call whose
 * messages it counts. One test drives CConfigData directly with two small wrappers, to see which
 * of them wins.
 */
#include <gtest/gtest.h>

#include "engine/core/CTranslation.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "game/core/CConfigData.h"
#include "game/core/CResources.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "tests/game/core/ConfigTestSupport.h"

namespace Cobaltfern {
namespace {

using nlohmann::json;
using platform::LogCapture;
using platform::LogLevel;
using testing::ContentTest;
using testing::Record;

// Erases the first record with the given id and returns at once, because erase invalidates the
// iterator the loop would go on with. An id that is not found leaves the list as it was. The
// comparison is with a string, so a record that gives its id as a number does not match.
void Remove(json& wrapper, std::string_view id) {
  auto& records = wrapper["ConfigAssetsByType"];
  for (auto it = records.begin(); it != records.end(); ++it) {
    if ((*it)["id"] == id) {
      records.erase(it);
      return;
    }
  }
}

// The shipped content is complete: every table is built and the set-up check passes.
TEST_F(ContentTest, ShippedContentIsSound) {
  // The capture starts before Init, so errors logged while the tables are built count as well.
  LogCapture log;
  ASSERT_TRUE(resources->Init()) << ::testing::PrintToString(resources->SetUpErrors());
  EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);

  // The loop below accounts for 20 of these records: two types with ranks 1 to 10 each. That
  // leaves room for one more unit outside the two merge chains.
  EXPECT_EQ(resources->Units().GetAllConfigs().size(), 21u);
  for (EUnitType type : {EUnitType::Tank, EUnitType::Helicopter}) {
    // The loop stops at rank 9 because each step also checks the unit of the next rank: rank 9
    // covers the merge into rank 10, and rank 10 has no higher unit to merge into.
    for (int rank = 1; rank < 10; ++rank) {
      const CConfigUnit* unit = resources->Units().GetConfig(type, static_cast<EUnitRank>(rank));
      ASSERT_NE(unit, nullptr);
      const CConfigUnit* merged = resources->Units().GetConfig(unit->MergeUnit());
      ASSERT_NE(merged, nullptr) << ToString(unit->Id());
      // A merge has to stay within its type, go up by exactly one rank and give strictly more
      // health and attack, so equal values fail too.
      EXPECT_EQ(merged->Type(), type);
      EXPECT_EQ(static_cast<int>(merged->Rank()), rank + 1);
      EXPECT_GT(merged->GetStatistic(EStatistic::Health).Value, unit->GetStatistic(EStatistic::Health).Value);
      EXPECT_GT(merged->GetStatistic(EStatistic::Attack).Value, unit->GetStatistic(EStatistic::Attack).Value);
    }
  }
  for (const auto& entry : EnumMembers<EAudio>()) {
    if (entry.value != EAudio::None) {
      EXPECT_NE(resources->AudioClips().GetConfig(entry.value), nullptr) << entry.name;
    }
  }
  for (const auto& entry : EnumMembers<EReward>()) {
    if (entry.value != EReward::None) {
      EXPECT_NE(resources->Rewards().GetConfig(entry.value), nullptr) << entry.name;
    }
  }
  for (const auto& entry : EnumMembers<EBattleResult>()) {
    if (entry.value == EBattleResult::None) continue;
    int wheels = 0;
    // The comparison adds 1 for each wheel with this battle result. Requiring exactly 1 catches
    // both a result without a wheel and a result that two wheels claim.
    for (const auto& wheel : resources->ArenaWheels().GetAllConfigs()) wheels += wheel->BattleResult() == entry.value;
    EXPECT_EQ(wheels, 1) << entry.name;
  }
  EXPECT_EQ(resources->Arenas().GetAllConfigs().size(), 3u);
  // The plain number is a boss level and not a unit id: level 10 leads to the record of
  // Boss_01_DesertPhantom.
  ASSERT_NE(resources->Bosses().GetConfig(10), nullptr);
  EXPECT_EQ(resources->Bosses().GetConfig(10)->Id(), EUnit::Boss_01_DesertPhantom);
  const CConfigGameSystem* arena = resources->GameSystems().GetConfig(EGameSystemType::Arena);
  ASSERT_NE(arena, nullptr);
  ASSERT_EQ(arena->Scenes().size(), 1u);
  EXPECT_EQ(arena->Scenes()[0]->SceneName(), "Arena");
  ASSERT_NE(resources->RateUsCfg(), nullptr);
  ASSERT_NE(resources->UnitForFree(), nullptr);
  EXPECT_EQ(resources->UnitForFree()->variants.size(), 2u);
}

// Lookups by type and rank or by a plain level number miss silently, while lookups by id log an
// error unless told not to. All of them return null on a miss, so a caller has to check the
// result.
TEST_F(ContentTest, LookupsByIdTypeRankAndLevel) {
  ASSERT_TRUE(resources->Init());
  const CConfigUnit* heli = resources->Units().GetConfig(EUnitType::Helicopter, EUnitRank::Rank03);
  ASSERT_NE(heli, nullptr);
  EXPECT_EQ(heli->Id(), EUnit::Helicopter_03_Alouette);
  EXPECT_EQ(heli->GetMergeCount(), 4);
  // Asking for the None statistic gives a default-constructed value instead of failing.
  EXPECT_EQ(heli->GetStatistic(EStatistic::None), SStatistic{});
  EXPECT_EQ(resources->Units().GetConfig(EUnit::Helicopter_02_Fiat)->NameKey(), "Unit.101.Name");
  EXPECT_EQ(resources->Arenas().GetConfig(EArena::Desert)->NameKey(), "Arena.2.Name");
  // Name depends on the current language, so the language is set before the names are compared.
  // The keys above need no language.
  ZuvoEngine::CTranslation::Instance()->SetLanguage("en");
  EXPECT_EQ(resources->Units().GetConfig(EUnit::Helicopter_02_Fiat)->Name(), "Fiat");
  EXPECT_EQ(resources->Arenas().GetConfig(EArena::Desert)->Name(), "Desert");

  // Only misses follow in this block, so the capture can be checked for being empty and later for
  // its exact number of lines.
  LogCapture log;
  EXPECT_EQ(resources->Units().GetConfig(EUnitType::Tank, static_cast<EUnitRank>(11)), nullptr);
  EXPECT_EQ(resources->Levels().GetConfig(500), nullptr);
  EXPECT_EQ(resources->Bosses().GetConfig(11), nullptr);
  EXPECT_TRUE(log.Lines().empty());

  EXPECT_EQ(resources->Levels().GetConfig(ELevel::Level_10), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error, "Config with Level_10 is not present"), 1);
  // The value 42 has no enumerator, so the message carries the number where the one for Level_10
  // carries the name.
  EXPECT_EQ(resources->Levels().GetConfig(static_cast<ELevel>(42)), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error, "Config with 42 is not present"), 1);
  // Passing false turns the message off: the capture still holds just the two lines from the level
  // lookups above.
  EXPECT_EQ(resources->Units().GetConfig(EUnit::None, false), nullptr);
  EXPECT_EQ(log.Lines().size(), 2u);

  const CConfigCurrency* coins = resources->Currencies().GetConfig(ECurrency::SoftCurrency);
  ASSERT_NE(coins, nullptr);
  ASSERT_NE(coins->GetIcon(ECurrencySize::Big), nullptr);
  EXPECT_EQ(*coins->GetIcon(ECurrencySize::Big), "Sprites/Currency/SoftCurrency_Icon_Big");
}

// Icons and images are separate lists: the Small entry added to the icons does not answer a
// request for a Small image. A miss returns null and logs which list and which size were asked
// for.
TEST_F(ContentTest, CurrencySpriteMissingIsLogged) {
  CConfigCurrency currency;
  currency.icons.push_back({ECurrencySize::Small, "small"});
  LogCapture log;
  EXPECT_EQ(*currency.GetIcon(ECurrencySize::Small), "small");
  EXPECT_EQ(currency.GetIcon(ECurrencySize::Medium), nullptr);
  EXPECT_EQ(currency.GetImage(ECurrencySize::Small), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error, "Currency icon not found for size: Medium"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "Currency image not found for size: Small"), 1);
}

// Two wrappers of one kind: the later list is the one used. A kind that is not registered is
// refused with the list asset's message.
TEST_F(ContentTest, LaterWrapperOfAKindReplacesTheEarlier) {
  platform::Resources::OverrideJson(
      "Test/UnitsA", std::make_shared<const json>(json::parse(
                         R"({"Kind": "CConfigUnit", "ConfigAssetsByType": [{"id": 1}, {"id": 2}]})")));
  platform::Resources::OverrideJson(
      "Test/UnitsB", std::make_shared<const json>(json::parse(
                         R"({"Kind": "CConfigUnit", "ConfigAssetsByType": [{"id": "Tank_05_TOS"}]})")));
  // The overrides are held by platform::Resources and not by data, so both paths are entered in
  // the fixture's list of overridden assets.
  overridden = {"Test/UnitsA", "Test/UnitsB"};
  CConfigData data;
  // The order of the paths decides the outcome. UnitsA brings two records and UnitsB one, so
  // appending would give three; the single Tank_05_TOS shows that the second list took the place
  // of the first.
  from_json(json::parse(R"({"scriptableObjects": ["Test/UnitsA", "Test/UnitsB"]})"), data);
  data.Init();
  const auto units = data.GetConfigs<CConfigUnit>();
  ASSERT_TRUE(units.has_value());
  ASSERT_EQ(units->size(), 1u);
  EXPECT_EQ((*units)[0]->Id(), EUnit::Tank_05_TOS);
  EXPECT_EQ((*units)[0]->AssetPath(), "Test/UnitsB.json");
  // CConfigLevel is a known kind without a wrapper here, so it gives an empty list. An unknown
  // kind gives no list at all, which is why the optional has to be checked before use.
  EXPECT_TRUE(data.GetConfigs<CConfigLevel>()->empty());

  LogCapture log;
  EXPECT_FALSE(data.GetConfigs<SStatistic>().has_value());
  EXPECT_EQ(log.Count(LogLevel::Error, "Chyba kluc pre Cobaltfern::SStatistic"), 1);
}

// One way to spoil the content. The name becomes the suffix of the gtest name, so it has to be
// unique and made of letters and digits. The asset that is changed need not be the file the
// message names: removing OfferThirdUnit from the rewards is reported against
// ConfigUnitForFree.json, which refers to it.
struct SetUpCase {
  const char* name;
  const char* asset;
  std::function<void(json&)> change;
  std::vector<std::string> expected;  // each must be among the set-up errors or the log
};

// WithParamInterface adds GetParam to the ordinary content fixture, so each case runs as a test of
// its own with a fresh fixture object.
class InvalidSetUp : public ContentTest, public ::testing::WithParamInterface<SetUpCase> {};

// Every invalid set-up stops Init with a message that names the file and the record.
TEST_P(InvalidSetUp, FailsNamingFileAndId) {
  const SetUpCase& c = GetParam();
  Change(c.asset, c.change);
  LogCapture log;
  EXPECT_FALSE(resources->Init());
  EXPECT_FALSE(resources->SetUpErrors().empty());
  for (const std::string& text : c.expected) {
    // At least one match is enough, since a case is about the message being there and not about
    // how often it is logged.
    EXPECT_GE(log.Count(LogLevel::Error, text), 1) << text << "\n"
                                                  << ::testing::PrintToString(resources->SetUpErrors());
  }
}

// One fault can break several rules, and the case then lists each message. Without
// Helicopter_07_Kamov there is a gap at rank 7, and Helicopter_06_Bell also merges into a missing
// unit. An unknown rank name makes record 1 unreadable, and that in turn makes the whole list
// asset invalid. Record positions count from 0, so record 1 is the second in the file.
INSTANTIATE_TEST_SUITE_P(
    Content, InvalidSetUp,
    ::testing::Values(
        SetUpCase{"DuplicateId", "Content/Units",
                  [](json& j) { j["ConfigAssetsByType"].push_back(Record(j, "Tank_01_Pershing")); },
                  {"Invalid configuration in Content/Units.json: duplicate id Tank_01_Pershing"}},
        SetUpCase{"DuplicateTypeAndRank", "Content/Units",
                  [](json& j) { Record(j, "Tank_03_Challenger")["rank"] = "Rank02"; },
                  {"in Content/Units.json: duplicate unit of type Tank and rank Rank02 (Tank_03_Challenger)",
                   "in Content/Units.json: no unit record of type Tank and rank Rank03"}},
        SetUpCase{"MissingRank", "Content/Units",
                  [](json& j) { Remove(j, "Helicopter_07_Kamov"); },
                  {"in Content/Units.json: no unit record of type Helicopter and rank Rank07",
                   "in Content/Units.json: unit Helicopter_06_Bell merges into Helicopter_07_Kamov, which "
                   "has no record"}},
        SetUpCase{"DuplicateBossLevel", "Content/Bosses",
                  [](json& j) { j["ConfigAssetsByType"].push_back({{"id", "Tank_01_Pershing"}, {"level", 10}}); },
                  {"in Content/Bosses.json: duplicate boss level 10 (Tank_01_Pershing)"}},
        SetUpCase{"RewardNamesNoUnit", "Content/Rewards",
                  [](json& j) { Record(j, "CrateBasic")["units"] = json::array({{{"Unit", 55}}}); },
                  {"in Content/Rewards.json: reward CrateBasic names unit 55, which has no record"}},
        SetUpCase{"RewardTypeWithoutRanks", "Content/Rewards",
                  [](json& j) { Record(j, "MiddleUnit")["unitsVariable"][0]["Type"] = "Boss"; },
                  {"reward MiddleUnit gives a unit of type Boss, which has no record of rank Rank02"}},
        SetUpCase{"LevelNamesNoUnit", "Content/Levels",
                  [](json& j) { Record(j, "Level_01")["units"].push_back(77); },
                  {"in Content/Levels.json: level 1 names unit 77, which has no record"}},
        SetUpCase{"SingleAssetRewardMissing", "Content/Rewards",
                  [](json& j) { Remove(j, "OfferThirdUnit"); },
                  {"in Content/ConfigUnitForFree.json: reward OfferThirdUnit has no record"}},
        SetUpCase{"SingleAssetRewardNone", "Content/ConfigRateUs",
                  [](json& j) { j["reward"] = "None"; },
                  {"in Content/ConfigRateUs.json: reward None has no record"}},
        SetUpCase{"GameSystemSceneMissing", "Content/Scenes",
                  [](json& j) { Remove(j, "Arena"); },
                  {"in Content/GameSystems.json: game system Arena names scene Arena, which has no record"}},
        SetUpCase{"MalformedRecord", "Content/Units",
                  [](json& j) { Record(j, "Tank_02_STRV")["rank"] = "Rank99"; },
                  {"in Content/Units.json: record 1 (Tank_02_STRV) is not a valid CConfigUnit",
                   "Invalid configuration in Content/ConfigData.json: the list asset is missing or not valid"}},
        SetUpCase{"RecordWithoutId", "Content/Levels",
                  [](json& j) { j["ConfigAssetsByType"][0].erase("id"); },
                  {"in Content/Levels.json: record 0 is not a valid CConfigLevel"}},
        SetUpCase{"UnknownKind", "Content/Arenas", [](json& j) { j["Kind"] = "CConfigArenas"; },
                  {"in Content/Arenas.json: unknown record kind \"CConfigArenas\""}},
        SetUpCase{"MissingSingleAsset", "Content/ConfigData",
                  [](json& j) { j["scriptableObjects"].push_back("Content/NoSuchFile"); },
                  {"wrapper file Content/NoSuchFile.json is missing"}}),
    [](const ::testing::TestParamInfo<SetUpCase>& param) { return std::string(param.param.name); });

TEST_F(ContentTest, MissingListOrSingleAssetFails) {
  resources->configDb = "Content/NoSuchList";
  LogCapture log;
  EXPECT_FALSE(resources->Init());
  // Comparing the whole vector shows that a missing list yields this one message, without a trail
  // of errors about records that could not be found.
  EXPECT_EQ(resources->SetUpErrors(),
            std::vector<std::string>{"Invalid configuration in Content/NoSuchList.json: the list asset is "
                                     "missing or not valid"});

  resources->configDb = "Content/ConfigData";
  resources->bossIncomingPath = "Content/NoSuchBossIncoming";
  // Init runs a second time on the same object. The errors of the first run must be gone, or the
  // comparison below would find two messages.
  EXPECT_FALSE(resources->Init());
  EXPECT_EQ(resources->SetUpErrors(),
            std::vector<std::string>{"Invalid configuration in Content/NoSuchBossIncoming.json: the asset "
                                     "is missing or not valid"});
  EXPECT_EQ(resources->BossIncoming(), nullptr);
}

}  // namespace
}  // namespace Cobaltfern
