// What single full-screen passes cost on this machine's OpenGL driver at the game's 720 x 1280:
// the floor under the window's frame. Each benchmark draws one pass over the whole window through
// the game's own renderer and shaders, waits for the driver to finish it, and reports the time of
// that pass alone (manual time, milliseconds):
//   Clear          colour and depth of the window cleared
//   LitSurface     the arena's lit surface shader over every pixel once (one shadow-map
//                  comparison a pixel): what the world pass costs at the least, with no overdraw
//   ComposeCopy    the compose pass with nothing to add: the input copied to the window, from a
//                  720 x 1280 input (Medium, Epic) and from Low's 620 x 1103 one (scaled up)
//   ComposeGraded  the compose pass of the default stack: the input, the bloom added from its
//                  smallest picture and the colour grade folded in
//   Swap           the window's buffers swapped (the picture handed to the display)
// Needs a display (run it through tests/window/with-display.sh, or bench/window_pass_floor.sh for
// 1 and 2 software renderer threads); without one every benchmark reports an error and skips.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/presentation/postprocess/CGraphics.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/window/Window.h"

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

struct Gl {
  std::unique_ptr<platform::Window> window;
  std::unique_ptr<platform::GlRenderer> renderer;
  std::string error;
};

Gl& Context() {
  static Gl gl = [] {
    Gl g;
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
      g.error = "no display (DISPLAY is not set)";
      return g;
    }
    platform::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.resizable = false;
    options.vsync = false;
    g.window = platform::Window::Open(options, g.error);
    if (g.window != nullptr) g.renderer = platform::GlRenderer::Create();
    if (g.window != nullptr && g.renderer == nullptr) g.error = "the OpenGL renderer does not start";
    return g;
  }();
  return gl;
}

// Runs `record` (the pass, recorded between BeginFrame and EndFrame) once a frame and times the
// frame from its submission until the driver has finished it.
template <typename Record>
void TimePass(benchmark::State& state, Record record) {
  Gl& gl = Context();
  if (gl.renderer == nullptr) {
    state.SkipWithError(gl.error.c_str());
    return;
  }
  const int w = gl.window->Width();
  const int h = gl.window->Height();
  for (int warm = 0; warm < 3; ++warm) {
    gl.renderer->BeginFrame(w, h);
    record(*gl.renderer);
    gl.renderer->EndFrame();
    glFinish();
  }
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    gl.renderer->BeginFrame(w, h);
    record(*gl.renderer);
    gl.renderer->EndFrame();
    glFinish();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["pixels"] = static_cast<double>(w) * h;
}

void BM_Clear(benchmark::State& state) {
  TimePass(state, [](platform::IRenderer& r) {
    r.SetRenderTarget(0);
    r.ClearRenderTarget(true, true, platform::Colors::Black);
  });
}

void BM_LitSurface(benchmark::State& state) {
  platform::Material material("Standard");
  TimePass(state, [&](platform::IRenderer& r) {
    r.SetRenderTarget(0);
    r.DrawMeshNow(ZuvoEngine::CGraphics::SimpleBlitMesh(), material, 0, glm::mat4(1.0f), 0);
  });
}

void BM_ComposeCopy(benchmark::State& state) {
  const int inputWidth = static_cast<int>(state.range(0));
  const int inputHeight = inputWidth * kHeight / kWidth;
  const platform::TextureId input = platform::RenderTextures::GetTemporary(inputWidth, inputHeight, 24);
  platform::Material material("Hidden/ZuvoGames/Compose");
  TimePass(state, [&](platform::IRenderer& r) {
    r.SetRenderTarget(0);
    r.DrawMeshNow(ZuvoEngine::CGraphics::SimpleBlitMesh(), material, 0, glm::mat4(1.0f), input);
  });
  platform::RenderTextures::ReleaseTemporary(input);
}

void BM_ComposeGraded(benchmark::State& state) {
  const platform::TextureId input = platform::RenderTextures::GetTemporary(kWidth, kHeight, 24);
  const platform::TextureId bloom = platform::RenderTextures::GetTemporary(25, 45);
  platform::Material material("Hidden/ZuvoGames/Compose");
  material.SetKeyword("_BLOOM_ENABLED", true);
  material.SetKeyword("_SIMPLE_COLOR_GRADE", true);
  material.SetTexture(platform::ShaderProperty::ToId("_BloomTex"), bloom);
  material.SetMatrix(platform::ShaderProperty::ToId("_ColorMatrix"), glm::mat4(1.0f));
  TimePass(state, [&](platform::IRenderer& r) {
    r.SetRenderTarget(0);
    r.DrawMeshNow(ZuvoEngine::CGraphics::SimpleBlitMesh(), material, 0, glm::mat4(1.0f), input);
  });
  platform::RenderTextures::ReleaseTemporary(input);
  platform::RenderTextures::ReleaseTemporary(bloom);
}

void BM_Swap(benchmark::State& state) {
  Gl& gl = Context();
  if (gl.window == nullptr) {
    state.SkipWithError(gl.error.c_str());
    return;
  }
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    gl.window->SwapBuffers();
    glFinish();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}

BENCHMARK(BM_Clear)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_LitSurface)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_ComposeCopy)->Arg(720)->Arg(620)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_ComposeGraded)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_Swap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

BENCHMARK_MAIN();
