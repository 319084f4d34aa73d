/*
 * Records the start, the custom user id and ad revenue as JSON lines in one file. A process-wide
 * flag, set by the start and cleared by a world reset, decides whether ad revenue is written or
 * dropped; the other two kinds of line are written whatever its state.
 */
#include "platform/sdk/Attribution.h"

#include <nlohmann/json.hpp>

#include <atomic>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sdk/SdkSupport.h"

namespace platform::sdk::Attribution {
namespace {

std::atomic<bool>& Started() {
  static std::atomic<bool>* started = [] {
    World::AddResetHook([] { Started().store(false); });
    return new std::atomic<bool>(false);  // lives for the process
  }();
  return *started;
}

}  // namespace

std::string RecordsFilePath() { return detail::SdkFilePath("attribution.jsonl"); }

void Start() {
  // The flag goes up before the line is written, so revenue reported from another thread meanwhile
  // is already accepted.
  Started().store(true);
  nlohmann::ordered_json line;
  line["start"] = true;
  detail::AppendJsonLine(RecordsFilePath(), line);
}

bool IsStarted() { return Started().load(); }

void SetCustomUserId(const std::string& id) {
  nlohmann::ordered_json line;
  line["custom_user_id"] = id;
  detail::AppendJsonLine(RecordsFilePath(), line);
}

void ReportAdRevenue(const AdRevenue& revenue) {
  // After a world reset Start() has to be called again, or revenue ends here. Dropped revenue is
  // not queued for a later start.
  if (!Started().load()) {
    Log::Warning("Attribution: ad revenue reported before the start is dropped");
    return;
  }
  nlohmann::ordered_json record;
  record["platform"] = revenue.platform;
  record["currency"] = revenue.currency;
  record["amount"] = revenue.amount;
  record["ad_unit_id"] = revenue.adUnitId;
  record["ad_unit_name"] = revenue.adUnitName;
  record["impression_id"] = revenue.impressionId;
  record["network_name"] = revenue.networkName;
  record["precision"] = revenue.precision;
  record["ad_type"] = revenue.adType;
  nlohmann::ordered_json line;
  line["ad_revenue"] = std::move(record);
  detail::AppendJsonLine(RecordsFilePath(), line);
}

}  // namespace platform::sdk::Attribution
