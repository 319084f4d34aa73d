#pragma once
// The pending reminders on disk: "notifications_data.txt" in the persistent data folder, JSON
//   {"notifications":[{"Id":2,"Title":"...","Body":"...","SmallIconName":"...","LargeIconName":"...",
//                      "TriggerEpochTime":1700000000}, ...]}
// replaced whole at each write.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/notifications/CNotificationData.h"

namespace Marblewharves {

class CLocalNotificationSerializer {
 public:
  struct CSerializedNotification {
    std::int32_t Id = 0;
    std::string Title;
    std::string Body;
    std::string SmallIconName;
    std::string LargeIconName;
    std::int64_t TriggerEpochTime = 0;
  };
  struct CSerializedData {
    std::vector<CSerializedNotification> notifications;
  };

  static std::string FilePath();

  // Writes the list, replacing the file; a failure is logged and changes nothing in memory.
  void Serialize(const std::vector<ZuvoEngine::CDetailedNotificationDataLocal>& notifications) const;
  // The list in the file; none when there is no file (silently) or it cannot be read (logged).
  // An entry with a number out of range, or due further from now than any schedule reaches
  // (2^31 - 1 s), is dropped with a log line; the others are read.
  std::optional<std::vector<ZuvoEngine::CDetailedNotificationDataLocal>> Deserialize() const;

  static std::vector<CSerializedNotification> GetSerializableNotifications(
      const std::vector<ZuvoEngine::CDetailedNotificationDataLocal>& notifications);
  static std::vector<ZuvoEngine::CDetailedNotificationDataLocal> GetDeserializedNotifications(
      const std::vector<CSerializedNotification>& notifications);
};

}  // namespace Marblewharves
