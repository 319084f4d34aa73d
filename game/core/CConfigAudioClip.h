#pragma once
// The game's sound configuration: one record per EAudio id in Content/AudioClips.json, its clips
// given as resources paths ("Audio/Click") and loaded when the record is read. A clip file that
// is missing or cannot be decoded is logged and left out; the record plays its other clips (a
// record left with none plays nothing).

#include <nlohmann/json_fwd.hpp>

#include "engine/presentation/audio/CConfigAudioClipBase.h"
#include "engine/presentation/audio/EAudioType.h"
#include "game/core/Enums.h"

namespace Cobaltfern {

// The engine's sound types as a game enumeration: names in logs and in the JSON files.
template <>
struct EnumTraits<ZuvoEngine::EAudioType> {
  using Enum = ZuvoEngine::EAudioType;
  static constexpr std::string_view kTypeName = "EAudioType";
  static constexpr EnumEntry<Enum> kMembers[] = {{Enum::None, "None"}, {Enum::Sfx, "Sfx"}, {Enum::Music, "Music"}};
};

class CConfigAudioClip : public ZuvoEngine::CConfigAudioClipBase<EAudio> {};

void from_json(const nlohmann::json& json, CConfigAudioClip& config);

}  // namespace Cobaltfern
