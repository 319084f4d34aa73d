// The balance counter: it follows the player's balance, counts spending at once, and counts an
// earning made at a point of the screen only when the coins flying from there have arrived.
#include <gtest/gtest.h>

#include <string>

#include "engine/presentation/animation/CUiSheetParticle.h"
#include "engine/presentation/animation/CUiSheetParticleModule.h"
#include "game/core/CConfigRecords.h"
#include "game/core/CPlayerDataManager.h"
#include "game/core/CSaveHandlerCobaltfern.h"
#include "game/interface/tooltip/CParticlesManager.h"
#include "game/interface/widgets/CUiCurrency.h"
#include "game/interface/widgets/CUiNumber.h"
#include "game/interface/widgets/WidgetSprites.h"
#include "game/interface/widgets/WidgetTemplates.h"
#include "platform/core/World.h"
#include "platform/ui/Graphic.h"
#include "support/UiWorldFixture.h"
#include "tests/game/core/PlayerDataFakes.h"

namespace Cobaltfern {
namespace {

// Steps a balance counter and a coin emitter, built on the fixture's canvas, through changes made
// to a real player-data manager. A change reaches the counter through OnCurrencyChanged, which it
// listens to from Init on. Its target moves at once, while the label starts counting either right
// away or after the coins have landed, along with a short punch of its scale. SetUp puts 500 in
// the balance but leaves Init to the tests, because each chooses its own manager and coin module.
constexpr ECurrency kCoins = ECurrency::SoftCurrency;
const glm::vec3 kEarnedAt{360.0f, 400.0f, 0.0f};

class UiCurrencyTest : public testsupport::UiWorldTest {
 protected:
  // The base class comes first because both widgets hang from its canvas. The balance is set
  // before any counter is initialised, so Init has to read the 500 itself instead of hearing of it
  // as a change.
  void SetUp() override {
    UiWorldTest::SetUp();
    config.icons = {{ECurrencySize::Small, "Sprites/Currency/SoftCurrency_Icon_Small"}};
    counter = WidgetTemplates::BuildCurrencyCounter(canvas->rectTransform(), {0.0f, 1.0f}, {140.0f, -60.0f});
    coins = WidgetTemplates::BuildCoinParticles(canvas->rectTransform());
    manager.Currency().SetCurrency(kCoins, Quad(500), ERewardSource::NewPlayer);
    Frames(1);
  }
  // The lookup is static and outlives the fixture. The last test installs a lambda that captures
  // its locals by reference, so it must be cleared before another test's Init could call it.
  void TearDown() override {
    CUiCurrency::SetParticleModuleLookup(nullptr);
    UiWorldTest::TearDown();
  }

  // The text as drawn, which lags behind TargetValue() while coins fly or a count runs.
  std::string Shown() const { return counter->label->Label()->text(); }
  // Frames until the coins in the air have all landed (at most `max`).
  void UntilLanded(int max = 300) {
    // Reaching `max` ends the loop without a failure, so callers that depend on the landing check
    // runningParticles afterwards.
    for (int i = 0; i < max && !coins->runningParticles.empty(); ++i) Frames(1);
  }
  void UntilCounted(int max = 120) {
    for (int i = 0; i < max && counter->label->IsCounting(); ++i) Frames(1);
  }

