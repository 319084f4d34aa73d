#pragma once
// The platform side of local notifications: the device's notification service with its one
// channel, the permission to post, posting with an explicit id and cancelling everything.

#include <chrono>
#include <cstdint>

#include <glm/vec4.hpp>

#include "engine/services/notifications/CNotificationData.h"
#include "platform/core/Routine.h"
#include "platform/sdk/Notifications.h"

namespace ZuvoEngine {

class ILocalNotificationDispatcher {
 public:
  virtual ~ILocalNotificationDispatcher() = default;
  virtual bool NotificationsPermitted() const = 0;
  virtual void Dispatch(const CDetailedNotificationDataLocal& data, std::int64_t currentTime) = 0;
  virtual void OnApplicationFocus(bool hasFocus) = 0;
  virtual platform::Routine RequestAuthorization() = 0;
  virtual void CancelAllNotifications() = 0;
};

class CAndroidLocalNotificationDispatcher : public ILocalNotificationDispatcher {
 public:
  // Registers the channel every notification is posted on.
  explicit CAndroidLocalNotificationDispatcher(glm::vec4 color);

  bool NotificationsPermitted() const override;
  // Posts on the channel with the data's id, firing (TriggerEpochTime - currentTime) seconds from now.
  void Dispatch(const CDetailedNotificationDataLocal& data, std::int64_t currentTime) override;
  void OnApplicationFocus(bool /*hasFocus*/) override {}
  // Asks for the permission to post and waits, a frame at a time, while the answer is pending.
  platform::Routine RequestAuthorization() override;
  // Every scheduled and every shown notification of the game.
  void CancelAllNotifications() override;

  const platform::sdk::Notifications::Channel& Channel() const { return notificationChannel; }

  // The local fire time of a notification due at `triggerTime` when it is `currentTime` (epoch
  // seconds both) and the clock reads `now`; held within the clock's range.
  static std::chrono::system_clock::time_point FireTime(std::chrono::system_clock::time_point now,
                                                        std::int64_t triggerTime, std::int64_t currentTime);

 private:
  void InitNotificationChannel();

  glm::vec4 notificationColor;
  platform::sdk::Notifications::Channel notificationChannel;
};

}  // namespace ZuvoEngine
