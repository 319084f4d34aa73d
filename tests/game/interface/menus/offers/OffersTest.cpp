// The dialogs and offers in the running game: the boss warning and introduction, the
// cross-promotion's and the rating request's return rewards, and the earn-extra-units offer,
// each paying its reward once. Presses are made as a finger makes them; the store trips are
// the application's focus going and coming back, with a clock the test moves.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/CTranslation.h"
#include "engine/presentation/menu/EMenuState.h"
#include "game/core/CBaseGame.h"
#include "game/core/CConfigReward.h"
#include "game/core/CConfigSingleAssets.h"
#include "game/core/CConfigUnit.h"
#include "game/core/CEconomyController.h"
#include "game/core/CGameSystemManager.h"
#include "game/core/CResources.h"
#include "game/core/CTime.h"
#include "game/interface/CGameScreen.h"
#include "game/interface/menus/offers/CMenuBossIncoming.h"
#include "game/interface/menus/offers/CMenuBossShowcase.h"
#include "game/interface/menus/offers/CMenuCrossPromo.h"
#include "game/interface/menus/offers/CMenuEarnExtraUnits.h"
#include "game/interface/menus/offers/CMenuRateUs.h"
#include "game/interface/menus/offers/CUiUnit.h"
#include "game/interface/tooltip/CUiSimpleTooltip.h"
#include "game/interface/widgets/CUiNumber.h"
#include "game/services/CAnalytics.h"
#include "platform/core/Application.h"
#include "platform/core/Resources.h"
#include "platform/core/Task.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Selectable.h"
#include "tests/game/interface/menus/GameMenuFixture.h"
#include "tests/game/interface/menus/TestVideos.h"

namespace Cobaltfern::menutest {
namespace {

// TakesPresses on this button is the tests' sign that the arena menu is open with nothing blocking
// it.
constexpr const char* kFight = "MenuArena/ButtonFight";

// Shared base of the dialog tests. EnterArena brings a player into the arena, and derived fixtures
// open one dialog each and replace its clock, link opener or video player. Rewards are checked as
// a difference in Coins or PlayerUnits, so the starting amount doesn't matter.
class Offers : public GameMenuTest {
 protected:
  // Events reads the whole file and the tests assert exact counts, so lines left by an earlier
  // test would be counted too.
  void SetUp() override { platform::Files::Remove(platform::sdk::Analytics::EventsFilePath()); }
  void TearDown() override {
    // Focus is application-wide state. A test that stops between losing and regaining it would
    // otherwise leave the next test unfocused.
    platform::Application::NotifyFocus(true);
    GameMenuTest::TearDown();
  }

