#pragma once
// The game's cloud-services wrapper over its remote-configuration client.

#include <memory>
#include <utility>

#include "engine/services/CFirebase.h"
#include "game/core/CRemoteConfigCobaltfern.h"

namespace Cobaltfern {

class CFirebase : public ZuvoEngine::CFirebase<CRemoteConfigCobaltfern, ERemoteConfigKey> {
 public:
  explicit CFirebase(std::unique_ptr<CRemoteConfigCobaltfern> remoteConfig)
      : ZuvoEngine::CFirebase<CRemoteConfigCobaltfern, ERemoteConfigKey>(std::move(remoteConfig)) {}
};

}  // namespace Cobaltfern
