// A full battle, 12 player units against 16 enemies, stepped headless at 1/60 s with the null
// renderer, from the fight button to the battle's result. Reports per battle:
//   frame_median_us      CPU time of one frame, median over the battle;
//   allocs_per_frame     heap allocations per frame of the fight after its first second (while
//                        both sides have units standing), counted by the replaced global
//                        operator new;
//   sim_s_per_wall_s     simulated battle seconds per wall-clock second;
//   battle_s             simulated length of the battle;
//   warm_allocs_per_frame the same count for a second battle fought on the same arena right
//                        after the first (its pools already hold what a battle needs), or -1
//                        when the arena did not come back for it;
//   warm_result_allocs   allocations of that second battle's result sequence, from the fall of
//                        one side's last unit to the result (its routines, the result's effect
//                        on its first play).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/arena/CArenaLevelController.h"
#include "game/arena/units/CUnitManager.h"
#include "game/core/CBaseGame.h"
#include "game/core/CGameController.h"
#include "game/core/CGameSystemManager.h"
#include "game/core/CPlayerDataManager.h"
#include "game/interface/menus/CMenuManager.h"
#include "game/interface/menus/wheel/CMenuArenaWheel.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/io/Files.h"
#include "platform/render/NullRenderer.h"
#include "platform/scene/RenderSystem.h"

#include "bench/CountingAllocator.h"
#include "platform/audio/Audio.h"

namespace {
using benchsupport::allocations;
}  // namespace

namespace {

using namespace Cobaltfern;

constexpr int FrameLimit = 60 * 180;

struct Setup {
  Setup() {
    char pattern[] = "/tmp/cobaltfern-battle-bench.XXXXXX";
    if (const char* dir = ::mkdtemp(pattern)) {
      folder = dir;
      platform::Files::SetPersistentDataPath(folder);
    }
    platform::Log::SetStderrLevel(platform::LogLevel::Error);
    RegisterGame();
  }
  ~Setup() {
    if (!folder.empty()) std::system(("rm -rf '" + folder + "'").c_str());
  }
  std::string folder;
};

Setup& TheSetup() {
  static Setup setup;
  return setup;
}

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Player rows 0 to 2 and enemy rows 3 to 6 of the 4 x 7 board, all taken.
void FillBoard(CPlayerDataManager& data) {
  CPlayerDataUnits& units = data.Units();
  for (const SUnit& record : units.GetUnits()) units.RemoveUnit(record);
  const EUnit player[] = {EUnit::Tank_04_VT1, EUnit::Tank_03_Challenger, EUnit::Helicopter_03_Alouette};
  const EUnit enemy[] = {EUnit::Tank_03_Challenger, EUnit::Tank_02_STRV, EUnit::Helicopter_02_Fiat, EUnit::Tank_03_Challenger};
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 4; ++x) {
      const bool mine = y <= 2;
      const EUnit kind = mine ? player[(x + y) % 3] : enemy[(x + y) % 4];
      units.AddUnit(SUnit::OnBoard(kind, mine ? ETeam::Player : ETeam::Enemy, {x, y}));
    }
  }
}

struct SBattleRun {
  std::vector<double> frameSeconds;
  long long allocationsAfterFirstSecond = 0;
  int framesAfterFirstSecond = 0;
  double wallSeconds = 0.0;
  bool ended = false;
  long long resultAllocations = 0;
  double warmAllocationsPerFrame = -1.0;
  long long warmResultAllocations = -1;
};

// From the fight button to the battle's result, on a full board.
void Fight(CArenaLevelController& level, const std::function<void()>& frame, SBattleRun& run) {
  FillBoard(*CGameController::Instance()->PlayerDataManager());
  level.Enable();  // a fresh entry puts every saved unit on its cell
  for (int i = 0; i < 3; ++i) frame();
  bool ended = false;
  level.OnBattleEnded.AddListener({&run, [&ended](EBattleResult) { ended = true; }});
  if (!level.TryStartBattle()) {
    level.OnBattleEnded.RemoveListener(ZuvoEngine::CListener<EBattleResult>::Key(&run));
    return;
  }
  const CUnitManager* units = platform::World::FindObjectOfType<CUnitManager>();
  const auto fighting = [units] {
    return units == nullptr || (units->GetAliveUnits(ETeam::Player) > 0 && units->GetAliveUnits(ETeam::Enemy) > 0);
  };
  run.frameSeconds.reserve(FrameLimit);
  const auto wallStart = std::chrono::steady_clock::now();
  for (int n = 0; n < FrameLimit && !ended; ++n) {
    const long long allocationsBefore = allocations.load(std::memory_order_relaxed);
    const double start = CpuSeconds();
    frame();
    run.frameSeconds.push_back(CpuSeconds() - start);
    const long long made = allocations.load(std::memory_order_relaxed) - allocationsBefore;
    // Once a side is out the result sequence runs (its routines, the result effect, then the
    // wheel): counted apart from the fight, up to the result.
    if (!fighting()) {
      if (!ended) run.resultAllocations += made;
    } else if (n >= 60) {
      run.allocationsAfterFirstSecond += made;
      ++run.framesAfterFirstSecond;
    }
  }
  run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  run.ended = ended;
  level.OnBattleEnded.RemoveListener(ZuvoEngine::CListener<EBattleResult>::Key(&run));
}