  // A player past the tutorial at `level` with `coins`, in the arena with its menu open.
  void EnterArena(int level, double coins = 50.0) {
    StartNewPlayer(6000);
    platform::Task<void> analytics = CAnalytics::InitializeProviders();
    // The task gets at most ten frames to complete, and the loop then goes on without failing the
    // test.
    for (int i = 0; i < 10 && !analytics.IsCompleted(); ++i) Frames(1);
    // Level, tutorial state and coins are set before the arena loads, because entering it already
    // acts on them: level 9 brings the boss warning and level 10 the showcase.
    data->Progress().Level = level;
    data->Progress().SetTutorialState(ETutorialState::Done);
    SetCoins(coins);
    CGameController::Instance()->GameSystemManager()->LoadGameSystem(EGameSystemType::Arena, false, {});
    Until([] { return TakesPresses(kFight); }, 900);
    // Until gives up silently, so the result is asserted here. A fatal assertion returns only from
    // this helper, not from the test that called it.
    ASSERT_TRUE(TakesPresses(kFight));
    // Drops what was logged on the way in, so that later sound counts cover the test's own
    // presses.
    log.Clear();
  }
  // Sets an exact balance in two steps: the whole current amount is spent, then `coins` is added.
  // A player with 120 asked for 50 goes to 0 and then to 50.
  void SetCoins(double coins) {
    CPlayerDataCurrency& currency = data->Currency();
    currency.SpendCurrency(ECurrency::SoftCurrency, Coins(), ERewardSource::None);
    currency.AddCurrency(ECurrency::SoftCurrency, Quad(coins), ERewardSource::None);
  }
  Quad Coins() const { return data->Currency().GetCurrency(ECurrency::SoftCurrency).Value; }
  // The soft currency a reward record pays at the player's level.
  Quad RewardCoins(EReward id) const {
    const CConfigReward* reward = CBaseGame::Instance()->Resources()->Rewards().GetConfig(id);
    SCurrency amount;
    // EXPECT is used because ASSERT can't appear in a function that returns a value. A missing
    // record fails the test without being dereferenced, and the untouched `amount` is returned.
    EXPECT_TRUE(reward != nullptr && reward->TryGetCurrency(*CGameController::Instance()->EconomyController(),
                                                             ECurrency::SoftCurrency, amount));
    return amount.Value;
  }
  int PlayerUnits() const {
    int n = 0;
    // The list holds both teams, so enemy units have to be left out of the count.
    for (const SUnit& unit : data->Units().GetUnits()) n += unit.Team() == ETeam::Player ? 1 : 0;
    return n;
  }
  template <class Pred>
  void Until(Pred done, int limit = 600) {
    // The condition is tested before each frame, so one that already holds costs no frames.
    // Reaching the limit is not reported; callers check the condition again afterwards.
    for (int i = 0; i < limit && !done(); ++i) Frames(1);
  }
  bool Active(EMenuId id) const { return manager->IsMenuActive(ToId(id)); }
  bool Blocked() const { return CGameController::Instance()->GameScreen()->IsScreenBlocked(); }
  // The back key, pressed and released.
  void Back() {
    platform::Input::QueueKey(platform::Input::Key::Escape, true);
    platform::Input::QueueKey(platform::Input::Key::Escape, false);
    Frames(2);
  }
  // The store trip: the focus leaves and comes back.
  static void StoreTrip() {
    // No frame runs between the two calls. The menus settle a press inside the second one, which
    // is why tests move their clock before the trip and can read the coins directly after it.
    platform::Application::NotifyFocus(false);
    platform::Application::NotifyFocus(true);
  }
  // The parameters of every `name` event sent so far.
  static std::vector<nlohmann::json> Events(const std::string& name) {
    std::vector<nlohmann::json> events;
    std::ifstream in(platform::sdk::Analytics::EventsFilePath());
    for (std::string line; std::getline(in, line);) {
      // With exceptions turned off, a line that doesn't parse becomes a discarded value, which is
      // not an object and is skipped.
      const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
      // The object is const, so a matching event must have "params": the const operator[] needs
      // the key to exist.
      if (event.is_object() && event.value("event", "") == name) events.push_back(event["params"]);
    }
    return events;
  }
  static std::string Translated(const std::string& key, int argument) {
    // A missing text becomes a visible marker, so a comparison fails readably instead of throwing.
    return ZuvoEngine::CTranslation::Instance()->GetText(key, argument).value_or("<none>");
  }
};

// ---- boss warning and introduction ----

TEST_F(Offers, TheBossWarningAtLevelSevenAnnouncesLevelTenAndRecordsThatItWasSeen) {
  // Level 7 lies below level 9, where the warning opens by itself, so this test can open it by
  // hand.
  EnterArena(7);
  ASSERT_FALSE(data->Other().BossIsComingSeen);
  manager->OpenBossIncoming();
  Until([&] { return Active(EMenuId::BossIncoming); }, 60);
  auto* menu = manager->GetExistingMenu<CMenuBossIncoming>(ToId(EMenuId::BossIncoming));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->bossIncomingLevel, 10);
  EXPECT_EQ(menu->text->Shown(), Translated(CMenuBossIncomingText::bossIncomingLevelTranslationKey, 10));
  // The comparison before this one takes its expected text from the translation table; the literal
  // also pins the wording and the inserted number.
  EXPECT_EQ(menu->text->Shown(), "Boss incoming at level 10!");
  EXPECT_TRUE(data->Other().BossIsComingSeen);
  // A banner: the arena menu under it still takes presses; the back key closes it.
  Frames(30);
  EXPECT_TRUE(TakesPresses(kFight));
  Back();
  Frames(30);
  EXPECT_FALSE(Active(EMenuId::BossIncoming));
}

TEST_F(Offers, EnteringTheWarningsLevelOpensItAfterOneSecondAndClosesItThreeSecondsLater) {
  // The checks fall 30, 75, 195 and 285 frames after entry. At sixty frames a second, opening
  // after one second is frame 60 and closing three seconds later is frame 240, so each change has
  // a check on either side with room for a few frames of drift.
  EnterArena(9);
  ASSERT_EQ(CBaseGame::Instance()->Resources()->BossIncoming()->ShowAtLevel(), 9);
  // The arena was entered when its menu started opening, a few frames ago.
  Frames(30);
  EXPECT_FALSE(Active(EMenuId::BossIncoming));
  Frames(45);
  EXPECT_TRUE(Active(EMenuId::BossIncoming));
  EXPECT_NE(platform::ui::FindUiElement("MenuBossIncoming/Banner/Edge/Text"), nullptr);
  Frames(120);
  EXPECT_TRUE(Active(EMenuId::BossIncoming));
  Frames(90);
  EXPECT_FALSE(Active(EMenuId::BossIncoming));
  EXPECT_TRUE(data->Other().BossIsComingSeen);
}

TEST_F(Offers, ABossLevelNamesItsBossWhileTheCameraShowsIt) {
  StartNewPlayer(6000);
  data->Progress().Level = 10;
  data->Progress().SetTutorialState(ETutorialState::Done);
  // The arena is loaded directly, because EnterArena would wait for the fight button, and by then
  // the showcase would be over.
  CGameController::Instance()->GameSystemManager()->LoadGameSystem(EGameSystemType::Arena, false, {});
  Until([&] { return Active(EMenuId::BossShowcase); }, 300);
  ASSERT_TRUE(Active(EMenuId::BossShowcase));
  EXPECT_TRUE(Blocked());
  EXPECT_FALSE(TakesPresses(kFight));
  std::string boss;
  for (const SUnit& unit : data->Units().GetUnits()) {
    // The expected name is looked up from the enemy units in the player's data, so the test
    // doesn't depend on which boss the level has. A unit may have no record, hence the null check.
    const CConfigUnit* record = CBaseGame::Instance()->Resources()->Units().GetConfig(unit.Unit(), false);
    if (unit.Team() == ETeam::Enemy && record != nullptr && record->Type() == EUnitType::Boss) boss = record->Name();
  }
  // Without a boss among the enemies the label would be compared with an empty name.
  ASSERT_FALSE(boss.empty());
  EXPECT_EQ(Label("MenuBossShowcase/Banner/Edge/Label"), boss);
  // Two seconds later it closes, and the arena menu comes once the camera is back.
  Until([&] { return !Active(EMenuId::BossShowcase); }, 180);
  EXPECT_FALSE(Active(EMenuId::BossShowcase));
  Until([] { return TakesPresses(kFight); }, 300);
  EXPECT_TRUE(TakesPresses(kFight));
}

// ---- cross promotion ----

class CrossPromo : public Offers {
 protected:
  void Open() {
    // Level 10 is also a boss level, so the showcase comes first; EnterArena's limit of 900 frames
    // leaves time for it to close.
    EnterArena(10);
    // Ties the literal level to the configured one, so a changed requirement fails here and not as
    // a missing icon.
    ASSERT_EQ(config().RequiredLevel(), 10);
    Tap("TrayIcons/ButtonCrossPromo");
    Until([] { return TakesPresses("MenuCrossPromo/ButtonDownload"); }, 120);
    ASSERT_TRUE(TakesPresses("MenuCrossPromo/ButtonDownload"));
    menu = manager->GetExistingMenu<CMenuCrossPromo>(ToId(EMenuId::CrossPromo));
    ASSERT_NE(menu, nullptr);
    // Both replacements must be in place before the first press, which reads the clock and opens
    // the link. From here time moves only when a test changes `now`, and links are collected in
    // `opened`.
    menu->clock = [this] { return now; };
    menu->openUrl = [this](const std::string& url) { opened.push_back(url); };
  }
  static const CConfigCrossPromo& config() { return *CBaseGame::Instance()->Resources()->CrossPromo(); }

