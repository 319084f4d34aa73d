// The reward wheel in the running game: the arrow against the segments, the records' multipliers,
// the claim (free the first time, then by video) and the close, each settling the reward once.
// The battle has booked the plain reward before the wheel opens, so here the player's coins
// start with it and the wheel may only add what a claim's multiplier puts on top.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/presentation/menu/EMenuState.h"
#include "engine/presentation/ui/CMultiImageBase.h"
#include "game/arena/input/CInputController.h"
#include "game/arena/input/CEscapeController.h"
#include "game/core/CPlayerDataAds.h"
#include "game/interface/menus/wheel/CMenuArenaWheel.h"
#include "game/interface/menus/wheel/CMenuArenaWheelCore.h"
#include "game/interface/menus/wheel/CMenuArenaWheelParts.h"
#include "game/interface/widgets/CUiNumber.h"
#include "game/services/CAnalytics.h"
#include "platform/core/Resources.h"
#include "platform/core/Task.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Canvas.h"
#include "tests/game/interface/menus/GameMenuFixture.h"
#include "tests/game/interface/menus/TestVideos.h"

namespace Cobaltfern::menutest {
namespace {

constexpr const char* kWheels = "Content/ArenaWheels";
constexpr const char* kRemote = "Configs/Inspector/ConfigRemote";
constexpr int kReward = 20;
constexpr int kStartCoins = 50 + kReward;  // a new player's 50 and the booked plain reward

class ArenaWheel : public GameMenuTest, protected TestVideos {
 protected:
  void SetUp() override { platform::Files::Remove(platform::sdk::Analytics::EventsFilePath()); }
  void TearDown() override {
    platform::Resources::OverrideJson(kWheels, nullptr);
    platform::Resources::OverrideJson(kRemote, nullptr);
    platform::Resources::ClearCache();
    GameMenuTest::TearDown();
  }

  void Start() {
    StartNewPlayer(6000);
    platform::Task<void> analytics = CAnalytics::InitializeProviders();
    for (int i = 0; i < 10 && !analytics.IsCompleted(); ++i) Frames(1);
    wheel = manager->GetExistingMenu<CMenuArenaWheel>(ToId(EMenuId::ArenaWheel));
    ASSERT_NE(wheel, nullptr);
    ASSERT_NE(wheel->Wheel(), nullptr);
    // The plain reward, as the battle books it before the wheel opens.
    data->Currency().AddCurrency(ECurrency::SoftCurrency, Quad(kReward), ERewardSource::ArenaWheel);
    data->Currency().OnCurrencyChanged.AddListener(
        {this, [this](SCurrency, SCurrencyChangeData change) { changes.push_back(change); }});
  }

  // Opens the wheel after a battle with `result` and waits until it takes presses.
  void Open(EBattleResult result = EBattleResult::Victory) {
    manager->OpenArenaWheel(SCurrency(ECurrency::SoftCurrency, Quad(kReward)), result, [this] { ++claims; });
    for (int i = 0; i < 120 && !TakesPresses("MenuArenaWheel/ButtonClaim"); ++i) Frames(1);
    ASSERT_TRUE(TakesPresses("MenuArenaWheel/ButtonClaim"));
    ASSERT_EQ(wheel->MenuState(), ZuvoEngine::EMenuState::Opened);
  }
  // Frames until the wheel has closed (or `limit`); the frames run.
  int UntilClosed(int limit = 300) {
    int n = 0;
    while (wheel->MenuState() != ZuvoEngine::EMenuState::Closed && n < limit) {
      Frames(1);
      ++n;
    }
    return n;
  }

