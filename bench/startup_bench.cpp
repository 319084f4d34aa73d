// The game's start-up from the first scene to the arena, headless at 60 frames a second: once
// for a new player (empty data folder), once for a returning one (a saved game in place), and
// for returning players whose record holds a far level with no enemy line-up waiting, so the
// arena entry generates that level's enemies (level 1,000,000 is a boss level and works out the
// boss's statistics; 999,999 buys its line-up from the budget).
// Reports wall time per start-up and the frames it took.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <utility>
#include <string>

#include "game/Game.h"
#include "game/core/CGameController.h"
#include "game/core/CGameSystemManager.h"
#include "game/core/CPlayerDataManager.h"
#include "game/core/CSaveHandlerCobaltfern.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Task.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/io/Files.h"
#include "platform/io/Prefs.h"
#include "platform/render/NullRenderer.h"
#include "platform/scene/RenderSystem.h"

namespace {

using namespace Cobaltfern;

constexpr int FrameLimit = 60 * 60;

struct Setup {
  Setup() {
    char pattern[] = "/tmp/cobaltfern-startup-bench.XXXXXX";
    if (const char* dir = ::mkdtemp(pattern)) root = dir;
    platform::Log::SetStderrLevel(platform::LogLevel::Error);
    Cobaltfern::RegisterGame();
  }
  ~Setup() {
    if (!root.empty()) std::system(("rm -rf '" + root + "'").c_str());
  }
  std::string root;
};

Setup& TheSetup() {
  static Setup setup;
  return setup;
}

bool InArena() {
  if (CGameController::IsNull()) return false;
  const CGameSystemManager* systems = CGameController::Instance()->GameSystemManager();
  return systems != nullptr && systems->ActiveSystem() == EGameSystemType::Arena;
}

// One run of the game until the arena is the active game system; the frames it took, or -1.
int StartOnce(const std::string& folder) {
  platform::Files::SetPersistentDataPath(folder);
  platform::Files::CreateDirectory(folder);
  platform::Random::InitState(7);
  platform::Prefs::Load();
  platform::Time::UseFixedStep(1.0f / 60.0f);
  platform::Application::SetHeadless(true);
  platform::NullRenderer renderer;
  platform::World::LoadScene(FirstScene());
  int frames = 0;
  while (!InArena() && frames < FrameLimit) {
    ++frames;
    platform::Input::BeginFrame();
    platform::World::Frame([&] { platform::RenderSystem::Render(renderer); });
  }
  const bool arrived = InArena();
  platform::World::SendQuit();
  platform::Prefs::Save();
  platform::World::Shutdown();
  platform::Tasks::Clear();
  platform::World::Reset();
  return arrived ? frames : -1;
}

void BM_StartUpNewPlayer(benchmark::State& state) {
  Setup& setup = TheSetup();
  const std::string folder = setup.root + "/new";
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::system(("rm -rf '" + folder + "'").c_str());
    state.ResumeTiming();
    frames = StartOnce(folder);
    if (frames < 0) state.SkipWithError("the arena was not reached");
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_StartUpNewPlayer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartUpReturningPlayer(benchmark::State& state) {
  Setup& setup = TheSetup();
  const std::string folder = setup.root + "/saved";
  StartOnce(folder);  // the first run leaves a saved game behind
  int frames = 0;
  for (auto _ : state) {
    frames = StartOnce(folder);
    if (frames < 0) state.SkipWithError("the arena was not reached");
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_StartUpReturningPlayer)->Unit(benchmark::kMillisecond)->UseRealTime();

// The saved record's level and the number of its enemy records.
std::pair<std::int32_t, int> SavedLevelAndEnemies(const std::string& folder) {
  platform::Files::SetPersistentDataPath(folder);
  CSaveHandlerCobaltfern handler;
  CPlayerDataManager manager{handler};
  manager.Load();
  int enemies = 0;
  for (const SUnit& unit : manager.Units().GetUnits()) enemies += unit.Team() == ETeam::Enemy ? 1 : 0;
  return {manager.Progress().Level, enemies};
}

// Rewrites the saved record in the folder: the level given, and no enemy line-up waiting.
bool SetSavedLevel(const std::string& folder, std::int32_t level) {
  platform::Files::SetPersistentDataPath(folder);
  CSaveHandlerCobaltfern handler;
  CPlayerDataManager manager{handler};
  manager.Load();
  manager.Progress().Level = level;
  for (const SUnit& unit : manager.Units().GetUnits()) {
    if (unit.Team() == ETeam::Enemy) manager.Units().RemoveUnit(unit);
  }
  manager.Save();
  return manager.Progress().Level == level;
}

void BM_StartUpAtLevel(benchmark::State& state) {
  Setup& setup = TheSetup();
  const auto level = static_cast<std::int32_t>(state.range(0));
  const std::string folder = setup.root + "/level-" + std::to_string(level);
  StartOnce(folder);  // the first run leaves a saved game behind
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const bool set = SetSavedLevel(folder, level);
    state.ResumeTiming();
    if (!set) state.SkipWithError("the level could not be saved");
    frames = StartOnce(folder);
    if (frames < 0) state.SkipWithError("the arena was not reached");
  }
  state.counters["frames"] = frames;
  // What the last start saved: the level played and the line-up generated for it.
  const auto [saved, enemies] = SavedLevelAndEnemies(folder);
  state.counters["level"] = saved;
  state.counters["enemies"] = enemies;
}
BENCHMARK(BM_StartUpAtLevel)->Arg(999999)->Arg(1000000)->Arg(2147483647)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