  CMenuCrossPromo* menu = nullptr;
  // Starts away from zero, because a ClickTime of zero means that no press is waiting.
  std::int64_t now = 1'000'000;
  std::vector<std::string> opened;
};

TEST_F(CrossPromo, BackSoonerPaysNothingAndTheNextPressWaitsAgainThenAnInstallPaysOnce) {
  Open();
  const Quad start = Coins();
  const Quad reward = RewardCoins(config().Reward());
  // With a reward of zero, paid and unpaid balances would be equal and the checks below would
  // prove nothing.
  ASSERT_GT(reward, Quad::Zero);
  EXPECT_EQ(data->Other().LastCrossPromoMenuShowDay, CTime::GetDay());
  EXPECT_EQ(menu->rewardValue->CurrentValue(), reward);

  Tap("MenuCrossPromo/ButtonDownload");
  EXPECT_EQ(opened, std::vector<std::string>{config().StoreLink()});
  EXPECT_EQ(menu->ClickTime(), now);
  EXPECT_TRUE(Blocked());
  // The block also covers the close button, so the player can't leave the menu while a press is
  // waiting.
  EXPECT_FALSE(TakesPresses("MenuCrossPromo/ButtonClose"));

  // Back a second too soon: nothing, the block lifts, the menu stays.
  now += config().WaitTimeInSeconds() - 1;
  StoreTrip();
  Frames(2);
  EXPECT_EQ(Coins(), start);
  EXPECT_FALSE(Blocked());
  EXPECT_EQ(menu->ClickTime(), 0);
  EXPECT_TRUE(Active(EMenuId::CrossPromo));
  EXPECT_FALSE(data->Other().CrossPromoGameInstalled);

  // The next press starts the wait again from its own second.
  Tap("MenuCrossPromo/ButtonDownload");
  // With a wait of W, the first press was at 1,000,000 and this one is at 1,000,000 + W - 1. Had
  // the old time been kept, one more second would have been enough to pay.
  EXPECT_EQ(menu->ClickTime(), now);
  // Exactly the full wait has passed on return, so the limit itself already counts as long enough.
  now += config().WaitTimeInSeconds();
  StoreTrip();
  EXPECT_EQ(Coins(), start + reward);
  EXPECT_TRUE(data->Other().CrossPromoGameInstalled);
  EXPECT_FALSE(Blocked());
  // One more return comes while the menu is still on its way out and another after it has closed;
  // neither may pay again.
  StoreTrip();
  Until([&] { return !Active(EMenuId::CrossPromo); }, 120);
  EXPECT_FALSE(Active(EMenuId::CrossPromo));
  StoreTrip();
  EXPECT_EQ(Coins(), start + reward);
  // The icon leaves the tray with the installed game.
  Frames(30);
  EXPECT_EQ(platform::ui::FindUiElement("TrayIcons/ButtonCrossPromo"), nullptr);
}

TEST_F(CrossPromo, WhenTheFocusNeverLeavesTheBlockLiftsAfterTheWaitAndThePressIsDropped) {
  Open();
  menu->maxWaitForFocusLoss = 2.0f;
  const Quad start = Coins();
  Tap("MenuCrossPromo/ButtonDownload");
  // The block is checked after 60 frames, and the close attempt that follows ends near frame 92.
  // Both lie before the two-second limit, 120 frames at sixty a second; the 40 frames after that
  // pass it.
  Frames(60);
  EXPECT_TRUE(Blocked());
  Back();
  Frames(30);
  EXPECT_TRUE(Active(EMenuId::CrossPromo));  // the back key waits while the screen is blocked
  Frames(40);
  EXPECT_FALSE(Blocked());
  EXPECT_EQ(menu->ClickTime(), 0);
  // A focus coming back much later pays nothing: the press was dropped.
  now += config().WaitTimeInSeconds() * 2;
  StoreTrip();
  EXPECT_EQ(Coins(), start);
  EXPECT_TRUE(Active(EMenuId::CrossPromo));

  // Once the focus has left, the wait no longer applies: the return settles the press.
  Tap("MenuCrossPromo/ButtonDownload");
  platform::Application::NotifyFocus(false);
  // 200 frames are well past the limit that lifted the block above, yet the block must hold
  // because the focus really left.
  Frames(200);
  EXPECT_TRUE(Blocked());
  now += config().WaitTimeInSeconds();
  // The block and the reward are both settled within this call, with no frame needed.
  platform::Application::NotifyFocus(true);
  EXPECT_FALSE(Blocked());
  EXPECT_EQ(Coins(), start + RewardCoins(config().Reward()));
}

TEST_F(CrossPromo, ItsCloseButtonAndTheBackKeyLeaveWithoutAReward) {
  Open();
  Tap("MenuCrossPromo/ButtonClose");
  Until([&] { return !Active(EMenuId::CrossPromo); }, 60);
  EXPECT_FALSE(Active(EMenuId::CrossPromo));
  // Opening it again from the tray shows that closing without a reward leaves the offer available.
  Tap("TrayIcons/ButtonCrossPromo");
  Until([&] { return TakesPresses("MenuCrossPromo/ButtonDownload"); }, 120);
  Back();
  Until([&] { return !Active(EMenuId::CrossPromo); }, 60);
  EXPECT_FALSE(Active(EMenuId::CrossPromo));
  EXPECT_FALSE(data->Other().CrossPromoGameInstalled);
}

// ---- earn extra units ----

class EarnExtra : public Offers, protected TestVideos {
 protected:
  void Open(EUnitType type) {
    manager->OpenEarnExtraUnits(type);
    Until([] { return TakesPresses("MenuEarnExtraUnits/ButtonAd"); }, 120);
    ASSERT_TRUE(TakesPresses("MenuEarnExtraUnits/ButtonAd"));
    menu = manager->GetExistingMenu<CMenuEarnExtraUnits>(ToId(EMenuId::EarnExtraUnits));
    ASSERT_NE(menu, nullptr);
    // Set before any press, so that the button starts the test's video.
    menu->adButton->rewardedPlayer = VideoPlayer();
    log.Clear();
  }
  // Player units until only `free` more fit.
  void FillUnits(int free) {
    // Adds units while one more than `free` would still fit. For `free` = 2 it goes on as long as
    // three fit and stops when only two do.
    while (data->Units().CanAddUnit(free + 1, false)) {
      data->Units().AddUnit(EUnit::Tank_01_Pershing, ETeam::Player, nullptr);
    }
    // Catches a roster that had less room than asked for from the start, where the loop adds
    // nothing.
    ASSERT_TRUE(data->Units().CanAddUnit(free, false));
  }

