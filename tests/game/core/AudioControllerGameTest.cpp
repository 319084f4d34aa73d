// The game's sound records and its audio controller on the game root.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "game/Game.h"
#include "game/core/CAudioController.h"
#include "game/core/CBaseGame.h"
#include "game/core/CResources.h"
#include "game/core/GameSound.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "tests/game/core/ConfigTestSupport.h"

namespace Cobaltfern {
namespace {

using nlohmann::json;
using platform::LogCapture;
using platform::LogLevel;
using testing::ContentTest;
using testing::Record;
using ZuvoEngine::EAudioType;

// Every sound id has a record with its clip loaded from the shipped WAV files.
TEST_F(ContentTest, EverySoundHasALoadedClip) {
  LogCapture log;
  ASSERT_TRUE(resources->Init());
  EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
  for (const auto& entry : EnumMembers<EAudio>()) {
    if (entry.value == EAudio::None) continue;
    const CConfigAudioClip* config = resources->AudioClips().GetConfig(entry.value);
    ASSERT_NE(config, nullptr) << entry.name;
    ASSERT_GE(config->GetTotalClips(), 1) << entry.name;
    for (const auto& clip : config->GetClips()) {
      ASSERT_NE(clip, nullptr) << entry.name;
      EXPECT_GT(clip->length(), 0.0f) << entry.name;
    }
    EXPECT_NE(config->GetAudioClipType(), EAudioType::None) << entry.name;
  }
  EXPECT_EQ(resources->AudioClips().GetConfig(EAudio::AmbientMenuMusic)->GetAudioClipType(), EAudioType::Music);
  EXPECT_EQ(resources->AudioClips().GetConfig(EAudio::HitTank)->GetAudioClipType(), EAudioType::Sfx);
  EXPECT_FLOAT_EQ(resources->AudioClips().GetConfig(EAudio::HitTank)->GetExclusiveTimeWindow(), 0.05f);
  EXPECT_TRUE(std::isnan(resources->AudioClips().GetConfig(EAudio::Click)->GetExclusiveTimeWindow()));
}

// A clip that cannot be loaded is logged and left out; the record keeps its other clips, and a
// record left without any plays nothing.
TEST_F(ContentTest, AClipThatCannotBeLoadedIsLeftOut) {
  platform::audio::OverrideClip("Audio/TestSecond", std::make_shared<const platform::audio::AudioClip>(
                                                        "TestSecond", std::vector<float>(4800, 0.1f), 1, 48000));
  Change("Content/AudioClips", [](json& j) {
    Record(j, "Click")["clips"] = json::array({"Audio/NoSuchClip", "Audio/Click", "Audio/TestSecond"});
    Record(j, "Coins")["clips"] = json::array({"Audio/AlsoMissing"});
    Record(j, "Win")["audioClipType"] = 2;  // a number reads as well as a name
  });
  LogCapture log;
  ASSERT_TRUE(resources->Init()) << ::testing::PrintToString(resources->SetUpErrors());
  platform::audio::OverrideClip("Audio/TestSecond", nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Sound Click: clip Audio/NoSuchClip is left out"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Sound Coins: clip Audio/AlsoMissing is left out"), 1);
  const CConfigAudioClip* click = resources->AudioClips().GetConfig(EAudio::Click);
  ASSERT_EQ(click->GetTotalClips(), 2);
  EXPECT_EQ(click->GetClips()[1]->name(), "TestSecond");
  EXPECT_EQ(resources->AudioClips().GetConfig(EAudio::Coins)->GetTotalClips(), 0);
  EXPECT_EQ(resources->AudioClips().GetConfig(EAudio::Win)->GetAudioClipType(), EAudioType::Music);
}

TEST_F(ContentTest, AnUnusableSoundRecordIsASetUpError) {
  struct Case {
    const char* name;
    std::function<void(json&)> change;
    const char* expected;
  };
  const Case cases[] = {
      {"pitch 0", [](json& j) { Record(j, "HitTank")["pitch"]["minValue"] = 0; },
       "member \"pitch\": both ends must be above 0"},
      {"negative pitch", [](json& j) { Record(j, "HitTank")["pitch"] = {{"minValue", 1}, {"maxValue", -1}}; },
       "member \"pitch\": both ends must be above 0"},
      {"range not an object", [](json& j) { Record(j, "HitTank")["volume"] = 0.5; },
       "a range must be an object"},
      {"unknown type", [](json& j) { Record(j, "HitTank")["audioClipType"] = "Voice"; },
       "\"Voice\" is not a member of EAudioType"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& path : overridden) platform::Resources::OverrideJson(path, nullptr);
    overridden.clear();
    platform::Resources::ClearCache();
    Change("Content/AudioClips", c.change);
    LogCapture log;
    EXPECT_FALSE(resources->Init());
    EXPECT_GE(log.Count(LogLevel::Error, "in Content/AudioClips.json: record"), 1);
    EXPECT_GE(log.Count(LogLevel::Error, c.expected), 1) << ::testing::PrintToString(resources->SetUpErrors());
  }
}

// The controller's records come from a resource table; a missing one is logged and plays the
// do-nothing handle.
TEST_F(ContentTest, TheControllerLooksSoundsUpInTheResources) {
  Change("Content/AudioClips", [](json& j) {
    auto& records = j["ConfigAssetsByType"];
    for (auto it = records.begin(); it != records.end(); ++it) {
      if ((*it)["id"] == "Puff") {
        records.erase(it);
        break;
      }
    }
  });
  ASSERT_TRUE(resources->Init());
  auto* controller = platform::GameObject::Create("Audio")->AddComponent<CAudioController>();
  controller->resources = resources;
  controller->poolSize = 2;
  controller->Init();
  EXPECT_EQ(controller->GetAudioClip(EAudio::Click), resources->AudioClips().GetConfig(EAudio::Click));
  LogCapture log;
  EXPECT_EQ(controller->PlayClip(EAudio::Puff, false, -1.0f), controller->DummyHandler());
  EXPECT_EQ(log.Count(LogLevel::Error, "Config with Puff is not present"), 1);
  EXPECT_NE(controller->PlayClip(EAudio::Click, false, -1.0f)->AsWrapper(), nullptr);
  EXPECT_FLOAT_EQ(controller->GetSystemVolume(), 1.0f);
}

class GameRootAudio : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    RegisterGame();
    ASSERT_NE(CBaseGame::CreateInstance(), nullptr);
    audio = CBaseGame::Instance()->AudioController();
    ASSERT_NE(audio, nullptr);
  }

  CAudioController* audio = nullptr;
};

