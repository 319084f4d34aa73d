// The number and unit widgets drawn into a real window, for a look at them as a player sees them:
// the coin counter, coins in flight toward it, statistics, tier badges and unit-type icons. Runs
// only with a display (tests/window/widgets_screenshot.sh runs it under Xvfb); skipped otherwise.
// The picture is left in the test's temporary folder as widgets.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/presentation/animation/CUiSheetParticleModule.h"
#include "game/core/CPlayerDataManager.h"
#include "game/core/CResources.h"
#include "game/core/CSaveHandlerCobaltfern.h"
#include "game/interface/menus/MenuLook.h"
#include "game/interface/widgets/CUiCurrency.h"
#include "game/interface/widgets/CUiNumber.h"
#include "game/interface/widgets/CUiStatistic.h"
#include "game/interface/widgets/CUiTier.h"
#include "game/interface/widgets/WidgetTemplates.h"
#include "platform/core/Resources.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/render/GlRenderer.h"
#include "platform/scene/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/window/Window.h"
#include "support/WorldFixture.h"
#include "tests/game/core/PlayerDataFakes.h"

namespace Cobaltfern {
namespace {

struct Rgb {
  int r, g, b;
};

class UiGlWidgets : public testsupport::WorldTest {
 protected:
  static void SetUpTestSuite() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') return;
    platform::WindowOptions options;
    options.vsync = false;
    options.hidden = true;
    std::string error;
    window_ = platform::Window::Open(options, error).release();
    if (window_ == nullptr) {
      ADD_FAILURE() << "a display is set but the window does not open: " << error;
      return;
    }
    gl_ = platform::GlRenderer::Create().release();
  }
  static void TearDownTestSuite() {
    delete gl_;
    delete window_;
    gl_ = nullptr;
    window_ = nullptr;
  }
  void SetUp() override {
    if (window_ == nullptr) GTEST_SKIP() << "no display (DISPLAY is not set)";
    WorldTest::SetUp();
    platform::Screen::Set(window_->Width(), window_->Height());
  }

  // Pixel (x, y) in canvas units from the screen's centre.
  Rgb At(const platform::Image& image, float x, float y, float scale) const {
    const int px = window_->Width() / 2 + static_cast<int>(x * scale);
    const int py = window_->Height() / 2 + static_cast<int>(y * scale);
    const std::uint32_t p = image.Rgba(px, image.height - 1 - py);
    return {static_cast<int>(p & 0xFF), static_cast<int>(p >> 8 & 0xFF), static_cast<int>(p >> 16 & 0xFF)};
  }

  // Outlive the widgets, which the world's reset destroys after the test.
  testing::RecordingServices services;
  CSaveHandlerCobaltfern handler;
  CPlayerDataManager manager{handler};

