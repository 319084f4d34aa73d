// The menu background blur on the game camera, in the running game drawn by the null renderer:
// the frozen picture is taken once per run of blurring menus and let go 0.3 s after the last one
// starts closing; reopening during the fade-out takes no new picture and fades in from nothing;
// a quality change made inside the menu keeps the picture; a menu killed without its close
// start leaves the set.

#include <gtest/gtest.h>

#include <memory>

#include "engine/presentation/postprocess/CPostProcessBlur.h"
#include "engine/presentation/postprocess/CPostProcessComposer.h"
#include "engine/presentation/postprocess/CPostProcessStack.h"
#include "engine/presentation/postprocess/CRenderInputBase.h"
#include "game/arena/camera/CCameraController.h"
#include "game/core/CPlayerDataSettings.h"
#include "game/interface/renderer/CPostProcessControllerCobaltfern.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/RenderSystem.h"
#include "tests/game/interface/menus/GameMenuFixture.h"

namespace Cobaltfern::menutest {
namespace {

constexpr int kSettings = ToId(EMenuId::Settings);
constexpr int kCrossPromo = ToId(EMenuId::CrossPromo);
constexpr int kFadeFrames = 18;  // 0.3 s at 60 frames a second

std::shared_ptr<ZuvoEngine::CPostProcessStack> StackWithBlur() {
  auto stack = std::make_shared<ZuvoEngine::CPostProcessStack>();
  auto blur = std::make_shared<ZuvoEngine::CPostProcessBlur>();
  blur->isEnabled = false;  // run by hand for the menus, never per frame
  stack->postProcesses.push_back(blur);
  stack->composer = std::make_shared<ZuvoEngine::CPostProcessComposerToBackbuffer>();
  stack->renderInput = std::make_shared<ZuvoEngine::CRenderInput>();
  return stack;
}

class MenuBlur : public GameMenuTest {
 protected:
  void SetUp() override {
    StartNewPlayer(6000);
    camera = CGameController::Instance()->CameraController();
    ASSERT_NE(camera, nullptr);
    platform::GameObject& cameraObject = camera->GameCamera()->gameObject();
    blur = cameraObject.GetComponent<CPostProcessControllerCobaltfern>();
    if (blur == nullptr) {
      blur = cameraObject.AddComponent<CPostProcessControllerCobaltfern>();
      blur->defaultPostProcessStack = StackWithBlur();
      blur->Init();
    }
    camera->OnRendererBlurChanged.AddListener({this, [this](bool on) { changes.push_back(on); }});
    Frames(5);
    inUseBefore = platform::RenderTextures::InUseCount();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      platform::Input::BeginFrame();
      platform::World::Frame([this] { platform::RenderSystem::Render(renderer); });
    }
  }
  std::uint32_t Mask() const { return camera->GameCamera()->cullingMask; }
  // The last frame drew the blurred picture over the world.
  bool DrewPicture() const {
    for (const auto& m : renderer.Frame().meshes) {
      if (m.material == blur->ComposeBlurMaterial() && m.target == 0 && m.source == blur->BlurredTexture()) return true;
    }
    return false;
  }

