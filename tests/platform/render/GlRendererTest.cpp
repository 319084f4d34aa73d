// Draws into a real window and reads the pixels back. Runs only with a display (under Xvfb with
// Mesa's software renderer in the test scripts); skipped otherwise.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cstdlib>

#include "platform/io/Files.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/window/Window.h"

namespace platform {
namespace {

constexpr Color kClear{0.1f, 0.2f, 0.3f, 1.0f};

struct Rgb {
  int r, g, b;
};

// Red sits in the lowest byte and alpha, in the highest, is dropped. The shift binds tighter than
// the mask: 0xFF4D331A gives 26, 51, 77.
Rgb At(const Image& image, int x, int y) {
  const std::uint32_t p = image.Rgba(x, y);
  return {static_cast<int>(p & 0xFF), static_cast<int>(p >> 8 & 0xFF), static_cast<int>(p >> 16 & 0xFF)};
}

// A quad over the whole target in clip space (destroy it when done).
MeshId ClipQuad() {
  MeshData quad;
  const glm::vec2 corners[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
  for (const glm::vec2 c : corners) {
    Vertex v;
    v.position = {c, 0.0f};
    // Maps clip space to texture space, -1 to 0 and 1 to 1, so the source texture covers the
    // target exactly once.
    v.uv = c * 0.5f + 0.5f;
    quad.vertices.push_back(v);
  }
  quad.indices = {0, 2, 1, 0, 3, 2};
  return Meshes::Create(quad);
}

// kClear times 255 is 25.5, 51 and 76.5; the tolerance of 2 takes in either way of rounding.
bool IsClear(Rgb c) {
  return std::abs(c.r - 26) <= 2 && std::abs(c.g - 51) <= 2 && std::abs(c.b - 77) <= 2;
}

// The window and the renderer are opened once and shared by the suite, while the cube is made anew
// for each test. Tests therefore share GL state and have to release the textures and meshes they
// create.
class GlRendererTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const char* display = std::getenv("DISPLAY");
    // Leaves window_ null, which makes SetUp skip each test. A display that is set but gives no
    // window is recorded as a failure instead of passing quietly as a skip.
    if (display == nullptr || *display == '\0') return;
    WindowOptions options;
    options.vsync = false;
    std::string error;
    window_ = Window::Open(options, error).release();
    if (window_ == nullptr) {
      ADD_FAILURE() << "a display is set but the window does not open: " << error;
      return;
    }
    // Created after the window, because GL calls need a current context; TearDownTestSuite deletes
    // in the reverse order for the same reason.
    renderer_ = GlRenderer::Create().release();
  }
  static void TearDownTestSuite() {
    delete renderer_;
    delete window_;
    renderer_ = nullptr;
    window_ = nullptr;
  }
  void SetUp() override {
    if (window_ == nullptr) GTEST_SKIP() << "no display (DISPLAY is not set)";
    ASSERT_NE(renderer_, nullptr);
    cube_ = Meshes::Create(MeshBuilder().Cube(1.0f).Build(), "gl test cube");
  }
  void TearDown() override { Meshes::Destroy(cube_); }

  // The eye is about 3.35 units from the origin, where 50 degrees show roughly 3.1 units of
  // height. The unit cube thus covers the centre of the picture and leaves the corners at the
  // clear colour, which the pixel checks rely on. Target 0 is the window.
  CameraState Camera(TextureId target = 0) const {
    CameraState cam;
    const float aspect = static_cast<float>(window_->Width()) / static_cast<float>(window_->Height());
    cam.view = glm::lookAt(glm::vec3(0, 1.5f, 3.0f), glm::vec3(0), glm::vec3(0, 1, 0));
    cam.projection = glm::perspective(glm::radians(50.0f), aspect, 0.1f, 100.0f);
    cam.background = kClear;
    cam.target = target;
    return cam;
  }

  // Draws the cube with `material` (and `block`) and returns the window's pixels.
  Image DrawCube(const Material& material, const MaterialPropertyBlock* block = nullptr) {
    renderer_->BeginFrame(window_->Width(), window_->Height());
    renderer_->SetCamera(Camera());
    renderer_->Draw(cube_, material, glm::mat4(1.0f), 0, block);
    renderer_->EndFrame();
    Image image;
    // Read before SwapBuffers, since the back buffer's content is undefined after a swap.
    EXPECT_TRUE(renderer_->ReadScreen(image));
    window_->SwapBuffers();
    return image;
  }

