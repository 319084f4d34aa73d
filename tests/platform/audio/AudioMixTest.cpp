// The mix as it comes out: lengths at a pitch, loops, groups, placement, the listener's pause,
// and the WAV capture that holds it (read back to check the samples).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioInternal.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "support/WorldFixture.h"

namespace platform::audio {
namespace {

struct Wav {
  std::vector<std::uint8_t> bytes;
  std::vector<std::int16_t> samples;  // interleaved stereo
  std::size_t frames() const { return samples.size() / 2; }
  float Left(std::size_t frame) const { return samples[frame * 2] / 32767.0f; }
  float Right(std::size_t frame) const { return samples[frame * 2 + 1] / 32767.0f; }
};

std::uint32_t Le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

AudioClipPtr ConstantClip(float value, double seconds, int frequency = SampleRate, int channels = 1) {
  const auto frames = static_cast<std::size_t>(std::lround(seconds * frequency));
  return std::make_shared<const AudioClip>("constant", std::vector<float>(frames * channels, value), channels, frequency);
}

class AudioMixTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    AudioSystem::Shutdown();
    AudioListener::SetPause(false);
    path_ = Files::Join(Files::PersistentDataPath(), "mix-" + std::to_string(counter_++) + ".wav");
  }
  void TearDown() override {
    AudioSystem::Shutdown();
    AudioListener::SetPause(false);
    WorldTest::TearDown();
  }

  void Capture() {
    std::string error;
    ASSERT_TRUE(AudioSystem::StartCapture(path_, error)) << error;
  }
  // Mixes `seconds` in frames of 1/60 s (the last one shorter), as the frame loop does.
  static void MixFor(double seconds) {
    const double step = 1.0 / 60.0;
    for (double t = 0.0; t + 1e-9 < seconds; t += step) AudioSystem::Mix(std::min(step, seconds - t));
  }
  Wav Finish() {
    EXPECT_TRUE(AudioSystem::Shutdown());
    Wav wav;
    auto bytes = Files::ReadAllBytes(path_);
    if (!bytes || bytes->size() < 44) {
      ADD_FAILURE() << "no capture at " << path_;
      return wav;
    }
    wav.bytes = *bytes;
    wav.samples.resize((bytes->size() - 44) / 2);
    for (std::size_t i = 0; i < wav.samples.size(); ++i) {
      wav.samples[i] = static_cast<std::int16_t>(Le16(&(*bytes)[44 + i * 2]));
    }
    return wav;
  }
  AudioSource* NewSource(AudioClipPtr clip, const std::string& name = "Voice") {
    auto* source = GameObject::Create(name)->AddComponent<AudioSource>();
    source->clip = std::move(clip);
    return source;
  }

  std::string path_;
  static inline int counter_ = 0;
};

std::size_t SoundingFrames(const Wav& wav) {
  std::size_t n = 0;
  for (std::size_t f = 0; f < wav.frames(); ++f) n += (wav.samples[f * 2] != 0 || wav.samples[f * 2 + 1] != 0) ? 1 : 0;
  return n;
}

TEST_F(AudioMixTest, PitchAndClipRateSetHowLongAClipLasts) {
  struct Case {
    float pitch;
    int frequency;
    std::size_t frames;  // of output at 48 kHz
  };
  // A 0.5 s clip: pitch 2 plays it in 0.25 s, pitch 0.5 in 1 s; a clip at 24 kHz is resampled.
  const Case cases[] = {{1.0f, 48000, 24000}, {2.0f, 48000, 12000}, {0.5f, 48000, 48000},
                        {1.0f, 24000, 24000}, {1.5f, 22050, 16000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " at " << c.frequency << " Hz");
    AudioSystem::Shutdown();
    Capture();
    AudioSource* source = NewSource(ConstantClip(0.5f, 0.5, c.frequency));
    source->pitch = c.pitch;
    source->Play();
    const double length = static_cast<double>(c.frames) / SampleRate;
    MixFor(length - 0.001);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), (length - 0.001) * c.pitch, 1e-3);
    MixFor(0.002);
    EXPECT_FALSE(source->isPlaying());
    MixFor(0.5);
    const Wav wav = Finish();
    EXPECT_NEAR(static_cast<double>(SoundingFrames(wav)), static_cast<double>(c.frames), 1.0);
    EXPECT_NEAR(wav.Left(100), 0.5f, 1e-3f);
    EXPECT_NEAR(wav.Right(100), 0.5f, 1e-3f);
    World::Destroy(&source->gameObject());
    Frames(1);
  }
}

