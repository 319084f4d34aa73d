#pragma once
// The game's remote-configuration client: the twelve tuning values with their built-in
// defaults, and the development overrides of CConfigRemote.
//
// The defaults are registered when the client is made, so every reader gets a value for every
// key even when the cloud SDK is unavailable; Init hands them to the service.

#include <array>
#include <optional>

#include "engine/services/CFirebaseRemoteConfigBase.h"
#include "engine/services/CRemoteConfigValue.h"
#include "game/core/CRemoteConfigKeys.h"

namespace Cobaltfern {

using ZuvoEngine::CRemoteConfigValue;

class CRemoteConfigCobaltfern : public ZuvoEngine::CFirebaseRemoteConfigBase<ERemoteConfigKey> {
 public:
  using Base = ZuvoEngine::CFirebaseRemoteConfigBase<ERemoteConfigKey>;

  // The default table, in registration order.
  static const std::array<CDefaultRemoteConfigKey, 12> RemoteConfigDb;

  CRemoteConfigCobaltfern();

  // An enabled override of the key, else the activated value, else the default.
  std::optional<CRemoteConfigValue> GetValue(ERemoteConfigKey key) const override;
  // Raises OnFetchComplete only while the override asset is disabled.
  void CallOnFetchComplete() override;

  // The built-in default of the key, for readers that have no client at hand.
  static CRemoteConfigValue DefaultValue(ERemoteConfigKey key);
};

}  // namespace Cobaltfern
