/*
 * Logs a scheduling request with its delay, the local wall-clock time it leads to and the
 * notification's text. Nothing is stored here; an override calls this first and then does its own
 * work.
 */
#include "engine/services/notifications/CNotificationProvider.h"

#include <chrono>
#include <ctime>

#include <fmt/format.h>

#include "engine/core/CConfigZuvo.h"
#include "platform/core/Log.h"

namespace ZuvoEngine {

void CNotificationProvider::SetNotification(const INotificationData& data, int triggerInSeconds) {
  const CConfigZuvo* config = CConfigZuvo::Instance();
  // A missing configuration counts as logs off.
  if (config == nullptr || !config->EnableLogs) return;
  const std::time_t when =
      std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() + std::chrono::seconds(triggerInSeconds));
  std::tm local{};
  localtime_r(&when, &local);
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as "2024-01".
  const std::string localText = fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", local.tm_year + 1900, local.tm_mon + 1,
                                            local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  platform::Log::Info("Set Notification in {0} int time {1} data {2}", triggerInSeconds, localText, data.ToString());
}

}  // namespace ZuvoEngine
