// The output side: each frame the loop asks for the frame's sound; the mixer adds every playing
// source into a block, clamps it, and hands it to SDL's queue (in a window) and to the WAV
// capture of --audio-out. All on the main thread: SDL's own audio thread only drains its queue.

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>

#include <glm/geometric.hpp>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/audio/Audio.h"
#include "platform/audio/AudioInternal.h"
#include "platform/core/Log.h"

namespace platform::audio {
namespace {

// Frames mixed at once; a Mix of more frames runs several blocks.
constexpr int BlockFrames = 1024;
// A change of gain glides over this many frames (5 ms).
constexpr int GainRampFrames = 240;
// With a device, SDL's queue is kept this full: at least 50 ms, about two and a half frames'
// worth at the game's frame rate, at most 200 ms.
constexpr double QueueFramesPerGameFrame = 2.5;
constexpr std::uint64_t MinQueueFrames = 2400;
constexpr std::uint64_t MaxQueueFrames = 9600;
constexpr int BytesPerFrame = OutputChannels * 2;  // 16-bit stereo
// A WAV file's sizes are 32-bit: the data stops short of what the header can count.
constexpr std::uint64_t MaxWavDataBytes = 0xFFFFFFFFull - 36 - (0xFFFFFFFFull - 36) % BytesPerFrame;

struct Output {
  std::array<float, BlockFrames * OutputChannels> mix{};
  std::array<std::int16_t, BlockFrames * OutputChannels> pcm{};
  std::array<std::uint8_t, BlockFrames * BytesPerFrame> bytes{};
  SDL_AudioDeviceID device = 0;
  double seconds = 0.0;  // game time handed to Mix without a device
  std::uint64_t framesMixed = 0;
  float lastPeak = 0.0f;

  std::FILE* capture = nullptr;
  std::string capturePath;
  std::uint64_t captureBytes = 0;
  bool captureFailed = false;
  bool captureFull = false;
};

Output& Out() {
  static Output output;
  return output;
}

float SafePitch(float pitch) {
  if (!std::isfinite(pitch) || pitch <= 0.0f) return 1.0f;
  return std::clamp(pitch, 0.01f, 100.0f);
}

void PutLE16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v & 0xFF);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

void PutLE32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
}

std::array<std::uint8_t, 44> WavHeader(std::uint32_t dataBytes) {
  std::array<std::uint8_t, 44> h{};
  std::copy_n("RIFF", 4, h.begin());
  PutLE32(&h[4], 36 + dataBytes);
  std::copy_n("WAVE", 4, h.begin() + 8);
  std::copy_n("fmt ", 4, h.begin() + 12);
  PutLE32(&h[16], 16);  // size of the format chunk
  PutLE16(&h[20], 1);   // PCM
  PutLE16(&h[22], OutputChannels);
  PutLE32(&h[24], SampleRate);
  PutLE32(&h[28], SampleRate * BytesPerFrame);
  PutLE16(&h[32], BytesPerFrame);
  PutLE16(&h[34], 16);
  std::copy_n("data", 4, h.begin() + 36);
  PutLE32(&h[40], dataBytes);
  return h;
}

void WriteCapture(Output& o, int frames) {
  if (o.capture == nullptr || o.captureFailed || o.captureFull) return;
  const std::size_t n = static_cast<std::size_t>(frames) * OutputChannels;
  for (std::size_t i = 0; i < n; ++i) PutLE16(&o.bytes[i * 2], static_cast<std::uint16_t>(o.pcm[i]));
  std::size_t bytes = n * 2;
  if (o.captureBytes + bytes > MaxWavDataBytes) {
    bytes = static_cast<std::size_t>(MaxWavDataBytes - o.captureBytes);
    o.captureFull = true;
    Log::Warning("The sound capture {} is as long as a WAV file can be; the rest of the run is not written",
                 o.capturePath);
  }
  if (bytes > 0 && std::fwrite(o.bytes.data(), 1, bytes, o.capture) != bytes) {
    o.captureFailed = true;
    Log::Error("The sound capture could not be written to {}; it stops here", o.capturePath);
    return;
  }
  o.captureBytes += bytes;
}