  CMenuEarnExtraUnits* menu = nullptr;
};

TEST_F(EarnExtra, APaidPurchaseOpensItAndAVideoThatPaysGivesTheUnitsOnce) {
  // The offer follows a purchase paid in coins, so the player gets 1000 instead of the default 50.
  EnterArena(5, 1000.0);
  Tap("MenuArena/ButtonUnitTank");
  Until([] { return TakesPresses("MenuEarnExtraUnits/ButtonAd"); }, 120);
  ASSERT_TRUE(TakesPresses("MenuEarnExtraUnits/ButtonAd"));
  menu = manager->GetExistingMenu<CMenuEarnExtraUnits>(ToId(EMenuId::EarnExtraUnits));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->UnitType(), EUnitType::Tank);
  const std::vector<EUnit> offered = menu->GetRewardUnits();
  // Every unit the offer grants has its card (the usual offer grants three).
  ASSERT_EQ(offered.size(), 3u);
  const std::vector<CUiUnit*> shown = menu->ShownCards();
  ASSERT_EQ(shown.size(), offered.size());
  for (std::size_t i = 0; i < offered.size(); ++i) EXPECT_EQ(shown[i]->Shown(), offered[i]) << "card " << i;
  // This source has no free first offer: the video look.
  EXPECT_TRUE(menu->adButton->icon.Image()->enabled());
  // This test arrives through the purchase and not through Open, so it sets the video player
  // itself. Clearing the log removes the purchase's own click from the count below.
  menu->adButton->rewardedPlayer = VideoPlayer();
  log.Clear();
  // Taken after the purchase, so the bought unit isn't mistaken for part of the reward.
  const int before = PlayerUnits();

