// The arena-enter triggers: the manager's list (finished triggers leave it, spaced triggers keep
// 30 s apart and move to its end, each trigger is asked once per entry), and the boss-warning,
// cross-promotion and rate-prompt rules.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "game/arena/CArena.h"
#include "game/arena/CArenaLevelController.h"
#include "game/core/CConfigSingleAssets.h"
#include "game/core/CPlayerDataManager.h"
#include "game/core/CSaveHandlerCobaltfern.h"
#include "game/core/CTime.h"
#include "game/interface/triggers/CUiArenaTriggerManager.h"
#include "game/interface/triggers/CUiArenaTriggers.h"
#include "game/services/CAnalytics.h"
#include "platform/core/Task.h"
#include "platform/core/World.h"
#include "platform/io/Files.h"
#include "platform/sdk/Analytics.h"
#include "tests/game/core/ConfigTestSupport.h"
#include "tests/game/core/PlayerDataFakes.h"

namespace Cobaltfern {
namespace {

// A trigger the test steers: it writes its name into `log` each time it runs.
class FakeTrigger : public platform::Component, public IUiArenaTrigger {
 public:
  void Init(CArena*) override { ++inits; }
  void OnArenaEnter(int) override { log->push_back(name); }
  bool DeactivateTrigger() override { return finished; }
  bool DoNotOpenAfterOneOfMenusOpened() override { return spaced; }

  std::string name;
  std::vector<std::string>* log = nullptr;
  bool finished = false;
  bool spaced = false;
  int inits = 0;
};

class ArenaTriggersTest : public testing::ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    ASSERT_TRUE(resources->Init());
    platform::GameObject* root = platform::GameObject::Create("Arena");
    arena = root->AddComponent<CArena>();
    level = platform::GameObject::Create("LevelController", &root->transform())->AddComponent<CArenaLevelController>();
    arena->LevelController = level;
  }

  // The game's manager and triggers, given this test's record and content.
  void BuildGameTriggers() {
    CUiArenaTriggerManager::Build(arena->gameObject());
    manager = arena->gameObject().GetComponentInChildren<CUiArenaTriggerManager>();
    boss = manager->gameObject().GetComponentInChildren<CUiArenaTriggerBossIncoming>();
    crossPromo = manager->gameObject().GetComponentInChildren<CUiArenaTriggerCrossPromo>();
    rateUs = manager->gameObject().GetComponentInChildren<CUiArenaTriggerRateUs>();
    for (CUiArenaTriggerBase* trigger : std::initializer_list<CUiArenaTriggerBase*>{boss, crossPromo, rateUs}) {
      trigger->playerDataManager = &data;
      trigger->resources = resources;
    }
    boss->openBossIncoming = [this] { menus.push_back("BossIncoming open"); };
    boss->closeBossIncoming = [this] { menus.push_back("BossIncoming close"); };
    crossPromo->openCrossPromo = [this] { menus.push_back("CrossPromo"); };
    rateUs->remoteValues = &remote;
    rateUs->openRateUsMenu = [this] { menus.push_back("RateUs"); };
    rateUs->showNativeRateUs = [this](CUiArenaTriggerRateUs::NativeReviewAnswer answer) {
      menus.push_back("NativeRateUs");
      pendingAnswer = std::move(answer);
    };
  }

  FakeTrigger* Fake(const std::string& name, bool spaced = false, bool finished = false) {
    auto* fake = platform::GameObject::Create(name, &fakeManager->transform())->AddComponent<FakeTrigger>();
    fake->name = name;
    fake->log = &menus;
    fake->spaced = spaced;
    fake->finished = finished;
    return fake;
  }

  void Enter(int playerLevel) {
    data.Progress().Level = playerLevel;
    level->OnArenaEnter.Invoke(playerLevel);
  }
  bool Listed(const IUiArenaTrigger* trigger) const {
    const auto& list = manager->Triggers();
    return std::find(list.begin(), list.end(), trigger) != list.end();
  }
  static int RateUsEvents(const std::string& offerTaken) {
    std::ifstream in(platform::sdk::Analytics::EventsFilePath());
    int n = 0;
    for (std::string line; std::getline(in, line);) {
      const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
      if (!event.is_object() || event.value("event", "") != "RateUs") continue;
      if (event["params"].value("Info", "") == "Native" && event["params"].value("OfferTaken", "") == offerTaken) ++n;
    }
    return n;
  }