  CCameraController* camera = nullptr;
  CPostProcessControllerCobaltfern* blur = nullptr;
  std::vector<bool> changes;
  int inUseBefore = 0;
  platform::NullRenderer renderer;
};

TEST_F(MenuBlur, TwoBlurringMenusKeepItOnAndTheLastOneFadesItOutAndLetsThePictureGo) {
  manager->OpenSettings();
  Frames(2);
  EXPECT_EQ(blur->BlurSet(), (std::set<int>{kSettings}));
  EXPECT_TRUE(blur->IsBlurOn());
  EXPECT_EQ(blur->FreezeCount(), 1);
  EXPECT_NE(blur->FrozenPicture(), 0u);
  EXPECT_NE(blur->BlurredTexture(), 0u);
  EXPECT_TRUE(DrewPicture());
  EXPECT_NE(Mask(), 0u);  // the world renders under the picture until it has faded in
  Frames(kFadeFrames + 2);
  EXPECT_FLOAT_EQ(blur->BlurAlpha(), 1.0f);
  EXPECT_EQ(Mask(), 0u);
  EXPECT_TRUE(DrewPicture());

  manager->OpenCrossPromo();
  Frames(30);
  EXPECT_EQ(blur->BlurSet(), (std::set<int>{kSettings, kCrossPromo}));
  EXPECT_EQ(blur->FreezeCount(), 1);  // one picture for the whole run
  manager->CloseMenu(kCrossPromo);
  Frames(30);
  EXPECT_TRUE(blur->IsBlurOn());
  EXPECT_EQ(Mask(), 0u);

  manager->CloseMenu(kSettings);
  Frames(2);
  EXPECT_FALSE(blur->IsBlurOn());
  EXPECT_EQ(Mask(), 0xFFFFFFFFu);
  EXPECT_NE(blur->FrozenPicture(), 0u);  // still fading out over the world
  EXPECT_TRUE(DrewPicture());
  Frames(kFadeFrames + 2);
  EXPECT_EQ(blur->FrozenPicture(), 0u);
  EXPECT_EQ(blur->BlurredTexture(), 0u);
  EXPECT_FALSE(DrewPicture());
  EXPECT_EQ(platform::RenderTextures::InUseCount(), inUseBefore);
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(MenuBlur, ReopeningDuringTheFadeOutFadesInFromNothingWithTheSamePicture) {
  manager->OpenSettings();
  Frames(40);
  manager->CloseMenu(kSettings);
  Frames(kFadeFrames / 2);
  ASSERT_TRUE(blur->IsFading());
  const platform::TextureId picture = blur->FrozenPicture();
  ASSERT_NE(picture, 0u);
  // A blurring menu starts opening while the picture fades out (the manager's open start).
  blur->OnMenuOpenStart(manager->GetExistingMenu<ZuvoEngine::CMenuBase>(kSettings));
  Frames(2);
  EXPECT_TRUE(blur->IsBlurOn());
  EXPECT_EQ(blur->FrozenPicture(), picture);
  EXPECT_EQ(blur->FreezeCount(), 1);
  EXPECT_LT(blur->BlurAlpha(), 0.1f);  // every fade starts from the other end
}

TEST_F(MenuBlur, AQualityChangeInsideTheMenuKeepsTheBlurredPicture) {
  manager->OpenSettings();
  Frames(40);
  ASSERT_EQ(Mask(), 0u);
  // What the camera does on a quality change: the stack is set again, its modules cleaned up.
  blur->SetPostProcessStack(nullptr);
  data->Settings().SetQuality(ESettingsQuality::Low);
  Frames(1);
  EXPECT_NE(blur->BlurredTexture(), 0u);
  EXPECT_TRUE(DrewPicture());
  EXPECT_EQ(blur->FreezeCount(), 1);
}

TEST_F(MenuBlur, AKilledMenuLeavesTheSetAndTheBlurGoesOff) {
  manager->OpenSettings();
  Frames(40);
  manager->KillAllMenus();
  Frames(2);
  EXPECT_TRUE(blur->BlurSet().empty());
  EXPECT_FALSE(blur->IsBlurOn());
  EXPECT_EQ(Mask(), 0xFFFFFFFFu);
  Frames(kFadeFrames + 2);
  EXPECT_EQ(blur->FrozenPicture(), 0u);
}

TEST_F(MenuBlur, AMenuThatAsksForNoBlurLeavesTheBoardAlone) {
  manager->OpenBossIncoming();
  Frames(30);
  EXPECT_TRUE(blur->BlurSet().empty());
  EXPECT_FALSE(blur->IsBlurOn());
  EXPECT_EQ(blur->FreezeCount(), 0);
}

}  // namespace
}  // namespace Cobaltfern::menutest
