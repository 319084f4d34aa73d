// Mixer groups and their decibel parameters, and the sources' own state.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "support/WorldFixture.h"

namespace platform::audio {
namespace {

// Each entry is a group's name, its parent's name and the name of its volume parameter; an empty
// parent makes a root. Music and Sfx both hang under Master, so MasterVolume reaches both.
AudioMixer MakeGameMixer() {
  return AudioMixer({{"Master", "", "MasterVolume"}, {"Music", "Master", "MusicVolume"}, {"Sfx", "Master", "SfxVolume"}});
}

TEST(AudioMixerTest, DecibelsToGain) {
  struct Case {
    float db;
    float gain;
  };
  // Gain is 10^(dB / 20): -20 gives 0.1 and -6.0206 a half. From -80 down the result is silence,
  // and so it is for minus infinity and NaN, which must not reach the samples.
  const Case cases[] = {{0.0f, 1.0f}, {-6.0206f, 0.5f}, {-20.0f, 0.1f}, {6.0206f, 2.0f},
                        {-80.0f, 0.0f}, {-200.0f, 0.0f}, {-std::numeric_limits<float>::infinity(), 0.0f},
                        {std::nanf(""), 0.0f}};
  for (const Case& c : cases) EXPECT_NEAR(DecibelsToGain(c.db), c.gain, 1e-4f) << c.db << " dB";
}

TEST(AudioMixerTest, ParametersSetGroupGainsThroughTheirParents) {
  AudioMixer mixer = MakeGameMixer();
  AudioMixerGroup* music = mixer.FindGroup("Music");
  AudioMixerGroup* sfx = mixer.FindGroup("Sfx");
  ASSERT_NE(music, nullptr);
  ASSERT_NE(sfx, nullptr);
  EXPECT_EQ(music->parent(), mixer.FindGroup("Master"));
  // Parameters start at 0 dB, so an untouched chain has a gain of 1.
  EXPECT_FLOAT_EQ(music->Gain(), 1.0f);

  EXPECT_TRUE(mixer.SetFloat("SfxVolume", -80.0f));
  // Compared exactly: the plain formula would give 0.0001 at -80 dB, but the group must be fully
  // silent.
  EXPECT_EQ(sfx->Gain(), 0.0f);
  EXPECT_FLOAT_EQ(music->Gain(), 1.0f);

  EXPECT_TRUE(mixer.SetFloat("MasterVolume", -20.0f));
  // Music's own gain is still 1, so the 0.1 comes from Master alone: a group's gain is multiplied
  // by its parent's.
  EXPECT_NEAR(music->Gain(), 0.1f, 1e-5f);

  // Starts at a value no parameter here is set to, so a GetFloat that wrote nothing would show.
  float db = 1.0f;
  EXPECT_TRUE(mixer.SetFloat("MusicVolume", -500.0f));
  EXPECT_TRUE(mixer.GetFloat("MusicVolume", db));
  EXPECT_EQ(db, MinDecibels);  // kept at the floor

  // NaN is refused and leaves the value as it was.
  EXPECT_TRUE(mixer.SetFloat("MasterVolume", std::nanf("")));
  // SetFloat returned true for NaN as well: its result tells that the parameter exists, not that
  // the value was taken.
  EXPECT_TRUE(mixer.GetFloat("MasterVolume", db));
  EXPECT_EQ(db, -20.0f);

  EXPECT_FALSE(mixer.SetFloat("NoSuchVolume", 0.0f));
  EXPECT_FALSE(mixer.GetFloat("NoSuchVolume", db));
  EXPECT_EQ(mixer.FindGroup("NoSuchGroup"), nullptr);
}

TEST(AudioMixerTest, BadParentsBecomeRootGroups) {
  LogCapture log;
  // Three kinds of bad parent: A and B name each other, C names a group that does not exist and D
  // names itself.
  AudioMixer mixer({{"A", "B", "AVolume"}, {"B", "A", "BVolume"}, {"C", "Nowhere", ""}, {"D", "D", ""}});
  EXPECT_EQ(mixer.FindGroup("C")->parent(), nullptr);
  EXPECT_EQ(mixer.FindGroup("D")->parent(), nullptr);
  // A and B cannot both be each other's parent; the gain walk ends.
  EXPECT_TRUE(mixer.FindGroup("A")->parent() == nullptr || mixer.FindGroup("B")->parent() == nullptr);
  // Gain goes up through the parents, so a cycle left in place would keep it from returning.
  EXPECT_FLOAT_EQ(mixer.FindGroup("A")->Gain(), 1.0f);
  EXPECT_GE(log.Count(LogLevel::Error, "root group"), 3);
}

TEST(AudioClipTest, LengthAndFrames) {
  AudioClip mono("m", std::vector<float>(24000, 0.5f), 1, 48000);
  EXPECT_EQ(mono.samples(), 24000u);
  EXPECT_FLOAT_EQ(mono.length(), 0.5f);
  AudioClip stereo("s", std::vector<float>(44101, 0.5f), 2, 22050);  // a half frame at the end
  // 44101 samples over 2 channels are 22050 whole frames with one sample left over, which is not
  // counted; at 22050 Hz that is one second.
  EXPECT_EQ(stereo.samples(), 22050u);
  EXPECT_FLOAT_EQ(stereo.length(), 1.0f);
  LogCapture log;
  // Zero channels and a zero rate are each logged, hence two lines. The clip can still be used: it
  // has no frames, and its rate falls back to SampleRate, so a length never divides by zero.
  AudioClip bad("b", std::vector<float>(10, 0.5f), 0, 0);
  EXPECT_EQ(bad.samples(), 0u);
  EXPECT_EQ(bad.frequency(), SampleRate);
  EXPECT_EQ(log.Count(LogLevel::Error, "Audio clip 'b'"), 2);
}

class AudioSourceTest : public testsupport::WorldTest {};

TEST_F(AudioSourceTest, PlayStopAndPlayOnAwake) {
  auto clip = std::make_shared<const AudioClip>("c", std::vector<float>(480, 0.1f), 1, 48000);
  GameObject* go = GameObject::Create("Voice");
  auto* source = go->AddComponent<AudioSource>();
  source->Play();
  EXPECT_FALSE(source->isPlaying());  // no clip: nothing
  source->clip = clip;
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());