  double Coins() const { return static_cast<double>(data->Currency().GetCurrency(ECurrency::SoftCurrency).Value); }
  bool FreeClaimTaken() const { return data->Ads().Item(EAdSourceRewarded::ArenaWheel).IsFreeRewardTaken(); }
  int Multiplier() const { return wheel->Wheel()->ActiveItem()->Multiplier(); }
  // The "ArenaWheel" events sent so far, as (Multiplier, Ad).
  static std::vector<std::pair<int, std::string>> WheelEvents() {
    std::vector<std::pair<int, std::string>> events;
    std::ifstream in(platform::sdk::Analytics::EventsFilePath());
    for (std::string line; std::getline(in, line);) {
      const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
      if (!event.is_object() || event.value("event", "") != "ArenaWheel") continue;
      events.emplace_back(event["params"].value("Multiplier", -1), event["params"].value("Ad", ""));
    }
    return events;
  }
  // A video the test answers: `videos` counts the requests, Answer settles the last one.
  void FakeVideos() { wheel->rewardedPlayer = VideoPlayer(); }

  CMenuArenaWheel* wheel = nullptr;
  std::vector<SCurrencyChangeData> changes;
  int claims = 0;
};

TEST(ArenaWheelArrow, TheSegmentUnderTheArrowFollowsItsAngle) {
  // Segment i is centred i x 60 degrees clockwise from the top.
  const std::pair<float, int> cases[] = {{0.0f, 0},   {29.9f, 0},  {30.0f, 1},  {89.9f, 1},   {90.0f, 2},
                                         {150.0f, 3}, {209.9f, 3}, {210.0f, 4}, {270.0f, 5},  {329.9f, 5},
                                         {330.0f, 0}, {359.99f, 0}, {360.0f, 0}, {-1.0f, 0},  {-31.0f, 5},
                                         {815.0f, 2}, {-700.0f, 0}};
  for (const auto& [angle, segment] : cases) EXPECT_EQ(CMenuArenaWheelCore::SegmentAt(angle), segment) << angle;
}

TEST(ArenaWheelArrow, SpeedIsThePercentOfATurnASecondWithAFloorOfHalfATurn) {
  const std::pair<int, float> cases[] = {{100, 1.0f}, {20, 0.5f}, {250, 2.5f}, {50, 0.5f}, {0, 0.5f}, {-40, 0.5f}};
  for (const auto& [percent, turns] : cases) EXPECT_FLOAT_EQ(CMenuArenaWheelCore::SpeedFromPercent(percent), turns) << percent;
}

TEST_F(ArenaWheel, TheRemoteSpeedTurnsTheArrow) {
  platform::Resources::OverrideJson(
      kRemote, std::make_shared<const nlohmann::json>(nlohmann::json::parse(
                   R"({"isEnabled": true, "overrides": [{"key": "ArenaWheelSpeed", "firebaseKey": "ArenaWheelSpeed", "value": "250"}]})")));
  platform::Resources::ClearCache();
  Start();
  EXPECT_FLOAT_EQ(wheel->Wheel()->ComputeSpeedParameter(), 2.5f);
  Open();
  // One frame of 1/60 s at 2.5 turns a second is 15 degrees.
  const float before = wheel->Wheel()->EulerRotation();
  Frames(1);
  EXPECT_NEAR(wheel->Wheel()->EulerRotation() - before, 15.0f, 1e-3f);
}

TEST_F(ArenaWheel, TheArrowStartsMidSegmentAndEntersEachNextSegmentEverySixtyDegrees) {
  Start();
  Open();
  CMenuArenaWheelCore& core = *wheel->Wheel();
  core.Release();  // back to the middle of segment 0
  std::vector<std::pair<int, int>> entered;  // (step, segment)
  int step = 0;
  wheel->OnActiveItemChanged.AddListener({this, [&](CMenuArenaWheelItem* item) {
                                            for (int i = 0; i < 6; ++i) {
                                              if (core.Item(i) == item) entered.emplace_back(step, i);
                                            }
                                          }});
  // Steps of 5.625 degrees at one turn a second (exact in binary, so the edges are exact too).
  for (step = 1; step <= 70; ++step) {
    core.UpdateWheelRotation(1.0f / 64.0f);
    ASSERT_GE(core.EulerRotation(), 0.0f);
    ASSERT_LT(core.EulerRotation(), 360.0f);
    ASSERT_EQ(core.SegmentIndex(), CMenuArenaWheelCore::SegmentAt(core.EulerRotation()));
  }
  const std::vector<std::pair<int, int>> expected = {{6, 1}, {16, 2}, {27, 3}, {38, 4}, {48, 5}, {59, 0}, {70, 1}};
  EXPECT_EQ(entered, expected);
  // Only the segment under the arrow is lit.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(core.Item(i)->IsLit(), i == 1) << i;
}

// A slow frame at a high speed passes more than one segment: the wheel lights, reports and pays
// the segment the arrow is over, not the next one along.
TEST_F(ArenaWheel, ALongFrameLandsOnTheSegmentUnderTheArrowAndThatIsWhatIsPaid) {
  Start();
  Open();
  CMenuArenaWheelCore& core = *wheel->Wheel();
  struct Case {
    float degrees;
    int segment;
  };
  for (const Case c : {Case{130.0f, 2}, Case{250.0f, 4}, Case{400.0f, 1}, Case{1000.0f, 5}}) {
    SCOPED_TRACE(c.degrees);
    core.Release();
    std::vector<CMenuArenaWheelItem*> reported;
    wheel->OnActiveItemChanged.AddListener({&reported, [&reported](CMenuArenaWheelItem* item) { reported.push_back(item); }});
    core.UpdateWheelRotation(c.degrees / 360.0f);  // one frame at one turn a second
    wheel->OnActiveItemChanged.RemoveListener(ZuvoEngine::CEvent<CMenuArenaWheelItem*>::Listener::Key(&reported));
    EXPECT_EQ(core.SegmentIndex(), c.segment);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], core.Item(c.segment));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(core.Item(i)->IsLit(), i == c.segment) << i;
  }
  // The last case stopped over segment 5 (3x in the victory record): the claim pays 3 x 20 in
  // all, so 40 on top of the booked 20.
  const int shown = core.Item(5)->Multiplier();
  wheel->ClaimReward();
  EXPECT_EQ(core.SegmentIndex(), 5);
  Frames(60);
  EXPECT_EQ(Coins(), kStartCoins + (shown - 1) * kReward);
  EXPECT_EQ(WheelEvents(), (std::vector<std::pair<int, std::string>>{{shown, "False"}}));
}

