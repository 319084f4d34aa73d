#pragma once
// The reminders waiting to be posted: at most one per id, in ascending order of their fire time
// (an entry added after every entry with the same time).

#include <cstdint>
#include <vector>

#include "engine/services/notifications/CNotificationData.h"

namespace ZuvoEngine {

class CPendingLocalNotifications {
 public:
  // Replaces any entry with the same id and places the new one by its time.
  void Add(const CDetailedNotificationDataLocal& notification);
  // Drops every entry due before `currentTime`; one due exactly now stays.
  void ClearInvalidNotifications(std::int64_t currentTime);
  std::vector<CDetailedNotificationDataLocal> GetNotifications() const { return pendingNotifications; }

 private:
  std::vector<CDetailedNotificationDataLocal> pendingNotifications;
};

}  // namespace ZuvoEngine