TEST_F(AudioMixTest, ALoopGoesOnAndAStereoClipKeepsItsSides) {
  Capture();
  std::vector<float> data;
  for (int i = 0; i < 4800; ++i) {
    data.push_back(0.25f);   // left
    data.push_back(-0.5f);   // right
  }
  AudioSource* source = NewSource(std::make_shared<const AudioClip>("stereo", data, 2, SampleRate));
  source->loop = true;
  source->Play();
  MixFor(1.05);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.05f, 1e-3f);  // 1.05 s into a 0.1 s loop
  const Wav wav = Finish();
  ASSERT_EQ(wav.frames(), 50400u);
  EXPECT_EQ(SoundingFrames(wav), wav.frames());  // no gap at the joins
  EXPECT_NEAR(wav.Left(4800), 0.25f, 1e-3f);
  EXPECT_NEAR(wav.Right(50399), -0.5f, 1e-3f);
}

TEST_F(AudioMixTest, EffectsAtMinus80DecibelsAreSilentWhileMusicPlays) {
  AudioMixer mixer({{"Master", "", "MasterVolume"}, {"Music", "Master", "MusicVolume"}, {"Sfx", "Master", "SfxVolume"}});
  AudioSource* music = NewSource(ConstantClip(0.5f, 2.0), "Music");
  music->outputAudioMixerGroup = mixer.FindGroup("Music");
  AudioSource* sfx = NewSource(ConstantClip(0.25f, 2.0), "Sfx");
  sfx->outputAudioMixerGroup = mixer.FindGroup("Sfx");
  sfx->volume = 0.5f;
  music->Play();
  sfx->Play();
  Capture();
  MixFor(0.1);
  ASSERT_TRUE(mixer.SetFloat("SfxVolume", -80.0f));
  MixFor(0.1);
  ASSERT_TRUE(mixer.SetFloat("MasterVolume", -6.0206f));
  MixFor(0.1);
  const Wav wav = Finish();
  EXPECT_NEAR(wav.Left(2400), 0.625f, 1e-3f);  // both
  EXPECT_NEAR(wav.Left(7200), 0.5f, 1e-3f);    // music alone
  EXPECT_NEAR(wav.Right(12000), 0.25f, 1e-3f);  // music alone at half through the master
  // A change of volume glides over a few milliseconds instead of jumping.
  EXPECT_GT(wav.Left(4801), 0.6f);
  EXPECT_NEAR(wav.Left(4800 + 400), 0.5f, 1e-3f);
  EXPECT_TRUE(sfx->isPlaying());  // silent, still playing
}