TEST_F(ArenaWheel, TheResultsRecordGivesTheMultipliersAndTheFirstHighestIsMarked) {
  // Two records for a victory (one is drawn), one for a defeat, none for a draw.
  platform::Resources::OverrideJson(kWheels, std::make_shared<const nlohmann::json>(nlohmann::json::parse(R"({
    "Kind": "CConfigArenaWheel",
    "ConfigAssetsByType": [
      {"id": "Victory_01", "battleResult": "Victory", "multipliers": [2, 3, 5, 3, 5, 2]},
      {"id": "Defeat_01", "battleResult": "Defeat", "multipliers": [1, 2, 1, 3, 1, 2]},
      {"id": "Draw_01", "battleResult": "Victory", "multipliers": [2, 3, 5, 3, 5, 2]}
    ]})")));
  platform::Resources::ClearCache();
  Start();
  CMenuArenaWheelCore& core = *wheel->Wheel();
  const auto multipliers = [&core] {
    std::vector<int> values;
    for (int i = 0; i < 6; ++i) values.push_back(core.Item(i)->Multiplier());
    return values;
  };
  const auto highest = [&core] {
    std::vector<int> marked;
    for (int i = 0; i < 6; ++i) {
      if (core.Item(i)->IsHighest()) marked.push_back(i);
    }
    return marked;
  };
  // Before any record: placeholders from 2 to 5, nothing marked.
  for (int value : multipliers()) {
    EXPECT_GE(value, 2);
    EXPECT_LE(value, 5);
  }
  EXPECT_TRUE(highest().empty());

  Open(EBattleResult::Victory);
  EXPECT_EQ(multipliers(), (std::vector<int>{2, 3, 5, 3, 5, 2}));
  EXPECT_EQ(highest(), std::vector<int>{2});
  wheel->DiscardReward();
  UntilClosed();
  EXPECT_TRUE(highest().empty());  // released with the menu

  Open(EBattleResult::Defeat);
  EXPECT_EQ(multipliers(), (std::vector<int>{1, 2, 1, 3, 1, 2}));
  EXPECT_EQ(highest(), std::vector<int>{3});
  wheel->DiscardReward();
  UntilClosed();

  // No record for a draw: the segments keep what they show, nothing is marked, and a claim
  // pays what the arrow shows.
  Open(EBattleResult::Draw);
  EXPECT_EQ(multipliers(), (std::vector<int>{1, 2, 1, 3, 1, 2}));
  EXPECT_TRUE(highest().empty());
  const double before = Coins();
  const int shown = Multiplier();
  Tap("MenuArenaWheel/ButtonClaim");
  Frames(60);
  EXPECT_EQ(Coins() - before, (shown - 1) * kReward);
}

TEST_F(ArenaWheel, HeaderCaptionAndHintFollowTheResultAndTheTutorial) {
  Start();
  struct Case {
    EBattleResult result;
    const char* title;
    const char* caption;
    int ribbon;
    ETutorialState tutorial;
    bool hint;
  };
  for (const Case c : {Case{EBattleResult::Victory, "Victory", "Get 5x", 0, ETutorialState::SpinArenaWheel, true},
                       Case{EBattleResult::Defeat, "Defeat", "Get 10x", 1, ETutorialState::BuyUnitTank, false},
                       Case{EBattleResult::Draw, "Draw", "Get 10x", 2, ETutorialState::Done, false}}) {
    SCOPED_TRACE(c.title);
    data->Progress().TutorialState = c.tutorial;
    Open(c.result);
    EXPECT_EQ(Label("MenuArenaWheel/Ribbon/Title"), c.title);
    EXPECT_EQ(Label("MenuArenaWheel/Caption"), c.caption);
    EXPECT_EQ(Label("MenuArenaWheel/Reward/Amount"), "+20");
    auto* ribbon = platform::ui::FindUiElement("MenuArenaWheel/Ribbon")->gameObject().GetComponent<ZuvoEngine::CMultiImageBase>();
    EXPECT_EQ(ribbon->ActiveIndex(), c.ribbon);
    EXPECT_EQ(platform::ui::FindUiElement("MenuArenaWheel/TutorialHint") != nullptr, c.hint);
    // The hub shows the reward of the segment under the arrow in full digits.
    EXPECT_EQ(Label("MenuArenaWheel/Hub"), std::to_string(Multiplier() * kReward));
    wheel->DiscardReward();
    UntilClosed();
  }
}

TEST_F(ArenaWheel, TheFirstClaimIsFreeAndPaysWhatTheMultiplierAddsFromTheClaimButton) {
  Start();
  Open();
  EXPECT_EQ(Label("MenuArenaWheel/ButtonClaim/Face/Label"), "Free");
  EXPECT_FALSE(wheel->ButtonClaim()->IconShown());
  // The claim button shows the reward of the segment under the arrow.
  EXPECT_EQ(Label("MenuArenaWheel/ButtonClaim/Face/Reward/Amount"), std::to_string(Multiplier() * kReward));
  log.Clear();
  Tap("MenuArenaWheel/ButtonClaim");
  const int shown = Multiplier();
  EXPECT_FALSE(wheel->Wheel()->IsActive());  // the arrow stopped where it was
  EXPECT_EQ(Sounds("Sound LuckyWheelClaim"), 1);
  // The segment's win plays before anything is paid.
  EXPECT_EQ(Coins(), kStartCoins);
  Frames(30);
  EXPECT_EQ(Coins(), kStartCoins + (shown - 1) * kReward);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].Source, ERewardSource::ArenaWheel);
  EXPECT_EQ(static_cast<double>(changes[0].ValueDifference), (shown - 1) * kReward);
  ASSERT_TRUE(changes[0].Position.has_value());  // the coins fly from the claim button
  const glm::vec2 button = platform::ui::UiElementScreenCentre("MenuArenaWheel/ButtonClaim").value();
  EXPECT_NEAR(changes[0].Position->x, button.x, 1.0f);
  EXPECT_NEAR(changes[0].Position->y, button.y, 1.0f);
  EXPECT_EQ(Sounds("Sound Coins"), 1);
  EXPECT_TRUE(FreeClaimTaken());
  EXPECT_EQ(WheelEvents(), (std::vector<std::pair<int, std::string>>{{shown, "False"}}));
  // The battle's action runs a second after the payment, once; then the wheel closes.
  EXPECT_EQ(claims, 0);
  Frames(62);
  EXPECT_EQ(claims, 1);
  UntilClosed();
  EXPECT_EQ(wheel->MenuState(), ZuvoEngine::EMenuState::Closed);
  EXPECT_EQ(claims, 1);

  // The game again from its save: the next opening asks for a video, with its icon.
  Restart();
  wheel = manager->GetExistingMenu<CMenuArenaWheel>(ToId(EMenuId::ArenaWheel));
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(Coins(), kStartCoins + (shown - 1) * kReward);
  Open();
  EXPECT_EQ(Label("MenuArenaWheel/ButtonClaim/Face/Label"), "Claim");
  EXPECT_TRUE(wheel->ButtonClaim()->IconShown());
}