  static inline platform::Window* window_ = nullptr;
  static inline platform::GlRenderer* gl_ = nullptr;
};

TEST_F(UiGlWidgets, CounterCoinsStatisticsAndBadges) {
  platform::Resources::ClearCache();
  auto* resources = platform::GameObject::Create("Resources")->AddComponent<CResources>();
  ASSERT_TRUE(resources->Init());

  platform::ui::RectTransform& root = platform::ui::CreateUiObject("Canvas");
  auto* canvas = root.gameObject().AddComponent<platform::ui::Canvas>();
  root.gameObject().AddComponent<platform::ui::CanvasScaler>();
  platform::ui::RectTransform& background = MenuLook::Stretched("Background", root);
  background.gameObject().AddComponent<platform::ui::Image>()->SetColor({0.16f, 0.30f, 0.20f, 1.0f});
  platform::ui::RectTransform& card = MenuLook::Placed("Card", root, {0.5f, 0.5f}, {560.0f, 420.0f}, {0.0f, -40.0f});
  MenuLook::AddPanel(card, MenuLook::Navy);

  CUiCurrency* counter = WidgetTemplates::BuildCurrencyCounter(root, {0.0f, 1.0f}, {150.0f, -60.0f});
  CUiStatistic* health = WidgetTemplates::BuildStatistic(card, EStatistic::Health, {0.5f, 0.5f}, {-130.0f, 120.0f});
  CUiStatistic* attack = WidgetTemplates::BuildStatistic(card, EStatistic::Attack, {0.5f, 0.5f}, {110.0f, 120.0f});
  CUiTier* tankTier = WidgetTemplates::BuildTier(card, {0.5f, 0.5f}, {-200.0f, 30.0f});
  CUiTier* heliTier = WidgetTemplates::BuildTier(card, {0.5f, 0.5f}, {-130.0f, 30.0f});
  CUiUnitType* tankType = WidgetTemplates::BuildUnitType(card, {0.5f, 0.5f}, {20.0f, 30.0f});
  CUiUnitType* heliType = WidgetTemplates::BuildUnitType(card, {0.5f, 0.5f}, {170.0f, 30.0f});
  std::vector<CUiTierFast*> fast;
  for (int i = 0; i < 10; ++i) {
    fast.push_back(WidgetTemplates::BuildTierFast(card, {0.5f, 0.5f},
                                                  {-234.0f + 52.0f * static_cast<float>(i), -70.0f}));
  }
  CUiTierFast* heliFast = WidgetTemplates::BuildTierFast(card, {0.5f, 0.5f}, {0.0f, -150.0f});
  ZuvoEngine::CUiSheetParticleModule* coins = WidgetTemplates::BuildCoinParticles(root);
  Frames(1);

  manager.Currency().SetCurrency(ECurrency::SoftCurrency, Quad(12345), ERewardSource::NewPlayer);
  counter->Init(&manager, coins, resources->Currencies().GetConfig(ECurrency::SoftCurrency));
  health->Init(resources);
  attack->Init(resources);
  health->Set(EUnit::Helicopter_06_Bell, false);
  attack->Set(EUnit::Helicopter_06_Bell, false);
  for (CUiTier* tier : {tankTier, heliTier}) tier->Init(resources);
  tankTier->Set(EUnit::Tank_03_Challenger);
  heliTier->Set(EUnit::Helicopter_07_Kamov);
  tankType->Set(EUnit::Tank_01_Pershing, resources);
  heliType->Set(EUnit::Helicopter_01_Hornet, resources);
  for (std::size_t i = 0; i < fast.size(); ++i) {
    fast[i]->Init(resources);
    fast[i]->Set(static_cast<EUnit>(static_cast<int>(EUnit::Tank_01_Pershing) + static_cast<int>(i)));
  }
  heliFast->Init(resources);
  heliFast->Set(EUnit::Helicopter_10_Defiant);

  // An earning at the middle of the screen: the coins pop out and start toward the counter.
  const float s = canvas->scaleFactor();
  const glm::vec3 from(static_cast<float>(window_->Width()) * 0.5f, static_cast<float>(window_->Height()) * 0.25f, 0.0f);
  manager.Currency().AddCurrency(ECurrency::SoftCurrency, Quad(5000), ERewardSource::ArenaWheel, from);
  for (int i = 0; i < 36; ++i) {
    platform::Input::BeginFrame();
    platform::World::Frame();
  }
  ASSERT_FALSE(coins->runningParticles.empty());
  EXPECT_EQ(counter->label->Label()->text(), "12K");

  platform::RenderSystem::Render(*gl_);
  platform::Image image;
  ASSERT_TRUE(gl_->ReadScreen(image));
  window_->SwapBuffers();
  platform::WritePng(::testing::TempDir() + "widgets.png", image);

  const float halfW = static_cast<float>(window_->Width()) * 0.5f / s;
  const float halfH = static_cast<float>(window_->Height()) * 0.5f / s;
  // The counter's coin, 30 units in from its left edge, is gold.
  const Rgb coin = At(image, -halfW + 150.0f - 120.0f + 32.0f, halfH - 60.0f, s);
  EXPECT_GT(coin.r, 200);
  EXPECT_GT(coin.g, 150);
  EXPECT_LT(coin.b, 120);
  // The amount right of it is white text: some bright pixel along its middle row.
  int lit = 0;
  for (float x = -halfW + 100.0f; x < -halfW + 240.0f; x += 2.0f) {
    const Rgb p = At(image, x, halfH - 60.0f, s);
    lit += (p.r > 220 && p.g > 220 && p.b > 220) ? 1 : 0;
  }
  EXPECT_GT(lit, 3);
  // The tank's badge is olive, the helicopter's steel blue.
  const Rgb olive = At(image, -200.0f, -40.0f + 30.0f - 12.0f, s);
  const Rgb steel = At(image, -130.0f, -40.0f + 30.0f - 12.0f, s);
  EXPECT_GT(olive.g, olive.b + 30);
  EXPECT_GT(steel.b, steel.r + 20);
  // Some coin in the air is gold, away from the counter.
  int gold = 0;
  for (const auto& running : coins->runningParticles) {
    const glm::vec3 p = running.particle->transform().position();
    const int x = static_cast<int>(p.x);
    const int y = static_cast<int>(p.y);
    if (x < 2 || y < 2 || x >= image.width - 2 || y >= image.height - 2) continue;
    const std::uint32_t c = image.Rgba(x, image.height - 1 - y);
    if ((c & 0xFF) > 180 && (c >> 8 & 0xFF) > 120 && (c >> 16 & 0xFF) < 120) ++gold;
  }
  EXPECT_GT(gold, 0);
  platform::Resources::ClearCache();
}

}  // namespace
}  // namespace Cobaltfern