TEST_F(AudioMixTest, SourcesAreHeardWhereTheyAre) {
  auto* listener = GameObject::Create("Camera")->AddComponent<AudioListener>();
  (void)listener;
  GameObject* placed = GameObject::Create("Placed");
  auto* source = placed->AddComponent<AudioSource>();
  source->spatialBlend = 1.0f;
  struct Case {
    glm::vec3 where;
    AudioRolloffMode rolloff;
    float minDistance, maxDistance, blend;
    float left, right;
  };
  const float side = std::sqrt(2.0f);
  const Case cases[] = {
      {{0, 0, 1}, AudioRolloffMode::Logarithmic, 1, 500, 1, 1, 1},            // ahead, at min distance
      {{0, 0, 0}, AudioRolloffMode::Logarithmic, 1, 500, 1, 1, 1},            // at the ears
      {{1, 0, 0}, AudioRolloffMode::Logarithmic, 1, 500, 1, 0, side},         // right
      {{-4, 0, 0}, AudioRolloffMode::Logarithmic, 1, 500, 1, side / 4, 0},    // left, 4 away
      {{0, 0, -10}, AudioRolloffMode::Logarithmic, 2, 500, 1, 0.2f, 0.2f},     // behind, 10 away
      {{0, 0, 1000}, AudioRolloffMode::Logarithmic, 1, 100, 1, 0.01f, 0.01f},  // past max: as at max
      {{0, 0, 6}, AudioRolloffMode::Linear, 1, 11, 1, 0.5f, 0.5f},
      {{0, 0, 12}, AudioRolloffMode::Linear, 1, 11, 1, 0, 0},
      {{0, 0, 12}, AudioRolloffMode::Linear, 1, 11, 0.25f, 0.75f, 0.75f},      // mostly flat
      {{1, 0, 0}, AudioRolloffMode::Logarithmic, 1, 500, 0.5f, 0.5f, 0.5f + 0.5f * side},
      {{NAN, 0, 0}, AudioRolloffMode::Logarithmic, 1, 500, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.where.x << "," << c.where.y << "," << c.where.z << " blend " << c.blend);
    placed->transform().SetPosition(c.where);
    source->rolloffMode = c.rolloff;
    source->minDistance = c.minDistance;
    source->maxDistance = c.maxDistance;
    source->spatialBlend = c.blend;
    float left = -1;
    float right = -1;
    SourceGains(*source, AudioListener::Current(), left, right);
    EXPECT_NEAR(left, c.left, 1e-4f);
    EXPECT_NEAR(right, c.right, 1e-4f);
  }

  // Turning the listener turns the sides; without a listener a placed source is heard flat.
  placed->transform().SetPosition({1, 0, 0});
  source->spatialBlend = 1.0f;
  source->rolloffMode = AudioRolloffMode::Logarithmic;
  source->minDistance = 1;
  source->maxDistance = 500;
  listener->transform().SetEulerAngles({0, 180, 0});
  float left = 0;
  float right = 0;
  SourceGains(*source, AudioListener::Current(), left, right);
  EXPECT_NEAR(left, side, 1e-4f);
  EXPECT_NEAR(right, 0.0f, 1e-4f);
  SourceGains(*source, nullptr, left, right);
  EXPECT_FLOAT_EQ(left, 1.0f);
  EXPECT_FLOAT_EQ(right, 1.0f);

  // And into the output's channels.
  listener->transform().SetEulerAngles({0, 0, 0});
  source->clip = ConstantClip(0.5f, 1.0);
  source->volume = 0.5f;
  source->Play();
  Capture();
  MixFor(0.05);
  const Wav wav = Finish();
  EXPECT_NEAR(wav.Left(1000), 0.0f, 1e-3f);
  EXPECT_NEAR(wav.Right(1000), 0.25f * side, 1e-3f);
}

TEST_F(AudioMixTest, PausedListenerAndInactiveSourcesHoldStill) {
  AudioSource* source = NewSource(ConstantClip(0.5f, 1.0));
  AudioSource* hidden = NewSource(ConstantClip(0.5f, 1.0), "Hidden");
  source->Play();
  hidden->Play();
  hidden->gameObject().SetActive(false);
  Capture();
  MixFor(0.1);
  AudioListener::SetPause(true);
  MixFor(0.2);
  EXPECT_EQ(AudioSystem::LastPeak(), 0.0f);
  EXPECT_NEAR(source->time(), 0.1f, 1e-3f);
  AudioListener::SetPause(false);
  MixFor(0.1);
  EXPECT_NEAR(source->time(), 0.2f, 1e-3f);
  EXPECT_EQ(hidden->time(), 0.0f);
  EXPECT_TRUE(hidden->isPlaying());
  hidden->SetEnabled(false);
  hidden->gameObject().SetActive(true);
  MixFor(0.1);
  EXPECT_EQ(hidden->time(), 0.0f);
  const Wav wav = Finish();
  ASSERT_EQ(wav.frames(), 24000u);
  EXPECT_NEAR(wav.Left(4000), 0.5f, 1e-3f);
  EXPECT_EQ(wav.samples[10000 * 2], 0);  // paused
  EXPECT_NEAR(wav.Left(16000), 0.5f, 1e-3f);
}

