/*
 * Handles one ad impression: it sends the impression events, stores the impression as the last one
 * and copies its fields into a revenue record for the attribution SDK. An empty impression stops
 * before all three steps.
 */
#include "game/services/ads/CIronSourceAdsBehaviourCobaltfern.h"

#include "platform/sdk/Attribution.h"

namespace Cobaltfern {

void CIronSourceAdsBehaviourCobaltfern::OnImpression(const std::optional<ImpressionData>& impressionData) {
  if (!impressionData) return;
  SendImpressionEvents(*impressionData, false);
  SetLastImpression(impressionData);
  platform::sdk::AdRevenue revenue;
  revenue.platform = "IronSource";
  revenue.currency = "USD";
  // An impression without a revenue value is still reported, with the amount 0.0.
  revenue.amount = impressionData->revenue.value_or(0.0);
  revenue.adUnitId = impressionData->instanceId;
  revenue.adUnitName = impressionData->instanceName;
  revenue.impressionId = impressionData->auctionId;
  revenue.networkName = impressionData->adNetwork;
  revenue.precision = impressionData->precision;
  revenue.adType = impressionData->adUnit;
  platform::sdk::Attribution::ReportAdRevenue(revenue);
}

}  // namespace Cobaltfern
