#pragma once
// The advertising sources in the order given.

#include <memory>
#include <vector>

#include "engine/services/ads/AdTypes.h"

namespace ZuvoEngine {

struct CPlayAdCommand;

class CAdProviders {
 public:
  explicit CAdProviders(std::vector<std::shared_ptr<IAdProvider>> pProviders) : providers(std::move(pProviders)) {}

  template <class... Handlers>
  void Init(const Handlers&... handlers) {
    for (auto& provider : providers) provider->Init(handlers...);
  }
  bool IsAdReady(EAdUnit unit) const;
  // Shows on the first provider ready for the command's unit; false when none is.
  bool TryShow(const CPlayAdCommand& command);
  void OnApplicationPause(bool pauseStatus);
  void Dispose();

 private:
  std::vector<std::shared_ptr<IAdProvider>> providers;
};

}  // namespace ZuvoEngine
