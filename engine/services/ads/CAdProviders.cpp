/*
 * Passes calls on to the providers and asks them in list order, so an earlier one has priority
 * whenever several are ready.
 */
#include "engine/services/ads/CAdProviders.h"

#include "engine/services/ads/CPlayAdCommand.h"

namespace ZuvoEngine {

bool CAdProviders::IsAdReady(EAdUnit unit) const {
  for (const auto& provider : providers) {
    if (provider->IsAdReady(unit)) return true;
  }
  return false;
}

bool CAdProviders::TryShow(const CPlayAdCommand& command) {
  for (auto& provider : providers) {
    if (provider->IsAdReady(command.Unit)) {
      provider->Show(command.Unit, command.CustomData);
      // True says only that Show was called; the outcome comes through the finish handler given to
      // Init.
      return true;
    }
  }
  return false;
}

void CAdProviders::OnApplicationPause(bool pauseStatus) {
  for (auto& provider : providers) provider->OnApplicationPause(pauseStatus);
}

void CAdProviders::Dispose() {
  for (auto& provider : providers) provider->Dispose();
}

}  // namespace ZuvoEngine
