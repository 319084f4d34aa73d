#pragma once
// A controller over a test enumeration with records kept in a map, short clips made in memory,
// and a world stepped at 60 frames a second.

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/presentation/audio/CAudioControllerBase.h"
#include "platform/audio/Audio.h"
#include "platform/core/Object.h"
#include "support/WorldFixture.h"

namespace ZuvoEngine::audiotest {

enum class ESound : int { None = 0, Shot = 1, Hit = 2, Music = 3, Loop = 4, Empty = 5, Coins = 6 };

class CTestClip final : public CConfigAudioClipBase<ESound> {};

class CTestAudioController final : public CAudioControllerBase<ESound, CTestClip> {
 public:
  const CTestClip* GetAudioClip(ESound id) const override {
    const auto it = configs.find(id);
    return it != configs.end() ? it->second.get() : nullptr;
  }
  float GetSystemVolume() const override { return systemVolume; }

  std::map<ESound, std::shared_ptr<CTestClip>> configs;
  float systemVolume = 1.0f;
};

// A mono clip of `seconds` at 48 kHz (a quiet tone, so a mix of it is not silence).
inline platform::audio::AudioClipPtr MakeClip(const std::string& name, float seconds) {
  const auto frames = static_cast<std::size_t>(std::lround(seconds * platform::audio::SampleRate));
  std::vector<float> data(frames);
  for (std::size_t i = 0; i < frames; ++i) data[i] = 0.25f * std::sin(static_cast<float>(i) * 0.05f);
  return std::make_shared<const platform::audio::AudioClip>(name, std::move(data), 1, platform::audio::SampleRate);
}

class AudioControllerTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    MakeController(4);
  }

  // A new controller (the one the tests use from here on) with a pool of `poolSize` voices.
  void MakeController(int poolSize) {
    platform::GameObject* object = platform::GameObject::Create("AudioController");
    controller = object->AddComponent<CTestAudioController>();
    using platform::audio::AudioMixer;
    controller->mixer = std::make_shared<AudioMixer>(std::vector<AudioMixer::GroupSpec>{
        {"Master", "", "MasterVolume"}, {"Music", "Master", "MusicVolume"}, {"Sfx", "Master", "SfxVolume"}});
    controller->musicGroup = controller->mixer->FindGroup("Music");
    controller->sfxGroup = controller->mixer->FindGroup("Sfx");
    controller->poolSize = poolSize;
    controller->poolHolder = &platform::GameObject::Create("Pool", &object->transform())->transform();

    Add(ESound::Shot, EAudioType::Sfx, {MakeClip("Shot", 1.0f)});
    Add(ESound::Hit, EAudioType::Sfx, {MakeClip("Hit", 0.5f)});
    Add(ESound::Music, EAudioType::Music, {MakeClip("Music", 4.0f)});
    Add(ESound::Loop, EAudioType::Sfx, {MakeClip("Loop", 0.25f)});
    Add(ESound::Empty, EAudioType::Sfx, {});
    Add(ESound::Coins, EAudioType::Sfx, {MakeClip("CoinsA", 0.3f), MakeClip("CoinsB", 0.3f)});
    controller->Init();
  }

  CTestClip& Add(ESound id, EAudioType type, AudioClipList clips) {
    auto config = std::make_shared<CTestClip>();
    config->id = id;
    config->audioClipType = type;
    config->clips = std::move(clips);
    controller->configs[id] = config;
    return *config;
  }
  CTestClip& Config(ESound id) { return *controller->configs.at(id); }

  // The wrapper behind a handle, or null for the dummy.
  static CAudioSourceWrapper* Wrapper(IAudioSourceHandler* handle) { return handle->AsWrapper(); }
  CAudioSourceWrapper* Play(ESound id, bool loop = false, float duration = -1.0f) {
    return Wrapper(controller->PlayClip(id, loop, duration));
  }
  float Decibels(const char* parameter) const {
    float db = 1234.0f;
    EXPECT_TRUE(controller->mixer->GetFloat(parameter, db));
    return db;
  }
  int BusyWrappers() const {
    int n = 0;
    CAudioSourcePool* pool = controller->AudioSourcePool();
    for (int i = 0; i < pool->Count(); ++i) n += pool->At(i) != nullptr && pool->At(i)->IsUsed() ? 1 : 0;
    return n;
  }

  CTestAudioController* controller = nullptr;
};

}  // namespace ZuvoEngine::audiotest
