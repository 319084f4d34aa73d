#include <gtest/gtest.h>

#include <functional>

#include "engine/presentation/postprocess/CGraphics.h"
#include "engine/presentation/postprocess/CPostProcessBloom.h"
#include "engine/presentation/postprocess/CPostProcessBlur.h"
#include "engine/presentation/postprocess/CPostProcessColorGrade.h"
#include "engine/presentation/postprocess/CPostProcessController.h"
#include "engine/presentation/postprocess/CRenderTexture.h"
#include "platform/scene/RenderSystem.h"
#include "tests/engine/presentation/postprocess/PostProcessTestSupport.h"

namespace ZuvoEngine {
namespace {

using platform::TextureId;

// A module that records its calls and can hand a texture on.
class CProbeModule : public CPostProcessBase {
 public:
  explicit CProbeModule(std::string keyword = {}, bool replaces = false) : replacesInput(replaces) {
    composeKeyword = std::move(keyword);
  }
  TextureId Apply(TextureId input) override {
    seen.push_back(input);
    if (!replacesInput) return 0;
    output = CRenderTexture::GetTemporary(32, 32);
    return output;
  }
  void OnAfterRenderCompleted() override {
    ++afterRender;
    CRenderTexture::ReleaseTemporary(output);
  }
  void DoCleanup() override { ++cleanups; }
  void DoDestroy() override { ++destroys; }
  void Init(CPostProcessStack& stack) override {
    CPostProcessBase::Init(stack);
    ++inits;
  }
  bool replacesInput;
  TextureId output = 0;
  std::vector<TextureId> seen;
  int afterRender = 0, cleanups = 0, destroys = 0, inits = 0;
};

std::shared_ptr<CPostProcessStack> MakeStack(std::vector<std::shared_ptr<CPostProcessBase>> modules) {
  auto stack = std::make_shared<CPostProcessStack>();
  stack->postProcesses = std::move(modules);
  stack->composer = std::make_shared<CPostProcessComposerToBackbuffer>();
  stack->renderInput = std::make_shared<CRenderInput>();
  return stack;
}

class PostProcessStack : public testsupport::PostProcessTest {
 protected:
  void SetUp() override {
    PostProcessTest::SetUp();
    platform::GameObject* o = platform::GameObject::Create("Camera");
    camera = o->AddComponent<platform::Camera>();
    controller = o->AddComponent<CPostProcessController>();
  }
  void Render() { platform::RenderSystem::Render(renderer); }
  // The compose pass of the last frame: the last clip-space draw.
  const platform::FrameRecord::MeshRecord& ComposePass() const { return Meshes().back(); }