TEST_F(ArenaWheel, LaterClaimsNeedAVideoAFailedOneKeepsTheWheelAndTheNextPressAsksAgain) {
  Start();
  data->Ads().Item(EAdSourceRewarded::ArenaWheel).SetRewardIsTaken();
  Open();
  FakeVideos();
  Tap("MenuArenaWheel/ButtonClaim");
  const int stopped = wheel->Wheel()->SegmentIndex();
  const int shown = Multiplier();
  Frames(30);  // the win has played: the video is asked for
  ASSERT_EQ(videos, 1);
  // Presses while the video runs do nothing.
  Tap("MenuArenaWheel/ButtonClaim");
  Tap("MenuArenaWheel/ButtonClose");
  EXPECT_EQ(videos, 1);
  EXPECT_EQ(claims, 0);

  Answer(false);
  EXPECT_EQ(Coins(), kStartCoins);
  EXPECT_TRUE(WheelEvents().empty());
  Frames(90);
  EXPECT_EQ(wheel->MenuState(), ZuvoEngine::EMenuState::Opened);
  EXPECT_EQ(claims, 0);
  EXPECT_FALSE(wheel->Wheel()->IsActive());
  EXPECT_EQ(wheel->Wheel()->SegmentIndex(), stopped);

  // Again: the same segment's win, another video, which pays this time.
  Tap("MenuArenaWheel/ButtonClaim");
  Frames(30);
  ASSERT_EQ(videos, 2);
  EXPECT_EQ(wheel->Wheel()->SegmentIndex(), stopped);
  Answer(true);
  EXPECT_EQ(Coins(), kStartCoins + (shown - 1) * kReward);
  EXPECT_EQ(WheelEvents(), (std::vector<std::pair<int, std::string>>{{shown, "True"}}));
  UntilClosed();
  EXPECT_EQ(claims, 1);
  EXPECT_EQ(Coins(), kStartCoins + (shown - 1) * kReward);
}