  Tap("MenuEarnExtraUnits/ButtonAd");
  Tap("MenuEarnExtraUnits/ButtonAd");  // ignored while the video plays
  EXPECT_EQ(videos, 1);
  // Both presses click although only the first starts a video.
  EXPECT_EQ(Sounds("Sound Click"), 2);
  Answer(true);
  EXPECT_EQ(PlayerUnits(), before + static_cast<int>(offered.size()));
  EXPECT_EQ(menu->OfferTaken(), CMenuEarnExtraUnits::EOfferTaken::ViaAd);
  Until([&] { return !Active(EMenuId::EarnExtraUnits); }, 60);
  EXPECT_FALSE(Active(EMenuId::EarnExtraUnits));
  const std::vector<nlohmann::json> events = Events("EarnExtraUnits");
  // The offer reports once: Info tells whether it was taken and Ad whether a video paid for it.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].value("Info", ""), "True") << events[0].dump();
  EXPECT_EQ(events[0].value("Ad", ""), "True") << events[0].dump();
}

TEST_F(EarnExtra, AFailedVideoGivesNothingTheButtonWorksAgainAndClosingReportsNotTaken) {
  EnterArena(5);
  Open(EUnitType::Helicopter);
  for (EUnit unit : menu->GetRewardUnits()) {
    EXPECT_EQ(CBaseGame::Instance()->Resources()->Units().GetConfig(unit)->Type(), EUnitType::Helicopter);
  }
  const int before = PlayerUnits();
  Tap("MenuEarnExtraUnits/ButtonAd");
  Answer(false);
  EXPECT_EQ(PlayerUnits(), before);
  // A second video starting proves that the failed one released the button.
  Tap("MenuEarnExtraUnits/ButtonAd");
  EXPECT_EQ(videos, 2);
  Answer(false);
  EXPECT_TRUE(Active(EMenuId::EarnExtraUnits));
  Tap("MenuEarnExtraUnits/ButtonClose");
  Until([&] { return !Active(EMenuId::EarnExtraUnits); }, 60);
  EXPECT_FALSE(Active(EMenuId::EarnExtraUnits));
  EXPECT_EQ(PlayerUnits(), before);
  const std::vector<nlohmann::json> events = Events("EarnExtraUnits");
  // Two failed videos still make one event, because the outcome is reported for the offer and not
  // for each attempt.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].value("Info", ""), "False") << events[0].dump();
  EXPECT_EQ(events[0].value("Ad", ""), "False") << events[0].dump();
}

