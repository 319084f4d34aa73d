// The shadow pass in a real window: a cube over a plane, lit from the side, darkens the plane
// where its shadow falls and nowhere else (from the frame after the casters were given). Runs only with a display (Xvfb in the test scripts).
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cstdlib>

#include "platform/io/Files.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/window/Window.h"

namespace platform {
namespace {

int Brightness(const Image& image, glm::ivec2 p) {
  const std::uint32_t c = image.Rgba(p.x, p.y);
  return static_cast<int>((c & 0xFF) + (c >> 8 & 0xFF) + (c >> 16 & 0xFF));
}

class GlShadowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') GTEST_SKIP() << "no display (DISPLAY is not set)";
    WindowOptions options;
    options.vsync = false;
    std::string error;
    window = Window::Open(options, error);
    ASSERT_NE(window, nullptr) << error;
    renderer = GlRenderer::Create();
    ASSERT_NE(renderer, nullptr);
    cube = Meshes::Create(MeshBuilder().Cube(1.0f).Build());
    plane = Meshes::Create(MeshBuilder().Plane({10.0f, 10.0f}).Build());
    camera.view = glm::lookAt(glm::vec3(0, 5, 6), glm::vec3(0), glm::vec3(0, 1, 0));
    const float aspect = static_cast<float>(window->Width()) / static_cast<float>(window->Height());
    camera.projection = glm::perspective(glm::radians(50.0f), aspect, 0.1f, 100.0f);
  }
  void TearDown() override {
    renderer.reset();
    window.reset();
    if (cube != 0) Meshes::Destroy(cube);
    if (plane != 0) Meshes::Destroy(plane);
  }
  // The image row and column of a world point (image rows run from the top).
  glm::ivec2 Pixel(glm::vec3 world) const {
    const glm::vec4 clip = camera.projection * camera.view * glm::vec4(world, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {static_cast<int>((ndc.x * 0.5f + 0.5f) * static_cast<float>(window->Width())),
            static_cast<int>((0.5f - ndc.y * 0.5f) * static_cast<float>(window->Height()))};
  }
  Image Draw(bool castShadows) {
    Material grey("Standard");
    renderer->BeginFrame(window->Width(), window->Height());
    DirectionalLight light;
    light.direction = {1.0f, -1.0f, 0.0f};
    renderer->SetLight(light);
    const glm::mat4 above = glm::translate(glm::mat4(1.0f), {0.0f, 1.0f, 0.0f});
    if (castShadows) {
      renderer->CastShadow(cube, above);
      renderer->CastShadow(plane, glm::mat4(1.0f));
    }
    renderer->SetCamera(camera);
    renderer->Draw(plane, grey, glm::mat4(1.0f));
    renderer->Draw(cube, grey, above);
    renderer->EndFrame();
    Image image;
    EXPECT_TRUE(renderer->ReadScreen(image));
    window->SwapBuffers();
    return image;
  }
  std::unique_ptr<Window> window;
  std::unique_ptr<GlRenderer> renderer;
  CameraState camera;
  MeshId cube = 0;
  MeshId plane = 0;
};

TEST_F(GlShadowsTest, ACasterDarkensThePlaneOnlyWhereItsShadowFalls) {
  // The light travels toward +x and down: the cube's shadow lies on the plane at x 0..2.
  const glm::vec3 shadowed{1.5f, 0.0f, 0.0f};
  const glm::vec3 lit{-1.5f, 0.0f, 0.0f};
  const glm::vec3 far{3.5f, 0.0f, 2.0f};
  const Image plain = Draw(false);
  // The map drawn at the end of a frame shades the next one.
  (void)Draw(true);
  const Image shaded = Draw(true);
  WritePng(Files::Join(Files::PersistentDataPath(), "gl-shadow.png"), shaded);
  EXPECT_NEAR(Brightness(plain, Pixel(shadowed)), Brightness(plain, Pixel(lit)), 6);
  EXPECT_LT(Brightness(shaded, Pixel(shadowed)), Brightness(plain, Pixel(shadowed)) - 60);
  // Lit ground keeps its light (no acne, no shadow where nothing casts).
  EXPECT_NEAR(Brightness(shaded, Pixel(lit)), Brightness(plain, Pixel(lit)), 6);
  EXPECT_NEAR(Brightness(shaded, Pixel(far)), Brightness(plain, Pixel(far)), 6);
  EXPECT_GE(renderer->Stats().drawCalls, 4);  // two casters, two draws
}

}  // namespace
}  // namespace platform