// Closes the capture with its sizes in the header; false when the file is not whole.
bool FinishCapture(Output& o) {
  if (o.capture == nullptr) return true;
  bool ok = !o.captureFailed;
  const auto header = WavHeader(static_cast<std::uint32_t>(o.captureBytes));
  if (ok && (std::fseek(o.capture, 0, SEEK_SET) != 0 ||
             std::fwrite(header.data(), 1, header.size(), o.capture) != header.size())) {
    ok = false;
  }
  if (std::fclose(o.capture) != 0) ok = false;
  o.capture = nullptr;
  if (ok) {
    Log::Info("The run's sound was written to {} ({:.3f} s)", o.capturePath,
              static_cast<double>(o.captureBytes / BytesPerFrame) / SampleRate);
  } else {
    Log::Error("The sound capture {} could not be finished; the file is not whole", o.capturePath);
  }
  o.capturePath.clear();
  o.captureBytes = 0;
  o.captureFailed = false;
  o.captureFull = false;
  return ok;
}

void MixBlock(Output& o, int frames, bool firstBlock) {
  float* mix = o.mix.data();
  std::fill_n(mix, static_cast<std::size_t>(frames) * OutputChannels, 0.0f);
  if (!AudioListener::pause()) {
    const AudioListener* listener = AudioListener::Current();
    const int ramp = firstBlock ? std::min(GainRampFrames, frames) : 0;
    for (AudioSource* source : MixerAccess::Sources()) {
      if (!source->isPlaying() || !source->isActiveAndEnabled()) continue;
      float left = 0.0f;
      float right = 0.0f;
      SourceGains(*source, listener, left, right);
      MixerAccess::MixSource(*source, mix, frames, left, right, ramp);
    }
  }
  // The master limiter: the sum is clamped to full scale.
  float peak = 0.0f;
  int i = 0;
  const int samples = frames * OutputChannels;
#if defined(__SSE2__)
  // Eight samples at a time, each as the loop below takes it: a NaN is 0, the clamp keeps a
  // -0, and the conversion rounds to nearest as lrint does.
  const __m128 low = _mm_set1_ps(-1.0f);
  const __m128 high = _mm_set1_ps(1.0f);
  const __m128 sign = _mm_set1_ps(-0.0f);
  const __m128 scale = _mm_set1_ps(32767.0f);
  __m128 peaks = _mm_setzero_ps();
  for (; i + 8 <= samples; i += 8) {
    __m128 x0 = _mm_loadu_ps(mix + i);
    __m128 x1 = _mm_loadu_ps(mix + i + 4);
    x0 = _mm_andnot_ps(_mm_cmpunord_ps(x0, x0), x0);
    x1 = _mm_andnot_ps(_mm_cmpunord_ps(x1, x1), x1);
    x0 = _mm_min_ps(_mm_max_ps(x0, low), high);
    x1 = _mm_min_ps(_mm_max_ps(x1, low), high);
    peaks = _mm_max_ps(peaks, _mm_max_ps(_mm_andnot_ps(sign, x0), _mm_andnot_ps(sign, x1)));
    const __m128i pcm = _mm_packs_epi32(_mm_cvtps_epi32(_mm_mul_ps(x0, scale)), _mm_cvtps_epi32(_mm_mul_ps(x1, scale)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o.pcm.data() + i), pcm);
  }
  alignas(16) float lanes[4];
  _mm_store_ps(lanes, peaks);
  peak = std::max({lanes[0], lanes[1], lanes[2], lanes[3]});
#endif
  for (; i < samples; ++i) {
    float x = mix[i];
    if (std::isnan(x)) x = 0.0f;  // NaN never reaches the output
    x = std::clamp(x, -1.0f, 1.0f);
    peak = std::max(peak, std::fabs(x));
    o.pcm[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::lrint(x * 32767.0f));
  }
  o.lastPeak = std::max(o.lastPeak, peak);
}

}  // namespace

