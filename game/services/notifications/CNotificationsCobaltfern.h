#pragma once
// The game's return reminders: one day, three days and a week after the last start, titled
// with the product name and carrying the text of "Notifications.Day".

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/notifications/CNotifications.h"

namespace Cobaltfern {

class CNotificationsCobaltfern : public ZuvoEngine::CNotifications {
 public:
  enum class ENotification : std::int32_t { None = 0, Test = 1, Day = 2, Day3 = 3, Week = 4 };

  explicit CNotificationsCobaltfern(std::vector<std::shared_ptr<ZuvoEngine::CNotificationProvider>> providers);

  // Cancels the device's notifications and schedules the three reminders from now.
  void ProcessNotifications();
  void ResetNotifications() { CancelAllNotifications(); }

 private:
  void SetNotificationDay(ENotification notification, int delaySeconds);
  void SetNotificationLocal(int notification, int triggerInSeconds, const std::string& title, const std::string& text);

  std::string applicationName;
};

}  // namespace Cobaltfern