  platform::Camera* camera = nullptr;
  CPostProcessController* controller = nullptr;
};

TEST_F(PostProcessStack, TheCameraRendersIntoTheInputAndTheComposerDrawsItToTheScreen) {
  auto probe = std::make_shared<CProbeModule>();
  controller->defaultPostProcessStack = MakeStack({probe});
  controller->Init();
  EXPECT_EQ(probe->inits, 1);
  Render();
  const platform::FrameRecord& f = renderer.Frame();
  ASSERT_EQ(f.cameras.size(), 1u);
  const TextureId input = f.cameras[0].target;
  ASSERT_NE(input, 0u);
  const platform::TextureInfo* info = platform::Textures::Info(input);
  EXPECT_EQ(info->width, 216);  // a fifth of 1080 x 1920
  EXPECT_EQ(info->height, 384);
  EXPECT_EQ(info->target.depthBits, 16);
  EXPECT_EQ(info->target.antiAliasing, 4);
  EXPECT_EQ(probe->seen, std::vector<TextureId>{input});
  EXPECT_EQ(ComposePass().source, input);
  EXPECT_EQ(ComposePass().target, 0u);
  EXPECT_EQ((std::pair{ComposePass().width, ComposePass().height}), (std::pair{1080, 1920}));
  EXPECT_EQ(ComposePass().material->ShaderName(), "Hidden/ZuvoGames/Compose");
  // The compose target's colour is cleared first.
  ASSERT_FALSE(f.clears.empty());
  EXPECT_TRUE(f.clears.back().color);
  EXPECT_EQ(probe->afterRender, 1);
  // Every texture of the frame went back; the camera renders to the screen between frames.
  EXPECT_EQ(InUseBeyondBaseline(), 0);
  EXPECT_EQ(camera->targetTexture, 0u);
  EXPECT_EQ(controller->RenderInputTexture(), 0u);
}

TEST_F(PostProcessStack, ComposeKeywordsFollowTheEnabledModules) {
  auto bloom = std::make_shared<CPostProcessBloom>();
  bloom->blur = std::make_shared<CPostProcessBlur>();
  auto grade = std::make_shared<CPostProcessColorGradeSimple>();
  auto plain = std::make_shared<CProbeModule>();
  controller->defaultPostProcessStack = MakeStack({bloom, grade, plain});
  controller->Init();

  struct Case {
    bool bloom, grade;
  };
  for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
    bloom->isEnabled = c.bloom;
    grade->isEnabled = c.grade;
    Render();
    const auto& compose = ComposePass();
    EXPECT_EQ(HasKeyword(compose.keywords, "_BLOOM_ENABLED"), c.bloom) << c.bloom << c.grade;
    EXPECT_EQ(HasKeyword(compose.keywords, "_SIMPLE_COLOR_GRADE"), c.grade) << c.bloom << c.grade;
    const TextureId input = renderer.Frame().cameras[0].target;
    // The grading's texture replaces the input for the modules after it and for the composer.
    ASSERT_FALSE(plain->seen.empty());
    if (c.grade) {
      EXPECT_NE(compose.source, input);
      EXPECT_EQ(plain->seen.back(), compose.source);
    } else {
      EXPECT_EQ(compose.source, input);  // all off: the input straight to the screen
      EXPECT_EQ(plain->seen.back(), input);
    }
    const int bloomTex = platform::ShaderProperty::ToId("_BloomTex");
    if (c.bloom) {
      EXPECT_NE(compose.material->GetTexture(bloomTex), 0u);
    }
    EXPECT_TRUE(bloom->ComposeData().empty());  // cleared after every frame
    EXPECT_EQ(InUseBeyondBaseline(), 0);
  }
  const auto* composer = controller->PostProcessStack()->Composer();
  EXPECT_TRUE(composer->ActivatedKeywords().empty());
}

TEST_F(PostProcessStack, AGradeInComposeHandsItsMatrixToTheComposePassAndDrawsNothingOfItsOwn) {
  auto grade = std::make_shared<CPostProcessColorGradeSimple>();
  grade->settings.saturation = 1.2f;
  grade->settings.ROffset = 0.1f;
  grade->gradeInCompose = true;
  auto plain = std::make_shared<CProbeModule>();
  controller->defaultPostProcessStack = MakeStack({grade, plain});
  controller->Init();
  Render();

  // The picture goes on unchanged: one pass in all, the compose, reading the camera's picture.
  const TextureId input = renderer.Frame().cameras[0].target;
  ASSERT_EQ(renderer.Frame().meshes.size(), 1u);
  const auto& compose = ComposePass();
  EXPECT_EQ(compose.source, input);
  ASSERT_FALSE(plain->seen.empty());
  EXPECT_EQ(plain->seen.back(), input);
  EXPECT_TRUE(HasKeyword(compose.keywords, "_SIMPLE_COLOR_GRADE"));
  const glm::mat4* sent = compose.material->Properties().GetMatrix(platform::ShaderProperty::ToId("_ColorMatrix"));
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(*sent, glm::transpose(CPostProcessColorGradeSimple::ColorMatrix(grade->settings)));
  EXPECT_EQ(InUseBeyondBaseline(), 0);

  // Switched off, the compose pass no longer grades.
  grade->isEnabled = false;
  Render();
  EXPECT_FALSE(HasKeyword(ComposePass().keywords, "_SIMPLE_COLOR_GRADE"));
}

TEST_F(PostProcessStack, SwitchingStacksCleansUpAndNoneFallsBackToTheDefault) {
  auto first = std::make_shared<CProbeModule>();
  auto second = std::make_shared<CProbeModule>();
  auto defaultStack = MakeStack({first});
  auto other = MakeStack({second});
  controller->defaultPostProcessStack = defaultStack;
  controller->Init();
  controller->SetPostProcessStack(other);
  EXPECT_EQ(controller->PostProcessStack(), other.get());
  EXPECT_EQ(first->cleanups, 1);
  EXPECT_EQ(second->inits, 1);
  controller->SetPostProcessStack(nullptr);
  EXPECT_EQ(controller->PostProcessStack(), defaultStack.get());
  EXPECT_EQ(second->cleanups, 1);
  // Modules keep their initialisation across stacks until the asset is disabled.
  EXPECT_EQ(first->inits, 1);
  first->OnDisable();
  controller->SetPostProcessStack(other);
  controller->SetPostProcessStack(nullptr);
  EXPECT_EQ(first->inits, 2);
  EXPECT_EQ(controller->GetPostProcessModule<CProbeModule>(), first.get());
  EXPECT_EQ(controller->GetPostProcessModule<CPostProcessBlur>(), nullptr);

  // A module both stacks hold carries on across the switch, uncleaned.
  auto shared = std::make_shared<CProbeModule>();
  defaultStack->postProcesses.push_back(shared);
  other->postProcesses.push_back(shared);
  controller->SetPostProcessStack(other);
  controller->SetPostProcessStack(nullptr);
  EXPECT_EQ(shared->cleanups, 0);
  EXPECT_EQ(first->cleanups, 3);

  // Destroying the controller cleans up and destroys the initialised modules of its stack.
  platform::World::Destroy(controller);
  Frames(1);
  EXPECT_EQ(first->destroys, 1);
  EXPECT_EQ(second->destroys, 0);
}

TEST_F(PostProcessStack, CustomRenderSkipsTheFrameStepsAndRestoresTheCamera) {
  auto probe = std::make_shared<CProbeModule>();
  controller->defaultPostProcessStack = MakeStack({probe});
  controller->Init();
  camera->cullingMask = 0x0Fu;
  camera->backgroundColor = {0.2f, 0.3f, 0.4f, 1.0f};
  camera->clearFlags = platform::CameraClearFlags::Depth;
  bool overlayRan = false;
  platform::RenderSystem::SetOverlay([&](platform::IRenderer&) { overlayRan = true; });
  Render();  // a renderer of the frame
  probe->seen.clear();
  overlayRan = false;

  const TextureId frozen = CRenderTexture::GetTemporary(100, 100, 24);
  controller->CustomRender(0xFFFFFFFFu, frozen);
  Render();
  const platform::FrameRecord& f = renderer.Frame();
  ASSERT_EQ(f.cameras.size(), 2u);  // the explicit render first, then the frame's own
  EXPECT_EQ(f.cameras[0].target, frozen);
  EXPECT_EQ(f.cameras[0].cullingMask, 0xFFFFFFFFu);
  EXPECT_EQ(f.cameras[0].background, platform::Colors::Black);
  EXPECT_TRUE(f.cameras[0].clearColor);
  // The per-frame steps ran only for the frame's own render.
  EXPECT_EQ(probe->seen.size(), 1u);
  EXPECT_NE(f.cameras[1].target, frozen);
  EXPECT_EQ(f.cameras[1].cullingMask, 0x0Fu);
  EXPECT_EQ(f.cameras[1].background, (platform::Color{0.2f, 0.3f, 0.4f, 1.0f}));
  EXPECT_FALSE(f.cameras[1].clearColor);
  EXPECT_EQ(camera->targetTexture, 0u);
  EXPECT_FALSE(controller->customRenderEnabled);
  EXPECT_TRUE(overlayRan);  // the canvas hook is back
  TextureId held = frozen;
  CRenderTexture::ReleaseTemporary(held);
  platform::RenderSystem::SetOverlay(nullptr);
}

TEST_F(PostProcessStack, GraphicsUtilities) {
  // Keywords are touched only when their state differs.
  platform::Material m("Hidden/ZuvoGames/Compose");
  const std::uint32_t version = m.Properties().Version();
  EXPECT_FALSE(CGraphics::TrySetActiveShaderKeyword(m, "_BLOOM_ENABLED", false));
  EXPECT_TRUE(CGraphics::TrySetActiveShaderKeyword(m, "_BLOOM_ENABLED", true));
  EXPECT_FALSE(CGraphics::TrySetActiveShaderKeyword(m, "_BLOOM_ENABLED", true));
  EXPECT_TRUE(m.IsKeywordEnabled("_BLOOM_ENABLED"));
  EXPECT_EQ(m.Properties().Version(), version);

  // The canvas hook holds exactly what it held before, also when that was none.
  Render();
  for (bool withHook : {false, true}) {
    int calls = 0;
    if (withHook) {
      platform::RenderSystem::SetOverlay([&](platform::IRenderer&) { ++calls; });
    } else {
      platform::RenderSystem::SetOverlay(nullptr);
    }
    CGraphics::RenderCamWithoutUi(*camera);
    EXPECT_EQ(static_cast<bool>(platform::RenderSystem::GetOverlay()), withHook);
    EXPECT_EQ(calls, 0);
    Render();
    EXPECT_EQ(calls, withHook ? 1 : 0);
  }
  platform::RenderSystem::SetOverlay(nullptr);

  // A 1080 x 2340 screen: a 216 x 468 input with 4 samples and 16 depth bits; a minimised
  // window still gets a 1 x 1 texture.
  platform::Screen::Set(1080, 2340);
  const SRenderImageConfig config = CRenderInput().GetConfig();
  EXPECT_EQ((std::tuple{config.width, config.height, config.aaSteps, config.depth, config.name}),
            (std::tuple{216, 468, 4, 16, std::string("Input")}));
  platform::Screen::Set(0, 0);
  TextureId tiny = CRenderInput().GetRenderInput();
  EXPECT_EQ(platform::Textures::Info(tiny)->width, 1);
  EXPECT_EQ(platform::Textures::Info(tiny)->height, 1);

  // Releasing twice through the same handle is a no-op; a texture already free is logged and
  // stays free (it is not taken from whoever holds it next).
  TextureId copy = tiny;
  CRenderTexture::ReleaseTemporary(tiny);
  EXPECT_EQ(tiny, 0u);
  CRenderTexture::ReleaseTemporary(tiny);
  platform::LogCapture log;
  platform::RenderTextures::ReleaseTemporary(copy);
  EXPECT_TRUE(log.Contains("released twice"));
  EXPECT_EQ(InUseBeyondBaseline(), 0);
}

}  // namespace
}  // namespace ZuvoEngine