void SourceGains(const AudioSource& source, const AudioListener* listener, float& left, float& right) {
  float volume = std::isfinite(source.volume) ? std::clamp(source.volume, 0.0f, 1.0f) : 0.0f;
  if (source.outputAudioMixerGroup != nullptr) volume *= source.outputAudioMixerGroup->Gain();
  left = right = volume;
  const float blend = std::isfinite(source.spatialBlend) ? std::clamp(source.spatialBlend, 0.0f, 1.0f) : 0.0f;
  if (blend <= 0.0f || listener == nullptr || volume <= 0.0f) return;

  const Transform& ears = listener->transform();
  const glm::vec3 offset = source.transform().position() - ears.position();
  const float distance = glm::length(offset);
  const float minDistance = std::isfinite(source.minDistance) ? std::max(source.minDistance, 1e-4f) : 1.0f;
  const float maxDistance = std::isfinite(source.maxDistance) ? std::max(source.maxDistance, minDistance) : 500.0f;
  float attenuation = 0.0f;  // a place that is not a number is heard nowhere
  float pan = 0.0f;
  if (std::isfinite(distance)) {
    if (source.rolloffMode == AudioRolloffMode::Linear) {
      attenuation = distance <= minDistance  ? 1.0f
                    : distance >= maxDistance ? 0.0f
                                              : (maxDistance - distance) / (maxDistance - minDistance);
    } else {
      attenuation = minDistance / std::clamp(distance, minDistance, maxDistance);
    }
    if (distance > 1e-6f) pan = std::clamp(glm::dot(ears.right(), offset / distance), -1.0f, 1.0f);
    if (!std::isfinite(pan)) pan = 0.0f;
  }
  // Equal power, scaled so a source straight ahead is as loud in each ear as a flat one.
  const float angle = (pan + 1.0f) * static_cast<float>(std::numbers::pi / 4.0);
  const float placedLeft = attenuation * std::cos(angle) * std::numbers::sqrt2_v<float>;
  const float placedRight = attenuation * std::sin(angle) * std::numbers::sqrt2_v<float>;
  left = volume * ((1.0f - blend) + blend * placedLeft);
  right = volume * ((1.0f - blend) + blend * placedRight);
}

