// The coin counter at work, headless at 1/60 s into the null renderer, once its pool is warm.
// Reports:
//   emit_allocs             heap allocations of one earning's start (its 20 coins set off);
//   flight_allocs_per_frame heap allocations per frame while the 20 coins fly;
//   count_allocs_per_frame  the same while the counter counts up after they landed;
//   flight_frame_us         CPU time of one frame with the coins in the air.
#include <benchmark/benchmark.h>

#include <ctime>

#include "engine/presentation/animation/CUiSheetParticleModule.h"
#include "game/core/CPlayerDataManager.h"
#include "game/core/CPlayerDataServices.h"
#include "game/core/CSaveHandlerCobaltfern.h"
#include "game/interface/widgets/CUiCurrency.h"
#include "game/interface/widgets/CUiNumber.h"
#include "game/interface/widgets/WidgetTemplates.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/device/Screen.h"
#include "platform/render/NullRenderer.h"
#include "platform/scene/RenderSystem.h"
#include "platform/ui/Canvas.h"

#include "bench/CountingAllocator.h"

namespace {

using benchsupport::allocations;
using namespace Cobaltfern;

// The record's services without analytics: the benchmark measures the widgets.
class QuietServices final : public IPlayerDataServices {
 public:
  QuietServices() { SetPlayerDataServices(this); }
  ~QuietServices() override { SetPlayerDataServices(nullptr); }
  void SendCurrencyChanged(ECurrency, const Quad&, const Quad&, ERewardSource) override {}
  void PlayCoinsSound() override {}
};

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_CoinCounter(benchmark::State& state) {
  platform::Time::UseFixedStep(1.0f / 60.0f);
  platform::World::Reset();
  platform::Log::SetStderrLevel(platform::LogLevel::Error);
  platform::Screen::Set(720, 1280);
  QuietServices services;
  CSaveHandlerCobaltfern handler;
  CPlayerDataManager manager{handler};
  platform::ui::RectTransform& root = platform::ui::CreateUiObject("Canvas");
  root.gameObject().AddComponent<platform::ui::Canvas>();
  root.gameObject().AddComponent<platform::ui::CanvasScaler>();
  CUiCurrency* counter = WidgetTemplates::BuildCurrencyCounter(root, {0.0f, 1.0f}, {150.0f, -60.0f});
  ZuvoEngine::CUiSheetParticleModule* coins = WidgetTemplates::BuildCoinParticles(root);
  platform::NullRenderer renderer;
  const auto frame = [&renderer] { platform::World::Frame([&renderer] { platform::RenderSystem::Render(renderer); }); };
  frame();
  counter->Init(&manager, coins, nullptr);
  const glm::vec3 from(360.0f, 300.0f, 0.0f);
  const auto earn = [&] { manager.Currency().AddCurrency(ECurrency::SoftCurrency, Quad(5000), ERewardSource::ArenaWheel, from); };
  for (int round = 0; round < 3; ++round) {  // warm: the pool holds its coins, the lists their room
    earn();
    for (int i = 0; i < 240; ++i) frame();
  }

  long long emitAllocs = 0;
  long long flightAllocs = 0;
  long long flightFrames = 0;
  long long countAllocs = 0;
  long long countFrames = 0;
  double flightSeconds = 0.0;
  long long rounds = 0;
  for (auto _ : state) {
    long long before = allocations.load(std::memory_order_relaxed);
    earn();
    emitAllocs += allocations.load(std::memory_order_relaxed) - before;
    while (!coins->runningParticles.empty()) {
      before = allocations.load(std::memory_order_relaxed);
      const double start = CpuSeconds();
      frame();
      flightSeconds += CpuSeconds() - start;
      flightAllocs += allocations.load(std::memory_order_relaxed) - before;
      ++flightFrames;
    }
    while (counter->label->IsCounting()) {
      before = allocations.load(std::memory_order_relaxed);
      frame();
      countAllocs += allocations.load(std::memory_order_relaxed) - before;
      ++countFrames;
    }
    for (int i = 0; i < 30; ++i) frame();  // the punch ends
    ++rounds;
  }
  const auto per = [](long long n, long long d) { return d > 0 ? static_cast<double>(n) / static_cast<double>(d) : 0.0; };
  state.counters["emit_allocs"] = per(emitAllocs, rounds);
  state.counters["flight_allocs_per_frame"] = per(flightAllocs, flightFrames);
  state.counters["count_allocs_per_frame"] = per(countAllocs, countFrames);
  state.counters["flight_frame_us"] = flightFrames > 0 ? flightSeconds / static_cast<double>(flightFrames) * 1e6 : 0.0;
  platform::World::Reset();
}
BENCHMARK(BM_CoinCounter)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
