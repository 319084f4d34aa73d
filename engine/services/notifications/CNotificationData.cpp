/*
 * Fills the notification value objects and renders them as one line of labelled text. Strings
 * arrive by value and move on into the fields, which spares a second copy. The detailed form adds
 * just its fire time and leaves the rest to its base, both when it is built and when it is
 * printed.
 */
#include "engine/services/notifications/CNotificationData.h"

#include <fmt/format.h>

#include <utility>

namespace ZuvoEngine {

CNotificationDataLocal::CNotificationDataLocal(std::int32_t pId, std::string pTitle, std::string pBody,
                                               std::string pSmallIconName, std::string pLargeIconName)
    : id(pId),
      title(std::move(pTitle)),
      body(std::move(pBody)),
      smallIconName(std::move(pSmallIconName)),
      largeIconName(std::move(pLargeIconName)) {}

std::string CNotificationDataLocal::ToString() const {
  return fmt::format("{0}: {1}, {2}: {3}, {4}: {5}, {6}: {7}, {8}: {9}", "Id", id, "Title", title, "Body", body,
                     "SmallIconName", smallIconName, "LargeIconName", largeIconName);
}

CDetailedNotificationDataLocal::CDetailedNotificationDataLocal(std::int32_t pId, std::string pTitle, std::string pBody,
                                                               std::string pSmallIconName, std::string pLargeIconName,
                                                               std::int64_t pTriggerEpochTime)
    : CNotificationDataLocal(pId, std::move(pTitle), std::move(pBody), std::move(pSmallIconName),
                             std::move(pLargeIconName)),
      triggerEpochTime(pTriggerEpochTime) {}

std::string CDetailedNotificationDataLocal::ToString() const {
  // The base class is named because a plain ToString() would be a virtual call back into this
  // override and recurse without end. A fire time of 1700000000 ends the text with ",
  // TriggerEpochTime: 1700000000".
  return fmt::format("{0}, {1}: {2}", CNotificationDataLocal::ToString(), "TriggerEpochTime", triggerEpochTime);
}

}  // namespace ZuvoEngine
