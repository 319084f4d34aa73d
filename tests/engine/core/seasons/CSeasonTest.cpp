/*
 * Checks season date ranges, the choice of the active season and the objects switched by it. Dates
 * are day and month without a year, and SetTodayForTests replaces the current day, so results do
 * not depend on when the tests run. The manager picks a season in Init and again when the
 * application gains focus, and the activators found in the scene are then turned on or off to
 * match. The chosen day and season are static and outlive a test, which is why the manager fixture
 * resets both.
 */
#include "engine/core/seasons/CSeason.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "tests/support/WorldFixture.h"

namespace ZuvoEngine {
namespace {

using platform::LogCapture;
using platform::LogLevel;

// Dates are written day first, so {20, 12} is 20 December.
struct RangeCase {
  SDate from, to, today;
  bool active;
};

TEST(CSeasonTest, RangeIncludesBothEndsAndWrapsOverTheNewYear) {
  // A start later in the year than the end means the range runs over the New Year: for 20.12 to
  // 6.1, 31.12 and 2.1 are inside, while 19.12 and 7.1 are just outside. Equal dates make a season
  // of one day, not of a whole year.
  const RangeCase cases[] = {
      {{20, 12}, {6, 1}, {31, 12}, true},
      {{20, 12}, {6, 1}, {2, 1}, true},
      {{20, 12}, {6, 1}, {6, 1}, true},
      {{20, 12}, {6, 1}, {7, 1}, false},
      {{20, 12}, {6, 1}, {19, 12}, false},
      {{20, 12}, {6, 1}, {15, 6}, false},
      {{1, 3}, {1, 3}, {1, 3}, true},
      {{1, 3}, {1, 3}, {2, 3}, false},
      {{1, 3}, {1, 3}, {28, 2}, false},
      {{10, 2}, {20, 3}, {29, 2}, true},
      // A season that ends on 29 February in a year without one ends on the 28th: no crash.
      {{20, 2}, {29, 2}, {28, 2}, true},
      {{20, 2}, {29, 2}, {1, 3}, false},
      {{29, 2}, {5, 3}, {1, 3}, true},
      {{29, 2}, {5, 3}, {28, 2}, false},
  };
  for (const RangeCase& c : cases) {
    const CSeason season{ESeason::Christmas, c.from, c.to};
    EXPECT_EQ(season.IsActive(c.today), c.active)
        << c.from.Day << "." << c.from.Month << "-" << c.to.Day << "." << c.to.Month << " on " << c.today.Day << "."
        << c.today.Month;
  }
}

class CSeasonManagerTest : public testsupport::WorldTest {
 protected:
  void TearDown() override {
    SetTodayForTests(std::nullopt);
    CSeasonManager::SetActiveSeason(ESeason::None);
    WorldTest::TearDown();
  }
};

TEST_F(CSeasonManagerTest, ActivatorsFollowTheActiveSeasonAndFocusRecomputesIt) {
  // Must come before Init, which already works out the active season from today's date.
  SetTodayForTests(SDate{24, 12});
  auto* root = platform::GameObject::Create("Root");
  auto* manager = root->AddComponent<CSeasonManager>();
  auto* christmasObject = platform::GameObject::Create("Tree", &root->transform());
  christmasObject->AddComponent<CSeasonActivator>()->season = ESeason::Christmas;
  auto* plainObject = platform::GameObject::Create("Plain", &root->transform());
  // An activator set to None is on exactly when no season is active, so it moves opposite to the
  // Christmas objects throughout the test.
  plainObject->AddComponent<CSeasonActivator>()->season = ESeason::None;
  // An inactive object's activator is found too.
  auto* hidden = platform::GameObject::Create("Hidden", &root->transform());
  hidden->AddComponent<CSeasonActivator>()->season = ESeason::Christmas;
  hidden->SetActive(false);

  manager->Init({{ESeason::Christmas, {20, 12}, {6, 1}}});
  EXPECT_EQ(CSeasonManager::ActiveSeason(), ESeason::Christmas);
  // Collects the activators as well as refreshing them; the focus events below act on the objects
  // found here.
  manager->FindAndRefreshAllSeasonalObjectsInScene();
  EXPECT_TRUE(christmasObject->activeSelf());
  EXPECT_TRUE(hidden->activeSelf());
  EXPECT_FALSE(plainObject->activeSelf());

  // 10 January is past the end on 6 January, so the focus event must switch to None without
  // another Init.
  SetTodayForTests(SDate{10, 1});
  platform::World::SendFocus(true);
  EXPECT_EQ(CSeasonManager::ActiveSeason(), ESeason::None);
  EXPECT_FALSE(christmasObject->activeSelf());
  EXPECT_TRUE(plainObject->activeSelf());

  // A destroyed activator is skipped on the next refresh.
  platform::World::DestroyImmediate(christmasObject);
  SetTodayForTests(SDate{25, 12});
  platform::World::SendFocus(true);
  EXPECT_FALSE(plainObject->activeSelf());
}

TEST_F(CSeasonManagerTest, FirstActiveSeasonInArrayOrderWins) {
  SetTodayForTests(SDate{1, 1});
  auto* manager = platform::GameObject::Create("M")->AddComponent<CSeasonManager>();
  // On 1 January the first entry is not active, but the second and third both are. Christmas comes
  // first of these two, so a search that kept the last match would return None instead.
  manager->Init({{ESeason::None, {1, 2}, {2, 2}}, {ESeason::Christmas, {31, 12}, {1, 1}}, {ESeason::None, {1, 1}, {1, 1}}});
  EXPECT_EQ(manager->GetActiveSeason(), ESeason::Christmas);
}

TEST_F(CSeasonManagerTest, LeapDayAndImpossibleDatesAreReportedNotThrown) {
  auto* manager = platform::GameObject::Create("M")->AddComponent<CSeasonManager>();
  manager->Init({{ESeason::Christmas, {20, 12}, {6, 1}}});
  EXPECT_TRUE(manager->AreSeasonsValid());

  manager->Init({{ESeason::Christmas, {29, 2}, {6, 3}}});
  LogCapture log;
  // A season bound of 29 February is refused by validation even though IsActive can handle it. It
  // logs two errors, one naming the leap day and one for the season as a whole.
  EXPECT_FALSE(manager->AreSeasonsValid());
  EXPECT_EQ(log.Count(LogLevel::Error, "Sezona Christmas ma nastaveny zaciatok, alebo koniec na 29.2."), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "Sezona Christmas ma v CConfigGame nastaveny nevalidny datum!"), 1);

  log.Clear();
  // 31 April and month 13 are both impossible, yet the season gets a single error, and the leap
  // day message must not appear.
  manager->Init({{ESeason::Christmas, {31, 4}, {6, 13}}});
  EXPECT_FALSE(manager->AreSeasonsValid());
  EXPECT_EQ(log.Count(LogLevel::Error, "na 29.2."), 0);
  EXPECT_EQ(log.Count(LogLevel::Error, "nevalidny datum"), 1);
}

}  // namespace
}  // namespace ZuvoEngine
