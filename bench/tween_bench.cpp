// The tween runner stepped by the frame, headless at 1/60 s. Reports:
//   allocs_per_frame      heap allocations per frame with the tweens running, once warm,
//                         counted by the replaced global operator new;
//   restart_allocs_per_frame the same while every frame kills a share of the tweens by their
//                         object and starts new ones in their place (a tweener replaying);
//   step_ns               CPU time of one step of the runner;
//   idle_step_ns          the same with no tween alive.
// The scene: `tweens` objects, each with an endless loop of one kind (local move, scale, punch,
// world rotation, anchored move, canvas-group fade, graphic colour, a float through a getter
// and setter) and every eighth with a looping sequence of a fade, an interval and a callback.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

#include "bench/CountingAllocator.h"

namespace {
using benchsupport::allocations;
}  // namespace

namespace {

using platform::Ease;
using platform::LoopType;
using platform::Tweens;

struct Scene {
  std::vector<platform::ui::RectTransform*> objects;
  std::vector<float> values;
  int callbacks = 0;
};

// Starts the endless tween of kind `i % 8` on object `i`.
void StartTween(Scene& scene, int i) {
  platform::ui::RectTransform& rect = *scene.objects[static_cast<std::size_t>(i)];
  platform::Transform& t = rect.transform();
  switch (i % 8) {
    case 0: Tweens::LocalMove(t, glm::vec3(0, 40, 0), 0.6f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutQuad); break;
    case 1: Tweens::Scale(t, 1.2f, 0.6f).SetLoops(-1, LoopType::Yoyo).SetUpdate(true); break;
    case 2: Tweens::PunchScale(t, glm::vec3(0.3f), 0.4f, 0, 0.0f).SetLoops(-1); break;
    case 3: Tweens::Rotate(t, glm::vec3(0, 0, 360), 2.0f, platform::RotateMode::FastBeyond360)
                .SetRelative()
                .SetEase(Ease::Linear)
                .SetLoops(-1);
            break;
    case 4: Tweens::AnchorPos(rect, glm::vec2(30, 0), 0.6f).SetLoops(-1, LoopType::Restart); break;
    case 5: Tweens::Fade(*rect.gameObject().GetComponent<platform::ui::CanvasGroup>(), 0.0f, 0.6f)
                .SetLoops(-1, LoopType::Yoyo);
            break;
    case 6: Tweens::Colour(*rect.gameObject().GetComponent<platform::ui::Image>(), platform::Color(1, 0, 0, 1), 0.6f)
                .SetLoops(-1, LoopType::Yoyo);
            break;
    case 7: {
      float* v = &scene.values[static_cast<std::size_t>(i)];
      Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.6f)
          .SetTarget(&rect.gameObject())
          .SetLoops(-1, LoopType::Yoyo);
      int* calls = &scene.callbacks;
      Tweens::Sequence()
          .Append(Tweens::Fade(*rect.gameObject().GetComponent<platform::ui::CanvasGroup>(), 0.5f, 0.3f))
          .AppendInterval(0.2f)
          .AppendCallback([calls] { ++*calls; })
          .SetTarget(&rect.gameObject())
          .SetLoops(-1, LoopType::Restart);
      break;
    }
  }
}

void Build(Scene& scene, int count) {
  platform::Time::UseFixedStep(1.0f / 60.0f);
  platform::World::Reset();
  platform::Log::SetStderrLevel(platform::LogLevel::Error);
  platform::ui::RectTransform& root = platform::ui::CreateUiObject("Canvas");
  root.gameObject().AddComponent<platform::ui::Canvas>();
  scene.objects.clear();
  scene.values.assign(static_cast<std::size_t>(count), 0.0f);
  for (int i = 0; i < count; ++i) {
    platform::ui::RectTransform& rect = platform::ui::CreateUiObject("Item", &root);
    rect.gameObject().AddComponent<platform::ui::CanvasGroup>();
    rect.gameObject().AddComponent<platform::ui::Image>();
    scene.objects.push_back(&rect);
  }
  Tweens::Reserve(count * 2);
  for (int i = 0; i < count; ++i) StartTween(scene, i);
}

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_TweensRunning(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Scene scene;
  Build(scene, count);
  for (int i = 0; i < 120; ++i) platform::World::Frame();  // warm: every kind has started and looped

  long long frames = 0;
  long long allocated = 0;
  for (auto _ : state) {
    const long long before = allocations.load(std::memory_order_relaxed);
    platform::World::Frame();
    allocated += allocations.load(std::memory_order_relaxed) - before;
    ++frames;
  }

  // The runner's own step, timed apart from the rest of the frame.
  const int steps = 2000;
  const double start = CpuSeconds();
  for (int i = 0; i < steps; ++i) Tweens::Step(1.0f / 60.0f, 1.0f / 60.0f);
  const double stepSeconds = (CpuSeconds() - start) / steps;

  // A tweener replaying: a share of the objects is killed by target and started again, every frame.
  long long restartAllocated = 0;
  const int restartFrames = 600;
  for (int f = 0; f < restartFrames; ++f) {
    const long long before = allocations.load(std::memory_order_relaxed);
    for (int i = f % 8; i < count; i += 16) {
      if (i % 8 == 7) continue;  // the getter-and-setter kinds allocate their callbacks when made
      Tweens::Kill(&scene.objects[static_cast<std::size_t>(i)]->gameObject());
      StartTween(scene, i);
    }
    platform::World::Frame();
    restartAllocated += allocations.load(std::memory_order_relaxed) - before;
  }

  platform::World::Reset();
  const double idleStart = CpuSeconds();
  for (int i = 0; i < steps * 10; ++i) Tweens::Step(1.0f / 60.0f, 1.0f / 60.0f);
  const double idleSeconds = (CpuSeconds() - idleStart) / (steps * 10);

  state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocated) / frames : 0.0;
  state.counters["restart_allocs_per_frame"] = static_cast<double>(restartAllocated) / restartFrames;
  state.counters["step_ns"] = stepSeconds * 1e9;
  state.counters["idle_step_ns"] = idleSeconds * 1e9;
  state.counters["tweens"] = count + count / 8;
  benchmark::DoNotOptimize(scene.callbacks);
}
BENCHMARK(BM_TweensRunning)->Arg(64)->Arg(512)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