namespace {

// One frame of a source at `position`, the careful way: the frame after the last is the first
// again when looping, silence when not. Used at a clip's ends.
inline void MixOneFrame(const float* data, std::size_t count, bool stereo, bool loop, double position, float gainLeft,
                        float gainRight, float* out) {
  const auto i0 = static_cast<std::size_t>(position);
  const float frac = static_cast<float>(position - static_cast<double>(i0));
  const std::size_t i1 = i0 + 1 < count ? i0 + 1 : (loop ? 0 : count);
  float l0;
  float r0;
  float l1 = 0.0f;
  float r1 = 0.0f;
  if (stereo) {
    l0 = data[i0 * 2];
    r0 = data[i0 * 2 + 1];
    if (i1 < count) {
      l1 = data[i1 * 2];
      r1 = data[i1 * 2 + 1];
    }
  } else {
    l0 = r0 = data[i0];
    if (i1 < count) l1 = r1 = data[i1];
  }
  out[0] += (l0 + (l1 - l0) * frac) * gainLeft;
  out[1] += (r0 + (r1 - r0) * frac) * gainRight;
}

// The gains of a frame: constant, or while they glide, a straight line from where they were.
struct Gains {
  float left;
  float right;
  float stepLeft = 0.0f;   // per frame, while gliding
  float stepRight = 0.0f;
};

template <bool Glide>
inline float GainAt(float start, float step, int frame) {
  if constexpr (Glide) {
    return start + static_cast<float>(frame + 1) * step;
  } else {
    (void)step;
    (void)frame;
    return start;
  }
}

// `n` frames from frame `first` of the block, played at the clip's own rate from frame `i0` with
// the fraction `frac` between frames, every one of them short of the clip's last frame: straight
// reads. A mono clip's frame is worked out once and scaled into both ears.
template <bool Stereo, bool Glide>
void MixRunUnitStep(const float* __restrict data, std::size_t i0, float frac, int first, int n, const Gains& g,
                    float* __restrict out) {
  constexpr std::size_t C = Stereo ? 2 : 1;
  const float* a = data + i0 * C;
  const float* b = a + C;
  out += 2 * first;
  int k = 0;
#if defined(__SSE2__)
  if constexpr (!Glide) {
    // Four frames at a time, with the same operations in the same order as the frames below
    // (no fused multiply-add): the sum is the one the plain loop gives, to the bit.
    const __m128 f = _mm_set1_ps(frac);
    if constexpr (Stereo) {
      const __m128 gains = _mm_setr_ps(g.left, g.right, g.left, g.right);
      for (; k + 4 <= n; k += 4) {
        const __m128 a0 = _mm_loadu_ps(a + 2 * k);
        const __m128 a1 = _mm_loadu_ps(a + 2 * k + 4);
        const __m128 b0 = _mm_loadu_ps(b + 2 * k);
        const __m128 b1 = _mm_loadu_ps(b + 2 * k + 4);
        const __m128 s0 = _mm_mul_ps(_mm_add_ps(a0, _mm_mul_ps(_mm_sub_ps(b0, a0), f)), gains);
        const __m128 s1 = _mm_mul_ps(_mm_add_ps(a1, _mm_mul_ps(_mm_sub_ps(b1, a1), f)), gains);
        _mm_storeu_ps(out + 2 * k, _mm_add_ps(_mm_loadu_ps(out + 2 * k), s0));
        _mm_storeu_ps(out + 2 * k + 4, _mm_add_ps(_mm_loadu_ps(out + 2 * k + 4), s1));
      }
    } else {
      const __m128 gl = _mm_set1_ps(g.left);
      const __m128 gr = _mm_set1_ps(g.right);
      for (; k + 4 <= n; k += 4) {
        const __m128 a0 = _mm_loadu_ps(a + k);
        const __m128 b0 = _mm_loadu_ps(b + k);
        const __m128 x = _mm_add_ps(a0, _mm_mul_ps(_mm_sub_ps(b0, a0), f));
        const __m128 l = _mm_mul_ps(x, gl);
        const __m128 r = _mm_mul_ps(x, gr);
        _mm_storeu_ps(out + 2 * k, _mm_add_ps(_mm_loadu_ps(out + 2 * k), _mm_unpacklo_ps(l, r)));
        _mm_storeu_ps(out + 2 * k + 4, _mm_add_ps(_mm_loadu_ps(out + 2 * k + 4), _mm_unpackhi_ps(l, r)));
      }
    }
  }
#endif
  for (; k < n; ++k) {
    const float gl = GainAt<Glide>(g.left, g.stepLeft, first + k);
    const float gr = GainAt<Glide>(g.right, g.stepRight, first + k);
    const float l0 = a[k * C];
    const float r0 = a[k * C + (C - 1)];
    out[2 * k] += (l0 + (b[k * C] - l0) * frac) * gl;
    out[2 * k + 1] += (r0 + (b[k * C + (C - 1)] - r0) * frac) * gr;
  }
}

// The same resampled by `step`; gives the place after the run.
template <bool Stereo, bool Glide>
double MixRunResampled(const float* __restrict data, double position, double step, int first, int n, const Gains& g,
                       float* __restrict out) {
  constexpr std::size_t C = Stereo ? 2 : 1;
  out += 2 * first;
  for (int k = 0; k < n; ++k) {
    const float gl = GainAt<Glide>(g.left, g.stepLeft, first + k);
    const float gr = GainAt<Glide>(g.right, g.stepRight, first + k);
    const auto i0 = static_cast<std::size_t>(position);
    const float frac = static_cast<float>(position - static_cast<double>(i0));
    const float* a = data + i0 * C;
    const float l0 = a[0];
    const float r0 = a[C - 1];
    out[2 * k] += (l0 + (a[C] - l0) * frac) * gl;
    out[2 * k + 1] += (r0 + (a[C + (C - 1)] - r0) * frac) * gr;
    position += step;
  }
  return position;
}

struct Voice {
  const float* data;
  std::size_t count;
  double end;
  double step;
  bool stereo;
  bool loop;
};

// Frames [from, to) of the block; false when a clip that does not loop ran out.
template <bool Glide>
bool MixSpan(const Voice& v, double& position, int from, int to, const Gains& g, float* out) {
  // The last place runs may start from without reading past the clip's end.
  const double lastInner = v.end - 1.0;
  int i = from;
  while (i < to) {
    if (position >= v.end) {
      if (!v.loop) return false;
      position = std::fmod(position, v.end);
    }
    const int left = to - i;
    int n = 0;
    if (position < lastInner) {
      // Frames before the one that reaches the clip's last frame, one short for rounding.
      const double room = (lastInner - position) / v.step;
      n = room >= static_cast<double>(left) + 1.0 ? left : std::max(0, static_cast<int>(room) - 1);
    }
    if (n == 0) {
      MixOneFrame(v.data, v.count, v.stereo, v.loop, position, GainAt<Glide>(g.left, g.stepLeft, i),
                  GainAt<Glide>(g.right, g.stepRight, i), out + 2 * i);
      position += v.step;
      ++i;
      continue;
    }
    if (v.step == 1.0) {
      const auto i0 = static_cast<std::size_t>(position);
      const float frac = static_cast<float>(position - static_cast<double>(i0));
      if (v.stereo) {
        MixRunUnitStep<true, Glide>(v.data, i0, frac, i, n, g, out);
      } else {
        MixRunUnitStep<false, Glide>(v.data, i0, frac, i, n, g, out);
      }
      position += static_cast<double>(n);
    } else if (v.stereo) {
      position = MixRunResampled<true, Glide>(v.data, position, v.step, i, n, g, out);
    } else {
      position = MixRunResampled<false, Glide>(v.data, position, v.step, i, n, g, out);
    }
    i += n;
  }
  return true;
}

}  // namespace