  testing::RecordingServices services;
  CSaveHandlerCobaltfern handler;
  CPlayerDataManager data{handler};
  testing::FakeRemote remote;
  CArena* arena = nullptr;
  CArenaLevelController* level = nullptr;
  CUiArenaTriggerManager* manager = nullptr;
  platform::GameObject* fakeManager = nullptr;
  CUiArenaTriggerBossIncoming* boss = nullptr;
  CUiArenaTriggerCrossPromo* crossPromo = nullptr;
  CUiArenaTriggerRateUs* rateUs = nullptr;
  std::vector<std::string> menus;
  CUiArenaTriggerRateUs::NativeReviewAnswer pendingAnswer;
};

TEST_F(ArenaTriggersTest, TheManagerAsksEachTriggerOncePerEntryAndSpacesTheSpacedOnes) {
  fakeManager = platform::GameObject::Create("Triggers", &arena->transform());
  manager = fakeManager->AddComponent<CUiArenaTriggerManager>();
  FakeTrigger* plain = Fake("Plain");
  FakeTrigger* first = Fake("SpacedFirst", true);
  FakeTrigger* second = Fake("SpacedSecond", true);
  FakeTrigger* done = Fake("Done", false, true);
  manager->Init(arena);
  EXPECT_EQ(done->inits, 1);  // set up, then left out
  EXPECT_EQ(manager->Triggers(), (std::vector<IUiArenaTrigger*>{plain, first, second}));

  struct Entry {
    const char* what;
    std::int64_t secondsSinceLastPrompt;  // set before the entry; -1 keeps the stamp
    std::vector<std::string> ran;
    std::vector<IUiArenaTrigger*> listAfter;
  };
  const Entry entries[] = {
      // No prompt yet: the first spaced trigger runs and goes to the end; it is not asked again
      // in this entry, and the second keeps its distance.
      {"first entry", -1, {"Plain", "SpacedFirst"}, {plain, second, first}},
      {"within 30 s", 28, {"Plain"}, {plain, second, first}},
      {"30 s later", 30, {"Plain", "SpacedSecond"}, {plain, first, second}},
  };
  for (const Entry& entry : entries) {
    SCOPED_TRACE(entry.what);
    if (entry.secondsSinceLastPrompt >= 0) {
      manager->lastMenuOpenedTime = CTime::GetTime() - entry.secondsSinceLastPrompt;
    }
    menus.clear();
    Enter(3);
    EXPECT_EQ(menus, entry.ran);
    EXPECT_EQ(manager->Triggers(), entry.listAfter);
  }

  // A trigger that has finished leaves the list at the next entry without running, and the one
  // after it is still asked in that entry.
  plain->finished = true;
  manager->lastMenuOpenedTime = CTime::GetTime() - 31;
  menus.clear();
  Enter(3);
  EXPECT_EQ(menus, (std::vector<std::string>{"SpacedFirst"}));
  EXPECT_EQ(manager->Triggers(), (std::vector<IUiArenaTrigger*>{second, first}));
}

TEST_F(ArenaTriggersTest, TheManagerListensUntilEitherSideIsGone) {
  BuildGameTriggers();
  manager->Init(arena);
  ASSERT_EQ(level->OnArenaEnter.ListenerCount(), 1u);
  platform::World::Destroy(&manager->gameObject());
  Frames(1);
  EXPECT_EQ(level->OnArenaEnter.ListenerCount(), 0u);
  Enter(9);  // nothing left to call

  // The other way round: the level controller goes first, then the manager.
  BuildGameTriggers();
  manager->Init(arena);
  platform::World::Destroy(&level->gameObject());
  Frames(1);
  platform::World::Destroy(&manager->gameObject());
  Frames(1);
}

TEST_F(ArenaTriggersTest, TheBossWarningOpensOneSecondAfterEntryAtItsLevelAndClosesThreeSecondsLater) {
  BuildGameTriggers();
  rateUs->openRateUsMenu = {};  // the rate prompt's levels are not this test's
  rateUs->showNativeRateUs = {};
  manager->Init(arena);
  const int showAt = resources->BossIncoming()->ShowAtLevel();
  ASSERT_TRUE(Listed(boss));

  Enter(showAt - 1);
  Frames(300);
  EXPECT_TRUE(menus.empty());

  Enter(showAt);
  Frames(58);
  EXPECT_TRUE(menus.empty());
  Frames(4);  // 1.03 s
  EXPECT_EQ(menus, (std::vector<std::string>{"BossIncoming open"}));
  Frames(176);  // 3.97 s
  EXPECT_EQ(menus.size(), 1u);
  Frames(4);
  EXPECT_EQ(menus, (std::vector<std::string>{"BossIncoming open", "BossIncoming close"}));
  EXPECT_FALSE(boss->IsSequenceRunning());

  // Once the player has seen it, the trigger leaves the list at the next entry.
  data.Other().SetBossIsComingSeen();
  menus.clear();
  Enter(showAt);
  Frames(300);
  EXPECT_TRUE(menus.empty());
  EXPECT_FALSE(Listed(boss));
}

