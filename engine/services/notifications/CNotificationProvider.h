#pragma once
// A source of notifications: schedules, asks for the permission to post, cancels, and hears of
// the application's focus changes.

#include "engine/services/notifications/CNotificationData.h"
#include "platform/core/Routine.h"

namespace ZuvoEngine {

class CNotificationProvider {
 public:
  virtual ~CNotificationProvider() = default;

  // Logs the request when the engine's logs are on; providers then keep or post the notification.
  virtual void SetNotification(const INotificationData& data, int triggerInSeconds);
  virtual bool NotificationsPermissed() const = 0;
  virtual platform::Routine RequestPermission() = 0;
  virtual void CancelAllNotifications() = 0;
  virtual void OnApplicationFocus(bool hasFocus) = 0;
};

}  // namespace ZuvoEngine
