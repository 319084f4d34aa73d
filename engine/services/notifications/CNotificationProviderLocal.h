#pragma once
// On-device reminders: kept in a pending list saved to "notifications_data.txt", posted to the
// device each time the game loses focus and cancelled on the device when it comes back, so no
// reminder fires while the game is in front.

#include <cstdint>
#include <memory>

#include <glm/vec4.hpp>

#include "engine/services/notifications/CAndroidLocalNotificationDispatcher.h"
#include "engine/services/notifications/CLocalNotificationSerializer.h"
#include "engine/services/notifications/CNotificationProvider.h"
#include "engine/services/notifications/CPendingLocalNotifications.h"

namespace ZuvoEngine {

class CNotificationProviderLocal : public CNotificationProvider {
 public:
  // Registers the channel and reads the pending list back from the file.
  explicit CNotificationProviderLocal(glm::vec4 notificationColor);

  // Keeps the notification to fire `triggerInSeconds` from now; nothing is posted here.
  void SetNotification(const INotificationData& data, int triggerInSeconds) override;
  bool NotificationsPermissed() const override { return dispatcher->NotificationsPermitted(); }
  platform::Routine RequestPermission() override;
  // The device's notifications; the pending list stays.
  void CancelAllNotifications() override { dispatcher->CancelAllNotifications(); }
  // Gained: cancel on the device. Lost: post the pending list and save it.
  void OnApplicationFocus(bool hasFocus) override;
  void RescheduleAll();

  // Whole seconds since 1970-01-01 00:00:00 UTC, truncated.
  static std::int64_t CurrentEpochTime();
  std::vector<CDetailedNotificationDataLocal> PendingNotifications() const { return pendingNotifications.GetNotifications(); }

 private:
  void CreateDispatcher(glm::vec4 color);
  void LoadSerializedNotifications();

  CPendingLocalNotifications pendingNotifications;
  Marblewharves::CLocalNotificationSerializer serializedData;
  std::unique_ptr<ILocalNotificationDispatcher> dispatcher;
};

}  // namespace ZuvoEngine