void MixerAccess::MixSource(AudioSource& s, float* out, int frames, float targetLeft, float targetRight, int ramp) {
  if (!s.clip || s.clip->samples() == 0) {
    s.playing_ = false;
    s.position_ = 0.0;
    return;
  }
  const AudioClip& clip = *s.clip;
  const Voice v{clip.data().data(),
                clip.samples(),
                static_cast<double>(clip.samples()),
                static_cast<double>(SafePitch(s.pitch)) * clip.frequency() / SampleRate,
                clip.channels() == 2,
                s.loop};
  if (s.freshGain_) {
    s.gainLeft_ = targetLeft;
    s.gainRight_ = targetRight;
    s.freshGain_ = false;
  }
  double position = s.position_;
  if (!(position >= 0.0)) position = 0.0;
  ramp = std::clamp(ramp, 0, frames);
  if (s.gainLeft_ == targetLeft && s.gainRight_ == targetRight) ramp = 0;  // nothing to glide
  bool playing = true;
  if (ramp > 0) {
    const Gains glide{s.gainLeft_, s.gainRight_, (targetLeft - s.gainLeft_) / static_cast<float>(ramp),
                      (targetRight - s.gainRight_) / static_cast<float>(ramp)};
    playing = MixSpan<true>(v, position, 0, ramp, glide, out);
  }
  if (playing && ramp < frames) {
    if (targetLeft == 0.0f && targetRight == 0.0f) {
      // Nothing is heard of it: only its place in the clip moves on.
      position += v.step * static_cast<double>(frames - ramp);
    } else {
      MixSpan<false>(v, position, ramp, frames, Gains{targetLeft, targetRight}, out);
    }
  }
  if (position >= v.end) {
    if (v.loop) {
      position = std::fmod(position, v.end);
    } else {
      s.playing_ = false;
      position = 0.0;
    }
  }
  s.position_ = position;
  // A glide that ran its length ends on the target.
  s.gainLeft_ = targetLeft;
  s.gainRight_ = targetRight;
}

