// Numbers in the content that no battle can use stop the game at start, naming the file and the
// record: statistics out of range, a tank without its Attack, numbers that do not fit the field
// they are read into (which nlohmann's own conversion would cast with undefined behaviour).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "game/core/CConfigUnit.h"
#include "platform/core/Log.h"
#include "tests/game/core/ConfigTestSupport.h"

namespace Cobaltfern {
namespace {

using json = nlohmann::json;
using platform::LogCapture;
using platform::LogLevel;
using testing::ContentTest;
using testing::Record;

// The record's statistic of that type ("Health" or "Attack").
json& Statistic(json& wrapper, std::string_view id, std::string_view type) {
  // The reference handed back points into the table itself, so writing or erasing through it
  // changes the copy that Change then installs.
  for (json& statistic : Record(wrapper, id)["statistics"]) {
    if (statistic["Type"] == type) return statistic;
  }
  // Throwing makes a row fail when its record or statistic is no longer in the content; otherwise
  // Init would run on content the row never altered.
  throw std::runtime_error("no statistic " + std::string(type));
}

void SetStatistic(json& wrapper, std::string_view id, std::string_view type, json value) {
  // The value keeps its JSON number kind: INT64_MAX goes in as a signed integer, UINT64_MAX as an
  // unsigned one and 1e20 as a double, so the rows reach the reader through different conversions.
  Statistic(wrapper, id, type)["Value"] = std::move(value);
}

// One row of the table: an asset, the damage done to it and the error texts that must follow. The
// name becomes the last part of the test's name, so it has to be unique and made of letters and
// digits.
struct SBadNumber {
  const char* name;
  const char* asset;
  // Gets the whole table, not one record, so a row can also remove an entry or a member.
  std::function<void(json&)> change;
  std::vector<std::string> expected;  // each must be in an error line
};

// WithParamInterface adds only the parameter, because the fixture base already comes from
// ContentTest. The leading :: is needed: inside Cobaltfern a plain testing:: finds
// Cobaltfern::testing, not GoogleTest.
class BadContentNumber : public ContentTest, public ::testing::WithParamInterface<SBadNumber> {};

TEST_P(BadContentNumber, StopsTheGameNamingFileAndRecord) {
  const SBadNumber& c = GetParam();
  // The override must be in place before Init, which is the call that has to refuse it. The log
  // capture starts between the two, so what it counts comes from Init.
  Change(c.asset, c.change);
  LogCapture log;
  EXPECT_FALSE(resources->Init());
  // The general message may appear more than once, but each specific text below must appear
  // exactly once, so a bad number reported twice fails as well. Two expected texts may be found in
  // the same line.
  EXPECT_GE(log.Count(LogLevel::Error, "the list asset is missing or not valid"), 1);
  for (const std::string& text : c.expected) {
    EXPECT_EQ(log.Count(LogLevel::Error, text), 1) << text;
  }
}

// Shared by the rows that damage this tank. Record numbers in these messages count from 0 and
// follow the order in the asset, so reordering the shipped records means updating the expected
// texts.
constexpr const char* Tank = "in Content/Units.json: record 0 (Tank_01_Pershing) is not a valid CConfigUnit";

// Most texts end the number with a semicolon so that a longer number cannot match. The accepted
// range is 1 to 10^15: MaxStatisticValue + 1 is refused as 1000000000000001, and UINT64_MAX has to
// be printed in full, not wrapped to -1. AttackBelowOne shows that a fraction is dropped before
// the message is written, 0.5 being reported as 0. The int32 rows use values past 2147483647 in
// size, such as 5000000000, and cover a plain member, a nested value and an array element.
INSTANTIATE_TEST_SUITE_P(
    Content, BadContentNumber,
    ::testing::Values(
        SBadNumber{"HealthBeyondAnyInteger", "Content/Units",
                   [](json& j) { SetStatistic(j, "Tank_01_Pershing", "Health", 1e20); },
                   {Tank, "statistic Health is 1e+20; a battle needs 1 to 1000000000000000"}},
        SBadNumber{"HealthLargestInteger", "Content/Units",
                   [](json& j) { SetStatistic(j, "Tank_01_Pershing", "Health", INT64_MAX); },
                   {Tank, "statistic Health is 9223372036854775807; a battle needs"}},
        SBadNumber{"HealthBeyondTheLimit", "Content/Units",
                   [](json& j) { SetStatistic(j, "Tank_01_Pershing", "Health", CConfigUnit::MaxStatisticValue + 1); },
                   {Tank, "statistic Health is 1000000000000001;"}},
        SBadNumber{"HealthUnsignedBeyondInt64", "Content/Units",
                   [](json& j) { SetStatistic(j, "Tank_01_Pershing", "Health", UINT64_MAX); },
                   {Tank, "statistic Health is 18446744073709551615;"}},
        SBadNumber{"HealthZero", "Content/Units", [](json& j) { SetStatistic(j, "Tank_01_Pershing", "Health", 0); },
                   {Tank, "statistic Health is 0;"}},
        SBadNumber{"HealthNegative", "Content/Units",
                   [](json& j) { SetStatistic(j, "Tank_01_Pershing", "Health", -100); },
                   {Tank, "statistic Health is -100;"}},
        SBadNumber{"HealthWithoutValue", "Content/Units",
                   [](json& j) { Statistic(j, "Tank_01_Pershing", "Health").erase("Value"); },
                   {Tank, "statistic Health is missing;"}},
        SBadNumber{"HealthNotFinite", "Content/Units",
                   [](json& j) { SetStatistic(j, "Tank_01_Pershing", "Health", std::numeric_limits<double>::quiet_NaN()); },
                   {Tank, "statistic Health is not finite;"}},
        SBadNumber{"AttackHuge", "Content/Units", [](json& j) { SetStatistic(j, "Tank_01_Pershing", "Attack", 1e308); },
                   {Tank, "statistic Attack is 1e+308;"}},
        SBadNumber{"AttackInfinite", "Content/Units",
                   [](json& j) { SetStatistic(j, "Tank_01_Pershing", "Attack", std::numeric_limits<double>::infinity()); },
                   {Tank, "statistic Attack is not finite;"}},
        SBadNumber{"AttackZero", "Content/Units", [](json& j) { SetStatistic(j, "Tank_01_Pershing", "Attack", 0); },
                   {Tank, "statistic Attack is 0; a battle needs 1 to 1000000000000000"}},
        SBadNumber{"AttackBelowOne", "Content/Units", [](json& j) { SetStatistic(j, "Tank_01_Pershing", "Attack", 0.5); },
                   {Tank, "statistic Attack is 0;"}},
        SBadNumber{"TankWithoutAttack", "Content/Units",
                   [](json& j) {
                     // Removes the whole entry, unlike HealthWithoutValue, which keeps the entry
                     // and drops only its Value. Index 1 has to be Attack in the shipped record;
                     // were Health there instead, the expected "it has no Attack" would not
                     // appear.
                     json& statistics = Record(j, "Tank_10_Leonardo")["statistics"];
                     statistics.erase(1);
                   },
                   {"in Content/Units.json: record 9 (Tank_10_Leonardo) is not a valid CConfigUnit",
                    "a Tank needs Health and Attack statistics (1 to 1000000000000000); it has no Attack"}},
        SBadNumber{"BossWithAttackZero", "Content/Units",
                   [](json& j) { SetStatistic(j, "Boss_01_DesertPhantom", "Attack", 0); },
                   {"record 20 (Boss_01_DesertPhantom) is not a valid CConfigUnit", "statistic Attack is 0;"}},
        SBadNumber{"ShowcaseScaleBeyondFloat", "Content/Units",
                   [](json& j) { Record(j, "Tank_01_Pershing")["showcaseScale"][0] = 1e300; },
                   {Tank, "1e+300 does not fit a single-precision number"}},
        SBadNumber{"BossLevelBeyondInt32", "Content/Bosses",
                   [](json& j) { Record(j, "Boss_01_DesertPhantom")["level"] = 1e20; },
                   {"in Content/Bosses.json: record 0 (Boss_01_DesertPhantom) is not a valid CConfigBoss",
                    "member \"level\"", "1e+20 does not fit a 32-bit integer"}},
        SBadNumber{"RewardValueBeyondInt32", "Content/Rewards",
                   [](json& j) { Record(j, "SoftCurrency500")["currencies"][0]["Value"] = 5000000000LL; },
                   {"in Content/Rewards.json: record 41 (SoftCurrency500) is not a valid CConfigReward",
                    "5000000000 does not fit a 32-bit integer"}},
        SBadNumber{"WheelMultiplierBeyondInt32", "Content/ArenaWheels",
                   [](json& j) { Record(j, "Defeat_01")["multipliers"][2] = -1e10; },
                   {"in Content/ArenaWheels.json: record 1 (Defeat_01) is not a valid CConfigArenaWheel",
                    "-10000000000.0 does not fit a 32-bit integer"}}),
    [](const ::testing::TestParamInfo<SBadNumber>& param) { return std::string(param.param.name); });

// The limits themselves, and whole numbers written as decimals, are content a battle can use.
TEST_F(ContentTest, StatisticsAtTheLimitsLoad) {
  // One Init covers both ends of the range: one tank gets the maximum in both statistics, the
  // other the minimum Health.
  Change("Content/Units", [](json& j) {
    SetStatistic(j, "Tank_10_Leonardo", "Health", CConfigUnit::MaxStatisticValue);
    SetStatistic(j, "Tank_10_Leonardo", "Attack", CConfigUnit::MaxStatisticValue);
    // The smallest accepted value; 0 is refused by the HealthZero row above.
    SetStatistic(j, "Tank_01_Pershing", "Health", 1);
    // Stored as a floating-point JSON number, so it takes another path than the integer 1 above
    // and must still load as the whole number 3.
    SetStatistic(j, "Tank_01_Pershing", "Attack", 3.0);
    // A boss fights with statistics worked out for the level; it may leave its own out.
    Record(j, "Boss_01_DesertPhantom")["statistics"] = json::array();
  });
  // Capturing starts after the changes and before Init, so an error logged while loading is
  // counted.
  LogCapture log;
  ASSERT_TRUE(resources->Init()) << ::testing::PrintToString(resources->SetUpErrors());
  // The empty text matches every error line, so a count of 0 means that no error of any kind was
  // logged.
  EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
  const CConfigUnit* top = resources->Units().GetConfig(EUnit::Tank_10_Leonardo);
  // Compared exactly: 10^15 must come through without clamping or rounding.
  EXPECT_EQ(top->GetStatistic(EStatistic::Health).Value, CConfigUnit::MaxStatisticValue);
  EXPECT_EQ(resources->Units().GetConfig(EUnit::Tank_01_Pershing)->GetStatistic(EStatistic::Attack).Value, 3);
}

}  // namespace
}  // namespace Cobaltfern
