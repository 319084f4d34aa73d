// The arena menu's buttons in the running game, pressed as a finger presses them: the buy flow
// (paid, by rewarded video, refused), the earn-extra backgrounds, the helicopter's tutorial
// rule, the fight button and the level label.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameMenuFixture.h"
#include "engine/presentation/animation/CUiSheetParticleModule.h"
#include "engine/presentation/ui/CMultiImageBase.h"
#include "game/arena/CArena.h"
#include "game/arena/CArenaController.h"
#include "game/arena/CArenaLevelController.h"
#include "game/arena/camera/CCameraController.h"
#include "game/arena/camera/CCameraMovement.h"
#include "game/core/CBaseGame.h"
#include "game/core/CConfigSingleAssets.h"
#include "game/core/CEconomyController.h"
#include "game/core/CResources.h"
#include "game/core/CGameSystemManager.h"
#include "game/interface/menus/arena/CMenuArena.h"
#include "game/interface/menus/arena/CMenuArenaButton.h"
#include "game/interface/menus/arena/CMenuArenaButtonUnitEarnExtra.h"
#include "game/interface/tooltip/CParticlesManager.h"
#include "game/interface/tooltip/CUiSimpleTooltip.h"
#include "game/interface/tooltip/CUiUnitBought.h"
#include "game/services/ads/CAdsManagerCobaltfern.h"
#include "game/services/ads/CConfigAds.h"
#include "game/interface/widgets/CUiNumber.h"
#include "game/services/ads/CIronSourceAdsBehaviourCobaltfern.h"
#include "platform/io/Files.h"
#include "platform/sdk/AdMediation.h"
#include "platform/ui/Canvas.h"

namespace Cobaltfern::menutest {
namespace {

namespace Sdk = platform::sdk::AdMediation;

constexpr const char* kTank = "MenuArena/ButtonUnitTank";
constexpr const char* kHelicopter = "MenuArena/ButtonUnitHelicopter";
constexpr const char* kFight = "MenuArena/ButtonFight";

class ArenaMenuButtons : public GameMenuTest {
 protected:
  void SetUp() override {
    platform::Files::Remove(Sdk::ServiceFilePath());
    platform::Files::Remove(Sdk::RecordsFilePath());
  }
  void TearDown() override {
    CMenuArenaButtonUnit::followsTutorial = true;
    platform::Files::Remove(Sdk::ServiceFilePath());
    GameMenuTest::TearDown();
  }

