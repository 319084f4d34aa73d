/*
 * Runs the post-process effects on a renderer that records its draws, and checks the passes, the
 * returned textures and the data left for a composer. A typical test takes a temporary input
 * texture, calls Apply between BeginFrame and EndFrame, reads the recorded passes through
 * Meshes(), then runs the effect's clean-up and releases the input. Apply returns 0 when the
 * picture goes on unchanged and a new texture when it is replaced. Where a test ends by comparing
 * the textures in use with the baseline, the input has to be released first, or it would be
 * counted as well.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_access.hpp>

#include "engine/presentation/postprocess/CPostProcessBloom.h"
#include "engine/presentation/postprocess/CPostProcessBlur.h"
#include "engine/presentation/postprocess/CPostProcessColorGrade.h"
#include "engine/presentation/postprocess/CPostProcessFakeDoF.h"
#include "engine/presentation/postprocess/CPostProcessFlare.h"
#include "engine/presentation/postprocess/CPostProcessStack.h"
#include "engine/presentation/postprocess/CRenderTexture.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Camera.h"
#include "tests/engine/presentation/postprocess/PostProcessTestSupport.h"

namespace ZuvoEngine {
namespace {

using platform::TextureId;

class PostProcessModules : public testsupport::PostProcessTest {};

struct Size {
  int w, h;
  bool operator==(const Size&) const = default;
};

// Lets a failed check print a size as 405x720 instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Size& s) { return os << s.w << "x" << s.h; }

TEST_F(PostProcessModules, BlurHalvesDownAndComesBackUp) {
  struct Case {
    Size input;
    int iterations;
    float initialDownsample;
    std::vector<Size> down;
  };
  // The first level keeps the input's shape at a height of 720 for a factor of 1: 1080 x 720 /
  // 1920 is 405. Each later level halves and drops the fraction, so 405 goes to 202, 101 and 50,
  // and 5 x 3 goes to 2 x 1.
  const Case cases[] = {
      {{1080, 1920}, 4, 1.0f, {{405, 720}, {202, 360}, {101, 180}, {50, 90}}},
      // Never above the input, whatever the initial factor.
      {{400, 600}, 2, 2.0f, {{400, 600}, {200, 300}}},
      // Sixteen halvings of a small input stop at one pixel instead of reaching empty textures.
      {{40, 24}, 16, 1.0f, {{40, 24}, {20, 12}, {10, 6}, {5, 3}, {2, 1}, {1, 1}, {1, 1}, {1, 1},
                            {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}},
      // Out-of-range iteration counts are held to 1..16.
      {{1080, 1920}, 0, 1.0f, {{405, 720}}},
  };
  for (const Case& c : cases) {
    CPostProcessBlur blur;
    blur.downsampleIterations = c.iterations;
    blur.initialDownsample = c.initialDownsample;
    const TextureId input = CRenderTexture::GetTemporary(c.input.w, c.input.h, 24);
    renderer.BeginFrame(1080, 1920);
    EXPECT_EQ(blur.Apply(input), 0u);  // the stack's input is unchanged
    renderer.EndFrame();

    std::vector<Size> down, up;
    // Pass 0 is the way down; draws with another pass number are the way back up.
    for (const auto& m : Meshes()) (m.pass == 0 ? down : up).push_back({m.width, m.height});
    EXPECT_EQ(down, c.down) << c.input;
    // The smallest level is left out because the way up starts by reading it. Four levels down
    // therefore give three up, 101 x 180, 202 x 360 and 405 x 720, and a single level gives none.
    // The list of down sizes must not be empty, or the range would start past its end.
    std::vector<Size> expectedUp(c.down.rbegin() + 1, c.down.rend());
    EXPECT_EQ(up, expectedUp) << c.input;
    EXPECT_EQ(Meshes().front().source, input);
    const platform::TextureInfo* blurred = platform::Textures::Info(blur.BlurredTexture());
    ASSERT_NE(blurred, nullptr);
    EXPECT_EQ((Size{blurred->width, blurred->height}), c.down.front());

    // Only the blurred picture (and the input) are held until the frame's clean-up; then each
    // texture goes back exactly once.
    EXPECT_EQ(InUseBeyondBaseline(), 2);
    // Capture starts before both clean-up calls, since the second one must find nothing left to
    // release.
    platform::LogCapture log;
    blur.OnAfterRenderCompleted();
    blur.DoCleanup();
    EXPECT_EQ(blur.BlurredTexture(), 0u);
    EXPECT_FALSE(log.Contains("released twice"));
    // ReleaseTemporary sets the handle it is given to 0, so the const input is released through a
    // copy.
    TextureId held = input;
    CRenderTexture::ReleaseTemporary(held);
    EXPECT_EQ(InUseBeyondBaseline(), 0);
  }
}

TEST_F(PostProcessModules, DepthOfFieldBlurDrawsOnlyTheOuterBands) {
  CPostProcessStack stack;
  auto blur = std::make_shared<CPostProcessBlurForDoF>();
  blur->downsampleIterations = 2;
  blur->Init(stack);
  const platform::MeshData* bands = platform::Meshes::Get(blur->DofBlitMesh());
  ASSERT_NE(bands, nullptr);
  ASSERT_EQ(bands->vertices.size(), 8u);
  // Two separate quads of two triangles each, vertices 0 to 3 and 4 to 7. No triangle joins them,
  // which leaves the middle of the picture undrawn.
  EXPECT_EQ(bands->indices, (std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6}));
  for (const platform::Vertex& v : bands->vertices) {
    // A vertex may lie on a band's inner edge but not beyond it: a position y of 0.5 passes and
    // 0.49 fails.
    EXPECT_TRUE(v.position.y <= -0.5f || v.position.y >= 0.5f) << v.position.y;
    EXPECT_TRUE(v.uv.y <= 0.2f || v.uv.y >= 0.8f) << v.uv.y;
  }
  const TextureId input = CRenderTexture::GetTemporary(1080, 1920);
  renderer.BeginFrame(1080, 1920);
  blur->Apply(input);
  renderer.EndFrame();
  // Each band pass clears its target first, then draws the band mesh.
  ASSERT_EQ(Meshes().size(), 3u);
  // Two levels down and one back up make three passes. Each needs its clear because the bands
  // leave the middle untouched, where a reused temporary texture could still show an older
  // picture.
  for (const auto& m : Meshes()) EXPECT_EQ(m.mesh, blur->DofBlitMesh());
  EXPECT_EQ(renderer.Frame().clears.size(), 3u);
  blur->DoCleanup();
  TextureId held = input;
  CRenderTexture::ReleaseTemporary(held);
  EXPECT_EQ(InUseBeyondBaseline(), 0);
}

TEST_F(PostProcessModules, BloomHandsItsBlurToTheComposerAndForgetsItAfterTheFrame) {
  CPostProcessStack stack;
  auto bloom = std::make_shared<CPostProcessBloom>();
  bloom->blur = std::make_shared<CPostProcessBlur>();
  bloom->softKnee = {true, 1.0f, 0.5f};
  bloom->bloomIntensity = 0.5f;
  bloom->Init(stack);
  const TextureId input = CRenderTexture::GetTemporary(1080, 1920, 24);
  renderer.BeginFrame(1080, 1920);
  EXPECT_EQ(bloom->Apply(input), 0u);
  renderer.EndFrame();

  // The extract at up to 720 high, its keyword following the soft knee.
  const auto& extract = Meshes().front();
  EXPECT_EQ((Size{extract.width, extract.height}), (Size{405, 720}));
  EXPECT_TRUE(HasKeyword(extract.keywords, "_USE_SOFT_KNEE"));
  // Called with the same two numbers as the soft knee above, so the vector can be checked without
  // reading it back from the material.
  const glm::vec4 filter = CPostProcessBloom::FilterVector(1.0f, 0.5f);
  EXPECT_FLOAT_EQ(filter.y, 0.5f);
  EXPECT_FLOAT_EQ(filter.z, 1.0f);
  EXPECT_NEAR(filter.w, 0.5f, 1e-4f);

  // The order matters to the checks below: the intensity comes first, the blurred texture second.
  ASSERT_EQ(bloom->ComposeData().size(), 2u);
  // The tolerance tells the sRGB curve from a plain power of 2.2: the first gives 0.214 for 0.5,
  // the second about 0.218, which would fail.
  EXPECT_NEAR(*bloom->ComposeData()[0].floatVal, 0.214f, 1e-3f);  // 0.5 from gamma to linear
  EXPECT_EQ(bloom->ComposeData()[1].renderTexture, bloom->blur->BlurredTexture());
  // Without this check the line above would also pass when both handles are 0.
  EXPECT_NE(bloom->ComposeData()[1].renderTexture, 0u);
  bloom->OnAfterRenderCompleted();
  EXPECT_TRUE(bloom->ComposeData().empty());
  TextureId held = input;
  CRenderTexture::ReleaseTemporary(held);
  EXPECT_EQ(InUseBeyondBaseline(), 0);
}

TEST_F(PostProcessModules, BloomExtractsNoHigherThanItsExtractHeightNorItsInput) {
  struct Case {
    Size input;
    int extractHeight;
    Size extract;
  };
  // The width follows the input's shape and loses its fraction: 1080 x 180 / 1920 is 101.25, so
  // 101, and 720 x 360 / 1280 is 202.5, so 202. An input of 300 x 200 is already below the limit
  // and keeps its size, and a limit of 0 still gives one pixel.
  for (const Case c : {Case{{1080, 1920}, 180, {101, 180}}, Case{{720, 1280}, 360, {202, 360}},
                       Case{{300, 200}, 360, {300, 200}}, Case{{720, 1280}, 0, {1, 1}}}) {
    CPostProcessStack stack;
    CPostProcessBloom bloom;
    bloom.blur = std::make_shared<CPostProcessBlur>();
    bloom.extractHeight = c.extractHeight;
    bloom.Init(stack);
    const TextureId input = CRenderTexture::GetTemporary(c.input.w, c.input.h, 24);
    renderer.BeginFrame(c.input.w, c.input.h);
    bloom.Apply(input);
    renderer.EndFrame();
    ASSERT_FALSE(Meshes().empty());
    EXPECT_EQ((Size{Meshes().front().width, Meshes().front().height}), c.extract) << c.input << " " << c.extractHeight;
    // Only DoCleanup runs here, without the after-render step, so it alone has to give back the
    // textures of the frame.
    bloom.DoCleanup();
    TextureId held = input;
    CRenderTexture::ReleaseTemporary(held);
    EXPECT_EQ(InUseBeyondBaseline(), 0);
  }
}

TEST_F(PostProcessModules, SimpleGradingMatrix) {
  // All defaults: the identity.
  const glm::mat4 identity = CPostProcessColorGradeSimple::ColorMatrix({});
  for (int c = 0; c < 4; ++c) {
    // glm indexes the column first, then the row.
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(identity[c][r], c == r ? 1.0f : 0.0f, 1e-6f);
  }
  // No saturation turns a colour grey with the luminance weights; offsets and brightness add.
  CPostProcessColorGradeSimple::SSettings grey;
  grey.saturation = 0.0f;
  // The fourth component is 1 so that the matrix's offsets take effect. Pure red then gives red's
  // own weight, 0.3086, in all three channels.
  const glm::vec4 g = CPostProcessColorGradeSimple::ColorMatrix(grey) * glm::vec4(1, 0, 0, 1);
  EXPECT_NEAR(g.r, 0.3086f, 1e-5f);
  EXPECT_NEAR(g.g, 0.3086f, 1e-5f);
  EXPECT_NEAR(g.b, 0.3086f, 1e-5f);
  CPostProcessColorGradeSimple::SSettings lifted;
  lifted.brightness = 1.1f;
  lifted.contrast = 2.0f;
  lifted.ROffset = 0.05f;
  // Red: 0.5 plus the offset 0.05 is 0.55, contrast 2 around 0.5 makes it 0.6, and brightness adds
  // 0.1, giving 0.7. The offset is doubled because it goes in before the contrast. Green ends at
  // 1.1, so the matrix itself doesn't clamp.
  const glm::vec4 l = CPostProcessColorGradeSimple::ColorMatrix(lifted) * glm::vec4(0.5f, 0.75f, 0.5f, 1);
  EXPECT_NEAR(l.r, 0.5f + 0.1f + 2.0f * 0.05f, 1e-5f);  // contrast around 0.5, then brightness
  EXPECT_NEAR(l.g, 1.0f + 0.1f, 1e-5f);
  EXPECT_NEAR(l.b, 0.6f, 1e-5f);

  // The module hands the transpose to the shader and returns a texture like its input.
  CPostProcessStack stack;
  CPostProcessColorGradeSimple module;
  module.settings = lifted;
  module.Init(stack);
  const TextureId input = CRenderTexture::GetTemporary(200, 100, 24);
  renderer.BeginFrame(200, 100);
  const TextureId out = module.Apply(input);
  renderer.EndFrame();
  ASSERT_NE(out, 0u);
  ASSERT_EQ(Meshes().size(), 1u);
  EXPECT_EQ(Meshes()[0].target, out);
  EXPECT_EQ(platform::Textures::Info(out)->target.depthBits, 24);
  const glm::mat4* sent = Meshes()[0].material->Properties().GetMatrix(platform::ShaderProperty::ToId("_ColorMatrix"));
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(*sent, glm::transpose(CPostProcessColorGradeSimple::ColorMatrix(lifted)));
  // The returned texture belongs to the module and goes back here, so its target and depth are
  // read before this call.
  module.OnAfterRenderCompleted();
  TextureId held = input;
  CRenderTexture::ReleaseTemporary(held);
  EXPECT_EQ(InUseBeyondBaseline(), 0);
}

TEST_F(PostProcessModules, LutGradingWithoutATableLeavesThePicture) {
  CPostProcessColorGradeLUT lut;
  const TextureId input = CRenderTexture::GetTemporary(64, 64);
  platform::LogCapture log;
  renderer.BeginFrame(64, 64);
  EXPECT_EQ(lut.Apply(input), 0u);
  renderer.EndFrame();
  EXPECT_TRUE(Meshes().empty());
  platform::Image strip;
  strip.width = 256;
  strip.height = 16;
  // Four bytes for each pixel, all at 255.
  strip.pixels.assign(256 * 16 * 4, 255);
  lut.lutTexture = platform::Textures::Create(strip);
  renderer.BeginFrame(64, 64);
  const TextureId out = lut.Apply(input);
  renderer.EndFrame();
  ASSERT_NE(out, 0u);
  EXPECT_EQ(Meshes()[0].material->GetTexture(platform::ShaderProperty::ToId("_LUT")), lut.lutTexture);
  lut.OnAfterRenderCompleted();
  TextureId held = input;
  CRenderTexture::ReleaseTemporary(held);
  // The table was created by the test and is only lent to the module, whose after-render step
  // leaves it alone.
  platform::Textures::Destroy(lut.lutTexture);
  EXPECT_EQ(InUseBeyondBaseline(), 0);
}

TEST_F(PostProcessModules, FakeDepthOfFieldUsesTheStacksBandBlur) {
  CPostProcessStack stack;
  auto blur = std::make_shared<CPostProcessBlurForDoF>();
  auto dof = std::make_shared<CPostProcessFakeDoF>();
  dof->dofMask = platform::Textures::White();
  // The blur stands before the effect that uses its picture. The effect isn't given the blur
  // directly; it finds it through the stack.
  stack.postProcesses = {blur, dof};
  stack.Init();
  const TextureId input = CRenderTexture::GetTemporary(540, 960);
  renderer.BeginFrame(540, 960);
  stack.ApplyPostprocess(input);
  renderer.EndFrame();
  ASSERT_EQ(dof->ComposeData().size(), 2u);
  EXPECT_EQ(dof->ComposeData()[0].texture2D, platform::Textures::White());
  EXPECT_EQ(dof->ComposeData()[1].renderTexture, blur->BlurredTexture());
  EXPECT_NE(blur->BlurredTexture(), 0u);
  // The compose data and the blurred texture are checked before this, because clean-up lets them
  // go.
  stack.CleanupAfterRender();
  stack.Cleanup();
  TextureId held = input;
  CRenderTexture::ReleaseTemporary(held);
  EXPECT_EQ(InUseBeyondBaseline(), 0);
}

// Keeps the sun's position public so that a test can move it while the flare holds the provider.
class FixedSun : public IPostProcessFlareProvider {
 public:
  FixedSun(platform::Camera* c, glm::vec3 s) : camera(c), sun(s) {}
  glm::vec3 GetSunPosition() const override { return sun; }
  platform::Camera* GetRenderingCamera() const override { return camera; }
  platform::Camera* camera;
  glm::vec3 sun;
};

TEST_F(PostProcessModules, FlareFadesInInViewAndOutFarOutside) {
  auto* camera = platform::GameObject::Create("Camera")->AddComponent<platform::Camera>();
  auto setup = std::make_shared<CPostProcessFlareSetup>();
  setup->fadeUpdateSpeed = 5.0f;
  setup->elements = {{}, {}};
  setup->elements[1].Type = EPostProcessFlareType::AlphaBlended;
  setup->elements[1].Index = 7;  // not in the atlas
  auto atlas = std::make_shared<CPostProcessFlareAtlas>();
  atlas->elements = {{{0.0f, 0.0f, 0.5f, 0.5f}, 0}};
  CPostProcessStack stack;
  CPostProcessFlare flare;
  flare.setup = setup;
  flare.atlas = atlas;
  platform::LogCapture log;
  flare.Init(stack);
  // An unknown sprite index is reported once, during Init, and doesn't stop the setup: both
  // elements' types still get their mesh.
  EXPECT_EQ(log.Count(platform::LogLevel::Error, "Flare Error - Unknown atlas sprite with index 7"), 1);
  ASSERT_EQ(flare.Meshes().size(), 2u);
  EXPECT_EQ(flare.Meshes()[0]->Type(), EPostProcessFlareType::Additive);
  auto sun = std::make_shared<FixedSun>(camera, glm::vec3(0, 0, 50));  // straight ahead
  flare.SetProvider(sun);

  const TextureId input = CRenderTexture::GetTemporary(108, 192, 16);
  auto frame = [&] {
    // The clock moves on before the draw, because the fade in Apply depends on the time since the
    // last frame.
    Frames(1);
    renderer.BeginFrame(108, 192);
    flare.Apply(input);
    renderer.EndFrame();
  };
  // Each frame covers a share of dt x 5 of the way still left, so the alpha nears 1 without a
  // fixed end. At 60 frames a second, for example, 11/12 of the gap remains each time, and after
  // 120 frames less than 0.0001.
  for (int i = 0; i < 120; ++i) frame();
  EXPECT_NEAR(flare.CurrentAlpha(), 1.0f, 1e-3f);
  // Drawn into the input, additive first with pass 0, after a depth-only clear.
  ASSERT_EQ(Meshes().size(), 2u);
  EXPECT_EQ(Meshes()[0].target, input);
  EXPECT_EQ(Meshes()[0].pass, 0);
  EXPECT_EQ(Meshes()[1].pass, 1);
  ASSERT_EQ(renderer.Frame().clears.size(), 1u);
  // Clearing the colour would wipe the picture, since the flare draws straight into the input.
  EXPECT_FALSE(renderer.Frame().clears[0].color);
  EXPECT_TRUE(renderer.Frame().clears[0].depth);

  // Far outside the view (q at least 3.25): one frame moves clamp01(dt x speed) of the way down.
  sun->sun = {500, 0, 1};
  // Read before the next frame, which relies on each step having the same length. The expected
  // value starts from 1 because the fade-in has just finished.
  const float dt = platform::Time::deltaTime();
  frame();
  EXPECT_NEAR(flare.CurrentAlpha(), 1.0f - std::min(dt * 5.0f, 1.0f), 1e-3f);
  for (int i = 0; i < 120; ++i) frame();
  EXPECT_NEAR(flare.CurrentAlpha(), 0.0f, 1e-3f);
  // The vertex alphas follow.
  for (const platform::Color& c : flare.Meshes()[0]->Colors()) EXPECT_NEAR(c.a, 0.0f, 1e-3f);

  // The middle of the view is 0.5, 0.5 and has no delta. A point one full view width to the right
  // of it gives 4, and one on the right edge with a factor of 2 gives a scale of 3.
  EXPECT_FLOAT_EQ(CPostProcessFlare::ComputeScreenDelta({0.5f, 0.5f, 1}), 0.0f);
  EXPECT_FLOAT_EQ(CPostProcessFlare::ComputeScreenVisibility({1.5f, 0.5f, 1}), 4.0f);
  EXPECT_FLOAT_EQ(CPostProcessFlare::ComputeVariableScale({1.0f, 0.5f, 1}, 2.0f), 3.0f);
  TextureId held = input;
  CRenderTexture::ReleaseTemporary(held);
}

}  // namespace
}  // namespace ZuvoEngine