TEST_F(EarnExtra, WithoutRoomForTheOfferedUnitsThePressOnlyClicks) {
  struct Case {
    EUnitType type;
    int roomShort;  // how many of the offered units do not fit
    bool video;
  };
  // Both offers hold three units. Short by 1 leaves room for two, so the press is refused; short
  // by 0 leaves room for exactly three and the video starts. The last case shows that an exact fit
  // is enough.
  for (const Case& c : {Case{EUnitType::Tank, 1, false}, Case{EUnitType::Helicopter, 1, false},
                        Case{EUnitType::Helicopter, 0, true}}) {
    SCOPED_TRACE(::testing::Message() << EnumName(c.type) << " short by " << c.roomShort);
    // Every case starts with a new player, since FillUnits uses up the roster.
    EnterArena(5);
    // The video state belongs to the fixture and outlives a case, so it is reset by hand to keep
    // the cases independent of their order.
    videos = 0;
    pending.reset();
    Open(c.type);
    const int offered = static_cast<int>(menu->GetRewardUnits().size());
    FillUnits(offered - c.roomShort);
    Tap("MenuEarnExtraUnits/ButtonAd");
    EXPECT_EQ(Sounds("Sound Click"), 1);
    EXPECT_EQ(videos, c.video ? 1 : 0);
    if (!c.video) {
      EXPECT_EQ(CBaseGame::Instance()->Tooltip()->Text(), "Not enough space!");
    }
  }
}

