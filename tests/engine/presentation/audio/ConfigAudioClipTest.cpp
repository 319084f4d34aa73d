#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/presentation/audio/CConfigAudioClipBundledBase.h"
#include "platform/core/Random.h"
#include "tests/engine/presentation/audio/AudioTestSupport.h"

namespace ZuvoEngine::audiotest {
namespace {

// The generator after `floats` float draws and `ints` integer draws from `seed`, in that order
// (an integer draw first when there is one, as a play draws its clip first).
std::array<std::uint32_t, 4> StateAfter(int seed, int ints, int floats) {
  platform::Rng rng;
  rng.Seed(static_cast<std::uint32_t>(seed));
  for (int i = 0; i < ints; ++i) rng.Range(0, 2);
  for (int i = 0; i < floats; ++i) rng.Value();
  return rng.State();
}

// Each play draws once for the clip (only when there are several), once for the volume and
// once for the pitch, so seeded runs stay in step.
TEST_F(AudioControllerTest, APlayDrawsClipVolumeAndPitchInThatOrder) {
  platform::Random::InitState(7);
  ASSERT_NE(Play(ESound::Hit), nullptr);  // one clip
  EXPECT_EQ(platform::Random::Global().State(), StateAfter(7, 0, 2));

  platform::Random::InitState(7);
  ASSERT_NE(Play(ESound::Coins), nullptr);  // two clips
  EXPECT_EQ(platform::Random::Global().State(), StateAfter(7, 1, 2));

  platform::Random::InitState(7);
  ASSERT_NE(Play(ESound::Hit, false, 0.25f), nullptr);  // the override sets the pitch: no draw
  EXPECT_EQ(platform::Random::Global().State(), StateAfter(7, 0, 1));
}

TEST_F(AudioControllerTest, PitchComesFromTheRangeOrTheDurationOverride) {
  CTestClip& shot = Config(ESound::Shot);  // a 1 s clip
  shot.pitch = {1.5f, 1.5f};
  shot.volume = {0.4f, 0.4f};
  struct Case {
    float duration;
    float pitch;
  };
  for (const Case& c : {Case{0.5f, 2.0f}, Case{2.0f, 0.5f}, Case{-1.0f, 1.5f}, Case{0.0f, 1.5f}}) {
    SCOPED_TRACE(c.duration);
    CAudioSourceWrapper* wrapper = Play(ESound::Shot, false, c.duration);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_FLOAT_EQ(wrapper->Source()->pitch, c.pitch);
    EXPECT_FLOAT_EQ(wrapper->Source()->volume, 0.4f);
    EXPECT_FLOAT_EQ(wrapper->CurrentMaxRecommendedVolume(), 0.4f);
    wrapper->StopPlaying();
  }
  // Default ranges: volume 1 and pitch 1 on every play.
  CTestClip plain;
  plain.clips = {MakeClip("Plain", 0.1f)};
  platform::GameObject* object = platform::GameObject::Create("Voice");
  auto* source = object->AddComponent<platform::audio::AudioSource>();
  for (int i = 0; i < 3; ++i) {
    plain.Play(*source, nullptr, false, -1.0f);
    EXPECT_FLOAT_EQ(source->volume, 1.0f);
    EXPECT_FLOAT_EQ(source->pitch, 1.0f);
    EXPECT_TRUE(source->isPlaying());
  }
}

TEST_F(AudioControllerTest, ClipListsAndOverrides) {
  CTestClip& coins = Config(ESound::Coins);
  EXPECT_EQ(coins.GetTotalClips(), 2);
  EXPECT_EQ(coins.GetClips().size(), 2u);
  EXPECT_EQ(coins.Clips(), coins.GetClips());
  const AudioClipList others{MakeClip("Other", 0.2f)};
  controller->SetOverrideAudioClips(ESound::Coins, others);
  EXPECT_EQ(coins.Clips(), others);
  EXPECT_EQ(coins.GetTotalClips(), 2);  // the record's own clips are unchanged
  controller->SetOverrideAudioClips(ESound::Coins, {});
  EXPECT_EQ(coins.Clips(), coins.GetClips());
  CTestClip none;
  EXPECT_EQ(none.GetRandomClip(), nullptr);
  EXPECT_EQ(none.GetTotalClips(), 0);
  EXPECT_TRUE(std::isnan(none.GetExclusiveTimeWindow()));
}

// The asset-bundle base: clips come from its provider, overrides are not supported.
TEST(ConfigAudioClipBundled, ClipsComeFromTheProvider) {
  struct Provider final : IBundledAudioProvider {
    AudioClipList GetClips(const std::vector<CBundledAudioClip>& entries) override {
      AudioClipList list;
      for (const CBundledAudioClip& entry : entries) list.push_back(MakeClip(entry.ClipLink.Object.fileName, 0.1f));
      return list;
    }
  } provider;
  CConfigAudioClipBundledBase<ESound> config;
  config.clips = {CBundledAudioClip{SBundleLink{3, SBundleObject{"boom"}}}};
  EXPECT_EQ(config.GetRandomClip(), nullptr);  // no provider yet
  config.Init(&provider);
  ASSERT_NE(config.GetRandomClip(), nullptr);
  EXPECT_EQ(config.GetRandomClip()->name(), "boom");
  EXPECT_EQ(config.GetTotalClips(), 1);
  const std::vector<SBundleLink> links = config.GetBundleLinks();
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].BundleId, 3);
  EXPECT_THROW(config.SetOverrideAudioClips({}), std::logic_error);
}

}  // namespace
}  // namespace ZuvoEngine::audiotest
