/*
 * Keeps the list sorted by placing each entry on insertion, so no separate sort is needed.
 */
#include "engine/services/notifications/CPendingLocalNotifications.h"

#include <algorithm>

namespace ZuvoEngine {

void CPendingLocalNotifications::Add(const CDetailedNotificationDataLocal& notification) {
  // Erasing comes before the search, since it would invalidate a position already found.
  std::erase_if(pendingNotifications, [&](const CDetailedNotificationDataLocal& pending) {
    return pending.Id() == notification.Id();
  });
  // Stops at the first strictly later entry: a new 20 in 10, 20, 30 goes before the 30.
  const auto later = std::find_if(pendingNotifications.begin(), pendingNotifications.end(), [&](const auto& pending) {
    return pending.TriggerEpochTime() > notification.TriggerEpochTime();
  });
  pendingNotifications.insert(later, notification);
}

void CPendingLocalNotifications::ClearInvalidNotifications(std::int64_t currentTime) {
  std::erase_if(pendingNotifications, [currentTime](const CDetailedNotificationDataLocal& pending) {
    return pending.TriggerEpochTime() < currentTime;
  });
}

}  // namespace ZuvoEngine
