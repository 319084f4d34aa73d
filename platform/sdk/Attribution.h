#pragma once
// Stand-in for the attribution SDK. What it would send goes to <data>/sdk/attribution.jsonl,
// one JSON object a line: {"start": true}, {"custom_user_id": ID} and
// {"ad_revenue": {...}}. Ad revenue reported before the start is dropped with a warning, as the
// real SDK drops it. Safe to call from any thread.

#include <string>

namespace platform::sdk {

struct AdRevenue {
  std::string platform;
  std::string currency;
  double amount = 0.0;
  std::string adUnitId;
  std::string adUnitName;
  std::string impressionId;
  std::string networkName;
  std::string precision;
  std::string adType;
};

namespace Attribution {

std::string RecordsFilePath();

void Start();
bool IsStarted();
void SetCustomUserId(const std::string& id);
void ReportAdRevenue(const AdRevenue& revenue);

}  // namespace Attribution

}  // namespace platform::sdk
