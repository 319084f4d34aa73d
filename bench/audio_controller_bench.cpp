// The audio controller in a battle's rhythm, headless at 1/60 s. Reports:
//   allocs_per_frame  heap allocations per frame once warm, counted by the replaced global
//                     operator new: every frame asks for shots and hits (the hits inside their
//                     exclusive window, so most are refused), and every second frame a looped
//                     engine sound starts, fades out over 0.2 s and stops, so voices are taken,
//                     cleaned up by their timer or by a stop, and reused all the time;
//   frame_ns          CPU time of one such frame (the plays, the world's frame, the mix);
//   play_ns           CPU time of one accepted one-shot play.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include "engine/presentation/audio/CAudioControllerBase.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

#include "bench/CountingAllocator.h"

namespace {

using benchsupport::allocations;
using namespace ZuvoEngine;

enum class ESound : int { None = 0, Shot = 1, Hit = 2, Engine = 3, Music = 4 };

class CClip final : public CConfigAudioClipBase<ESound> {};

class CController final : public CAudioControllerBase<ESound, CClip> {
 public:
  const CClip* GetAudioClip(ESound id) const override {
    const auto it = configs.find(id);
    return it != configs.end() ? it->second.get() : nullptr;
  }
  std::map<ESound, std::shared_ptr<CClip>> configs;
};

platform::audio::AudioClipPtr Clip(const char* name, float seconds) {
  std::vector<float> data(static_cast<std::size_t>(seconds * platform::audio::SampleRate));
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = (i % 100) < 50 ? 0.2f : -0.2f;
  return std::make_shared<const platform::audio::AudioClip>(name, std::move(data), 1, platform::audio::SampleRate);
}

CController* MakeController() {
  platform::GameObject* object = platform::GameObject::Create("AudioController");
  auto* controller = object->AddComponent<CController>();
  using platform::audio::AudioMixer;
  controller->mixer = std::make_shared<AudioMixer>(std::vector<AudioMixer::GroupSpec>{
      {"Master", "", "MasterVolume"}, {"Music", "Master", "MusicVolume"}, {"Sfx", "Master", "SfxVolume"}});
  controller->musicGroup = controller->mixer->FindGroup("Music");
  controller->sfxGroup = controller->mixer->FindGroup("Sfx");
  controller->poolSize = 16;
  auto add = [controller](ESound id, EAudioType type, float seconds, float window, RangedFloat pitch) {
    auto config = std::make_shared<CClip>();
    config->id = id;
    config->audioClipType = type;
    config->clips = {Clip("clip", seconds)};
    config->exclusiveTimeWindow = window;
    config->pitch = pitch;
    config->volume = {0.8f, 1.0f};
    controller->configs[id] = config;
  };
  add(ESound::Shot, EAudioType::Sfx, 0.25f, NAN, {0.9f, 1.1f});
  add(ESound::Hit, EAudioType::Sfx, 0.2f, 0.05f, {0.95f, 1.05f});
  add(ESound::Engine, EAudioType::Sfx, 1.0f, NAN, {1.0f, 1.0f});
  add(ESound::Music, EAudioType::Music, 8.0f, NAN, {1.0f, 1.0f});
  controller->Init();
  return controller;
}

// One battle frame of sound requests.
void BattleFrame(CController& controller, int frame, std::vector<CAudioSourceWrapper*>& loops) {
  controller.PlayClip(ESound::Shot, false, -1.0f);
  if (frame % 3 == 0) controller.PlayClip(ESound::Shot, false, -1.0f);
  for (int i = 0; i < 3; ++i) controller.PlayClip(ESound::Hit, false, -1.0f);
  if (frame % 2 == 0) {
    if (CAudioSourceWrapper* loop = controller.PlayClip(ESound::Engine, true, -1.0f)->AsWrapper()) {
      loops.push_back(loop);
    }
  }
  if (loops.size() > 3) {
    CAudioSourceWrapper* oldest = loops.front();
    loops.erase(loops.begin());
    oldest->FadeOut(0.2f, 0.0f, [oldest] { oldest->StopPlaying(); });
  }
  platform::World::Frame();
  platform::audio::AudioSystem::Mix(1.0 / 60.0);
}

void BM_AudioControllerBattleFrame(benchmark::State& state) {
  platform::Log::SetStderrLevel(platform::LogLevel::Error);
  platform::Time::UseFixedStep(1.0f / 60.0f);
  platform::World::Reset();
  CController* controller = MakeController();
  controller->PlayClip(ESound::Music, true, -1.0f);
  std::vector<CAudioSourceWrapper*> loops;
  loops.reserve(16);
  int frame = 0;
  for (; frame < 600; ++frame) BattleFrame(*controller, frame, loops);  // warm: the pool has grown

  long long frames = 0;
  long long allocated = 0;
  double frameSeconds = 0.0;
  for (auto _ : state) {
    const long long before = allocations.load(std::memory_order_relaxed);
    const auto start = std::chrono::steady_clock::now();
    BattleFrame(*controller, frame++, loops);
    frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    allocated += allocations.load(std::memory_order_relaxed) - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocated) / frames : 0.0;
  state.counters["frame_ns"] = frames > 0 ? frameSeconds * 1e9 / frames : 0.0;
  state.counters["voices"] = controller->AudioSourcePool()->Count();
  platform::World::Reset();
}
BENCHMARK(BM_AudioControllerBattleFrame)->Iterations(3000);

void BM_AudioControllerPlay(benchmark::State& state) {
  platform::Time::UseFixedStep(1.0f / 60.0f);
  platform::World::Reset();
  CController* controller = MakeController();
  for (auto _ : state) {
    IAudioSourceHandler* handle = controller->PlayClip(ESound::Shot, false, -1.0f);
    benchmark::DoNotOptimize(handle);
    state.PauseTiming();
    if (CAudioSourceWrapper* wrapper = handle->AsWrapper()) wrapper->StopPlaying();
    state.ResumeTiming();
  }
  platform::World::Reset();
}
BENCHMARK(BM_AudioControllerPlay);

}  // namespace

BENCHMARK_MAIN();
