// A full battle, 12 player units against 16 enemies, stepped headless at 1/60 s with the null
// renderer, from the fight button to the battle's result, in the real game root with its game
// screen and menus. Every frame is the game's whole frame (updates, routines, the UI, the null
// renderer recording the scene and the interface, the mixer). Reports per battle:
//   frame_median_us        CPU time of one frame, median over the battle;
//   frame_full_board_us    the same median over the frames that begin with every unit of both
//                          sides alive (the board at its fullest);
//   render_full_board_us   the renderer's share of those frames (median of its own time);
//   mixer_full_board_us    the mixer's share of those frames (median of its own time);
//   full_board_frames      how many frames began with every unit alive;
//   allocs_per_frame       heap allocations per frame of the fight after its first second (while
//                          both sides have units standing), counted by the replaced global
//                          operator new;
//   battle_allocs          heap allocations over every battle frame, from the first frame after
//                          the fight button to the last one before the result (the fight and the
//                          result sequence: the evaluation, the victory, defeat or draw with its
//                          sound, effect and shake); the frame that raises the result opens the
//                          result screen and is not a battle frame;
//   battle_max_frame_allocs the most allocations of one of those frames;
//   start_allocs           allocations of the fight button's start of the battle (outside the
//                          battle frames: the pools grow there to what the board needs);
//   sim_s_per_wall_s       simulated battle seconds per wall-clock second;
//   battle_s               simulated length of the battle;
//   warm_allocs_per_frame  allocs_per_frame for a second battle fought on the same arena right
//                          after the first, or -1 when the arena did not come back for it;
//   warm_result_allocs     allocations of that second battle's result sequence, from the fall of
//                          one side's last unit to the result;
//   warm_battle_allocs     battle_allocs of the second battle (-1 without one).
// BM_BattleSimulation fights the same first battle with the interface switched off for the
// battle frames (every canvas and the event system disabled, canvases switched on in a frame
// off again before the next) and no mixer: its frames are the
// arena's simulation (units, crowd, projectiles, effects, animators, camera, routines) and the
// null renderer recording the 3-D scene. It reports frame_median_us, frame_full_board_us,
// render_full_board_us, full_board_frames and battle_allocs of that battle, and
// update_full_board_us: the median of those full-board frames without the recording (the
// updates, routines and crowd alone); its digest matches BM_FullBattle's, since
// the interface does not touch the fight.
// The environment variable BATTLE_BENCH_SEED sets the random seed (default 11); each battle also
// prints a digest line (its length in frames and a hash of every unit's health and position at
// the result) so runs of one seed can be compared before and after a change; the simulation's
// line adds every projectile and effect pool's size at the result (p<kind>, e<kind>). With
// BATTLE_BENCH_TRACE_ALLOCATIONS set, every allocation of a battle frame writes its call stack
// to stderr (see CountingAllocator.h), followed by the frame's number and count.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/arena/CArenaLevelController.h"
#include "game/arena/effects/CParticleSystemManager.h"
#include "game/arena/projectiles/CProjectileManager.h"
#include "game/arena/units/CUnitBase.h"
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
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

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
  std::vector<double> fullBoardSeconds;
  std::vector<double> fullBoardRenderSeconds;
  std::vector<double> fullBoardMixSeconds;
  long long allocationsAfterFirstSecond = 0;
  int framesAfterFirstSecond = 0;
  long long battleAllocations = 0;
  long long maxFrameAllocations = 0;
  long long startAllocations = 0;
  long long resultAllocations = 0;
  double wallSeconds = 0.0;
  bool ended = false;
  std::uint64_t digest = 0;
  std::string pools;  // every projectile and effect pool's size at the result
};

struct SBattlePair {
  SBattleRun first;
  SBattleRun warm;
  bool warmFought = false;
};

// Frame hooks shared with the frame function: the renderer's and the mixer's time of the last frame.
double g_renderSeconds = 0.0;
double g_mixSeconds = 0.0;

std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
  hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
  return hash;
}