TEST_F(ArenaWheel, CloseAfterAFailedVideoPaysNothingMore) {
  Start();
  data->Ads().Item(EAdSourceRewarded::ArenaWheel).SetRewardIsTaken();
  Open();
  FakeVideos();
  Tap("MenuArenaWheel/ButtonClaim");
  Frames(30);
  Answer(false);
  Tap("MenuArenaWheel/ButtonClose");
  EXPECT_EQ(claims, 1);
  UntilClosed();
  EXPECT_EQ(Coins(), kStartCoins);
  EXPECT_EQ(WheelEvents(), (std::vector<std::pair<int, std::string>>{{1, "False"}}));
}

TEST_F(ArenaWheel, CloseLeavesWithTheBookedRewardAtOnce) {
  Start();
  Open();
  Tap("MenuArenaWheel/ButtonClose");
  EXPECT_EQ(claims, 1);  // at once, no delay
  UntilClosed();
  EXPECT_FALSE(TakesPresses("MenuArenaWheel/ButtonClose"));  // gone with the wheel
  Frames(120);
  EXPECT_EQ(claims, 1);
  EXPECT_EQ(Coins(), kStartCoins);
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(WheelEvents(), (std::vector<std::pair<int, std::string>>{{1, "False"}}));
}

// Claim and close pressed in the same moment: only the first press settles.
TEST_F(ArenaWheel, OfAClaimAndACloseInOneMomentOnlyTheFirstSettles) {
  for (const bool closeFirst : {true, false}) {
    SCOPED_TRACE(closeFirst ? "close, then claim" : "claim, then close");
    changes.clear();
    claims = 0;
    Start();
    Open();
    log.Clear();
    if (closeFirst) {
      wheel->DiscardReward();
      wheel->ClaimReward();
    } else {
      wheel->ClaimReward();
      wheel->DiscardReward();
    }
    EXPECT_EQ(claims, closeFirst ? 1 : 0);
    const int shown = Multiplier();
    UntilClosed();
    Frames(60);
    EXPECT_EQ(claims, 1);
    EXPECT_EQ(Coins(), closeFirst ? kStartCoins : kStartCoins + (shown - 1) * kReward);
    EXPECT_EQ(changes.size(), closeFirst ? 0u : 1u);
    EXPECT_EQ(FreeClaimTaken(), !closeFirst);  // a close takes no free claim
    EXPECT_EQ(WheelEvents(), (std::vector<std::pair<int, std::string>>{{closeFirst ? 1 : shown, "False"}}));
    platform::Files::Remove(platform::sdk::Analytics::EventsFilePath());
  }
}

