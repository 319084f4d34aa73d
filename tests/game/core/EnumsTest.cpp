/*
 * Checks that the game's enumerations convert to text and JSON and back without loss, and that
 * chosen members keep fixed numbers. One templated check runs over each type listed by
 * COBALTFERN_FOR_EACH_ENUM and compares lookup, printing and JSON with the type's member table.
 * The other tests pin single values and the edges: numbers without a member, names that match only
 * nearly, and JSON of the wrong kind or range. The tests share no state, so they can run in any
 * order.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

#include "game/core/EnumJson.h"
#include "game/core/Enums.h"

namespace Cobaltfern {
namespace {

using nlohmann::json;

// Every member's name and number survive each text and JSON form, and no enumeration repeats
// a name or a number.
template <class E>
void ExpectMembersRoundTrip() {
  SCOPED_TRACE(std::string(EnumTypeName<E>()));
  std::set<std::string_view> names;
  std::set<std::int32_t> values;
  // With an empty table the loop below would check nothing and still pass.
  ASSERT_FALSE(EnumMembers<E>().empty());
  for (const EnumEntry<E>& entry : EnumMembers<E>()) {
    SCOPED_TRACE(std::string(entry.name));
    // insert() answers false in second when the set already holds the element, which is how a
    // repeated name or number shows up.
    EXPECT_TRUE(names.insert(entry.name).second) << "duplicate name";
    EXPECT_TRUE(values.insert(static_cast<std::int32_t>(entry.value)).second) << "duplicate value";
    EXPECT_EQ(EnumName(entry.value), entry.name);
    EXPECT_EQ(ToString(entry.value), entry.name);
    EXPECT_EQ(fmt::format("{}", entry.value), entry.name);
    EXPECT_EQ(EnumFromName<E>(entry.name), entry.value);

    // Both written forms are read back with the same get<E>(), so the reader has to tell a number
    // from a name by the JSON type.
    const json number = entry.value;
    EXPECT_EQ(number, json(static_cast<std::int32_t>(entry.value)));
    EXPECT_EQ(number.get<E>(), entry.value);
    const json name = EnumToJsonName(entry.value);
    EXPECT_EQ(name, json(std::string(entry.name)));
    EXPECT_EQ(name.get<E>(), entry.value);
  }
}

TEST(Enums, EveryMemberRoundTripsThroughNameAndNumber) {
// A failed ASSERT inside the helper returns from the helper only, so the types after it in the
// list are still checked.
#define CF_CHECK_ENUM(Type) ExpectMembersRoundTrip<Type>();
  COBALTFERN_FOR_EACH_ENUM(CF_CHECK_ENUM)
#undef CF_CHECK_ENUM
}

TEST(Enums, NamesAndValuesThatKeysAndRecordsDependOn) {
  // Compared with literals because the round trip above takes its numbers from the enumeration
  // itself and would still pass after a member was renumbered.
  EXPECT_EQ(static_cast<int>(ETutorialState::Done), 10000);
  EXPECT_EQ(ToString(ETutorialState::Done), "Done");
  EXPECT_EQ(ToString(static_cast<EUnit>(103)), "Helicopter_04_K_Max");
  EXPECT_EQ(static_cast<int>(EUnit::Boss_01_DesertPhantom), 1000);
  EXPECT_EQ(static_cast<int>(EReward::SoftCurrency500), 3006);
  EXPECT_EQ(static_cast<int>(ETargetFPS::FPSMax), 999);
  EXPECT_EQ(static_cast<int>(EArena::InfiniteLoop), 1000);
  EXPECT_EQ(static_cast<int>(EAudio::TankDriveLoop), 48);
  // Gaps stay gaps.
  EXPECT_FALSE(IsDefined(static_cast<ERewardSource>(2)));
  EXPECT_FALSE(IsDefined(static_cast<EReward>(1)));
  EXPECT_FALSE(IsDefined(static_cast<EAudio>(2)));
  EXPECT_FALSE(EnumFromName<ETargetFPS>("None").has_value());
}

TEST(Enums, ValuesWithoutAMemberPrintTheirNumber) {
  const auto level12 = static_cast<ELevel>(12);
  // EnumName answers with empty text for an unknown value, while ToString and fmt fall back to the
  // decimal number.
  EXPECT_EQ(EnumName(level12), "");
  EXPECT_EQ(ToString(level12), "12");
  EXPECT_EQ(fmt::format("level {}", level12), "level 12");
  EXPECT_EQ(ToString(static_cast<ESettingsQuality>(-1)), "-1");
  // The fallback is the JSON number 12, not the string "12": a string is read back only if it is a
  // member's name.
  EXPECT_EQ(EnumToJsonName(level12), json(12));
}

TEST(Enums, NameLookupIsExact) {
  EXPECT_FALSE(EnumFromName<ETeam>("player").has_value());
  EXPECT_FALSE(EnumFromName<ETeam>("Player ").has_value());
  EXPECT_FALSE(EnumFromName<ETeam>("").has_value());
  // Digits are not parsed as a value: "1" finds nothing, although the JSON number 1 reads as
  // ETeam::Player.
  EXPECT_FALSE(EnumFromName<ETeam>("1").has_value());
}

TEST(Enums, JsonReadsNumbersAsTheyStandAndNamesOfMembers) {
  // A saved record or level table may hold numbers that name no member; they are kept.
  EXPECT_EQ(json(12).get<ELevel>(), static_cast<ELevel>(12));
  EXPECT_EQ(json(0).get<ETargetFPS>(), static_cast<ETargetFPS>(0));
  EXPECT_EQ(json(-5).get<ETeam>(), static_cast<ETeam>(-5));
  EXPECT_EQ(json(2147483647).get<EUnit>(), static_cast<EUnit>(2147483647));
  // Written as a subtraction because 2147483648 does not fit a 32-bit int, so negating that
  // literal would give a wider type.
  EXPECT_EQ(json(-2147483647 - 1).get<EUnit>(), static_cast<EUnit>(-2147483647 - 1));

  // Containers and mixed forms, as a configuration asset may write them.
  const auto teams = json::parse(R"([1, "Enemy", "None"])").get<std::vector<ETeam>>();
  EXPECT_EQ(teams, (std::vector<ETeam>{ETeam::Player, ETeam::Enemy, ETeam::None}));

  // The implicit written form is the number, as the player record stores it.
  EXPECT_EQ(json(std::vector<EUnit>{EUnit::Tank_02_STRV, EUnit::Helicopter_01_Hornet}).dump(),
            "[2,100]");
}

TEST(Enums, JsonRejectsWhatNamesNoValue) {
  struct Case {
    const char* text;
    const char* inMessage;
  };
  // The integers lie one past each end of the 32-bit range, and 18446744073709551615 is 2^64 - 1,
  // which an unchecked narrowing would turn into -1.
  const Case cases[] = {
      {R"("Tank_99_Nothing")", "Tank_99_Nothing"},
      {R"("tank_01_pershing")", "tank_01_pershing"},
      {R"("")", "EUnit"},
      {"2147483648", "2147483648"},
      {"-2147483649", "-2147483649"},
      {"18446744073709551615", "EUnit"},
      {"1.5", "1.5"},
      {"true", "true"},
      {"null", "null"},
      {"[1]", "EUnit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const json j = json::parse(c.text);
    try {
      (void)j.get<EUnit>();
      // Records the failure without leaving the loop, so the remaining cases still run. An
      // exception other than type_error is not caught below and fails the whole test.
      ADD_FAILURE() << "accepted";
    } catch (const json::type_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.inMessage), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("EUnit"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace Cobaltfern
