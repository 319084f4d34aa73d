#pragma once
// How a sound is routed (its configuration's type) and whether it survives stop-all requests.

#include <cstdint>

namespace ZuvoEngine {

// Sfx goes to the effects group; every other type to the music group.
enum class EAudioType : std::int32_t { None = 0, Sfx = 1, Music = 2 };

// A Persistent sound keeps playing through StopAllSfx / StopAllMusic unless they are forced.
enum class EAudioState : std::int32_t { NonPersistent = 0, Persistent = 1 };

constexpr const char* ToString(EAudioType type) {
  switch (type) {
    case EAudioType::None: return "None";
    case EAudioType::Sfx: return "Sfx";
    case EAudioType::Music: return "Music";
  }
  return "Unknown";
}

constexpr const char* ToString(EAudioState state) {
  switch (state) {
    case EAudioState::NonPersistent: return "NonPersistent";
    case EAudioState::Persistent: return "Persistent";
  }
  return "Unknown";
}

}  // namespace ZuvoEngine