TEST_F(ArenaWheel, TheBackKeyDoesNotCloseTheWheel) {
  Start();
  Open();
  CGameController::Instance()->EscapeController()->OnEscapeKeyPressed(EInputKeyState::Up);
  Frames(30);
  EXPECT_EQ(wheel->MenuState(), ZuvoEngine::EMenuState::Opened);
  EXPECT_EQ(claims, 0);
}

// A claim whose win is still playing when the wheel is shut (all menus closed at once, as a
// switch of game systems does) settles nothing later, not even in the wheel's next opening.
TEST_F(ArenaWheel, AClaimCutShortByTheWheelClosingSettlesNothingLater) {
  Start();
  Open();
  wheel->ClaimReward();
  manager->KillAllMenus();
  EXPECT_EQ(wheel->MenuState(), ZuvoEngine::EMenuState::Closed);
  Open();
  EXPECT_TRUE(wheel->Wheel()->IsActive());
  Frames(120);
  EXPECT_EQ(Coins(), kStartCoins);
  EXPECT_EQ(claims, 0);
  EXPECT_FALSE(FreeClaimTaken());
  EXPECT_TRUE(wheel->Wheel()->IsActive());
  EXPECT_EQ(wheel->MenuState(), ZuvoEngine::EMenuState::Opened);
}

}  // namespace
}  // namespace Cobaltfern::menutest
