// Clips from WAV files in the assets: decoded to float at the mix rate, or refused with a line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"

namespace platform::audio {
namespace {

// Low byte first, as WAV stores its numbers: 0x1234 goes out as 34 12.
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Four bytes, lowest first, whatever the byte order of the machine: the shift moves byte i down
// and the mask keeps it alone.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

// A 16-bit PCM WAV file of the given samples (interleaved).
std::vector<std::uint8_t> Wav16(const std::vector<std::int16_t>& samples, int channels, int rate) {
  std::vector<std::uint8_t> out;
  // Size of the sample data in bytes, two per sample and not per frame: 480 stereo frames are 960
  // samples and so 1920 bytes.
  const auto data = static_cast<std::uint32_t>(samples.size() * 2);
  for (char c : std::string("RIFF")) out.push_back(static_cast<std::uint8_t>(c));
  // The RIFF size leaves out its own tag and the size field, 8 bytes of the 44-byte header, hence
  // 36 plus the data.
  Put32(out, 36 + data);
  for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<std::uint8_t>(c));
  // The format chunk holds 16 bytes, the six fields up to the data tag; the 1 that comes first
  // means plain PCM.
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, static_cast<std::uint16_t>(channels));
  Put32(out, static_cast<std::uint32_t>(rate));
  Put32(out, static_cast<std::uint32_t>(rate * channels * 2));
  Put16(out, static_cast<std::uint16_t>(channels * 2));
  Put16(out, 16);
  for (char c : std::string("data")) out.push_back(static_cast<std::uint8_t>(c));
  Put32(out, data);
  // The cast keeps the two's complement bits, so -8192 becomes 0xE000 and is written as 00 E0.
  for (std::int16_t s : samples) Put16(out, static_cast<std::uint16_t>(s));
  return out;
}

class ClipLoadTest : public ::testing::Test {
 protected:
  // The assets path is shared by the whole process, so the old one is kept before it is replaced.
  // The cache is emptied as well, or a clip loaded earlier under the same path could answer in
  // place of the file written here.
  void SetUp() override {
    saved_ = Files::AssetsPath();
    root_ = Files::Join(Files::PersistentDataPath(), "clip-test");
    ASSERT_TRUE(Files::CreateDirectory(Files::Join(root_, "Resources/Audio")));
    Files::SetAssetsPath(root_);
    ClearClipCache();
  }
  void TearDown() override {
    // The path goes back first and the cache is emptied after it, so no clip of this folder is
    // left for later tests.
    Files::SetAssetsPath(saved_);
    ClearClipCache();
  }
  std::string File(const std::string& name) const { return Files::Join(root_, "Resources/Audio/" + name + ".wav"); }
  void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    ASSERT_TRUE(Files::WriteAllBytes(File(name), bytes.data(), bytes.size()));
  }

  std::string saved_;
  std::string root_;
};

TEST_F(ClipLoadTest, WavFilesAreDecodedToFloatAtTheMixRate) {
  // A mono clip at 24 kHz: twice the frames at 48 kHz, same length, still mono.
  std::vector<std::int16_t> mono(2400);
  // The peak is 16000 of a full scale of 32768, about 0.488 once decoded, which the peak check
  // below relies on.
  for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = static_cast<std::int16_t>(16000.0 * std::sin(i * 0.05));
  Write("Mono", Wav16(mono, 1, 24000));
  // A stereo clip at 48 kHz: left at half scale, right at a quarter below zero.
  std::vector<std::int16_t> stereo;
  for (int i = 0; i < 480; ++i) {
    stereo.push_back(16384);
    stereo.push_back(-8192);
  }
  Write("Stereo", Wav16(stereo, 2, 48000));

  AudioClipPtr a = LoadClip("Audio/Mono");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name(), "Mono");
  EXPECT_EQ(a->channels(), 1);
  EXPECT_EQ(a->frequency(), SampleRate);
  // 2400 frames at 24 kHz become 2400 * 48000 / 24000 = 4800; the 32 frames of tolerance leave
  // room for what a resampler does at the ends.
  EXPECT_NEAR(static_cast<double>(a->samples()), 4800.0, 32.0);
  EXPECT_NEAR(a->length(), 0.1f, 1e-3f);
  float peak = 0.0f;
  for (float s : a->data()) peak = std::max(peak, std::fabs(s));
  EXPECT_NEAR(peak, 16000.0f / 32768.0f, 0.02f);
  // This compares pointers: the second load must give the very same clip, not an equal one.
  EXPECT_EQ(LoadClip("Audio/Mono"), a);  // cached

  AudioClipPtr b = LoadClip("Audio/Stereo");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->channels(), 2);
  EXPECT_EQ(b->samples(), 480u);
  // Samples are interleaved, so 200 and 201 are the left and right of frame 100: 16384 / 32768 =
  // 0.5 and -8192 / 32768 = -0.25.
  EXPECT_NEAR(b->data()[200], 0.5f, 1e-3f);
  EXPECT_NEAR(b->data()[201], -0.25f, 1e-3f);
}

TEST_F(ClipLoadTest, MissingDamagedAndOversizedFilesGiveNullWithOneLine) {
  // 300 bytes are more than a whole 44-byte header, so it is the content that fails here and not
  // the length.
  Write("Garbage", std::vector<std::uint8_t>(300, 0x5A));
  auto truncated = Wav16(std::vector<std::int16_t>(1000, 1), 1, 48000);
  // Byte 30 falls inside the byte rate field: the RIFF and WAVE tags are intact, but the format
  // chunk is incomplete and no data chunk follows.
  truncated.resize(30);  // the header cut short
  Write("Truncated", truncated);
  // Sparse: the size is refused before anything is read.
  Write("Huge", {0});
  std::filesystem::resize_file(File("Huge"), 64u * 1024u * 1024u + 1u);
  struct Case {
    const char* path;
    const char* logged;
  };
  const Case cases[] = {
      {"Audio/Missing", "Missing.wav is missing"},
      {"Audio/Garbage", "Garbage.wav is not a WAV file"},
      {"Audio/Truncated", "Truncated.wav is not a WAV file"},
      {"Audio/Huge", "Huge.wav is refused"},
      {"../Audio/Garbage", "is not a resources path"},
      {"/etc/passwd", "is not a resources path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    LogCapture log;
    EXPECT_EQ(LoadClip(c.path), nullptr);
    EXPECT_EQ(LoadClip(c.path), nullptr);  // said once, not at every play
    EXPECT_EQ(log.Count(LogLevel::Error, c.logged), 1);
  }
}

TEST_F(ClipLoadTest, AClipGivenInMemoryTakesThePlaceOfTheFile) {
  auto clip = std::make_shared<const AudioClip>("Given", std::vector<float>(10, 0.1f), 1, SampleRate);
  // The override is keyed by the path given to LoadClip and needs no file behind it. Setting it to
  // null takes it away again, so the last load looks for the file, finds none and gives null.
  OverrideClip("Audio/Missing", clip);
  EXPECT_EQ(LoadClip("Audio/Missing"), clip);
  OverrideClip("Audio/Missing", nullptr);
  LogCapture log;
  EXPECT_EQ(LoadClip("Audio/Missing"), nullptr);
}

}  // namespace
}  // namespace platform::audio