  testing::RecordingServices services;
  // Declared before the manager, whose constructor takes it by reference.
  CSaveHandlerCobaltfern handler;
  CPlayerDataManager manager{handler};
  CConfigCurrency config;
  CUiCurrency* counter = nullptr;
  ZuvoEngine::CUiSheetParticleModule* coins = nullptr;
};

TEST_F(UiCurrencyTest, InitShowsTheBalanceAtOnceWithTheCoinIcon) {
  counter->Init(&manager, coins, &config);
  EXPECT_EQ(Shown(), "500");
  // The first balance is written straight into the label, not counted up to from zero.
  EXPECT_FALSE(counter->label->IsCounting());
  EXPECT_EQ(counter->TargetValue(), Quad(500));
  EXPECT_EQ(counter->ModuleType(), EParticleModule::Coins);
  platform::ui::Image* icon = counter->icon.Get();
  EXPECT_EQ(icon->sprite().texture, WidgetSprites::Coin().texture);
  EXPECT_EQ(icon->rectTransform().sizeDelta(), glm::vec2(56.0f));
}

TEST_F(UiCurrencyTest, ChangesWithoutAScreenPointCountAtOnceWithoutCoins) {
  counter->Init(&manager, coins, &config);
  struct Case {
    const char* what;
    void (*change)(CPlayerDataCurrency&);
    const char* shown;
  };
  // The cases share one balance, so their order matters: 500 - 200 = 300, then 300 + 1700 = 2000,
  // shown as "2.0K".
  const Case cases[] = {
      {"a purchase", [](CPlayerDataCurrency& c) { c.SpendCurrency(kCoins, Quad(200), ERewardSource::BuyUnit); }, "300"},
      {"an earning with no point",
       [](CPlayerDataCurrency& c) { c.AddCurrency(kCoins, Quad(1700), ERewardSource::ArenaWheel); }, "2.0K"},
  };
  for (const Case& c : cases) {
    c.change(manager.Currency());
    EXPECT_TRUE(counter->label->IsCounting()) << c.what;
    EXPECT_TRUE(coins->runningParticles.empty()) << c.what;
    UntilCounted();
    EXPECT_EQ(Shown(), c.shown) << c.what;
  }
}

TEST_F(UiCurrencyTest, AnEarningAtAPointCountsOnlyWhenItsCoinsHaveLanded) {
  counter->Init(&manager, coins, &config);
  manager.Currency().AddCurrency(kCoins, Quad(1500), ERewardSource::ArenaWheel, kEarnedAt);
  // 1,500 reaches the amount level of 1,000: 20 coins, all out at once.
  EXPECT_EQ(coins->runningParticles.size(), 20u);
  // The target is already 500 + 1500 = 2000 while the label still reads 500.
  EXPECT_EQ(counter->TargetValue(), Quad(2000));
  // Twenty frames are a third of a second, less than the flight takes, so the old amount must hold
  // on every one of them.
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    EXPECT_EQ(Shown(), "500");
  }
  EXPECT_FALSE(counter->label->IsCounting());
  UntilLanded();
  ASSERT_TRUE(coins->runningParticles.empty());
  // Checked on the frame where the wait ends: a punch lasts only about 25 frames and a count about
  // 48, so a longer wait would miss them.
  EXPECT_TRUE(counter->IsPunching());
  EXPECT_TRUE(counter->label->IsCounting());
  UntilCounted();
  EXPECT_EQ(Shown(), "2.0K");
  Frames(30);
  EXPECT_FALSE(counter->IsPunching());
  EXPECT_EQ(counter->transform().localScale(), glm::vec3(1.0f));
}

TEST_F(UiCurrencyTest, QuickEarningsEndOnTheLatestBalanceAndOnePunchRunsAtATime) {
  counter->Init(&manager, coins, &config);
  manager.Currency().AddCurrency(kCoins, Quad(40), ERewardSource::ArenaWheel, kEarnedAt);
  // The gap gives the two emissions separate landings, and the spending below comes while both are
  // still due.
  Frames(5);
  manager.Currency().AddCurrency(kCoins, Quad(60), ERewardSource::ArenaWheel, kEarnedAt);
  manager.Currency().SpendCurrency(kCoins, Quad(100), ERewardSource::BuyUnit);
  int punchFrames = 0;
  int arrivals = 0;
  coins->OnParticleFinished.AddListener({this, [&](const auto&) { ++arrivals; }});
  for (int i = 0; i < 300; ++i) {
    Frames(1);
    if (counter->IsPunching()) ++punchFrames;
  }
  // Shows that coins did land inside the loop; without it the balance checks below could pass with
  // no landing at all.
  EXPECT_GT(arrivals, 0);
  // 500 + 40 + 60 - 100 = 500. A landing must not leave the label on an amount that was right only
  // when its coins set off, such as 540 or 600.
  EXPECT_EQ(Shown(), "500");
  EXPECT_EQ(counter->TargetValue(), Quad(500));
  // Each emission's landing asks for a punch; one already running is not restarted, so the two
  // never add up to more than two punches.
  EXPECT_GT(punchFrames, 0);
  // One punch is 0.4 s, 24 frames at 60 a second, plus one for the frame it ends on.
  EXPECT_LE(punchFrames, 2 * 25);
}

TEST_F(UiCurrencyTest, APunchAskedForWhileOneRunsChangesNothing) {
  // Scale() is called directly here, so no coins are needed.
  counter->Init(&manager, nullptr, &config);
  counter->Scale();
  // Twelve frames are 0.2 s, half of the punch, where the scale is away from 1. The assertion
  // below makes sure of that, or the second request would prove nothing.
  Frames(12);
  const glm::vec3 midway = counter->transform().localScale();
  ASSERT_NE(midway, glm::vec3(1.0f));
  counter->Scale();
  Frames(13);  // the first punch's 0.4 s are over: no second one began
  EXPECT_FALSE(counter->IsPunching());
  EXPECT_EQ(counter->transform().localScale(), glm::vec3(1.0f));
}

TEST_F(UiCurrencyTest, WithoutACoinModuleOrWithItSwitchedOffAnEarningCountsAtOnce) {
  // The cast gives both list elements the same pointer type, which the braced list needs. The null
  // module runs first, then the real one switched off.
  for (ZuvoEngine::CUiSheetParticleModule* module : {static_cast<ZuvoEngine::CUiSheetParticleModule*>(nullptr), coins}) {
    if (module != nullptr) module->gameObject().SetActive(false);
    counter->Init(&manager, module, &config);
    // Read anew on each pass because the balance grows: 500 to 1000 on the first, 1000 to 1500 on
    // the second.
    const Quad balance = manager.Currency().GetCurrency(kCoins).Value;
    manager.Currency().AddCurrency(kCoins, Quad(500), ERewardSource::ArenaWheel, kEarnedAt);
    EXPECT_TRUE(counter->label->IsCounting());
    EXPECT_TRUE(counter->IsPunching());
    UntilCounted();
    EXPECT_EQ(Shown(), CUiNumber::ParseValue(balance + Quad(500)));
    // Leaves time for this pass's punch to end, so the next pass can only see one that its own
    // earning started.
    Frames(30);
  }
}

TEST_F(UiCurrencyTest, ADestroyedCounterStopsListeningAndItsCoinsLandHarmlessly) {
  // Taken before Init, so the test holds whatever other listeners the manager may have.
  const std::size_t before = manager.Currency().OnCurrencyChanged.ListenerCount();
  counter->Init(&manager, coins, &config);
  EXPECT_EQ(manager.Currency().OnCurrencyChanged.ListenerCount(), before + 1);
  manager.Currency().AddCurrency(kCoins, Quad(300), ERewardSource::ArenaWheel, kEarnedAt);
  ASSERT_FALSE(coins->runningParticles.empty());
  // Destroyed with coins still in the air. The emitter is attached to the canvas, not to the
  // counter, so it lives on and has to finish them without a receiver.
  platform::World::Destroy(&counter->gameObject());
  Frames(1);
  EXPECT_EQ(manager.Currency().OnCurrencyChanged.ListenerCount(), before);
  UntilLanded();
  EXPECT_TRUE(coins->runningParticles.empty());
  // It is the counter that turns an earning into coins, so with it gone the same call emits none.
  manager.Currency().AddCurrency(kCoins, Quad(300), ERewardSource::ArenaWheel, kEarnedAt);
  EXPECT_TRUE(coins->runningParticles.empty());
}

TEST_F(UiCurrencyTest, InitFindsItsCoinsThroughTheInstalledLookup) {
  // Starts as None so that Coins can only have come from the lookup being called.
  EParticleModule asked = EParticleModule::None;
  CUiCurrency::SetParticleModuleLookup([&](EParticleModule id) {
    asked = id;
    return coins;
  });
  counter->Init();  // no gameplay root: no balance to follow, but the coins are found
  EXPECT_EQ(asked, EParticleModule::Coins);
  // The manager's 500 is not shown, because Init was given no manager.
  EXPECT_EQ(Shown(), "0");
  EXPECT_EQ(CParticlesManager::CurrencyToParticles(ECurrency::None), EParticleModule::None);
}

}  // namespace
}  // namespace Cobaltfern