  // A new player in the arena, its menu open. `level` and `coins` are set before the arena is
  // entered, so the first prices are worked out with them.
  // The tutorial is done unless `tutorial` says otherwise (these tests are not about it).
  void EnterArena(int level = 1, double coins = -1.0, ETutorialState tutorial = ETutorialState::Done) {
    StartNewPlayer(6000);
    data->Progress().Level = level;
    data->Progress().SetTutorialState(tutorial);
    if (coins >= 0.0) SetCoins(Quad(coins));
    CGameController::Instance()->GameSystemManager()->LoadGameSystem(EGameSystemType::Arena, false, {});
    for (int i = 0; i < 600 && !TakesPresses(kFight); ++i) Frames(1);
    ASSERT_TRUE(TakesPresses(kFight));
    // The helicopter button fades in once the tutorial shows it.
    if (CMenuArenaButtonUnit::VisibleInTutorial(tutorial)) {
      for (int i = 0; i < 120 && !TakesPresses(kHelicopter); ++i) Frames(1);
    }
    menu = manager->GetMenu<CMenuArena>(ToId(EMenuId::Arena));
    ASSERT_NE(menu, nullptr);
    log.Clear();
  }
  void SetCoins(const Quad& coins) {
    CPlayerDataCurrency& currency = data->Currency();
    currency.SpendCurrency(ECurrency::SoftCurrency, Coins(), ERewardSource::None);
    currency.AddCurrency(ECurrency::SoftCurrency, coins, ERewardSource::None);
  }
  Quad Coins() const { return data->Currency().GetCurrency(ECurrency::SoftCurrency).Value; }
  Quad PriceOf(EUnitType type) const {
    EUnitRank rank = EUnitRank::Rank01;
    return CGameController::Instance()->EconomyController()->ComputeUnitPrice(type, rank).Value;
  }
  int PlayerUnits() const {
    int n = 0;
    for (const SUnit& unit : data->Units().GetUnits()) n += unit.Team() == ETeam::Player ? 1 : 0;
    return n;
  }
  int Logged(const std::string& needle) const { return log.Count(platform::LogLevel::Info, needle); }
  CMenuArenaButtonUnit* Button(EUnitType type) const { return menu->Button(type); }
  int PriceIcon(EUnitType type) const { return Button(type)->currencyVisual->icon->ActiveIndex(); }
  int Background(EUnitType type) const { return Button(type)->bgImage->ActiveIndex(); }
  // Videos the game asked the ad network to show.
  static int ShowRequests() {
    const std::string records = platform::Files::ReadAllText(Sdk::RecordsFilePath()).value_or("");
    int n = 0;
    for (std::size_t at = records.find("show_rewarded"); at != std::string::npos; at = records.find("show_rewarded", at + 1)) ++n;
    return n;
  }
  CAdsManagerCobaltfern* Ads() const { return CBaseGame::Instance()->AdsManager(); }
  // The ad network answers as `service` says (ads.json), once its SDK has started.
  void StartAds(const std::string& service) {
    platform::Files::CreateDirectory(platform::Files::Join(platform::Files::PersistentDataPath(), "sdk"));
    ASSERT_TRUE(platform::Files::WriteAllText(Sdk::ServiceFilePath(), service));
    Ads()->InitializeAdProviders(
        "player", {std::make_shared<CIronSourceAdsBehaviourCobaltfern>(CConfigAds::AndroidApplicationKey(), "")});
    for (int i = 0; i < 120 && !Ads()->IsAdReady(ZuvoEngine::EAdUnit::Rewarded); ++i) Frames(1);
  }
  // Frames until `done`, at most `limit`.
  template <class Pred>
  void Until(Pred done, int limit = 600) {
    for (int i = 0; i < limit && !done(); ++i) Frames(1);
  }
  // The earn-extra offer that a purchase opened over the arena menu, closed again.
  void CloseOffer() {
    Frames(10);
    EXPECT_TRUE(manager->IsMenuActive(ToId(EMenuId::EarnExtraUnits)));
    manager->CloseMenu(ToId(EMenuId::EarnExtraUnits));
    Until([&] { return !manager->IsMenuActive(ToId(EMenuId::EarnExtraUnits)); });
  }
  CArenaLevelController* Level() const {
    auto* arena = CGameController::Instance()->GameSystemManager()->TryGetController<CArenaController>();
    return arena != nullptr && arena->Arena() != nullptr ? arena->Arena()->LevelController : nullptr;
  }

