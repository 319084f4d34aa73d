// Quality and memory in the running game: the disabler follows the gameplay root's record, and
// the root holds the low-memory handler.
#include <gtest/gtest.h>

#include "game/Game.h"
#include "game/core/CBaseGame.h"
#include "game/core/CGameController.h"
#include "game/core/CMemoryHandler.h"
#include "game/core/CPlayerDataManager.h"
#include "game/core/CQualityBasedDisabler.h"
#include "platform/core/Object.h"
#include "platform/device/Device.h"
#include "support/WorldFixture.h"

namespace Cobaltfern {
namespace {

class RunningGameQuality : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Set before the roots are created, so whatever they derive from the memory size sees this
    // figure.
    platform::Device::OverrideSystemMemoryMB(4000);  // a Medium device
    RegisterGame();
    ASSERT_NE(CBaseGame::CreateInstance(), nullptr);
    ASSERT_NE(CGameController::CreateInstance(), nullptr);
  }
  void TearDown() override {
    // The world goes first, so its objects never see the real memory size while they are being
    // torn down.
    WorldTest::TearDown();
    platform::Device::OverrideSystemMemoryMB(std::nullopt);
  }
};

TEST_F(RunningGameQuality, DisablerFollowsTheRecordsQualityAndTheRootHoldsTheMemoryHandler) {
  CPlayerDataSettings& settings = CGameController::Instance()->PlayerDataManager()->Settings();
  // Compares addresses: the SetQuality calls below reach the disabler only if it reads this very
  // record.
  ASSERT_EQ(CQualityBasedDisabler::RunningGameSettings(), &settings);
  settings.SetQuality(ESettingsQuality::Medium);

  platform::GameObject* details = platform::GameObject::Create("Details");
  platform::GameObject* owner = platform::GameObject::Create("Scenery");
  // Kept inactive until the range and the object list are filled in; activating it then applies
  // the current quality, Medium, straight away.
  owner->SetActive(false);
  auto* disabler = owner->AddComponent<CQualityBasedDisabler>();
  disabler->minimumQualityLevel = ESettingsQuality::Epic;
  // None sets no upper limit here, as Epic is accepted below.
  disabler->maximumQualityLevel = ESettingsQuality::None;
  disabler->objects = {details};
  owner->SetActive(true);
  EXPECT_FALSE(details->activeSelf());  // Medium is below its minimum
  // From here on the change of quality alone switches the object, on at Epic and off again at Low,
  // with no further activation.
  settings.SetQuality(ESettingsQuality::Epic);
  EXPECT_TRUE(details->activeSelf());
  settings.SetQuality(ESettingsQuality::Low);
  EXPECT_FALSE(details->activeSelf());

  EXPECT_NE(CGameController::Instance()->gameObject().GetComponentInChildren<CMemoryHandler>(), nullptr);
}

}  // namespace
}  // namespace Cobaltfern
