// A menu-sized UI drawn headless at 1/60 s into the null renderer. Reports:
//   allocs_per_frame        heap allocations per frame once warm, with nothing changing,
//                           counted by the replaced global operator new;
//   counter_allocs_per_frame the same while every counter label takes a new value each frame
//                           through its write-on-change wrapper (tags read again each time);
//   frame_us                CPU time of one such frame.
// The scene: `labels` rich-text labels (a colour and a size tag each) on images, every fourth
// image drawn through a greyscale material, a few multi-graphic buttons, and 16 will-render
// listeners.
#include <benchmark/benchmark.h>

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/presentation/ui/CMultiGraphicButton.h"
#include "engine/presentation/ui/CUiText.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/device/Screen.h"
#include "platform/render/NullRenderer.h"
#include "platform/scene/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

#include "bench/CountingAllocator.h"

namespace {
using benchsupport::allocations;
}  // namespace

namespace {

struct Scene {
  std::vector<ZuvoEngine::CUiText> counters;
  std::shared_ptr<platform::Material> grey;
  int willRenderCalls = 0;
};

void Build(Scene& scene, int labels) {
  platform::Time::UseFixedStep(1.0f / 60.0f);
  platform::World::Reset();
  platform::Log::SetStderrLevel(platform::LogLevel::Error);
  platform::Screen::Set(720, 1280);
  scene.grey = std::make_shared<platform::Material>("UI/Greyscale");
  platform::ui::RectTransform& root = platform::ui::CreateUiObject("Canvas");
  root.gameObject().AddComponent<platform::ui::Canvas>();
  scene.counters.clear();
  scene.counters.reserve(static_cast<std::size_t>(labels));
  for (int i = 0; i < labels; ++i) {
    platform::ui::RectTransform& panel = platform::ui::CreateUiObject("Panel", &root);
    panel.SetSizeDelta({300, 60});
    panel.SetAnchoredPosition({0.0f, static_cast<float>(i % 20) * 60.0f - 600.0f});
    auto* image = panel.gameObject().AddComponent<platform::ui::Image>();
    if (i % 4 == 0) image->SetMaterial(scene.grey);
    if (i % 8 == 0) panel.gameObject().AddComponent<ZuvoEngine::CMultiGraphicButton>();
    platform::ui::RectTransform& labelRect = platform::ui::CreateUiObject("Label", &panel);
    labelRect.SetAnchors({0, 0}, {1, 1});
    labelRect.SetSizeDelta({0, 0});
    auto* label = labelRect.gameObject().AddComponent<platform::ui::Text>();
    label->SetText("Coins <color=#FFC83D><size=30>000000</size></color>");
    scene.counters.emplace_back(label);
    scene.counters.back().Init();
  }
  for (int i = 0; i < 16; ++i) {
    platform::ui::Canvas::willRenderCanvases().AddListener([&scene] { ++scene.willRenderCalls; });
  }
}

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_UiFrame(benchmark::State& state) {
  const int labels = static_cast<int>(state.range(0));
  Scene scene;
  Build(scene, labels);
  platform::NullRenderer renderer;
  const auto frame = [&renderer] { platform::World::Frame([&renderer] { platform::RenderSystem::Render(renderer); }); };
  for (int i = 0; i < 60; ++i) frame();  // warm: lists have their room, glyphs are measured

  long long frames = 0;
  long long allocated = 0;
  for (auto _ : state) {
    const long long before = allocations.load(std::memory_order_relaxed);
    frame();
    allocated += allocations.load(std::memory_order_relaxed) - before;
    ++frames;
  }

  // Counters counting: each label takes a new six-digit value every frame, formatted into a
  // kept buffer as a counter widget would.
  char value[16];
  std::string line;
  line.reserve(96);
  const auto setCounters = [&](int base) {
    for (std::size_t i = 0; i < scene.counters.size(); ++i) {
      const auto result = std::to_chars(value, value + sizeof value, base + static_cast<int>(i));
      line.assign("Coins <color=#FFC83D><size=30>");
      line.append(value, result.ptr);
      line.append("</size></color>");
      scene.counters[i].SetValue(line);
    }
  };
  for (int f = 0; f < 60; ++f) {  // warm: every label's text has its room
    setCounters(100000 + f * 7);
    frame();
  }
  const int counterFrames = 600;
  long long counterAllocated = 0;
  const double start = CpuSeconds();
  for (int f = 0; f < counterFrames; ++f) {
    const long long before = allocations.load(std::memory_order_relaxed);
    setCounters(200000 + f * 7);
    frame();
    counterAllocated += allocations.load(std::memory_order_relaxed) - before;
  }
  const double frameSeconds = (CpuSeconds() - start) / counterFrames;

  state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocated) / static_cast<double>(frames) : 0.0;
  state.counters["counter_allocs_per_frame"] = static_cast<double>(counterAllocated) / counterFrames;
  state.counters["frame_us"] = frameSeconds * 1e6;
  state.counters["labels"] = labels;
  benchmark::DoNotOptimize(scene.willRenderCalls);
  scene.counters.clear();
  platform::World::Reset();
}
BENCHMARK(BM_UiFrame)->Arg(40)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