TEST_F(AudioMixTest, LoudSumsAreClampedAndNothingOddReachesTheOutput) {
  AudioSource* a = NewSource(ConstantClip(0.9f, 1.0));
  AudioSource* b = NewSource(ConstantClip(0.9f, 1.0), "B");
  AudioSource* odd = NewSource(ConstantClip(0.5f, 1.0), "Odd");
  odd->volume = NAN;
  odd->pitch = -3.0f;  // played as pitch 1
  a->Play();
  b->Play();
  odd->Play();
  Capture();
  MixFor(0.05);
  EXPECT_FLOAT_EQ(AudioSystem::LastPeak(), 1.0f);
  EXPECT_NEAR(odd->time(), 0.05f, 1e-3f);
  const Wav wav = Finish();
  EXPECT_EQ(wav.samples[2000], 32767);
}

// Every sample of the output is the sum clamped to full scale and rounded to nearest, the way
// the plain rule gives it, wherever it falls in a block: over and under full scale, a -0, the
// halves between two steps, and a NaN in a clip's data, which comes out as silence.
TEST_F(AudioMixTest, EverySampleIsTheClampedSumRoundedToNearest) {
  // The frame before a NaN reads it as its neighbour (at a fraction of 0, NaN times 0 is still
  // NaN), so it is silent too: the NaN follows a zero, which is silent either way.
  std::vector<float> data;
  const float odd[] = {2.0f, -2.0f, 1.0f, -1.0f, -0.0f, NAN, 0.5f / 32767.0f, 1.5f / 32767.0f, -2.5f / 32767.0f, 0.25f};
  for (int i = 0; i < 2400; ++i) data.push_back(odd[i % 10] * (i % 20 < 10 ? 1.0f : 0.999f));
  auto clip = std::make_shared<const AudioClip>("odd", data, 1, SampleRate);
  AudioSource* voice = NewSource(clip);
  voice->Play();
  Capture();
  MixFor(2400.0 / SampleRate);
  const Wav wav = Finish();
  ASSERT_EQ(wav.frames(), data.size());
  for (std::size_t i = 0; i < data.size(); ++i) {
    float x = std::isnan(data[i]) ? 0.0f : data[i];
    x = std::clamp(x, -1.0f, 1.0f);
    const auto want = static_cast<std::int16_t>(std::lrint(x * 32767.0f));
    ASSERT_EQ(wav.samples[i * 2], want) << "frame " << i << " of value " << data[i];
    ASSERT_EQ(wav.samples[i * 2 + 1], want) << "frame " << i << " of value " << data[i];
  }
}

TEST_F(AudioMixTest, HeadlessMixesExactlyTheRunsTime) {
  // 1/60 s is not a whole number of frames at 48 kHz for every step; the total is.
  for (int i = 0; i < 600; ++i) AudioSystem::Mix(1.0f / 60.0f);
  EXPECT_EQ(AudioSystem::FramesMixed(), 480000u);
  AudioSystem::Mix(-1.0);
  AudioSystem::Mix(NAN);
  AudioSystem::Mix(0.0);
  EXPECT_EQ(AudioSystem::FramesMixed(), 480000u);
  for (int i = 0; i < 7; ++i) AudioSystem::Mix(1.0 / 7.0);
  EXPECT_EQ(AudioSystem::FramesMixed(), 528000u);
  AudioSystem::Shutdown();
  EXPECT_EQ(AudioSystem::FramesMixed(), 0u);
}

