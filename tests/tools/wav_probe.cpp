// wav_probe: reads a 16-bit PCM WAV file for the sound tests.
//   wav_probe FILE info              "channels C rate R frames N seconds S peak P"
//   wav_probe FILE rms T0 T1 [...]   one line per span [T0, T1) seconds: its RMS in dBFS
//   wav_probe FILE onsets [RISE FLOOR] one line per onset: its time in seconds
// An onset is a 5 ms block at least RISE dB (default 6) louder than the 40 ms before it and above
// FLOOR dBFS (default -45); after one, the next 30 ms are not searched. Silence reads as -200 dBFS.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Filled by Read and then only read by the modes in main. Level and onset measurements use mono,
// while peak comes from the separate channels: a frame of 0.5 and -0.5 averages to 0 in mono but
// still gives a peak of 0.5.
struct Wav {
  int channels = 0;
  int rate = 0;
  std::vector<float> mono;  // the channels averaged, -1..1
  float peak = 0.0f;
};

// WAV numbers are little-endian, so they are put together byte by byte, whatever the host's order.
// The top byte is widened to unsigned first, since shifting it as an int could reach the sign bit.
std::uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Walks the RIFF chunks until the first data chunk, which ends the search. The format chunk must
// come before it, because the sample layout is needed to decode. On false, wav may be partly
// filled.
bool Read(const char* path, Wav& wav) {
  FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return false;
  std::vector<unsigned char> bytes;
  unsigned char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  std::fclose(f);
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return false;
  }
  int bits = 0;
  std::size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    const std::uint32_t size = U32(bytes.data() + pos + 4);
    const unsigned char* body = bytes.data() + pos + 8;
    const std::size_t available = bytes.size() - pos - 8;
    if (std::memcmp(bytes.data() + pos, "fmt ", 4) == 0 && size >= 16 && available >= 16) {
      if (U16(body) != 1) return false;  // PCM only
      wav.channels = U16(body + 2);
      wav.rate = static_cast<int>(U32(body + 4));
      bits = U16(body + 14);
    } else if (std::memcmp(bytes.data() + pos, "data", 4) == 0) {
      if (bits != 16 || wav.channels <= 0) return false;
      // A data chunk that claims more bytes than the file holds is cut to what is there. The
      // division then drops an incomplete last frame: 10 bytes of stereo give 2 frames.
      const std::size_t length = std::min<std::size_t>(size, available);
      const std::size_t frames = length / (2u * static_cast<std::size_t>(wav.channels));
      wav.mono.resize(frames);
      for (std::size_t i = 0; i < frames; ++i) {
        float sum = 0.0f;
        for (int c = 0; c < wav.channels; ++c) {
          const unsigned char* s = body + (i * static_cast<std::size_t>(wav.channels) + static_cast<std::size_t>(c)) * 2;
          // The cast to a signed type restores negative samples: 0x8000 becomes -32768, so -1.0,
          // while the highest value, 32767, stays just under 1.
          const float v = static_cast<float>(static_cast<std::int16_t>(U16(s))) / 32768.0f;
          wav.peak = std::max(wav.peak, std::fabs(v));
          sum += v;
        }
        wav.mono[i] = sum / static_cast<float>(wav.channels);
      }
      return true;
    }
    // Chunks are padded to an even length that their size field leaves out: a body of 5 bytes
    // moves pos on by 14.
    pos += 8 + size + (size & 1u);
  }
  return false;
}

double Db(double meanSquare) { return meanSquare > 1e-20 ? 10.0 * std::log10(meanSquare) : -200.0; }

// Covers samples from up to, but not including, to. A span past the end is shortened, and an empty
// or reversed one gives 0, which Db turns into -200.
double MeanSquare(const Wav& wav, std::size_t from, std::size_t to) {
  to = std::min(to, wav.mono.size());
  if (from >= to) return 0.0;
  double sum = 0.0;
  for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(wav.mono[i]) * wav.mono[i];
  return sum / static_cast<double>(to - from);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: wav_probe FILE info | rms T0 T1 [...] | onsets\n");
    return 2;
  }
  Wav wav;
  if (!Read(argv[1], wav)) {
    std::fprintf(stderr, "wav_probe: %s is not a readable 16-bit PCM WAV file\n", argv[1]);
    return 1;
  }
  const std::string mode = argv[2];
  if (mode == "info") {
    std::printf("channels %d rate %d frames %zu seconds %.4f peak %.4f\n", wav.channels, wav.rate, wav.mono.size(),
                wav.rate > 0 ? static_cast<double>(wav.mono.size()) / wav.rate : 0.0, wav.peak);
    return 0;
  }
  if (mode == "rms") {
    // No times at all would pass the even-count test, so that case is checked separately.
    if ((argc - 3) % 2 != 0 || argc == 3) {
      std::fprintf(stderr, "wav_probe: rms takes pairs of times\n");
      return 2;
    }
    for (int i = 3; i + 1 < argc; i += 2) {
      // Negative times become 0 before the conversion, as a negative double has no valid unsigned
      // value.
      const auto from = static_cast<std::size_t>(std::max(0.0, std::atof(argv[i])) * wav.rate);
      const auto to = static_cast<std::size_t>(std::max(0.0, std::atof(argv[i + 1])) * wav.rate);
      std::printf("%.2f\n", Db(MeanSquare(wav, from, to)));
    }
    return 0;
  }
  if (mode == "onsets") {
    const std::size_t block = static_cast<std::size_t>(wav.rate) / 200;  // 5 ms
    const std::size_t history = 8;                                       // 40 ms
    const std::size_t refractory = 6;                                    // 30 ms
    const double rise = argc > 3 ? std::atof(argv[3]) : 6.0;
    const double floor = argc > 4 ? std::atof(argv[4]) : -45.0;
    // A rate below 200 gives an empty block, and the loop below would never advance.
    if (block == 0) return 1;
    std::vector<double> energy;
    for (std::size_t i = 0; i + block <= wav.mono.size(); i += block) energy.push_back(MeanSquare(wav, i, i + block));
    std::size_t quietUntil = 0;
    // Starts at the ninth block, the first with a full history behind it, so nothing in the first
    // 40 ms is reported.
    for (std::size_t b = history; b < energy.size(); ++b) {
      if (b < quietUntil) continue;
      double before = 0.0;
      // Averages energies, not decibels, so one loud block among the eight raises the bar
      // strongly.
      for (std::size_t k = b - history; k < b; ++k) before += energy[k];
      before /= static_cast<double>(history);
      if (Db(energy[b]) > floor && Db(energy[b]) >= Db(before) + rise) {
        std::printf("%.4f\n", static_cast<double>(b * block) / wav.rate);
        // Counted from the onset's own block: after one in block 20, the search resumes at block
        // 26.
        quietUntil = b + refractory;
      }
    }
    return 0;
  }
  std::fprintf(stderr, "wav_probe: unknown mode %s\n", mode.c_str());
  return 2;
}