// Every listed unit's health and position, in list order, at the result.
std::uint64_t BoardDigest(const CUnitManager& units) {
  std::uint64_t hash = 1469598103934665603ULL;
  for (const ETeam team : {ETeam::Player, ETeam::Enemy}) {
    const std::vector<CUnitBase*>* list = units.GetUnits(team);
    if (list == nullptr) continue;
    for (const CUnitBase* unit : *list) {
      hash = Mix(hash, static_cast<std::uint64_t>(unit->Health().Health()));
      const glm::vec3 p = unit->Blackboard().Position;
      for (const float v : {p.x, p.y, p.z}) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        hash = Mix(hash, bits);
      }
    }
  }
  return hash;
}

// Switches the interface's canvases and event system off (and back on) for the simulation-only
// battle.
class InterfaceSwitch {
 public:
  // Also between the battle frames: the floating managers switch their canvases back on when
  // they hand out a health bar, number or badge, and those canvases are interface too.
  void Off() {
    canvases_.clear();
    platform::World::FindObjectsOfType<platform::ui::Canvas>(canvases_);
    for (platform::ui::Canvas* canvas : canvases_) Disable(canvas);
    if (platform::ui::EventSystem* events = platform::ui::EventSystem::current()) Disable(events);
  }
  void On() {
    for (platform::Ref<platform::Component>& component : disabled_) {
      if (component) component->SetEnabled(true);
    }
    disabled_.clear();
  }

 private:
  void Disable(platform::Component* component) {
    if (!component->enabled()) return;
    component->SetEnabled(false);
    disabled_.emplace_back(component);
  }
  std::vector<platform::Ref<platform::Component>> disabled_;
  std::vector<platform::ui::Canvas*> canvases_;
};

// "kind:items" of every projectile and effect pool.
std::string PoolSizes() {
  std::string text;
  if (const auto* projectiles = platform::World::FindObjectOfType<CProjectileManager>()) {
    for (int kind = 1; kind <= 3; ++kind) {
      if (const CProjectileQueue* queue = projectiles->GetPool(static_cast<EProjectile>(kind))) {
        text += fmt::format(" p{}:{}", kind, queue->AllItemsCount());
      }
    }
  }
  if (const auto* effects = platform::World::FindObjectOfType<CParticleSystemManager>()) {
    for (int kind = 1; kind <= 9; ++kind) {
      if (const CParticleSystemQueue* queue = effects->GetPool(static_cast<EParticleSystem>(kind))) {
        text += fmt::format(" e{}:{}", kind, queue->AllItemsCount());
      }
    }
  }
  return text;
}

// From the fight button to the battle's result, on a full board. With `interface` off, the
// canvases and the event system are off for the battle frames.
// One frame that began with the board full, kept out of line so a profiler can count those frames
// alone: valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*FullBoardFrame*'.
[[gnu::noinline]] void FullBoardFrame(const std::function<void()>& frame) { frame(); }

