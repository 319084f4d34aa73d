// The battle's interstitial goes through the game's ad rules: from the remote start level on,
// while the remote switch is on, with the source EveryRound.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/core/CRemoteConfigCobaltfern.h"
#include "tests/game/services/TestRemoteConfig.h"
#include "game/services/ads/CAdsManagerCobaltfern.h"
#include "game/services/ads/CInterstitialSwitch.h"
#include "tests/game/arena/battle/BattleFixture.h"

namespace Cobaltfern::testing {
namespace {

using CLevelRemote = CTestRemoteConfig;

using BattleInterstitial = BattleTest;

TEST_F(BattleInterstitial, ABattleAsksForOneFromTheRemoteStartLevelWhileTheSwitchIsOn) {
  // Lives past the world's teardown, which the manager reaching it could outlast.
  static CLevelRemote remote;
  CAdsManagerCobaltfern* ads = CBaseGame::Instance()->AdsManager();
  ASSERT_NE(ads, nullptr);
  ads->SetRemoteConfig(&remote);
  struct Case {
    const char* startLevel;
    const char* interestAd;
    std::int32_t level;
    int asked;  // interstitial requests: none is loaded here, so each ends as "FailedInterestAd"
  };
  const Case cases[] = {{"3", "1", 2, 0}, {"3", "1", 3, 1}, {"3", "0", 4, 0}, {"9", "1", 8, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("start ") + c.startLevel + " switch " + c.interestAd + " level " + std::to_string(c.level));
    remote.values = {{ERemoteConfigKey::InterestStartLevel, c.startLevel}, {ERemoteConfigKey::InterestAd, c.interestAd}};
    CInterstitialSwitch::Apply(*ads);
    const int before = CountEvents("FailedInterestAd");
    LoseABattleAt(c.level);
    EXPECT_EQ(CountEvents("FailedInterestAd") - before, c.asked);
  }
  ads->SetRemoteConfig(nullptr);
}

}  // namespace
}  // namespace Cobaltfern::testing
