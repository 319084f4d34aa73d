#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/presentation/audio/CAudioControllerBase.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "tests/engine/presentation/audio/AudioTestSupport.h"

namespace ZuvoEngine::audiotest {
namespace {

// The linear interface over the mixer's decibels: what is written, what reads back, and whether
// effects count as muted.
TEST_F(AudioControllerTest, LinearVolumesAreDecibelsInTheMixer) {
  struct Case {
    float linear;
    float decibels;
    float readBack;
    bool muted;
  };
  const Case cases[] = {
      {0.0f, -80.0f, 0.0001f, true},   // exactly 0 is the floor, not log10(0)
      {0.01f, -40.0f, 0.01f, true},    // still within 0.01 of silence
      {0.011f, 20.0f * std::log10(0.011f), 0.011f, false},
      {0.5f, 20.0f * std::log10(0.5f), 0.5f, false},
      {1.0f, 0.0f, 1.0f, false},
      {1.5f, 0.0f, 1.0f, false},        // clamped to full volume
      {-2.0f, -80.0f, 0.0001f, true},   // clamped to 0
      {NAN, -80.0f, 0.0001f, true},     // no number is no volume
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.linear);
    controller->SetSfxVolume(c.linear);
    EXPECT_NEAR(Decibels("SfxVolume"), c.decibels, 1e-4f);
    EXPECT_NEAR(controller->GetSfxVolume(), c.readBack, 1e-6f);
    EXPECT_EQ(controller->IsSoundTypeMuted(EAudioType::Sfx), c.muted);
    EXPECT_FALSE(controller->IsSoundTypeMuted(EAudioType::Music));
  }