TEST_F(ArenaTriggersTest, CrossPromotionAfterEnoughVictoriesOrDefeatsOfThisRun) {
  data.Progress().VictoryCount = 7;
  data.Progress().DefeatCount = 2;
  BuildGameTriggers();
  CConfigCrossPromo config;
  config.requiredLevel = 10;
  config.levelsToComplete = 3;
  crossPromo->config = &config;
  manager->Init(arena);
  EXPECT_EQ(crossPromo->VictoryCountAtGameStarted(), 7);
  EXPECT_EQ(crossPromo->LossCountAtGameStarted(), 2);

  struct Case {
    int victories, defeats, level;
    bool opens;
  };
  const Case cases[] = {
      {2, 2, 15, false},  // neither count reached
      {3, 0, 9, false},   // below the level
      {3, 0, 10, true},   {0, 3, 10, true}, {5, 1, 30, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.victories << " victories, " << c.defeats << " defeats at level " << c.level);
    data.Progress().VictoryCount = 7 + c.victories;
    data.Progress().DefeatCount = 2 + c.defeats;
    menus.clear();
    Enter(c.level);
    EXPECT_EQ(std::count(menus.begin(), menus.end(), "CrossPromo"), c.opens ? 1 : 0);
  }

  // Finished when the other game is installed, or while the menu was shown today.
  EXPECT_FALSE(crossPromo->DeactivateTrigger());
  data.Other().SetLastCrossPromoMenuShowDay(CTime::GetDay() - 1);
  EXPECT_FALSE(crossPromo->DeactivateTrigger());
  data.Other().SetLastCrossPromoMenuShowDay(CTime::GetDay());
  EXPECT_TRUE(crossPromo->DeactivateTrigger());
  data.Other().SetLastCrossPromoMenuShowDay(0);
  data.Other().SetCrossPromoGameInstalled();
  EXPECT_TRUE(crossPromo->DeactivateTrigger());
}

TEST_F(ArenaTriggersTest, TheRatePromptOncePerLevelOwnMenuFirstThenTheStoreReview) {
  platform::Files::Remove(platform::sdk::Analytics::EventsFilePath());
  platform::Task<void> analytics = CAnalytics::InitializeProviders();
  for (int i = 0; i < 10 && !analytics.IsCompleted(); ++i) Frames(1);
  BuildGameTriggers();
  manager->Init(arena);

  // The defaults: the game's own menu at 8 and after every tenth level, the store's at 5 and 15.
  for (const int plain : {1, 2, 6}) {
    Enter(plain);
    EXPECT_TRUE(menus.empty()) << "level " << plain;
  }
  Enter(8);
  Enter(11);
  EXPECT_EQ(menus, (std::vector<std::string>{"RateUs", "RateUs"}));

  // A store review that went through marks the level: the level reached again does nothing.
  menus.clear();
  Enter(5);
  ASSERT_EQ(menus, (std::vector<std::string>{"NativeRateUs"}));
  std::exchange(pendingAnswer, {})(true);
  EXPECT_EQ(data.Other().RateUsSeenAtLevel, 5);
  Enter(5);
  EXPECT_EQ(menus.size(), 1u);

  // A review that failed marks nothing and asks again next time; no answer sends nothing.
  menus.clear();
  Enter(15);
  std::exchange(pendingAnswer, {})(false);
  EXPECT_EQ(data.Other().RateUsSeenAtLevel, 5);
  Enter(15);
  std::exchange(pendingAnswer, {})(std::nullopt);
  EXPECT_EQ(menus, (std::vector<std::string>{"NativeRateUs", "NativeRateUs"}));
  Frames(2);
  EXPECT_EQ(RateUsEvents("Rated"), 1);
  EXPECT_EQ(RateUsEvents("SkippedRating"), 1);

  // An answer that comes after the arena went is dropped.
  Enter(15);
  platform::World::Destroy(&manager->gameObject());
  Frames(1);
  std::exchange(pendingAnswer, {})(true);
  EXPECT_EQ(data.Other().RateUsSeenAtLevel, 5);
  EXPECT_EQ(RateUsEvents("Rated"), 1);
}

TEST_F(ArenaTriggersTest, TheRateTriggerFinishesWhenThePlayerHasRated) {
  data.Other().SetPlayerHasRated();
  BuildGameTriggers();
  manager->Init(arena);
  EXPECT_FALSE(Listed(rateUs));
  EXPECT_TRUE(Listed(boss));
  EXPECT_TRUE(Listed(crossPromo));
}

}  // namespace
}  // namespace Cobaltfern