void Fight(CArenaLevelController& level, const std::function<void()>& frame, SBattleRun& run, bool interface = true) {
  FillBoard(*CGameController::Instance()->PlayerDataManager());
  level.Enable();  // a fresh entry puts every saved unit on its cell
  for (int i = 0; i < 3; ++i) frame();
  bool ended = false;
  const CUnitManager* units = platform::World::FindObjectOfType<CUnitManager>();
  level.OnBattleEnded.AddListener({&run, [&ended, &run, units](EBattleResult) {
                                     ended = true;
                                     if (units != nullptr) run.digest = BoardDigest(*units);
                                   }});
  InterfaceSwitch ui;
  if (!interface) ui.Off();
  const long long beforeStart = allocations.load(std::memory_order_relaxed);
  if (!level.TryStartBattle()) {
    ui.On();
    level.OnBattleEnded.RemoveListener(ZuvoEngine::CListener<EBattleResult>::Key(&run));
    return;
  }
  run.startAllocations = allocations.load(std::memory_order_relaxed) - beforeStart;
  const auto alive = [units] {
    return units == nullptr ? 0 : units->GetAliveUnits(ETeam::Player) + units->GetAliveUnits(ETeam::Enemy);
  };
  const auto fighting = [units] {
    return units == nullptr || (units->GetAliveUnits(ETeam::Player) > 0 && units->GetAliveUnits(ETeam::Enemy) > 0);
  };
  const int board = alive();
  run.frameSeconds.reserve(FrameLimit);
  run.fullBoardSeconds.reserve(FrameLimit);
  run.fullBoardRenderSeconds.reserve(FrameLimit);
  run.fullBoardMixSeconds.reserve(FrameLimit);
  const bool trace = std::getenv("BATTLE_BENCH_TRACE_ALLOCATIONS") != nullptr;
  const auto wallStart = std::chrono::steady_clock::now();
  for (int n = 0; n < FrameLimit && !ended; ++n) {
    if (!interface) ui.Off();  // outside the frame's time and count
    const bool fullBoard = alive() == board;
    const long long allocationsBefore = allocations.load(std::memory_order_relaxed);
    if (trace) benchsupport::traceAllocations = true;
    const double start = CpuSeconds();
    if (fullBoard) {
      FullBoardFrame(frame);
    } else {
      frame();
    }
    const double seconds = CpuSeconds() - start;
    benchsupport::traceAllocations = false;
    run.frameSeconds.push_back(seconds);
    if (fullBoard) {
      run.fullBoardSeconds.push_back(seconds);
      run.fullBoardRenderSeconds.push_back(g_renderSeconds);
      run.fullBoardMixSeconds.push_back(g_mixSeconds);
    }
    const long long made = allocations.load(std::memory_order_relaxed) - allocationsBefore;
    if (!ended) {
      run.battleAllocations += made;
      run.maxFrameAllocations = std::max(run.maxFrameAllocations, made);
      if (trace && made > 0) std::fprintf(stderr, "-- frame %d of the battle: %lld allocation(s)\n", n, made);
    }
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
  run.pools = PoolSizes();
  ui.On();
  level.OnBattleEnded.RemoveListener(ZuvoEngine::CListener<EBattleResult>::Key(&run));
}

// With `interface` off: the first battle only, with the interface off and no mixer.
SBattlePair RunBattle(unsigned seed, bool interface) {
  // Every run starts from a new player: the game saves its progress as it goes, and a record
  // left by the run before would give this one another level and board.
  std::error_code ignored;
  std::filesystem::remove_all(platform::Files::Join(TheSetup().folder, "GameSave"), ignored);
  platform::Time::UseFixedStep(1.0f / 60.0f);
  platform::World::Reset();
  platform::Random::InitState(static_cast<int>(seed));
  CBaseGame::CreateInstance();
  CGameController::CreateInstance();
  platform::NullRenderer renderer;
  bool mixer = true;
  const std::function<void()> frame = [&] {
    platform::World::Frame([&] {
      const double start = CpuSeconds();
      platform::RenderSystem::Render(renderer);
      g_renderSeconds = CpuSeconds() - start;
    });
    const double mixStart = CpuSeconds();
    if (mixer) platform::audio::AudioSystem::Mix(1.0 / 60.0);  // the mixer runs as in the game's frame loop
    g_mixSeconds = CpuSeconds() - mixStart;
  };
  CGameController::Instance()->GameSystemManager()->LoadGameSystem(EGameSystemType::Arena, false, {});
  for (int i = 0; i < 5; ++i) frame();
  CArenaLevelController* level = platform::World::FindObjectOfType<CArenaLevelController>();
  SBattlePair pair;
  if (level == nullptr) return pair;
  mixer = interface;
  Fight(*level, frame, pair.first, interface);
  mixer = true;
  if (pair.first.ended && interface) {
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
    Fight(*level, frame, pair.warm);
    pair.warmFought = pair.warm.ended && pair.warm.framesAfterFirstSecond > 0;
  }
  platform::World::Reset();
  return pair;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
  return values[values.size() / 2];
}

double PerFrame(long long count, int frames) { return frames > 0 ? static_cast<double>(count) / frames : 0.0; }

unsigned Seed() {
  const char* text = std::getenv("BATTLE_BENCH_SEED");
  return text != nullptr ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : 11u;
}

// Runs the seeded battle once per iteration (with the interface and renderer, or the simulation
// alone) and reports the mean over iterations of what `report` adds up for each run.
template <typename Report>
void RunBattles(benchmark::State& state, bool withInterface, Report report) {
  TheSetup();
  const unsigned seed = Seed();
  std::map<std::string, double> sums;
  int runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SBattlePair pair = RunBattle(seed, withInterface);
    state.ResumeTiming();
    if (!pair.first.ended || pair.first.frameSeconds.empty()) {
      state.SkipWithError("the battle did not end");
      return;
    }
    report(seed, pair, sums);
    ++runs;
  }
  if (runs == 0) return;
  for (const auto& [name, sum] : sums) state.counters[name] = sum / runs;
}