  controller->SetMusicVolume(0.3f);
  controller->SetGlobalVolume(0.7f);
  EXPECT_NEAR(controller->GetMusicVolume(), 0.3f, 1e-6f);
  EXPECT_NEAR(controller->GetGlobalVolume(), 0.7f, 1e-6f);
  // Muting writes -80 dB; unmuting writes 0 dB, not the volume from before.
  controller->MuteAllMusic(true);
  EXPECT_FLOAT_EQ(Decibels("MusicVolume"), -80.0f);
  controller->MuteAllMusic(false);
  EXPECT_FLOAT_EQ(Decibels("MusicVolume"), 0.0f);
  controller->MuteAllSfx(true);
  EXPECT_FLOAT_EQ(Decibels("SfxVolume"), -80.0f);
  controller->MuteAll(false);
  EXPECT_FLOAT_EQ(Decibels("MasterVolume"), 0.0f);
}

TEST_F(AudioControllerTest, MutingRefusesOneShotsOfThatTypeOnly) {
  controller->SetSfxVolume(0.0f);
  EXPECT_EQ(Play(ESound::Hit), nullptr);
  EXPECT_NE(Play(ESound::Music), nullptr);  // music still plays under muted effects
  EXPECT_TRUE(controller->IsMusicPlaying(ESound::Music));
  // A looped sound starts while muted: the mixer keeps it silent until the volume comes back.
  CAudioSourceWrapper* loop = Play(ESound::Loop, true);
  ASSERT_NE(loop, nullptr);
  EXPECT_EQ(controller->LoopSoundsDb(), std::vector<CAudioSourceWrapper*>{loop});

  controller->SetSfxVolume(1.0f);
  controller->SetGlobalVolume(0.0f);
  EXPECT_EQ(Play(ESound::Hit), nullptr);
  EXPECT_EQ(Play(ESound::Music), nullptr);
  controller->SetGlobalVolume(1.0f);
  controller->systemVolume = 0.0f;
  EXPECT_EQ(Play(ESound::Hit), nullptr);
  controller->systemVolume = 1.0f;
  EXPECT_NE(Play(ESound::Hit), nullptr);
}

TEST_F(AudioControllerTest, TheExclusiveWindowLetsOnePlayThrough) {
  Config(ESound::Hit).exclusiveTimeWindow = 0.1f;
  Frames(1);
  // A burst in one frame: one play.
  EXPECT_NE(Play(ESound::Hit), nullptr);
  EXPECT_EQ(Play(ESound::Hit), nullptr);
  EXPECT_EQ(Play(ESound::Hit), nullptr);
  EXPECT_EQ(BusyWrappers(), 1);
  // A refused ask does not move the window: 3 frames on is refused, 7 frames on (past 0.1 s
  // after the first play, though within 0.1 s of the refusal) plays.
  Frames(3);
  EXPECT_EQ(Play(ESound::Hit), nullptr);
  Frames(4);
  EXPECT_NE(Play(ESound::Hit), nullptr);
  // A sound without a window is never refused.
  EXPECT_NE(Play(ESound::Shot), nullptr);
  EXPECT_NE(Play(ESound::Shot), nullptr);
}

TEST_F(AudioControllerTest, StopAllSparesPersistentSoundsUnlessForced) {
  IAudioSourceHandler* keep = controller->PlayClip(ESound::Shot, EAudioState::Persistent, false, -1.0f);
  IAudioSourceHandler* drop = controller->PlayClip(ESound::Hit, EAudioState::NonPersistent, false, -1.0f);
  IAudioSourceHandler* music = controller->PlayClip(ESound::Music, EAudioState::Persistent, false, -1.0f);
  ASSERT_NE(Wrapper(keep), nullptr);
  ASSERT_NE(Wrapper(drop), nullptr);
  ASSERT_NE(Wrapper(music), nullptr);
  int stopped = 0;
  for (IAudioSourceHandler* h : {keep, drop, music}) {
    h->OnStoppedPlaying.AddListener({this, [&stopped](IAudioSourceHandler*) { ++stopped; }});
  }

  controller->StopAll(false);
  EXPECT_EQ(stopped, 1);
  EXPECT_TRUE(Wrapper(keep)->IsUsed());
  EXPECT_FALSE(Wrapper(drop)->IsUsed());
  EXPECT_TRUE(controller->IsMusicPlaying(ESound::Music));

  controller->StopAllSfx(true);
  EXPECT_EQ(stopped, 2);
  EXPECT_FALSE(Wrapper(keep)->IsUsed());
  EXPECT_TRUE(controller->IsMusicPlaying(ESound::Music));
  controller->StopAllMusic(true);
  EXPECT_EQ(stopped, 3);
  EXPECT_FALSE(controller->IsMusicPlaying(ESound::Music));
  EXPECT_EQ(controller->StopListenerCount(), 0u);
  EXPECT_TRUE(controller->MusicPlayingAudioSourcesDb().empty());
}

TEST_F(AudioControllerTest, APersistentMarkDoesNotCarryOverToTheNextSoundOnItsWrapper) {
  MakeController(1);
  CAudioSourceWrapper* first = Wrapper(controller->PlayClip(ESound::Shot, EAudioState::Persistent, false, -1.0f));
  ASSERT_NE(first, nullptr);
  first->StopPlaying();
  CAudioSourceWrapper* next = Play(ESound::Hit);
  ASSERT_EQ(next, first);
  EXPECT_FALSE(next->IsPersistent());
  controller->StopAllSfx(false);
  EXPECT_FALSE(next->IsUsed());
}

// Every refusal is answered: the dummy's event fires once, in the next frame, then forgets.
TEST_F(AudioControllerTest, TheDummyReportsTheEndInTheNextFrame) {
  int calls = 0;
  IAudioSourceHandler* seen = nullptr;
  for (ESound refused : {ESound::None, ESound::Empty}) {
    IAudioSourceHandler* handle = controller->PlayClip(refused, false, -1.0f);
    ASSERT_EQ(handle, controller->DummyHandler());
    handle->OnStoppedPlaying.AddListener({this, [&](IAudioSourceHandler* h) {
                                            ++calls;
                                            seen = h;
                                          }});
  }
  EXPECT_EQ(calls, 0);
  Frames(1);
  EXPECT_EQ(calls, 1);  // one listener, held once
  EXPECT_EQ(seen, controller->DummyHandler());
  Frames(2);
  EXPECT_EQ(calls, 1);
}

// A configuration without a clip takes no voice and leaves nothing behind: no entry in the
// music table, no stop-all listener, no wrapper that will never report its end.
TEST_F(AudioControllerTest, ASoundWithNothingToPlayGivesTheDummy) {
  Add(ESound::Empty, EAudioType::Music, {});
  auto before = platform::Random::Global().State();
  EXPECT_EQ(controller->PlayClip(ESound::Empty, false, -1.0f), controller->DummyHandler());
  EXPECT_EQ(platform::Random::Global().State(), before);  // refused before any draw
  // A record whose only clip is an empty entry (a clip that could not be loaded).
  Add(ESound::Hit, EAudioType::Music, {nullptr});
  before = platform::Random::Global().State();
  EXPECT_EQ(controller->PlayClip(ESound::Hit, true, -1.0f), controller->DummyHandler());
  EXPECT_NE(platform::Random::Global().State(), before);  // it drew its volume and pitch
  EXPECT_EQ(BusyWrappers(), 0);
  EXPECT_TRUE(controller->MusicPlayingAudioSourcesDb().empty());
  EXPECT_TRUE(controller->LoopSoundsDb().empty());
  EXPECT_EQ(controller->StopListenerCount(), 0u);
  CAudioSourcePool* pool = controller->AudioSourcePool();
  for (int i = 0; i < pool->Count(); ++i) {
    EXPECT_EQ(pool->At(i)->CurrentlyPlaying(), EAudioType::None);
    EXPECT_FALSE(pool->At(i)->Source()->enabled());
  }
  // The voices still serve the next sound.
  EXPECT_NE(Play(ESound::Shot), nullptr);
}

TEST_F(AudioControllerTest, ASoundIsTrackedUntilItsWrapperCleansUp) {
  CAudioSourceWrapper* music = Play(ESound::Music, true);
  CAudioSourceWrapper* shot = Play(ESound::Shot);
  ASSERT_NE(music, nullptr);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(music->CurrentlyPlaying(), EAudioType::Music);
  EXPECT_EQ(music->Source()->outputAudioMixerGroup, controller->musicGroup);
  EXPECT_EQ(shot->Source()->outputAudioMixerGroup, controller->sfxGroup);
  EXPECT_TRUE(music->Source()->loop);
  EXPECT_TRUE(music->Source()->isPlaying());
  EXPECT_EQ(controller->StopListenerCount(), 2u);
  ASSERT_EQ(controller->MusicPlayingAudioSourcesDb().size(), 1u);
  EXPECT_EQ(controller->MusicPlayingAudioSourcesDb()[0].second, ESound::Music);

  music->StopPlaying();
  EXPECT_FALSE(controller->IsMusicPlaying(ESound::Music));
  EXPECT_TRUE(controller->LoopSoundsDb().empty());
  EXPECT_EQ(controller->StopListenerCount(), 1u);
  EXPECT_FALSE(music->Source()->isPlaying());
  EXPECT_EQ(music->Source()->clip, nullptr);
  EXPECT_FALSE(music->Source()->enabled());
}

TEST_F(AudioControllerTest, ThreeDSoundsFollowTheirParentAndComeBack) {
  platform::GameObject* unit = platform::GameObject::Create("Tank");
  unit->transform().SetPosition(glm::vec3(3.0f, 0.0f, 4.0f));
  CAudioSourceWrapper* wrapper = Wrapper(controller->PlayClip3D(ESound::Loop, &unit->transform(), true, -1.0f));
  ASSERT_NE(wrapper, nullptr);
  EXPECT_EQ(wrapper->transform().parent(), &unit->transform());
  EXPECT_EQ(wrapper->gameObject().name(), "Tank:4");
  EXPECT_EQ(wrapper->transform().position(), glm::vec3(3.0f, 0.0f, 4.0f));
  EXPECT_TRUE(wrapper->Source()->spatialize);
  EXPECT_FLOAT_EQ(wrapper->Source()->spatialBlend, 1.0f);
  wrapper->SetMinDistance(2.0f)->SetMaxDistance(50.0f)->SetRolloff(platform::audio::AudioRolloffMode::Linear);
  EXPECT_FLOAT_EQ(wrapper->Source()->maxDistance, 50.0f);

  wrapper->StopPlaying();
  EXPECT_EQ(wrapper->transform().parent(), controller->poolHolder);
  EXPECT_EQ(wrapper->gameObject().name(), "AudioSourcePooledObject");
  EXPECT_FALSE(wrapper->Source()->spatialize);
  EXPECT_FLOAT_EQ(wrapper->Source()->spatialBlend, 0.0f);
  EXPECT_FLOAT_EQ(wrapper->Source()->minDistance, 1.0f);
  EXPECT_FLOAT_EQ(wrapper->Source()->maxDistance, 500.0f);
  EXPECT_EQ(wrapper->Source()->rolloffMode, platform::audio::AudioRolloffMode::Logarithmic);
  // Flat again, the distance setters leave it alone.
  wrapper->SetMaxDistance(7.0f);
  EXPECT_FLOAT_EQ(wrapper->Source()->maxDistance, 500.0f);
}

TEST_F(AudioControllerTest, VoicesThatOutliveTheControllerDoNotCallBack) {
  controller->poolHolder = nullptr;
  platform::GameObject* holder = platform::GameObject::Create("ElsewherePool");
  auto* other = platform::GameObject::Create("Other")->AddComponent<CTestAudioController>();
  other->configs = controller->configs;
  other->poolSize = 1;
  other->poolHolder = &holder->transform();
  other->Init();
  CAudioSourceWrapper* wrapper = Wrapper(other->PlayClip(ESound::Shot, false, -1.0f));
  ASSERT_NE(wrapper, nullptr);
  CAudioSourceWrapper* early = Wrapper(other->PlayClip(ESound::Hit, false, -1.0f));
  ASSERT_NE(early, nullptr);
  platform::World::DestroyImmediate(&other->gameObject());
  // Its voices live on under their own holder, free of the pool; stopping one reaches no
  // controller, and the other ends by its timer.
  EXPECT_EQ(wrapper->Pool(), nullptr);
  early->StopPlaying();
  EXPECT_FALSE(early->IsUsed());
  Frames(70);
  EXPECT_FALSE(wrapper->IsUsed());
}

// A held sound lets go when its voice is taken from it: after a stop-all the voice plays the
// next sound, and a late fade of the old hold must not reach it.
TEST_F(AudioControllerTest, AHeldSoundIsEmptyOnceItsVoicePlaysAnotherSound) {
  MakeController(1);
  const CPlayingSound held(Wrapper(controller->PlayClip(ESound::Shot, true, -1.0f)));
  ASSERT_NE(held.Get(), nullptr);
  controller->StopAllSfx(false);
  EXPECT_EQ(held.Get(), nullptr);
  CAudioSourceWrapper* next = Play(ESound::Hit);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(held.Get(), nullptr);  // the same voice, another sound
  EXPECT_EQ(CPlayingSound(next).Get(), next);
  EXPECT_EQ(CPlayingSound(nullptr).Get(), nullptr);
}

}  // namespace
}  // namespace ZuvoEngine::audiotest