  GameObject* other = GameObject::Create("Awake");
  // Inactive before the source is added, so clip and playOnAwake are set by the time it wakes;
  // SetActive(true) then starts it.
  other->SetActive(false);
  auto* awake = other->AddComponent<AudioSource>();
  awake->clip = clip;
  awake->playOnAwake = true;
  EXPECT_FALSE(awake->isPlaying());
  other->SetActive(true);
  EXPECT_TRUE(awake->isPlaying());
}

TEST_F(AudioSourceTest, ListenerIsTheLastEnabled) {
  EXPECT_EQ(AudioListener::Current(), nullptr);
  auto* a = GameObject::Create("A")->AddComponent<AudioListener>();
  auto* b = GameObject::Create("B")->AddComponent<AudioListener>();
  EXPECT_EQ(AudioListener::Current(), b);
  b->SetEnabled(false);
  // Disabling the newest listener hands over to the one enabled before it, so the earlier ones
  // have to be remembered.
  EXPECT_EQ(AudioListener::Current(), a);
  World::Reset();
  // The reset destroys both listeners, and Current must not go on pointing at one of them.
  EXPECT_EQ(AudioListener::Current(), nullptr);
  AudioListener::SetPause(true);
  EXPECT_TRUE(AudioListener::pause());
  // Pause is static and belongs to no listener, so it is put back by hand for the tests that
  // follow.
  AudioListener::SetPause(false);
}

}  // namespace
}  // namespace platform::audio