void BM_FullBattle(benchmark::State& state) {
  RunBattles(state, true, [](unsigned seed, const SBattlePair& pair, std::map<std::string, double>& sums) {
    const SBattleRun& run = pair.first;
    std::fprintf(stderr, "battle digest (seed %u): first %zu frames, %016llx; warm %zu frames, %016llx\n", seed,
                 run.frameSeconds.size(), static_cast<unsigned long long>(run.digest), pair.warm.frameSeconds.size(),
                 static_cast<unsigned long long>(pair.warm.digest));
    sums["frame_median_us"] += Median(run.frameSeconds) * 1e6;
    sums["frame_full_board_us"] += Median(run.fullBoardSeconds) * 1e6;
    sums["render_full_board_us"] += Median(run.fullBoardRenderSeconds) * 1e6;
    sums["mixer_full_board_us"] += Median(run.fullBoardMixSeconds) * 1e6;
    sums["full_board_frames"] += static_cast<double>(run.fullBoardSeconds.size());
    sums["allocs_per_frame"] += PerFrame(run.allocationsAfterFirstSecond, run.framesAfterFirstSecond);
    sums["battle_allocs"] += static_cast<double>(run.battleAllocations);
    sums["battle_max_frame_allocs"] += static_cast<double>(run.maxFrameAllocations);
    sums["start_allocs"] += static_cast<double>(run.startAllocations);
    const double simulated = static_cast<double>(run.frameSeconds.size()) / 60.0;
    sums["sim_s_per_wall_s"] += simulated / run.wallSeconds;
    sums["battle_s"] += simulated;
    sums["warm_allocs_per_frame"] +=
        pair.warmFought ? PerFrame(pair.warm.allocationsAfterFirstSecond, pair.warm.framesAfterFirstSecond) : -1.0;
    sums["warm_result_allocs"] += pair.warmFought ? static_cast<double>(pair.warm.resultAllocations) : -1.0;
    sums["warm_battle_allocs"] += pair.warmFought ? static_cast<double>(pair.warm.battleAllocations) : -1.0;
  });
}
BENCHMARK(BM_FullBattle)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_BattleSimulation(benchmark::State& state) {
  RunBattles(state, false, [](unsigned seed, const SBattlePair& pair, std::map<std::string, double>& sums) {
    const SBattleRun& run = pair.first;
    std::fprintf(stderr, "battle digest (seed %u, simulation only): first %zu frames, %016llx; pools%s\n", seed,
                 run.frameSeconds.size(), static_cast<unsigned long long>(run.digest), run.pools.c_str());
    sums["frame_median_us"] += Median(run.frameSeconds) * 1e6;
    sums["frame_full_board_us"] += Median(run.fullBoardSeconds) * 1e6;
    sums["render_full_board_us"] += Median(run.fullBoardRenderSeconds) * 1e6;
    std::vector<double> updates(run.fullBoardSeconds.size());
    for (std::size_t i = 0; i < updates.size(); ++i) updates[i] = run.fullBoardSeconds[i] - run.fullBoardRenderSeconds[i];
    sums["update_full_board_us"] += Median(std::move(updates)) * 1e6;
    sums["full_board_frames"] += static_cast<double>(run.fullBoardSeconds.size());
    sums["battle_allocs"] += static_cast<double>(run.battleAllocations);
  });
}
BENCHMARK(BM_BattleSimulation)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
