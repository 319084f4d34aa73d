/*
 * Posts local notifications through the platform's service on a single channel. The constructor
 * fills in and registers that channel, so its id is known to the service before Dispatch names it.
 * Dispatch turns an epoch trigger time into a moment on the system clock through FireTime.
 */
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

// With a trigger of 1700000060 and a current time of 1700000000 the result is now + 60 s. A
// trigger already past gives a moment before now.
std::chrono::system_clock::time_point CAndroidLocalNotificationDispatcher::FireTime(
    std::chrono::system_clock::time_point now, std::int64_t triggerTime, std::int64_t currentTime) {
  using Clock = std::chrono::system_clock;
  using Rep = Clock::rep;
  // Only with a numerator of 1 is the denominator the number of ticks in a second.
  static_assert(Clock::period::num == 1, "the clock counts whole fractions of a second");
  constexpr Rep kTicksPerSecond = static_cast<Rep>(Clock::period::den);
  // now + (triggerTime - currentTime) seconds; a moment beyond what the clock can stand for is
  // held at the clock's first or last moment rather than overflowing.
  const bool later = triggerTime > currentTime;
  // The direction is taken from the inputs because an overflowed result no longer shows it. Equal
  // times give a difference of 0, which cannot overflow, so they do not reach this limit.
  const Clock::time_point limit = later ? Clock::time_point::max() : Clock::time_point::min();
  Rep seconds = 0;
  Rep ticks = 0;
  Rep total = 0;
  // Each step needs the result of the one before, and the first overflow ends the chain.
  if (__builtin_sub_overflow(triggerTime, currentTime, &seconds) ||
      __builtin_mul_overflow(seconds, kTicksPerSecond, &ticks) ||
      __builtin_add_overflow(now.time_since_epoch().count(), ticks, &total)) {
    return limit;
  }
  return Clock::time_point(Clock::duration(total));
}

void CAndroidLocalNotificationDispatcher::Dispatch(const CDetailedNotificationDataLocal& data, std::int64_t currentTime) {
  Notifications::Notification notification;
  notification.title = data.Title();
  notification.text = data.Body();
  notification.smallIcon = data.SmallIconName();
  notification.largeIcon = data.LargeIconName();
  notification.color = {notificationColor.r, notificationColor.g, notificationColor.b, notificationColor.a};
  // Only the distance between the two epoch times counts, so a currentTime that differs from the
  // device clock still gives the intended delay.
  notification.fireTime = FireTime(std::chrono::system_clock::now(), data.TriggerEpochTime(), currentTime);
  Notifications::SendNotification(notification, notificationChannel.id, data.Id());
}

platform::Routine CAndroidLocalNotificationDispatcher::RequestAuthorization() {
  // Lives in the coroutine across the frames waited. If the answer is already settled, the loop is
  // skipped without waiting a frame.
  Notifications::PermissionRequest request;
  while (request.Status() == Notifications::PermissionStatus::RequestPending) co_await platform::NextFrame{};
  platform::Log::Info("Notification permission {}", Notifications::PermissionStatusName(request.Status()));
}

// Scheduled ones go first: one that fires just before that call is then already on display and is
// removed by the second.
void CAndroidLocalNotificationDispatcher::CancelAllNotifications() {
  Notifications::CancelAllScheduledNotifications();
  Notifications::CancelAllDisplayedNotifications();
}

}  // namespace ZuvoEngine
