/*
 * Works on two stores: the pending list in memory, which SetNotification fills, and the device,
 * which gets its entries through the dispatcher when focus is lost. The file is read once at
 * construction and written at each focus loss outside the editor.
 */
#include "engine/services/notifications/CNotificationProviderLocal.h"

#include <chrono>

#include "engine/core/CPlatform.h"

namespace ZuvoEngine {

CNotificationProviderLocal::CNotificationProviderLocal(glm::vec4 notificationColor) {
  // Later methods use the dispatcher without a null check, so it has to be created here.
  CreateDispatcher(notificationColor);
  LoadSerializedNotifications();
}

void CNotificationProviderLocal::CreateDispatcher(glm::vec4 color) {
  dispatcher = std::make_unique<CAndroidLocalNotificationDispatcher>(color);
}

void CNotificationProviderLocal::LoadSerializedNotifications() {
  if (auto loaded = serializedData.Deserialize()) {
    // Going through Add restores the order and the one-per-id rule whatever the file holds.
    for (const CDetailedNotificationDataLocal& notification : *loaded) pendingNotifications.Add(notification);
  }
}

std::int64_t CNotificationProviderLocal::CurrentEpochTime() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void CNotificationProviderLocal::SetNotification(const INotificationData& data, int triggerInSeconds) {
  CNotificationProvider::SetNotification(data, triggerInSeconds);
  // The delay becomes an absolute time, 60 s asked at 1000 giving 1060, so posting again later
  // does not push it back.
  pendingNotifications.Add(CDetailedNotificationDataLocal(data.Id(), data.Title(), data.Body(), data.SmallIconName(),
                                                          data.LargeIconName(), CurrentEpochTime() + triggerInSeconds));
}

platform::Routine CNotificationProviderLocal::RequestPermission() { co_await dispatcher->RequestAuthorization(); }

void CNotificationProviderLocal::OnApplicationFocus(bool hasFocus) {
  if (CPlatform::IsEditor()) return;
  dispatcher->OnApplicationFocus(hasFocus);
  if (hasFocus) {
    dispatcher->CancelAllNotifications();
    return;
  }
  // Runs before the save because it also drops overdue entries, which keeps them out of the file.
  RescheduleAll();
  serializedData.Serialize(pendingNotifications.GetNotifications());
}

void CNotificationProviderLocal::RescheduleAll() {
  dispatcher->CancelAllNotifications();
  // One clock reading serves both the pruning and the dispatch, so no entry handed over lies
  // before it.
  const std::int64_t currentTime = CurrentEpochTime();
  pendingNotifications.ClearInvalidNotifications(currentTime);
  // Checked after the pruning: without permission the list is still trimmed and kept.
  if (!dispatcher->NotificationsPermitted()) return;
  for (const CDetailedNotificationDataLocal& notification : pendingNotifications.GetNotifications()) {
    dispatcher->Dispatch(notification, currentTime);
  }
}

}  // namespace ZuvoEngine