TEST_F(AudioMixTest, TheCaptureIsAWavFileWithItsSizesAndTheSameForTheSameRun) {
  auto run = [&] {
    Capture();
    AudioSource* a = NewSource(ConstantClip(0.3f, 0.2), "A");
    a->pitch = 1.37f;
    a->Play();
    for (int i = 0; i < 30; ++i) {
      if (i == 10) {
        AudioSource* b = NewSource(ConstantClip(-0.2f, 0.1, 22050, 2), "B");
        b->volume = 0.7f;
        b->Play();
      }
      AudioSystem::Mix(1.0f / 60.0f);
    }
    Wav wav = Finish();
    World::Reset();
    return wav;
  };
  const Wav first = run();
  ASSERT_EQ(first.bytes.size(), 44u + 24000u * 4u);
  const std::uint8_t* h = first.bytes.data();
  EXPECT_EQ(std::memcmp(h, "RIFF", 4), 0);
  EXPECT_EQ(Le32(h + 4), first.bytes.size() - 8);
  EXPECT_EQ(std::memcmp(h + 8, "WAVEfmt ", 8), 0);
  EXPECT_EQ(Le32(h + 16), 16u);
  EXPECT_EQ(Le16(h + 20), 1u);      // PCM
  EXPECT_EQ(Le16(h + 22), 2u);      // stereo
  EXPECT_EQ(Le32(h + 24), 48000u);  // rate
  EXPECT_EQ(Le32(h + 28), 192000u);
  EXPECT_EQ(Le16(h + 32), 4u);
  EXPECT_EQ(Le16(h + 34), 16u);
  EXPECT_EQ(std::memcmp(h + 36, "data", 4), 0);
  EXPECT_EQ(Le32(h + 40), 24000u * 4u);
  EXPECT_GT(SoundingFrames(first), 0u);

  path_ += ".again";
  const Wav second = run();
  EXPECT_EQ(first.bytes, second.bytes);
}

TEST_F(AudioMixTest, ACaptureThatCannotBeOpenedIsRefused) {
  std::string error;
  EXPECT_FALSE(AudioSystem::StartCapture(Files::Join(Files::PersistentDataPath(), "no/such/folder/out.wav"), error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
  EXPECT_FALSE(AudioSystem::StartCapture("", error));
  Capture();
  EXPECT_FALSE(AudioSystem::StartCapture(path_ + ".second", error));
  EXPECT_NE(error.find("already"), std::string::npos);
  EXPECT_TRUE(AudioSystem::Shutdown());
  EXPECT_TRUE(AudioSystem::Shutdown());  // nothing left to finish
}

TEST_F(AudioMixTest, ADestroyedSourceLeavesTheMix) {
  AudioSource* source = NewSource(ConstantClip(0.5f, 1.0));
  source->Play();
  const std::size_t before = MixerAccess::Sources().size();
  World::Destroy(&source->gameObject());
  Frames(1);
  EXPECT_EQ(MixerAccess::Sources().size(), before - 1);
  AudioSystem::Mix(0.1);
  EXPECT_EQ(AudioSystem::LastPeak(), 0.0f);
}

}  // namespace
}  // namespace platform::audio

namespace platform::audio {
namespace {

// SDL's device, on SDL's silent "dummy" driver so the test needs no sound card: the mix keeps the
// device's queue at its target instead of following the game's time.
TEST_F(AudioMixTest, WithADeviceTheMixKeepsItsQueueFilled) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  const bool opened = AudioSystem::OpenDevice(error);
  ::unsetenv("SDL_AUDIODRIVER");
  if (!opened) GTEST_SKIP() << "no dummy audio driver: " << error;
  EXPECT_TRUE(AudioSystem::HasDevice());
  AudioSource* source = NewSource(ConstantClip(0.5f, 1.0));
  source->loop = true;
  source->Play();
  Capture();
  AudioSystem::Mix(1.0 / 60.0);
  EXPECT_EQ(AudioSystem::FramesMixed(), 2400u);  // an empty queue is filled to 50 ms at once
  AudioSystem::Mix(1.0 / 60.0);
  EXPECT_LE(AudioSystem::FramesMixed(), 4800u);  // then only what the device took
  AudioSystem::Mix(1.0);                           // a long frame: up to 200 ms queued
  EXPECT_LE(AudioSystem::FramesMixed(), 4800u + 9600u);
  const std::uint64_t mixed = AudioSystem::FramesMixed();
  const Wav wav = Finish();
  EXPECT_FALSE(AudioSystem::HasDevice());
  EXPECT_EQ(wav.frames(), mixed);
  EXPECT_NEAR(wav.Left(100), 0.5f, 1e-3f);
}

}  // namespace
}  // namespace platform::audio
