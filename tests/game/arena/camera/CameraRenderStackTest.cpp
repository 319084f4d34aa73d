// The game camera's post-processing: Low quality draws the world through the low-quality stack
// (no effects), the other qualities through the default stack with bloom and colour grading.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/presentation/postprocess/CPostProcessBloom.h"
#include "engine/presentation/postprocess/CPostProcessBlur.h"
#include "engine/presentation/postprocess/CPostProcessColorGrade.h"
#include "game/arena/camera/CCameraController.h"
#include "engine/presentation/postprocess/CRenderTexture.h"
#include "platform/core/Resources.h"
#include "platform/device/Screen.h"
#include "platform/render/NullRenderer.h"
#include "platform/scene/RenderSystem.h"
#include "support/WorldFixture.h"

namespace Cobaltfern {
namespace {

class CameraRenderStack : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    platform::Screen::Set(720, 1280);
    CCameraController::RegisterTemplate();
    camera = platform::Resources::Instantiate(CCameraController::TemplatePath)->GetComponent<CCameraController>();
    camera->Init(nullptr, nullptr);
    baselineInUse = platform::RenderTextures::InUseCount();
  }

  // The keywords of the last frame's compose pass (its last clip-space draw).
  std::vector<std::string> ComposeKeywords() {
    platform::RenderSystem::Render(renderer);
    const auto& meshes = renderer.Frame().meshes;
    if (meshes.empty() || meshes.back().target != 0) return {"no compose to the screen"};
    return platform::FrameRecord::KeywordNames(meshes.back().keywords);
  }

  platform::NullRenderer renderer;
  CCameraController* camera = nullptr;
  int baselineInUse = 0;
};

TEST_F(CameraRenderStack, LowQualitySelectsTheLowStackAndTheOthersTheDefault) {
  ZuvoEngine::CPostProcessController* post = camera->postProcessController.Get();
  ASSERT_NE(post, nullptr);
  ASSERT_NE(camera->lowQualityStack, nullptr);
  ASSERT_NE(post->defaultPostProcessStack, camera->lowQualityStack);
  // Before any quality: the default stack.
  EXPECT_EQ(post->PostProcessStack(), post->defaultPostProcessStack.get());

  struct Case {
    ESettingsQuality quality;
    bool effects;
  };
  for (const Case c : {Case{ESettingsQuality::Low, false}, Case{ESettingsQuality::Medium, true},
                       Case{ESettingsQuality::Low, false}, Case{ESettingsQuality::Epic, true}}) {
    camera->OnQualityChanged(c.quality);
    const ZuvoEngine::CPostProcessStack* expected =
        c.effects ? post->defaultPostProcessStack.get() : camera->lowQualityStack.get();
    EXPECT_EQ(post->PostProcessStack(), expected) << static_cast<int>(c.quality);
    const std::vector<std::string> keywords = ComposeKeywords();
    const bool bloom = std::find(keywords.begin(), keywords.end(), "_BLOOM_ENABLED") != keywords.end();
    const bool grade = std::find(keywords.begin(), keywords.end(), "_SIMPLE_COLOR_GRADE") != keywords.end();
    EXPECT_EQ(bloom, c.effects) << static_cast<int>(c.quality);
    EXPECT_EQ(grade, c.effects) << static_cast<int>(c.quality);
    EXPECT_EQ(std::count(keywords.begin(), keywords.end(), "no compose to the screen"), 0);
    // Nothing of the frame is held after it, beyond what the stack keeps.
    EXPECT_EQ(platform::RenderTextures::InUseCount(), baselineInUse);
  }
  // Both stacks carry the menu background's blur, out of the per-frame chain.
  for (const auto& stack : {post->defaultPostProcessStack, camera->lowQualityStack}) {
    const auto* blur = stack->GetPostProcessModule<ZuvoEngine::CPostProcessBlur>();
    ASSERT_NE(blur, nullptr);
    EXPECT_FALSE(blur->IsEnabled());
  }
}

TEST_F(CameraRenderStack, AQualityChangeKeepsTheMenuBackgroundsFrozenBlur) {
  ZuvoEngine::CPostProcessController* post = camera->postProcessController.Get();
  ASSERT_NE(post, nullptr);
  auto* blur = post->GetPostProcessModule<ZuvoEngine::CPostProcessBlur>();
  ASSERT_NE(blur, nullptr);
  platform::TextureId frozen = ZuvoEngine::CRenderTexture::GetTemporary(720, 1280, 24);
  renderer.BeginFrame(720, 1280);
  blur->Apply(frozen);
  renderer.EndFrame();
  const platform::TextureId picture = blur->BlurredTexture();
  ASSERT_NE(picture, 0u);
  // The settings menu changes the quality while it blurs the board behind it.
  camera->OnQualityChanged(ESettingsQuality::Low);
  ComposeKeywords();
  EXPECT_EQ(post->GetPostProcessModule<ZuvoEngine::CPostProcessBlur>(), blur);
  EXPECT_EQ(blur->BlurredTexture(), picture);
  camera->OnQualityChanged(ESettingsQuality::Epic);
  ComposeKeywords();
  EXPECT_EQ(blur->BlurredTexture(), picture);
  blur->DoCleanup();
  ZuvoEngine::CRenderTexture::ReleaseTemporary(frozen);
  EXPECT_EQ(platform::RenderTextures::InUseCount(), baselineInUse);
}

}  // namespace
}  // namespace Cobaltfern
