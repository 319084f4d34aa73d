// The game camera's post-processing stacks recorded with the null renderer, at 720 x 1280:
//   allocs_per_frame   heap allocations per frame once warm (the goal is 0)
//   textures_in_use    render textures held at the end of a frame (the goal is 0: the stacks
//                      give back everything they take within the frame)
// Arg 0 is the default stack (bloom and colour grading), 1 the low-quality one.
#include <benchmark/benchmark.h>

#include "bench/CountingAllocator.h"
#include "engine/presentation/postprocess/CPostProcessController.h"
#include "game/arena/camera/CameraRenderStacks.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/device/Screen.h"
#include "platform/render/NullRenderer.h"
#include "platform/scene/Camera.h"
#include "platform/scene/RenderSystem.h"

namespace {

using benchsupport::allocations;

void BM_PostProcessFrame(benchmark::State& state) {
  platform::Time::UseFixedStep(1.0f / 60.0f);
  platform::World::Reset();
  platform::Screen::Set(720, 1280);
  const Cobaltfern::SCameraRenderStacks stacks = Cobaltfern::MakeCameraRenderStacks();
  platform::GameObject* object = platform::GameObject::Create("Camera");
  object->AddComponent<platform::Camera>();
  auto* controller = object->AddComponent<ZuvoEngine::CPostProcessController>();
  controller->defaultPostProcessStack = state.range(0) == 0 ? stacks.defaultStack : stacks.lowQualityStack;
  controller->Init();
  platform::NullRenderer renderer;
  const auto frame = [&renderer] { platform::World::Frame([&renderer] { platform::RenderSystem::Render(renderer); }); };
  for (int i = 0; i < 60; ++i) frame();

  long long frames = 0;
  long long allocated = 0;
  for (auto _ : state) {
    const long long before = allocations.load(std::memory_order_relaxed);
    frame();
    allocated += allocations.load(std::memory_order_relaxed) - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocated) / static_cast<double>(frames) : 0.0;
  state.counters["textures_in_use"] = platform::RenderTextures::InUseCount();
  state.counters["passes"] = static_cast<double>(renderer.Frame().meshes.size());
  platform::World::Reset();
}
BENCHMARK(BM_PostProcessFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