namespace AudioSystem {

bool OpenDevice(std::string& error) {
  Output& o = Out();
  if (o.device != 0) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = SampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = OutputChannels;
  want.samples = 1024;
  SDL_AudioSpec have{};
  // SDL converts to whatever the hardware takes: the queue always gets 16-bit stereo at 48 kHz.
  o.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (o.device == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(o.device, 0);
  const char* driver = SDL_GetCurrentAudioDriver();
  Log::Info("Sound plays through SDL ({}, {} Hz, {} channels)", driver != nullptr ? driver : "unknown", have.freq,
            static_cast<int>(have.channels));
  return true;
}

bool StartCapture(const std::string& path, std::string& error) {
  Output& o = Out();
  if (o.capture != nullptr) {
    error = "a capture is already being written to " + o.capturePath;
    return false;
  }
  if (path.empty()) {
    error = "no file was named";
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = "cannot open " + path + " for writing";
    return false;
  }
  const auto header = WavHeader(0);
  if (std::fwrite(header.data(), 1, header.size(), file) != header.size()) {
    std::fclose(file);
    error = "cannot write to " + path;
    return false;
  }
  o.capture = file;
  o.capturePath = path;
  o.captureBytes = 0;
  o.captureFailed = false;
  o.captureFull = false;
  return true;
}

void Mix(double seconds) {
  Output& o = Out();
  if (!std::isfinite(seconds) || seconds < 0.0) seconds = 0.0;
  std::uint64_t frames = 0;
  if (o.device != 0) {
    const std::uint64_t queued = SDL_GetQueuedAudioSize(o.device) / BytesPerFrame;
    const auto wanted = static_cast<std::uint64_t>(std::llround(QueueFramesPerGameFrame * seconds * SampleRate));
    const std::uint64_t target = std::clamp(wanted, MinQueueFrames, MaxQueueFrames);
    frames = target > queued ? target - queued : 0;
  } else {
    o.seconds += seconds;
    const auto due = static_cast<std::uint64_t>(std::llround(o.seconds * SampleRate));
    frames = due > o.framesMixed ? due - o.framesMixed : 0;
  }
  o.lastPeak = 0.0f;
  bool first = true;
  while (frames > 0) {
    const int block = static_cast<int>(std::min<std::uint64_t>(frames, BlockFrames));
    MixBlock(o, block, first);
    first = false;
    if (o.device != 0 && SDL_QueueAudio(o.device, o.pcm.data(), static_cast<Uint32>(block * BytesPerFrame)) != 0) {
      Log::Error("The sound device refused the mix ({}); the game goes on silent", SDL_GetError());
      SDL_CloseAudioDevice(o.device);
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      o.device = 0;
    }
    WriteCapture(o, block);
    o.framesMixed += static_cast<std::uint64_t>(block);
    frames -= static_cast<std::uint64_t>(block);
  }
}

bool Shutdown() {
  Output& o = Out();
  const bool ok = FinishCapture(o);
  if (o.device != 0) {
    SDL_CloseAudioDevice(o.device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    o.device = 0;
  }
  o.seconds = 0.0;
  o.framesMixed = 0;
  o.lastPeak = 0.0f;
  return ok;
}

std::uint64_t FramesMixed() { return Out().framesMixed; }
float LastPeak() { return Out().lastPeak; }
bool HasDevice() { return Out().device != 0; }

}  // namespace AudioSystem
}  // namespace platform::audio
