// The mixer at the frame's pace: Mix(1/60 s) headless with `voices` sources playing. Reports:
//   mix_us           CPU time of one Mix of a 60 Hz frame (800 frames of 48 kHz stereo);
//   allocs_per_mix   heap allocations per Mix once warm, counted by the replaced operator new
//                    (0 is the target: blocks are preallocated, sources are in a reserved list);
//   capture          1 when the mix is also written to a WAV file (in the temporary folder).
// The voices: a quarter looped music-like stereo clips, the rest mono effects at pitches from
// 0.8 to 1.6, half of them placed around a listener (pan and distance), one in eight restarted
// every frame as a burst of shots would be; groups under a master with decibel volumes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

#include "bench/CountingAllocator.h"

namespace {

using benchsupport::allocations;
using namespace platform;
using namespace platform::audio;

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

AudioClipPtr Tone(double seconds, double hz, int channels) {
  const auto frames = static_cast<std::size_t>(seconds * SampleRate);
  std::vector<float> data(frames * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < frames; ++i) {
    const float v = 0.2f * static_cast<float>(std::sin(2.0 * 3.141592653589793 * hz * static_cast<double>(i) / SampleRate));
    for (int c = 0; c < channels; ++c) data[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] = v;
  }
  return std::make_shared<const AudioClip>("tone", std::move(data), channels, SampleRate);
}

void BM_Mix(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  const bool capture = state.range(1) != 0;
  Time::UseFixedStep(1.0f / 60.0f);
  World::Reset();
  Log::SetStderrLevel(LogLevel::Error);
  AudioSystem::Shutdown();
  const std::string path = std::string(std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp") +
                           "/cobaltfern-audio-mix-bench.wav";
  if (capture) {
    std::string error;
    if (!AudioSystem::StartCapture(path, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  }

  AudioMixer mixer({{"Master", "", "MasterVolume"}, {"Music", "Master", "MusicVolume"}, {"Sfx", "Master", "SfxVolume"}});
  mixer.SetFloat("SfxVolume", -6.0f);
  GameObject::Create("Camera")->AddComponent<AudioListener>();
  const AudioClipPtr music = Tone(2.0, 220.0, 2);
  const AudioClipPtr shot = Tone(0.3, 660.0, 1);
  std::vector<AudioSource*> sources;
  for (int i = 0; i < voices; ++i) {
    GameObject* go = GameObject::Create("Voice");
    go->transform().SetPosition(glm::vec3(std::cos(i * 0.7f) * 8.0f, 0.0f, std::sin(i * 0.7f) * 8.0f));
    auto* s = go->AddComponent<AudioSource>();
    const bool isMusic = i % 4 == 0;
    s->clip = isMusic ? music : shot;
    s->outputAudioMixerGroup = mixer.FindGroup(isMusic ? "Music" : "Sfx");
    s->loop = true;
    s->pitch = isMusic ? 1.0f : 0.8f + 0.8f * static_cast<float>(i % 7) / 6.0f;
    s->volume = 0.5f;
    if (!isMusic && i % 2 == 1) s->spatialBlend = 1.0f;
    s->Play();
    sources.push_back(s);
  }
  World::Frame();
  for (int i = 0; i < 120; ++i) AudioSystem::Mix(1.0 / 60.0);  // warm

  long long mixes = 0;
  long long allocated = 0;
  double cpu = 0.0;
  for (auto _ : state) {
    for (std::size_t i = static_cast<std::size_t>(mixes % 8); i < sources.size(); i += 8) {
      if (i % 4 != 0) sources[i]->Play();  // a burst restarts some effects
    }
    const long long before = allocations.load(std::memory_order_relaxed);
    const double start = CpuSeconds();
    AudioSystem::Mix(1.0 / 60.0);
    cpu += CpuSeconds() - start;
    allocated += allocations.load(std::memory_order_relaxed) - before;
    ++mixes;
  }
  benchmark::DoNotOptimize(AudioSystem::LastPeak());
  AudioSystem::Shutdown();
  World::Reset();
  if (capture) std::remove(path.c_str());

  state.counters["mix_us"] = mixes > 0 ? cpu / static_cast<double>(mixes) * 1e6 : 0.0;
  state.counters["allocs_per_mix"] = mixes > 0 ? static_cast<double>(allocated) / static_cast<double>(mixes) : 0.0;
  state.counters["voices"] = voices;
  state.counters["capture"] = capture ? 1 : 0;
}
BENCHMARK(BM_Mix)->Args({32, 0})->Args({32, 1})->Args({128, 0})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
