#pragma once
// The sound configuration of one sound id: routing, alternative clips (resources paths),
// volume and pitch ranges and an optional exclusive time window. This record holds the data;
// playing it is the audio controller's part.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/CConfig.h"
#include "game/core/Enums.h"

namespace Cobaltfern {

#define COBALTFERN_EAUDIOTYPE(X) X(None, 0) X(Sfx, 1) X(Music, 2)
COBALTFERN_ENUM(EAudioType, COBALTFERN_EAUDIOTYPE)

struct SAudioRange {
  float minValue = 1.0f;
  float maxValue = 1.0f;
};

class CConfigAudioClip : public ZuvoEngine::CConfig<EAudio> {
 public:
  EAudioType AudioClipType() const { return audioClipType; }
  const SAudioRange& Volume() const { return volume; }
  float ExclusiveTimeWindow() const { return exclusiveTimeWindow; }

  EAudioType audioClipType = EAudioType::None;
  std::vector<std::string> clips;
  SAudioRange volume;
  SAudioRange pitch;
  float exclusiveTimeWindow = std::numeric_limits<float>::quiet_NaN();  // NaN: no window
};

void from_json(const nlohmann::json& json, CConfigAudioClip& config);

}  // namespace Cobaltfern
