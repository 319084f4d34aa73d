#pragma once
// The game's ad provider: interstitials on, and each impression's revenue also reported to
// the attribution SDK.

#include <string>

#include "engine/services/ads/CIronSourceAdsBehaviour.h"

namespace Cobaltfern {

class CIronSourceAdsBehaviourCobaltfern : public ZuvoEngine::CIronSourceAdsBehaviour {
 public:
  CIronSourceAdsBehaviourCobaltfern(std::string googleId, std::string iosId)
      : CIronSourceAdsBehaviour(std::move(googleId), std::move(iosId), true) {}

 protected:
  void OnImpression(const std::optional<ImpressionData>& impressionData) override;
};

}  // namespace Cobaltfern