TEST_F(EarnExtra, AVideoThatEndsAfterItsOfferClosedGivesNothing) {
  EnterArena(5);
  Open(EUnitType::Tank);
  const int before = PlayerUnits();
  Tap("MenuEarnExtraUnits/ButtonAd");
  // The menu is closed from code while the video is still unanswered, so the answer arrives when
  // the offer is gone.
  manager->CloseMenu(ToId(EMenuId::EarnExtraUnits));
  Until([&] { return !Active(EMenuId::EarnExtraUnits); }, 60);
  // The video did pay, so only the closed offer can be the reason that no units arrive.
  Answer(true);
  EXPECT_EQ(PlayerUnits(), before);
}

// An offer shows a card for each unit it grants, also when a type's list grants more units than
// the row has cards; the cards a smaller offer leaves over are hidden.
TEST_F(EarnExtra, EachOfferedUnitHasItsCardWhateverTheirNumber) {
  constexpr const char* kConfig = "Content/ConfigEarnExtraUnits";
  // Copies the loaded document, so the extra reward goes into the test's own version and not into
  // the shared one.
  nlohmann::json config = *platform::Resources::LoadJson(kConfig);
  config["rewardsHelicopter"].push_back(config["rewardsHelicopter"][0]);  // four rewards of one unit each
  platform::Resources::OverrideJson(kConfig, std::make_shared<const nlohmann::json>(config));
  // Cached resources would still hold the old list, so they are dropped before the arena loads.
  platform::Resources::ClearCache();
  // A destructor does the clean-up because a failed ASSERT returns early; the four-unit list would
  // otherwise stay in place for later tests.
  struct Restore {
    ~Restore() {
      platform::Resources::OverrideJson(kConfig, nullptr);
      platform::Resources::ClearCache();
    }
  } restore;
  EnterArena(5);
  // The counts run 3, 4, 3. The second round needs one card more than the first, and the third
  // shows that this extra card is hidden again.
  for (EUnitType type : {EUnitType::Tank, EUnitType::Helicopter, EUnitType::Tank}) {
    Open(type);
    const std::vector<EUnit> offered = menu->GetRewardUnits();
    ASSERT_EQ(offered.size(), type == EUnitType::Tank ? 3u : 4u);
    const std::vector<CUiUnit*> shown = menu->ShownCards();
    ASSERT_EQ(shown.size(), offered.size()) << "cards for the " << (type == EUnitType::Tank ? "tank" : "helicopter") << " offer";
    for (std::size_t i = 0; i < offered.size(); ++i) EXPECT_EQ(shown[i]->Shown(), offered[i]) << "card " << i;
    manager->CloseMenu(ToId(EMenuId::EarnExtraUnits));
    // The old menu has to be gone before the next Open, which would otherwise find its button
    // already taking presses.
    Until([&] { return !Active(EMenuId::EarnExtraUnits); }, 120);
  }
}

// ---- rate us ----

