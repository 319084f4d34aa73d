#include "engine/services/notifications/CAndroidLocalNotificationDispatcher.h"

#include <chrono>

#include "platform/core/Log.h"

namespace ZuvoEngine {

namespace Notifications = platform::sdk::Notifications;

CAndroidLocalNotificationDispatcher::CAndroidLocalNotificationDispatcher(glm::vec4 color) : notificationColor(color) {
  InitNotificationChannel();
}

void CAndroidLocalNotificationDispatcher::InitNotificationChannel() {
  notificationChannel.id = "channel_id";
  notificationChannel.name = "Default Channel";
  notificationChannel.description = "Generic notifications";
  notificationChannel.importance = 3;
  notificationChannel.canBypassDnd = false;
  notificationChannel.canShowBadge = true;
  notificationChannel.enableLights = false;
  notificationChannel.enableVibration = true;
  Notifications::RegisterChannel(notificationChannel);
}

bool CAndroidLocalNotificationDispatcher::NotificationsPermitted() const {
  return Notifications::UserPermissionToPost() == Notifications::PermissionStatus::Allowed;
}

void CAndroidLocalNotificationDispatcher::Dispatch(const CDetailedNotificationDataLocal& data, std::int64_t currentTime) {
  Notifications::Notification notification;
  notification.title = data.Title();
  notification.text = data.Body();
  notification.smallIcon = data.SmallIconName();
  notification.largeIcon = data.LargeIconName();
  notification.color = {notificationColor.r, notificationColor.g, notificationColor.b, notificationColor.a};
  notification.fireTime = std::chrono::system_clock::now() + std::chrono::seconds(data.TriggerEpochTime() - currentTime);
  Notifications::SendNotification(notification, notificationChannel.id, data.Id());
}

platform::Routine CAndroidLocalNotificationDispatcher::RequestAuthorization() {
  Notifications::PermissionRequest request;
  while (request.Status() == Notifications::PermissionStatus::RequestPending) co_await platform::NextFrame{};
  platform::Log::Info("Notification permission {}", Notifications::PermissionStatusName(request.Status()));
}

void CAndroidLocalNotificationDispatcher::CancelAllNotifications() {
  Notifications::CancelAllScheduledNotifications();
  Notifications::CancelAllDisplayedNotifications();
}

}  // namespace ZuvoEngine