SBattleRun RunBattle() {
  // Every run starts from a new player: the game saves its progress as it goes, and a record
  // left by the run before would give this one another level and board.
  std::error_code ignored;
  std::filesystem::remove_all(platform::Files::Join(TheSetup().folder, "GameSave"), ignored);
  platform::Time::UseFixedStep(1.0f / 60.0f);
  platform::World::Reset();
  platform::Random::InitState(11);
  CBaseGame::CreateInstance();
  CGameController::CreateInstance();
  platform::NullRenderer renderer;
  const std::function<void()> frame = [&] {
    platform::World::Frame([&] { platform::RenderSystem::Render(renderer); });
    platform::audio::AudioSystem::Mix(1.0 / 60.0);  // the mixer runs as in the game's frame loop
  };
  CGameController::Instance()->GameSystemManager()->LoadGameSystem(EGameSystemType::Arena, false, {});
  for (int i = 0; i < 5; ++i) frame();
  CArenaLevelController* level = platform::World::FindObjectOfType<CArenaLevelController>();
  SBattleRun run;
  if (level == nullptr) return run;
  Fight(*level, frame, run);
  if (run.ended) {
    // Close the result wheel as the player would and fight again on the same arena.
    for (int i = 0; i < 600; ++i) {
      frame();
      CMenuManager* menus = CGameController::Instance()->MenuManager();
      auto* wheel = menus != nullptr ? menus->GetExistingMenu<CMenuArenaWheel>(ToId(EMenuId::ArenaWheel)) : nullptr;
      if (wheel != nullptr && wheel->MenuState() == ZuvoEngine::EMenuState::Opened) {
        wheel->DiscardReward();  // what its close button does
        break;
      }
    }
    for (int i = 0; i < 120; ++i) frame();
    SBattleRun warm;
    Fight(*level, frame, warm);
    if (warm.ended && warm.framesAfterFirstSecond > 0) {
      run.warmAllocationsPerFrame =
          static_cast<double>(warm.allocationsAfterFirstSecond) / warm.framesAfterFirstSecond;
      run.warmResultAllocations = warm.resultAllocations;
    }
  }
  platform::World::Reset();
  return run;
}

void BM_FullBattle(benchmark::State& state) {
  TheSetup();
  double medianSum = 0.0;
  double allocationsSum = 0.0;
  double speedSum = 0.0;
  double lengthSum = 0.0;
  double warmSum = 0.0;
  double warmResultSum = 0.0;
  int runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SBattleRun run = RunBattle();
    state.ResumeTiming();
    if (!run.ended || run.frameSeconds.empty()) {
      state.SkipWithError("the battle did not end");
      return;
    }
    std::vector<double> sorted = run.frameSeconds;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
    medianSum += sorted[sorted.size() / 2] * 1e6;
    allocationsSum += run.framesAfterFirstSecond > 0
                          ? static_cast<double>(run.allocationsAfterFirstSecond) / run.framesAfterFirstSecond
                          : 0.0;
    const double simulated = static_cast<double>(run.frameSeconds.size()) / 60.0;
    speedSum += simulated / run.wallSeconds;
    lengthSum += simulated;
    warmSum += run.warmAllocationsPerFrame;
    warmResultSum += static_cast<double>(run.warmResultAllocations);
    ++runs;
  }
  if (runs == 0) return;
  state.counters["frame_median_us"] = medianSum / runs;
  state.counters["allocs_per_frame"] = allocationsSum / runs;
  state.counters["sim_s_per_wall_s"] = speedSum / runs;
  state.counters["battle_s"] = lengthSum / runs;
  state.counters["warm_allocs_per_frame"] = warmSum / runs;
  state.counters["warm_result_allocs"] = warmResultSum / runs;
}
BENCHMARK(BM_FullBattle)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
