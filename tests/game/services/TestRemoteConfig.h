#pragma once
// A remote configuration whose values a test sets; the built-in defaults for the others.

#include <map>
#include <optional>
#include <string>

#include "game/core/CRemoteConfigCobaltfern.h"

namespace Cobaltfern {

class CTestRemoteConfig : public CRemoteConfigCobaltfern {
 public:
  std::optional<CRemoteConfigValue> GetValue(ERemoteConfigKey key) const override {
    auto it = values.find(key);
    if (it == values.end()) return CRemoteConfigCobaltfern::GetValue(key);
    CRemoteConfigValue value;
    return value.Init("Test", it->second);
  }
  std::map<ERemoteConfigKey, std::string> values;
};

}  // namespace Cobaltfern