  CMenuArena* menu = nullptr;
};

TEST_F(ArenaMenuButtons, APriceTheBalanceCoversShowsTheCoinOneCoinShortShowsFreeWithTheVideo) {
  EnterArena();
  const Quad price = PriceOf(EUnitType::Tank);
  struct Case {
    Quad coins;
    const char* shown;
    int icon;
  };
  const std::string priceText = CUiNumber::ParseValue(price);
  for (const Case& c : {Case{price, priceText.c_str(), CMenuArenaButtonUnitCurrency::IconCurrency},
                        Case{price - Quad(1), "Free", CMenuArenaButtonUnitCurrency::IconVideo},
                        Case{price + Quad(1), priceText.c_str(), CMenuArenaButtonUnitCurrency::IconCurrency}}) {
    SetCoins(c.coins);  // the open menu follows the balance at once
    EXPECT_EQ(Label(std::string(kTank) + "/Face/Price/Amount"), c.shown) << c.coins.ToString();
    EXPECT_EQ(PriceIcon(EUnitType::Tank), c.icon) << c.coins.ToString();
  }
}

TEST_F(ArenaMenuButtons, APaidPurchaseSpendsThePriceCountsTheUnitAndRaisesTheNextPrice) {
  EnterArena();
  const Quad price = PriceOf(EUnitType::Tank);
  SetCoins(price);
  Tap(kTank);
  EXPECT_EQ(PlayerUnits(), 1);
  EXPECT_EQ(Coins(), Quad::Zero);
  EXPECT_EQ(data->Progress().BoughtUnitsTank, 1);
  EXPECT_EQ(Sounds("Sound Click"), 1);
  // The next tank costs more, and with nothing left it is offered for a video.
  EXPECT_GT(*menu->Price(EUnitType::Tank), price);
  EXPECT_EQ(Label(std::string(kTank) + "/Face/Price/Amount"), "Free");
  // The bought unit's picture pops over the button it was bought with.
  Frames(2);
  CUiUnitBoughtManager* bought = CGameController::Instance()->UnitBoughtManager();
  ASSERT_EQ(bought->ActiveCount(), 1);
  const glm::vec3 icon = bought->ActiveIcons().front()->transform().position();
  const glm::vec3 at = Button(EUnitType::Tank)->transform().position();
  EXPECT_LT(glm::distance(glm::vec2(icon), glm::vec2(at)), 100.0f);
}

TEST_F(ArenaMenuButtons, OneCoinShortAsksForAVideoAndWithoutOneNothingIsBoughtOrSpent) {
  EnterArena();
  const Quad coins = PriceOf(EUnitType::Tank) - Quad(1);
  SetCoins(coins);
  Tap(kTank);  // the desktop's ad network has no video ready
  Frames(2);
  EXPECT_EQ(PlayerUnits(), 0);
  EXPECT_EQ(Coins(), coins);
  EXPECT_FALSE(menu->IsProcessing());
  EXPECT_EQ(CBaseGame::Instance()->Tooltip()->Text(), "No video is ready right now. Please try again later.");
}

TEST_F(ArenaMenuButtons, AFullBoardShowsTheToastAndNeitherBuysNorPlaysAVideo) {
  EnterArena();
  const Quad price = PriceOf(EUnitType::Tank);
  SetCoins(Quad(1000000));
  for (int i = 0; i < 12; ++i) Tap(kTank);
  ASSERT_EQ(PlayerUnits(), 12);
  SetCoins(price * Quad(100));
  const Quad before = Coins();
  Tap(kTank);
  Frames(2);
  EXPECT_EQ(PlayerUnits(), 12);
  EXPECT_EQ(Coins(), before);
  EXPECT_EQ(CBaseGame::Instance()->Tooltip()->Text(), "Not enough space!");
  // Nor by video.
  SetCoins(Quad::Zero);
  Tap(kHelicopter);
  EXPECT_FALSE(menu->IsProcessing());
  EXPECT_EQ(PlayerUnits(), 12);
}

TEST_F(ArenaMenuButtons, AVideoThatPlaysToItsEndGivesTheUnitWithoutPaymentOrCount) {
  EnterArena();
  StartAds(R"({"rewarded_available": true, "show_outcome": "rewarded"})");
  ASSERT_TRUE(Ads()->IsAdReady(ZuvoEngine::EAdUnit::Rewarded));
  SetCoins(Quad::Zero);
  const Quad shownPrice = *menu->Price(EUnitType::Tank);
  // The presses of one frame: the first asks for the video, the others wait for it, whichever
  // button they are on.
  menu->OnButtonUnitClick(EUnitType::Tank);
  ASSERT_TRUE(menu->IsProcessing());
  menu->OnButtonUnitClick(EUnitType::Tank);
  menu->OnButtonUnitClick(EUnitType::Helicopter);
  Until([&] { return !menu->IsProcessing(); });
  EXPECT_FALSE(menu->IsProcessing());
  EXPECT_EQ(PlayerUnits(), 1);
  EXPECT_EQ(Coins(), Quad::Zero);
  EXPECT_EQ(data->Progress().BoughtUnitsTank, 0);
  EXPECT_EQ(*menu->Price(EUnitType::Tank), shownPrice);
  EXPECT_EQ(ShowRequests(), 1);
  // The finger's press goes the same way once the video is over.
  Tap(kHelicopter);
  Until([&] { return !menu->IsProcessing(); });
  EXPECT_EQ(PlayerUnits(), 2);
  EXPECT_EQ(ShowRequests(), 2);
  EXPECT_EQ(Coins(), Quad::Zero);
}

TEST_F(ArenaMenuButtons, AVideoClosedEarlyGivesNothingAndTheButtonWorksAgain) {
  EnterArena();
  StartAds(R"({"rewarded_available": true, "show_outcome": "closed"})");
  SetCoins(Quad::Zero);
  Tap(kHelicopter);
  Until([&] { return !menu->IsProcessing(); });
  EXPECT_EQ(ShowRequests(), 1);
  EXPECT_EQ(PlayerUnits(), 0);
  EXPECT_EQ(CBaseGame::Instance()->Tooltip()->Text(), "The video was closed before the end. No reward this time.");
  // Paying works at once afterwards.
  SetCoins(PriceOf(EUnitType::Helicopter));
  Tap(kHelicopter);
  EXPECT_EQ(PlayerUnits(), 1);
  EXPECT_EQ(Coins(), Quad::Zero);
}

TEST_F(ArenaMenuButtons, TheEarnExtraOfferFollowsTheFirstPaidPurchaseFromItsLevelThenCoolsDown) {
  // Below the unlock level nothing is ever offered and the backgrounds stay plain.
  {
    EnterArena(4, 1000.0);
    Tap(kTank);
    EXPECT_EQ(Background(EUnitType::Tank), CMenuArenaButtonUnit::BgDefault);
    EXPECT_EQ(Logged("Menu MenuEarnExtraUnits for"), 0);
  }
  EnterArena(5, 1000.0);
  CConfigEarnExtraUnits config = *CBaseGame::Instance()->Resources()->EarnExtraUnits();
  config.timeToGetAnotherOffer = 2;
  std::int64_t now = 1000;
  CMenuArenaButtonUnitEarnExtra* keeper = menu->earnExtraUnits.Get();
  keeper->Init(&config);
  keeper->clock = [&now] { return now; };
  menu->UpdateData();
  EXPECT_EQ(Background(EUnitType::Tank), CMenuArenaButtonUnit::BgOfferReady);
  EXPECT_EQ(Background(EUnitType::Helicopter), CMenuArenaButtonUnit::BgOfferReady);

  Tap(kTank);
  EXPECT_EQ(Logged("Menu MenuEarnExtraUnits for Tank"), 1);
  CloseOffer();
  EXPECT_EQ(Background(EUnitType::Tank), CMenuArenaButtonUnit::BgDefault);
  EXPECT_EQ(Background(EUnitType::Helicopter), CMenuArenaButtonUnit::BgDefault);
  // A second purchase inside the cooldown opens nothing.
  now += 1;
  Tap(kHelicopter);
  EXPECT_EQ(Logged("Menu MenuEarnExtraUnits for"), 1);
  EXPECT_EQ(Background(EUnitType::Helicopter), CMenuArenaButtonUnit::BgDefault);
  // When the cooldown is over (2 s of real time after the offer) the buttons show it again.
  now += 1;
  Frames(125);
  EXPECT_EQ(Background(EUnitType::Tank), CMenuArenaButtonUnit::BgOfferReady);
  EXPECT_EQ(Background(EUnitType::Helicopter), CMenuArenaButtonUnit::BgOfferReady);
  Tap(kTank);
  EXPECT_EQ(Logged("Menu MenuEarnExtraUnits for Tank"), 2);
  CloseOffer();

  // The menu closed and opened again during a cooldown (a battle in between): the backgrounds
  // still come back when it ends.
  manager->CloseMenu(ToId(EMenuId::Arena));
  Frames(30);
  ASSERT_FALSE(manager->IsMenuActive(ToId(EMenuId::Arena)));
  now += 1;
  manager->OpenArena();
  Until([&] { return TakesPresses(kFight); });
  EXPECT_EQ(Background(EUnitType::Tank), CMenuArenaButtonUnit::BgDefault);
  now += 1;
  Frames(125);
  EXPECT_EQ(Background(EUnitType::Tank), CMenuArenaButtonUnit::BgOfferReady);
  EXPECT_EQ(log.Count(platform::LogLevel::Error, ""), 0);
}

TEST_F(ArenaMenuButtons, TheOfferKeeperAnswersByLevelAndByTheTimeSinceTheLastOffer) {
  EnterArena(5);
  CConfigEarnExtraUnits config;
  config.unlockLevel = 5;
  config.timeToGetAnotherOffer = 600;
  std::int64_t now = 5000;
  CMenuArenaButtonUnitEarnExtra* keeper = menu->earnExtraUnits.Get();
  keeper->Init(&config);
  keeper->clock = [&now] { return now; };
  std::vector<EUnitType> opened;
  keeper->openOffer = [&opened](EUnitType type) { opened.push_back(type); };
  struct Case {
    int level;
    std::int64_t lastOffer;  // NeverOffered or seconds before now
    bool can;
    bool timer;
  };
  const Case cases[] = {
      {4, CMenuArenaButtonUnitEarnExtra::NeverOffered, false, false},
      {5, CMenuArenaButtonUnitEarnExtra::NeverOffered, true, false},
      {5, 599, false, true},
      {5, 600, true, false},
      {4, 700, false, false},
  };
  for (const Case& c : cases) {
    keeper->StopTimer();
    data->Progress().Level = c.level;
    keeper->lastOfferTime = c.lastOffer == CMenuArenaButtonUnitEarnExtra::NeverOffered ? c.lastOffer : now - c.lastOffer;
    EXPECT_EQ(keeper->CanSpawnExtraUnits(), c.can) << c.level << " " << c.lastOffer;
    EXPECT_EQ(keeper->IsTimerRunning(), c.timer) << c.level << " " << c.lastOffer;
  }
  // An offer stamps the time; the next one waits for the whole cooldown.
  keeper->StopTimer();
  data->Progress().Level = 5;
  keeper->lastOfferTime = CMenuArenaButtonUnitEarnExtra::NeverOffered;
  EXPECT_TRUE(keeper->TrySpawnExtraUnits(EUnitType::Helicopter));
  EXPECT_EQ(keeper->lastOfferTime, now);
  EXPECT_TRUE(keeper->IsTimerRunning());
  now += 599;
  EXPECT_FALSE(keeper->TrySpawnExtraUnits(EUnitType::Tank));
  EXPECT_EQ(opened, std::vector<EUnitType>{EUnitType::Helicopter});
  // The cooldown is not kept: a restart may offer at once.
  Restart();
  menu = manager->GetMenu<CMenuArena>(ToId(EMenuId::Arena));
  EXPECT_EQ(menu->earnExtraUnits->lastOfferTime, CMenuArenaButtonUnitEarnExtra::NeverOffered);
}

TEST_F(ArenaMenuButtons, TheHelicopterButtonWaitsForTheTutorialStepThatTeachesIt) {
  StartNewPlayer(6000);
  data->Progress().SetTutorialState(ETutorialState::PlaySecondLevel);
  CGameController::Instance()->GameSystemManager()->LoadGameSystem(EGameSystemType::Arena, false, {});
  for (int i = 0; i < 600 && !TakesPresses(kFight); ++i) Frames(1);
  menu = manager->GetMenu<CMenuArena>(ToId(EMenuId::Arena));
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(TakesPresses(kHelicopter));
  EXPECT_EQ(Button(EUnitType::Helicopter)->CanvasGroup()->alpha, 0.0f);
  EXPECT_TRUE(TakesPresses(kTank));

  data->Progress().SetTutorialState(ETutorialState::BuyUnitHelicopter);
  Frames(29);  // the fade waits half a second
  EXPECT_EQ(Button(EUnitType::Helicopter)->CanvasGroup()->alpha, 0.0f);
  EXPECT_FALSE(TakesPresses(kHelicopter));
  Frames(10);
  const float halfway = Button(EUnitType::Helicopter)->CanvasGroup()->alpha;
  EXPECT_GT(halfway, 0.0f);
  EXPECT_LT(halfway, 1.0f);
  EXPECT_FALSE(TakesPresses(kHelicopter));
  Frames(12);
  EXPECT_EQ(Button(EUnitType::Helicopter)->CanvasGroup()->alpha, 1.0f);
  EXPECT_TRUE(TakesPresses(kHelicopter));
}

TEST_F(ArenaMenuButtons, ANewPlayerSeesNoHelicopterButtonUntilTheTutorialTeachesIt) {
  EnterArena(1, -1.0, ETutorialState::Opening);
  EXPECT_FALSE(TakesPresses(kHelicopter));
  EXPECT_EQ(Button(EUnitType::Helicopter)->CanvasGroup()->alpha, 0.0f);
  // Switched off, the rule shows the button to anyone.
  CMenuArenaButtonUnit::followsTutorial = false;
  EnterArena(1, -1.0, ETutorialState::Opening);
  EXPECT_TRUE(TakesPresses(kHelicopter));
}

TEST_F(ArenaMenuButtons, FightWithoutUnitsOnlyClicksWithUnitsItStartsTheBattleAndTheMenuGoes) {
  EnterArena();
  Tap(kFight);
  EXPECT_EQ(Sounds("Sound Click"), 1);
  EXPECT_EQ(Sounds("Sound ButtonFight"), 0);
  Frames(30);
  EXPECT_TRUE(TakesPresses(kFight));
  EXPECT_FALSE(Level()->IsBattleActive());

  Tap(kTank);
  log.Clear();
  Tap(kFight);
  EXPECT_EQ(Sounds("Sound ButtonFight"), 1);
  EXPECT_EQ(Sounds("Sound Click"), 0);
  EXPECT_TRUE(Level()->IsBattleActive());
  // The camera goes to the battle's framing.
  CCameraMovement* camera = CGameController::Instance()->CameraController()->Movement;
  const glm::vec3 battle =
      CGameController::Instance()->CameraController()->transform().Find("Positions/Battle")->position();
  EXPECT_EQ(camera->TargetPosition(), battle);
  // The menu closes for the battle: its buttons are not there to press.
  Frames(60);
  EXPECT_FALSE(manager->IsMenuActive(ToId(EMenuId::Arena)));
  EXPECT_EQ(platform::ui::FindUiElement(kTank), nullptr);
}

TEST_F(ArenaMenuButtons, TheLevelLabelFollowsTheLevelAtOnce) {
  EnterArena();
  EXPECT_EQ(Label("MenuArena/LabelLevel"), "Level 1");
  data->Progress().IncreaseLevel();
  EXPECT_EQ(Label("MenuArena/LabelLevel"), "Level 2");
  // A saved level is shown from the start.
  data->Save();
  Restart();
  CGameController::Instance()->GameSystemManager()->LoadGameSystem(EGameSystemType::Arena, false, {});
  Until([&] { return TakesPresses(kFight); });
  EXPECT_EQ(Label("MenuArena/LabelLevel"), "Level 2");
}

TEST_F(ArenaMenuButtons, TheCoinCounterShowsTheBalanceAndEarningsFlyToItAsCoinsAlsoInBattle) {
  EnterArena(1, 1500.0);
  Until([&] { return Label("TopBar/Currency/Amount") == "1.5K"; }, 120);  // the start's count rolls up
  EXPECT_EQ(Label("TopBar/Currency/Amount"), "1.5K");
  CParticlesManager* particles = CGameController::Instance()->ParticlesManager();
  ASSERT_NE(particles, nullptr);
  ZuvoEngine::CUiSheetParticleModule* coins = (*particles)[EParticleModule::Coins];
  ASSERT_NE(coins, nullptr);
  data->Currency().AddCurrency(ECurrency::SoftCurrency, Quad(500), ERewardSource::ArenaWheel, glm::vec3(360.0f, 640.0f, 0.0f));
  Frames(3);
  EXPECT_FALSE(coins->runningParticles.empty());
  EXPECT_EQ(Label("TopBar/Currency/Amount"), "1.5K");  // counted when the coins land
  Until([&] { return Label("TopBar/Currency/Amount") == "2.0K"; }, 300);
  EXPECT_EQ(Label("TopBar/Currency/Amount"), "2.0K");
  // The counter stays on screen while the arena menu is closed (a battle, the wheel), so coins
  // paid then land where the player sees them.
  Tap(kTank);
  Tap(kFight);
  Frames(60);
  ASSERT_FALSE(manager->IsMenuActive(ToId(EMenuId::Arena)));
  data->Currency().AddCurrency(ECurrency::SoftCurrency, Quad(1000), ERewardSource::ArenaWheel, glm::vec3(360.0f, 640.0f, 0.0f));
  const Quad balance = Coins();
  Until([&] { return Label("TopBar/Currency/Amount") == CUiNumber::ParseValue(balance); }, 300);
  EXPECT_EQ(Label("TopBar/Currency/Amount"), CUiNumber::ParseValue(balance));
  // An id no module has is logged.
  EXPECT_EQ((*particles)[EParticleModule::None], nullptr);
  EXPECT_EQ(log.Count(platform::LogLevel::Error, "Particle module None not found"), 1);
}

}  // namespace
}  // namespace Cobaltfern::menutest
