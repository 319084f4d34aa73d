// Clips from the assets: assets/Resources/<path>.wav, decoded by SDL to float at the mix rate.

#include <SDL.h>

#include <filesystem>
#include <map>
#include <system_error>

#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"

namespace platform::audio {
namespace {

// No sound of ours comes near this; a larger file is refused before it is read.
constexpr std::uintmax_t MaxClipFileBytes = 64u * 1024u * 1024u;

// Results by resources path; a null entry records a load that failed.
std::map<std::string, AudioClipPtr>& Cache() {
  static std::map<std::string, AudioClipPtr> cache;
  return cache;
}

// Clips set through OverrideClip, kept apart from the cache so that ClearClipCache leaves them in
// place.
std::map<std::string, AudioClipPtr>& Overrides() {
  static std::map<std::string, AudioClipPtr> overrides;
  return overrides;
}

// Resources paths never leave the Resources folder.
bool SafePath(const std::string& path) {
  // The search for ".." covers the whole string, not just folder parts, so "hit..2" is refused as
  // well, while "ui/click" passes.
  return !path.empty() && path.front() != '/' && path.find("..") == std::string::npos;
}

// Decodes a WAV file's bytes to float frames at the mix rate; mono stays mono, anything with more
// channels becomes stereo.
AudioClipPtr Decode(const std::string& name, const std::string& file, const std::vector<std::uint8_t>& bytes) {
  // The stream reads straight from bytes, which must outlive it. The cast to int cannot overflow
  // because LoadFromFile caps the size at 64 MiB.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (rw == nullptr) {
    Log::Error("Sound {} cannot be read: {}", file, SDL_GetError());
    return nullptr;
  }
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // The 1 makes SDL close rw whether or not the decoding succeeds, so no path here closes it. On
  // success the buffer is ours until SDL_FreeWAV.
  if (SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length) == nullptr) {
    Log::Error("Sound {} is not a WAV file that can be decoded: {}", file, SDL_GetError());
    return nullptr;
  }
  const int outChannels = spec.channels == 1 ? 1 : 2;
  SDL_AudioStream* stream =
      SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_F32SYS, static_cast<Uint8>(outChannels), SampleRate);
  if (stream == nullptr) {
    Log::Error("Sound {} cannot be converted ({} channels at {} Hz): {}", file, static_cast<int>(spec.channels),
               spec.freq, SDL_GetError());
    SDL_FreeWAV(buffer);
    return nullptr;
  }
  // The flush says that no more input will come, so the stream also gives out the samples held
  // back for resampling; without it the end of the sound could be missing. The stream keeps its
  // own copy, so the buffer can be freed right after.
  const bool put = SDL_AudioStreamPut(stream, buffer, static_cast<int>(length)) == 0 && SDL_AudioStreamFlush(stream) == 0;
  SDL_FreeWAV(buffer);
  std::vector<float> data;
  if (put) {
    const int available = SDL_AudioStreamAvailable(stream);
    // SDL counts bytes and data counts floats: 4096 available bytes make 1024 entries, which is
    // 512 frames in stereo.
    data.resize(static_cast<std::size_t>(std::max(available, 0)) / sizeof(float));
    const int got = data.empty() ? 0 : SDL_AudioStreamGet(stream, data.data(), static_cast<int>(data.size() * sizeof(float)));
    data.resize(static_cast<std::size_t>(std::max(got, 0)) / sizeof(float));
  }
  SDL_FreeAudioStream(stream);
  if (!put) {
    Log::Error("Sound {} cannot be converted: {}", file, SDL_GetError());
    return nullptr;
  }
  return std::make_shared<const AudioClip>(name, std::move(data), outChannels, SampleRate);
}

AudioClipPtr LoadFromFile(const std::string& path) {
  if (!SafePath(path)) {
    Log::Error("Sound '{}' is not a resources path; nothing is played", path);
    return nullptr;
  }
  const std::string file = Files::Join(Files::Join(Files::AssetsPath(), "Resources"), path) + ".wav";
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || !Files::FileExists(file)) {
    Log::Error("Sound {} is missing; nothing is played", file);
    return nullptr;
  }
  if (size > MaxClipFileBytes) {
    Log::Error("Sound {} is refused: {} bytes, more than {}", file, size, MaxClipFileBytes);
    return nullptr;
  }
  auto bytes = Files::ReadAllBytes(file);
  // The size is checked again because the file may have grown since file_size looked at it.
  if (!bytes || bytes->size() > MaxClipFileBytes) {
    Log::Error("Sound {} cannot be read", file);
    return nullptr;
  }
  // The clip is named after the last part of its path: "ui/click" gives "click".
  const auto slash = path.find_last_of('/');
  return Decode(slash == std::string::npos ? path : path.substr(slash + 1), file, *bytes);
}

}  // namespace

AudioClipPtr LoadClip(const std::string& resourcesPath) {
  // An override wins and is not copied into the cache, so removing it brings back the cached clip
  // or a load from the file.
  if (auto it = Overrides().find(resourcesPath); it != Overrides().end()) return it->second;
  if (auto it = Cache().find(resourcesPath); it != Cache().end()) return it->second;
  // A failure is kept too, so a missing sound is reported once, not at every play.
  AudioClipPtr clip = LoadFromFile(resourcesPath);
  Cache()[resourcesPath] = clip;
  return clip;
}

void OverrideClip(const std::string& resourcesPath, AudioClipPtr clip) {
  if (clip) {
    Overrides()[resourcesPath] = std::move(clip);
  } else {
    Overrides().erase(resourcesPath);
  }
}

// Kept failures go too, so a sound that was missing is looked for again at its next load.
void ClearClipCache() { Cache().clear(); }

}  // namespace platform::audio
