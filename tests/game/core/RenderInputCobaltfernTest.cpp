// The game camera's input texture follows the player's quality: the screen scaled to the
// quality's width, never wider than the screen and never empty.
#include <gtest/gtest.h>

#include "game/core/CPlayerData.h"
#include "game/core/CRenderInputCobaltfern.h"
#include "platform/device/Device.h"
#include "platform/device/Screen.h"
#include "tests/game/core/PlayerDataFakes.h"

namespace Cobaltfern {
namespace {

CPlayerData* g_data = nullptr;
CPlayerDataSettings* TestSettings() { return g_data != nullptr ? &g_data->Settings() : nullptr; }

class RenderInputCobaltfernTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Device::OverrideSystemMemoryMB(6000);
    data = std::make_unique<CPlayerData>();
    g_data = data.get();
    CRenderInputCobaltfern::SetSettingsSource(&TestSettings);
  }
  void TearDown() override {
    CRenderInputCobaltfern::SetSettingsSource(nullptr);
    g_data = nullptr;
    platform::Screen::Set(720, 1280);
    platform::Device::OverrideSystemMemoryMB(std::nullopt);
  }
  testing::RecordingServices services;
  std::unique_ptr<CPlayerData> data;
};

TEST_F(RenderInputCobaltfernTest, SizeFollowsTheQualityAndTheScreen) {
  struct Case {
    int screenWidth, screenHeight;
    ESettingsQuality quality;
    int width, height;
  };
  const Case cases[] = {
      {1080, 2340, ESettingsQuality::Medium, 720, 1560},
      {1080, 2340, ESettingsQuality::Low, 620, 1344},   // 620/1080 of 2340 is 1343.3, rounded up
      {1080, 2340, ESettingsQuality::Epic, 920, 1994},
      {720, 1280, ESettingsQuality::Epic, 720, 1280},   // never wider than the screen
      {600, 1066, ESettingsQuality::Medium, 600, 1066},
      {0, 0, ESettingsQuality::Low, 1, 1},              // a minimised window: still a texture
  };
  CRenderInputCobaltfern input;
  for (const Case& c : cases) {
    platform::Screen::Set(c.screenWidth, c.screenHeight);
    data->Settings().SetQuality(c.quality);
    const ZuvoEngine::SRenderImageConfig config = input.GetConfig();
    EXPECT_EQ(config.width, c.width) << c.screenWidth << " " << static_cast<int>(c.quality);
    EXPECT_EQ(config.height, c.height) << c.screenWidth << " " << static_cast<int>(c.quality);
    EXPECT_EQ(config.aaSteps, 4);
    EXPECT_EQ(config.depth, 24);
    EXPECT_EQ(config.filterMode, platform::TextureFilter::Bilinear);
    EXPECT_EQ(config.name, "Input");
  }
  // Without a player record: the screen's own size.
  g_data = nullptr;
  platform::Screen::Set(800, 1400);
  EXPECT_EQ(input.GetConfig().width, 800);
  EXPECT_EQ(input.GetConfig().height, 1400);
}

}  // namespace
}  // namespace Cobaltfern