// The game root's controller: the mixer with Music and Sfx under Master, 16 voices under their
// holder, set up by the root's Init.
TEST_F(GameRootAudio, TheRootHoldsAnInitialisedController) {
  ASSERT_NE(audio->mixer, nullptr);
  ASSERT_NE(audio->musicGroup, nullptr);
  ASSERT_NE(audio->sfxGroup, nullptr);
  EXPECT_EQ(audio->musicGroup->parent(), audio->mixer->FindGroup("Master"));
  EXPECT_EQ(audio->sfxGroup->parent(), audio->mixer->FindGroup("Master"));
  for (const char* parameter : {"MasterVolume", "MusicVolume", "SfxVolume"}) {
    float db = -1.0f;
    EXPECT_TRUE(audio->mixer->GetFloat(parameter, db)) << parameter;
    EXPECT_FLOAT_EQ(db, 0.0f) << parameter;
  }
  ASSERT_NE(audio->AudioSourcePool(), nullptr);
  EXPECT_EQ(audio->AudioSourcePool()->Count(), 16);
  EXPECT_EQ(audio->AudioSourcePool()->ParentPoolHolder(), audio->poolHolder);
  EXPECT_EQ(audio->poolHolder->parent(), &audio->transform());
}

// A button's click plays on a voice in the effects group; with effects off it is refused while
// the music goes on.
TEST_F(GameRootAudio, ButtonsPlayThroughTheController) {
  const CConfigAudioClip* click = audio->GetAudioClip(EAudio::Click);
  ASSERT_NE(click, nullptr);
  auto playing = [this](EAudio id) {
    const auto clip = audio->GetAudioClip(id)->GetClips().front();
    int n = 0;
    for (int i = 0; i < audio->AudioSourcePool()->Count(); ++i) {
      const ZuvoEngine::CAudioSourceWrapper* w = audio->AudioSourcePool()->At(i);
      n += w->IsUsed() && w->Source()->clip == clip && w->Source()->isPlaying() ? 1 : 0;
    }
    return n;
  };
  PlaySound(EAudio::Click);
  EXPECT_EQ(playing(EAudio::Click), 1);

  audio->SetSfxVolume(0.0f);
  ZuvoEngine::IAudioSourceHandler* music = audio->PlayClip(EAudio::AmbientMenuMusic, true, -1.0f);
  ASSERT_NE(music->AsWrapper(), nullptr);
  EXPECT_EQ(music->AsWrapper()->Source()->outputAudioMixerGroup, audio->musicGroup);
  PlaySound(EAudio::Click);
  EXPECT_EQ(playing(EAudio::Click), 1);  // only the first
  EXPECT_EQ(playing(EAudio::AmbientMenuMusic), 1);
  EXPECT_TRUE(audio->IsMusicPlaying(EAudio::AmbientMenuMusic));
  // The click's clip ends and its voice is free again.
  Frames(60);
  EXPECT_EQ(playing(EAudio::Click), 0);
}

// What the mixer makes of it: a click is heard; with effects at 0 a looped effect is silent
// while the music under it is heard; stopping the music leaves silence.
TEST_F(GameRootAudio, TheMixFollowsTheVolumes) {
  namespace AudioSystem = platform::audio::AudioSystem;
  AudioSystem::Shutdown();  // a fresh output clock
  auto mixFrame = [] {
    AudioSystem::Mix(1.0 / 60.0);
    return AudioSystem::LastPeak();
  };
  PlaySound(EAudio::Click);
  EXPECT_GT(mixFrame(), 0.01f);
  Frames(2);
  EXPECT_EQ(mixFrame(), 0.0f);

  audio->SetSfxVolume(0.0f);
  ASSERT_NE(audio->PlayClip(EAudio::TankDriveLoop, true, -1.0f)->AsWrapper(), nullptr);
  EXPECT_EQ(mixFrame(), 0.0f);
  ASSERT_NE(audio->PlayClip(EAudio::AmbientMenuMusic, true, -1.0f)->AsWrapper(), nullptr);
  Frames(1);
  EXPECT_GT(mixFrame(), 0.001f);
  audio->StopAllMusic(true);
  EXPECT_EQ(mixFrame(), 0.0f);
  audio->SetSfxVolume(1.0f);
  EXPECT_GT(mixFrame(), 0.001f);  // the engine loop was playing all along
  AudioSystem::Shutdown();
}

}  // namespace
}  // namespace Cobaltfern
