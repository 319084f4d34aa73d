// The mixer's runs against a plain frame-by-frame reading of the clip: every sample is read from
// the right place across the clip's ends, at its own rate and resampled, mono and stereo, while
// the gains glide and after, and for a clip shorter than a block.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioInternal.h"
#include "support/WorldFixture.h"

namespace platform::audio {
namespace {

// Frame f of channel c holds a value of its own, so a read one frame off shows.
std::vector<float> DistinctFrames(std::size_t frames, int channels) {
  std::vector<float> data(frames * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = std::sin(0.37f * static_cast<float>(i)) * 0.5f;
  return data;
}

struct Reference {
  double position = 0.0;
  bool playing = true;
  float gainLeft = 0.0f;
  float gainRight = 0.0f;
};

// What one block should hold, one frame at a time.
void ReferenceMix(const std::vector<float>& data, int channels, bool loop, double step, Reference& r, float* out,
                  int frames, float targetLeft, float targetRight, int ramp) {
  const std::size_t count = data.size() / static_cast<std::size_t>(channels);
  const double end = static_cast<double>(count);
  const float startLeft = r.gainLeft;
  const float startRight = r.gainRight;
  for (int i = 0; i < frames && r.playing; ++i) {
    if (r.position >= end) {
      if (!loop) {
        r.playing = false;
        break;
      }
      r.position = std::fmod(r.position, end);
    }
    const float t = i < ramp ? static_cast<float>(i + 1) / static_cast<float>(ramp) : 1.0f;
    const float gl = startLeft + (targetLeft - startLeft) * t;
    const float gr = startRight + (targetRight - startRight) * t;
    const auto i0 = static_cast<std::size_t>(r.position);
    const float frac = static_cast<float>(r.position - static_cast<double>(i0));
    const bool hasNext = i0 + 1 < count || loop;
    const std::size_t i1 = i0 + 1 < count ? i0 + 1 : 0;
    for (int c = 0; c < 2; ++c) {
      const int ch = channels == 2 ? c : 0;
      const float a = data[i0 * channels + ch];
      const float b = hasNext ? data[i1 * channels + ch] : 0.0f;
      out[i * 2 + c] += (a + (b - a) * frac) * (c == 0 ? gl : gr);
    }
    r.position += step;
  }
  if (r.playing && r.position >= end) {
    if (loop) {
      r.position = std::fmod(r.position, end);
    } else {
      r.playing = false;
    }
  }
  r.gainLeft = targetLeft;
  r.gainRight = targetRight;
}

using MixSourceTest = testsupport::WorldTest;

TEST_F(MixSourceTest, RunsReadWhatAFrameByFrameMixReads) {
  struct Case {
    std::size_t frames;  // of the clip
    int channels;
    int frequency;
    float pitch;
    bool loop;
  };
  const Case cases[] = {
      {3000, 1, SampleRate, 1.0f, true},  {3000, 2, SampleRate, 1.0f, true},  {3000, 1, SampleRate, 1.0f, false},
      {2000, 2, SampleRate, 1.0f, false}, {3000, 1, SampleRate, 0.73f, true}, {3000, 2, 44100, 1.0f, true},
      {2500, 2, SampleRate, 1.9f, false}, {5, 1, SampleRate, 1.0f, true},     {7, 2, 22050, 1.3f, true},
      {1, 1, SampleRate, 1.0f, true},
  };
  // Blocks as the frame loop asks for them, the gains moving as a source does, one of them mute.
  struct Block {
    int frames;
    float left;
    float right;
    int ramp;
  };
  const Block blocks[] = {{735, 0.8f, 0.4f, 240}, {735, 0.2f, 0.9f, 240}, {735, 0.2f, 0.9f, 240},
                          {800, 0.0f, 0.0f, 240}, {735, 0.0f, 0.0f, 240}, {1024, 0.5f, 0.6f, 0},
                          {300, 0.7f, 0.1f, 300}, {735, 1.0f, 1.0f, 240}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frames << " frames, " << c.channels << " channels at " << c.frequency
                                    << " Hz, pitch " << c.pitch << (c.loop ? ", looping" : ""));
    const std::vector<float> data = DistinctFrames(c.frames, c.channels);
    auto* source = GameObject::Create("Voice")->AddComponent<AudioSource>();
    source->clip = std::make_shared<const AudioClip>("distinct", data, c.channels, c.frequency);
    source->loop = c.loop;
    source->pitch = c.pitch;
    source->Play();
    Reference r;
    r.gainLeft = blocks[0].left;
    r.gainRight = blocks[0].right;
    const double step = static_cast<double>(c.pitch) * c.frequency / SampleRate;
    for (const Block& b : blocks) {
      std::vector<float> got(static_cast<std::size_t>(b.frames) * 2, 0.0f);
      std::vector<float> want(got.size(), 0.0f);
      if (source->isPlaying()) MixerAccess::MixSource(*source, got.data(), b.frames, b.left, b.right, b.ramp);
      if (r.playing) ReferenceMix(data, c.channels, c.loop, step, r, want.data(), b.frames, b.left, b.right, b.ramp);
      ASSERT_EQ(source->isPlaying(), r.playing);
      for (std::size_t i = 0; i < got.size(); ++i) ASSERT_NEAR(got[i], want[i], 1e-5f) << "sample " << i;
    }
    World::Destroy(&source->gameObject());
    Frames(1);
  }
}

}  // namespace
}  // namespace platform::audio