class RateUs : public Offers {
 protected:
  void Open() {
    EnterArena(4);
    // Opened through the manager, so the tests don't depend on when the game itself would ask for
    // a rating.
    manager->OpenRateUsMenu();
    Until([] { return TakesPresses("MenuRateUs/ButtonRateUs"); }, 120);
    ASSERT_TRUE(TakesPresses("MenuRateUs/ButtonRateUs"));
    menu = manager->GetExistingMenu<CMenuRateUs>(ToId(EMenuId::RateUs));
    ASSERT_NE(menu, nullptr);
    menu->clock = [this] { return now; };
    // Here the link opener belongs to the button, while the clock belongs to the menu. Both are
    // set before the first press.
    menu->rateUsButton->openUrl = [this](const std::string& url) { opened.push_back(url); };
  }
  static const CConfigRateUs& config() { return *CBaseGame::Instance()->Resources()->RateUsCfg(); }

  CMenuRateUs* menu = nullptr;
  std::int64_t now = 2'000'000;
  std::vector<std::string> opened;
};

TEST_F(RateUs, ARatingPaysOnceOneSecondBeforeTheMenuClosesAndReportsNativeFalse) {
  Open();
  // Opening alone records the level, here the 4 that EnterArena was given, before anything is
  // pressed.
  EXPECT_EQ(data->Other().RateUsSeenAtLevel, 4);
  EXPECT_TRUE(data->Other().RateUsSeen());
  const Quad reward = RewardCoins(config().RewardId());
  EXPECT_EQ(Label("MenuRateUs/Panel/Reward/Amount"), "+" + CUiNumber::ParseValue(reward));
  const Quad start = Coins();

  // Back too soon: not rated, nothing paid.
  Tap("MenuRateUs/ButtonRateUs");
  ASSERT_EQ(opened.size(), 1u);
  now += config().WaitTimeInSeconds() - 1;
  StoreTrip();
  EXPECT_EQ(Coins(), start);
  EXPECT_FALSE(data->Other().RateUsDone);

  Tap("MenuRateUs/ButtonRateUs");
  // The wait counts from the second press. The one before it was settled by the early return and
  // lends it no time.
  now += config().WaitTimeInSeconds();
  StoreTrip();
  EXPECT_EQ(Coins(), start + reward);
  EXPECT_TRUE(data->Other().RateUsDone);
  // The button stops taking presses as soon as the rating is paid, while the menu is still open.
  EXPECT_FALSE(TakesPresses("MenuRateUs/ButtonRateUs"));
  StoreTrip();
  EXPECT_EQ(Coins(), start + reward);
  // At sixty frames a second the menu closes about 60 frames after the payment, so at frame 50 it
  // must still be open, with the coins already paid.
  Frames(50);
  EXPECT_EQ(menu->MenuState(), ZuvoEngine::EMenuState::Opened);
  Until([&] { return !Active(EMenuId::RateUs); }, 60);
  EXPECT_FALSE(Active(EMenuId::RateUs));
  // Closing must not pay the reward a second time.
  EXPECT_EQ(Coins(), start + reward);

  const std::vector<nlohmann::json> events = Events("RateUs");
  // Each return that followed a press reports one event, in order: the early one as skipped, the
  // full one as rated. The extra return after the payment adds none.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].value("Info", ""), "Custom");
  EXPECT_EQ(events[0].value("OfferTaken", ""), "SkippedRating");
  EXPECT_EQ(events[1].value("Info", ""), "Custom");
  EXPECT_EQ(events[1].value("OfferTaken", ""), "Rated");
}

TEST_F(RateUs, ItsCloseButtonLeavesUnratedAndAReturnWithoutAPressReportsNothing) {
  Open();
  // No press is waiting, so this return has nothing to settle, unlike the early return after a
  // press, which is reported as skipped.
  StoreTrip();
  EXPECT_TRUE(Events("RateUs").empty());
  Tap("MenuRateUs/ButtonClose");
  Until([&] { return !Active(EMenuId::RateUs); }, 60);
  EXPECT_FALSE(Active(EMenuId::RateUs));
  EXPECT_FALSE(data->Other().RateUsDone);
}

}  // namespace
}  // namespace Cobaltfern::menutest
