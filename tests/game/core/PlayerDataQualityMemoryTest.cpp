// The quality-based disabler and the low-memory handler in a running world.
#include <gtest/gtest.h>

#include "game/core/CMemoryHandler.h"
#include "game/core/CPlayerData.h"
#include "game/core/CQualityBasedDisabler.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "tests/game/core/PlayerDataFakes.h"
#include "tests/support/WorldFixture.h"

namespace Cobaltfern {
namespace {

// RunningSettings takes no arguments, so it finds the data of the current test through this
// pointer. SetUp fills it and TearDown clears it, after which the function returns null.
CPlayerData* g_data = nullptr;
CPlayerDataSettings* RunningSettings() { return g_data != nullptr ? &g_data->Settings() : nullptr; }

// Fixture that connects the components under test to the settings of its own CPlayerData. The
// settings source and the memory operations are static, so TearDown has to undo both.
class QualityMemoryTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Set before the data is built, so that the settings start at Epic, which the disabler test
    // relies on.
    platform::Device::OverrideSystemMemoryMB(6000);
    data = std::make_unique<CPlayerData>();
    g_data = data.get();
    CQualityBasedDisabler::SetSettingsSource(&RunningSettings);
  }
  void TearDown() override {
    // The world goes first, while the settings and their source still exist, because a disabler
    // removes its listener from them when it is disabled.
    WorldTest::TearDown();
    CQualityBasedDisabler::SetSettingsSource(nullptr);
    CMemoryHandler::SetMemoryOperations({});
    g_data = nullptr;
    platform::Device::OverrideSystemMemoryMB(std::nullopt);
  }
  testing::RecordingServices services;
  std::unique_ptr<CPlayerData> data;
};

TEST_F(QualityMemoryTest, DisablerShowsItsObjectsWithinItsQualityRange) {
  platform::GameObject* trees = platform::GameObject::Create("Trees");
  platform::GameObject* owner = platform::GameObject::Create("Scenery");
  // The owner is inactive while the component is added and filled in, so the disabler is first
  // enabled with its range and objects in place.
  owner->SetActive(false);
  auto* disabler = owner->AddComponent<CQualityBasedDisabler>();
  disabler->minimumQualityLevel = ESettingsQuality::Medium;
  // None as the maximum means no upper limit: the trees are shown at Epic.
  disabler->maximumQualityLevel = ESettingsQuality::None;
  // The null entry is deliberate: it must be logged without keeping the other objects from being
  // switched.
  disabler->objects = {trees, nullptr};

  platform::LogCapture log;
  owner->SetActive(true);  // enabled at Epic
  EXPECT_TRUE(trees->activeSelf());
  data->Settings().SetQuality(ESettingsQuality::Low);
  EXPECT_FALSE(trees->activeSelf());
  data->Settings().SetQuality(ESettingsQuality::Medium);
  EXPECT_TRUE(trees->activeSelf());
  // One error for each pass over the list: on enabling, on the change to Low and on the change to
  // Medium.
  EXPECT_EQ(log.Count(platform::LogLevel::Error, "Na objektu Scenery je null v quality disableru"), 3);

  owner->SetActive(false);
  EXPECT_EQ(data->Settings().OnQualityChange.ListenerCount(), 0u);
  // Low would hide the trees if the disabler still listened; once disabled, it leaves them as they
  // were.
  data->Settings().SetQuality(ESettingsQuality::Low);
  EXPECT_TRUE(trees->activeSelf());
}

TEST_F(QualityMemoryTest, LowMemoryIsHandledAtMostOnceEveryTwoMinutes) {
  int slices = 0;
  bool unloaded = false;
  // The first operation starts an unload and returns a function that tells when it is done. The
  // second does one slice of work and returns true while more is left, here for slices 1 and 2 but
  // not 3.
  CMemoryHandler::SetMemoryOperations({[&unloaded] { return std::function<bool()>([&unloaded] { return unloaded; }); },
                                       [&slices] { return ++slices < 3; }});
  platform::GameObject* owner = platform::GameObject::Create("Memory");
  owner->AddComponent<CMemoryHandler>();
  Frames(1);

  platform::Device::RaiseLowMemory();  // in the first two minutes: ignored
  EXPECT_EQ(services.lowMemoryEvents, 0);

  // At 60 frames per second this is 130 seconds, past the first two minutes.
  Frames(60 * 130);
  platform::Device::RaiseLowMemory();
  EXPECT_EQ(services.lowMemoryEvents, 1);
  Frames(5);
  EXPECT_EQ(slices, 0);  // waits for the unload
  unloaded = true;
  Frames(10);
  // Ten frames leave room for more slices, so exactly 3 shows that the work stops at the first
  // false.
  EXPECT_EQ(slices, 3);

  // About 60 seconds after the handled event the next one is ignored. Another 61 seconds bring the
  // gap to about 121, and it is handled again.
  Frames(60 * 60);
  platform::Device::RaiseLowMemory();
  EXPECT_EQ(services.lowMemoryEvents, 1);
  Frames(60 * 61);
  platform::Device::RaiseLowMemory();
  EXPECT_EQ(services.lowMemoryEvents, 2);

  platform::World::Destroy(owner);
  Frames(1);
  // The wait rules out the two-minute limit as the reason why the count stays at 2; the destroyed
  // handler no longer listens.
  Frames(60 * 130);
  platform::Device::RaiseLowMemory();
  EXPECT_EQ(services.lowMemoryEvents, 2);
}

TEST_F(QualityMemoryTest, TheGamesOwnOperationsFreeWhatNothingHolds) {
  CMemoryHandler::SetMemoryOperations(CMemoryHandler::EngineOperations());
  // A weak pointer watches the cached document without keeping it alive, while the shared pointer
  // below counts as a user.
  std::weak_ptr<const nlohmann::json> unused = platform::Resources::LoadJson("Content/Arenas");
  std::shared_ptr<const nlohmann::json> held = platform::Resources::LoadJson("Content/Levels");
  ASSERT_FALSE(unused.expired());
  platform::GameObject::Create("Memory")->AddComponent<CMemoryHandler>();
  Frames(60 * 121);
  ASSERT_FALSE(unused.expired());  // cached until memory runs low

  platform::Device::RaiseLowMemory();
  Frames(2);
  EXPECT_EQ(services.lowMemoryEvents, 1);
  EXPECT_TRUE(unused.expired());
  // Comparing pointers shows that this is the same document, not an equal one loaded again.
  EXPECT_EQ(platform::Resources::LoadJson("Content/Levels"), held);  // still in use: kept
}

}  // namespace
}  // namespace Cobaltfern