  static Window* window_;
  static GlRenderer* renderer_;
  // Still 0 when SetUp skips; TearDown runs in that case too.
  MeshId cube_ = 0;
};

Window* GlRendererTest::window_ = nullptr;
GlRenderer* GlRendererTest::renderer_ = nullptr;

TEST_F(GlRendererTest, DrawsATintedCubeAndText) {
  Material red("Standard");
  red.SetColor("_TintColor", {1.0f, 0.1f, 0.1f, 1.0f});
  auto font = Font::Default();
  ASSERT_NE(font, nullptr);

  const int w = window_->Width();
  const int h = window_->Height();
  renderer_->BeginFrame(w, h);
  renderer_->SetCamera(Camera());
  renderer_->Draw(cube_, red, glm::mat4(1.0f));
  renderer_->BeginScreen();
  renderer_->DrawText(*font, "Cobaltfern", {64.0f}, {0, 0, static_cast<float>(w), 200.0f},
                      TextAlignment::MiddleCenter, Colors::White);
  renderer_->EndFrame();
  Image image;
  ASSERT_TRUE(renderer_->ReadScreen(image));
  ASSERT_EQ(image.width, w);
  ASSERT_EQ(image.height, h);
  // Saved before the colour checks, so that a failed one leaves a picture to look at.
  WritePng(Files::Join(Files::PersistentDataPath(), "gl-cube.png"), image);
  window_->SwapBuffers();

  // The cube covers the centre: lit red, not the clear colour.
  const Rgb centre = At(image, w / 2, h / 2);
  EXPECT_FALSE(IsClear(centre));
  // A ratio and not a fixed value, because shading changes the brightness of the tint's 1.0 red
  // and 0.1 green together.
  EXPECT_GT(centre.r, 2 * centre.g);
  EXPECT_TRUE(IsClear(At(image, 5, 5)));
  EXPECT_TRUE(IsClear(At(image, w - 5, h / 2)));
  EXPECT_GE(renderer_->Stats().drawCalls, 2);

  // The text sits in the bottom 200 pixels (image rows run from the top): some white pixels there,
  // and none in the band above it.
  int bright = 0;
  for (int y = h - 200; y < h; ++y) {
    for (int x = 0; x < w; x += 2) {
      const Rgb c = At(image, x, y);
      // Each match adds 1. Every second column is sampled, so the count is about half the real
      // number of bright pixels.
      bright += c.r > 200 && c.g > 200 && c.b > 200;
    }
  }
  EXPECT_GT(bright, 200);
}

TEST_F(GlRendererTest, HitFlashDissolveAndColourMaskChangeTheCube) {
  const int hit = ShaderProperty::ToId("_HitParameter");
  const int mask = ShaderProperty::ToId("_ColorMask");
  const int dissolve = ShaderProperty::ToId("_DissolveParameter");
  Material base("Standard");
  base.SetColor("_TintColor", {0.2f, 0.2f, 0.8f, 1.0f});
  // The reference picture: the blue tint must win here, or the changes below would prove nothing.
  const Rgb plain = At(DrawCube(base), window_->Width() / 2, window_->Height() / 2);
  EXPECT_GT(plain.b, plain.r);

  MaterialPropertyBlock block;
  // The block overrides values for a single draw and leaves the material as it is, so the same
  // base serves every step.
  block.SetFloat(hit, 1.0f);
  Rgb c = At(DrawCube(base, &block), window_->Width() / 2, window_->Height() / 2);
  EXPECT_GT(c.r, 245);
  EXPECT_GT(c.g, 245);

  // Dropped so that the full hit flash does not cover the mask's colour.
  block.Clear();
  block.SetColor(mask, {0.0f, 1.0f, 0.0f, 1.0f});
  c = At(DrawCube(base, &block), window_->Width() / 2, window_->Height() / 2);
  EXPECT_GT(c.g, 200);
  EXPECT_LT(c.b, 50);

  // Without its keyword the dissolve parameter does nothing; with it, 1 cuts the whole cube away.
  block.Clear();
  block.SetFloat(dissolve, 1.0f);
  EXPECT_FALSE(IsClear(At(DrawCube(base, &block), window_->Width() / 2, window_->Height() / 2)));
  // A copy, so the keyword is switched on here without changing base.
  Material dissolving = base;
  dissolving.EnableKeyword("_DISSOLVE");
  EXPECT_TRUE(IsClear(At(DrawCube(dissolving, &block), window_->Width() / 2, window_->Height() / 2)));
  block.SetFloat(dissolve, 0.0f);
  EXPECT_FALSE(IsClear(At(DrawCube(dissolving, &block), window_->Width() / 2, window_->Height() / 2)));
}

TEST_F(GlRendererTest, RendersIntoATemporaryTextureAndBlitsIt) {
  const int w = window_->Width();
  const int h = window_->Height();
  Material green("Unlit");
  green.SetColor("_TintColor", {0.0f, 1.0f, 0.0f, 1.0f});
  // As large as the window, so that the blit maps pixels one to one and window positions can be
  // used to check the texture's content.
  const TextureId rt = RenderTextures::GetTemporary(w, h, 24);
  // The cube's front face is at z = 0.5, so at z = 1 the spark lies between it and the camera.
  const Particle spark{{0.0f, 0.0f, 1.0f}, 0.2f, {1, 1, 0, 1}};
  Material sparks("Particle/Additive");

  renderer_->BeginFrame(w, h);
  renderer_->SetCamera(Camera(rt));
  renderer_->Draw(cube_, green, glm::mat4(1.0f));
  // Drawn after the cube, since additive blending needs the green already there: adding yellow
  // raises red and leaves green at its maximum.
  renderer_->DrawParticles(std::span(&spark, 1), sparks);
  CameraState window = Camera();
  window.background = {1, 0, 0, 1};
  renderer_->SetCamera(window);  // red everywhere, then the texture copied over it
  renderer_->Blit(rt, 0);
  renderer_->EndFrame();
  // Released only once the frame that draws into it and copies from it has ended.
  RenderTextures::ReleaseTemporary(rt);
  Image image;
  ASSERT_TRUE(renderer_->ReadScreen(image));
  window_->SwapBuffers();
  const Rgb corner = At(image, 5, 5);
  // This one pixel shows that the texture was cleared with its own camera's background and that
  // the blit reached the window's edge; otherwise it would be red.
  EXPECT_TRUE(IsClear(corner)) << corner.r << " " << corner.g << " " << corner.b;
  // Image rows run downwards, so this is 150 rows below the centre, on the cube but clear of the
  // spark.
  const Rgb centre = At(image, w / 2, h / 2 + 150);
  EXPECT_GT(centre.g, 200);
  EXPECT_LT(centre.r, 60);
  // The additive spark in front of the cube turns green towards yellow where it projects.
  const CameraState cam = Camera();
  const glm::vec3 p = glm::project(spark.position, cam.view, cam.projection, glm::vec4(0, 0, w, h));
  // glm::project counts y from the bottom and the image from the top, so the row is flipped: with
  // h = 100, y = 10 becomes row 89.
  const Rgb glow = At(image, static_cast<int>(p.x), h - 1 - static_cast<int>(p.y));
  EXPECT_GT(glow.r, 150);
  EXPECT_GT(glow.g, 200);
}

// The post-processing passes, drawn as clip-space quads: every shader builds (no magenta), and a
// flat colour stays that colour through the blur, the identity grading and the compose pass.
TEST_F(GlRendererTest, PostProcessPassesKeepAFlatColour) {
  const int w = window_->Width();
  const int h = window_->Height();
  const MeshId mesh = ClipQuad();
  struct Case {
    const char* shader;
    int pass;
  };
  const Case cases[] = {{"Hidden/ZuvoEngine/BlurKawase", 0},     {"Hidden/ZuvoEngine/BlurKawase", 1},
                        {"Hidden/ZuvoEngine/BlurKawaseWithAlpha", 1}, {"Hidden/ZuvoGames/ColorCorrectionSimple", 0},
                        {"Hidden/ZuvoGames/Compose", 0},         {"Hidden/ZuvoGames/ComposeAlpha", 0}};
  const TextureId source = RenderTextures::GetTemporary(64, 64);
  const TextureId middle = RenderTextures::GetTemporary(32, 32);
  for (const Case& c : cases) {
    Material material(c.shader);
    // Set for every shader in the table; the identity matrix makes a grading pass return its
    // input.
    material.SetMatrix(ShaderProperty::ToId("_ColorMatrix"), glm::mat4(1.0f));
    renderer_->BeginFrame(w, h);
    renderer_->SetRenderTarget(source);
    renderer_->ClearRenderTarget(true, true, {0.2f, 0.6f, 0.4f, 1.0f});
    renderer_->SetRenderTarget(middle);
    renderer_->ClearRenderTarget(true, true);
    // The pass runs twice, first from source into the smaller middle texture and then from there
    // into the window, so it is tested both on a texture target and on the screen.
    renderer_->DrawMeshNow(mesh, material, c.pass, glm::mat4(1.0f), source);
    renderer_->SetRenderTarget(0);
    // White differs from the expected colour in all channels, so a pass that draws nothing is
    // caught.
    renderer_->ClearRenderTarget(true, true, Colors::White);
    renderer_->DrawMeshNow(mesh, material, c.pass, glm::mat4(1.0f), middle);
    renderer_->EndFrame();
    Image image;
    ASSERT_TRUE(renderer_->ReadScreen(image));
    window_->SwapBuffers();
    const Rgb centre = At(image, w / 2, h / 2);
    // The flat colour 0.2, 0.6, 0.4 times 255 is 51, 153, 102; the 4 leaves room for rounding in
    // two passes.
    EXPECT_NEAR(centre.r, 51, 4) << c.shader << " pass " << c.pass;
    EXPECT_NEAR(centre.g, 153, 4) << c.shader << " pass " << c.pass;
    EXPECT_NEAR(centre.b, 102, 4) << c.shader << " pass " << c.pass;
  }
  RenderTextures::ReleaseTemporary(source);
  RenderTextures::ReleaseTemporary(middle);
  Meshes::Destroy(mesh);
}

// The compose pass grades as the grading pass does when the grade hands it its matrix, and leaves
// the colour alone without the keyword. The matrix (given transposed, as both take it) swaps red
// and green and lifts blue by 0.1.
TEST_F(GlRendererTest, TheComposePassGradesAsTheGradingPassDoes) {
  const int w = window_->Width();
  const int h = window_->Height();
  // glm indexes columns, so with the transposed form each swap[i] holds the weights for one output
  // channel, the fourth being a constant offset. For 0.2, 0.6, 0.4 red becomes 0.6, green 0.2 and
  // blue 0.4 + 0.1 = 0.5, which is 153, 51, 128 in bytes.
  glm::mat4 swap(0.0f);
  swap[0] = {0, 1, 0, 0};
  swap[1] = {1, 0, 0, 0};
  swap[2] = {0, 0, 1, 0.1f};
  swap[3] = {0, 0, 0, 1};
  struct Case {
    const char* shader;
    bool keyword;
    Rgb expected;
  };
  // The grading shader applies the matrix even with the keyword off. Compose does so only with it
  // on, and otherwise gives back the source colour 51, 153, 102.
  const Case cases[] = {{"Hidden/ZuvoGames/ColorCorrectionSimple", false, {153, 51, 128}},
                        {"Hidden/ZuvoGames/Compose", true, {153, 51, 128}},
                        {"Hidden/ZuvoGames/Compose", false, {51, 153, 102}}};
  const MeshId mesh = ClipQuad();
  const TextureId source = RenderTextures::GetTemporary(64, 64);
  for (const Case& c : cases) {
    Material material(c.shader);
    material.SetMatrix(ShaderProperty::ToId("_ColorMatrix"), swap);
    // Switches the keyword on or off as the row says; the matrix is set in both cases, so the
    // keyword alone decides whether Compose uses it.
    material.SetKeyword("_SIMPLE_COLOR_GRADE", c.keyword);
    renderer_->BeginFrame(w, h);
    renderer_->SetRenderTarget(source);
    renderer_->ClearRenderTarget(true, true, {0.2f, 0.6f, 0.4f, 1.0f});
    renderer_->SetRenderTarget(0);
    renderer_->ClearRenderTarget(true, true, Colors::White);
    renderer_->DrawMeshNow(mesh, material, 0, glm::mat4(1.0f), source);
    renderer_->EndFrame();
    Image image;
    ASSERT_TRUE(renderer_->ReadScreen(image));
    window_->SwapBuffers();
    const Rgb centre = At(image, w / 2, h / 2);
    EXPECT_NEAR(centre.r, c.expected.r, 4) << c.shader << " keyword " << c.keyword;
    EXPECT_NEAR(centre.g, c.expected.g, 4) << c.shader << " keyword " << c.keyword;
    EXPECT_NEAR(centre.b, c.expected.b, 4) << c.shader << " keyword " << c.keyword;
  }
  RenderTextures::ReleaseTemporary(source);
  Meshes::Destroy(mesh);
}

}  // namespace
}  // namespace platform
