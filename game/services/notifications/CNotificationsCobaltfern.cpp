/*
 * Schedules the return reminders by clearing what was set before and then adding three local
 * notifications, each through the same two helpers: one finds the text, the other wraps it for the
 * local provider. The title is read once, at construction.
 */
#include "game/services/notifications/CNotificationsCobaltfern.h"

#include <utility>

#include "engine/core/CPlatform.h"
#include "engine/core/CTranslation.h"
#include "engine/services/notifications/CNotificationProviderLocal.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"

namespace Cobaltfern {

using ZuvoEngine::CNotificationDataLocal;
using ZuvoEngine::CNotificationProviderLocal;

CNotificationsCobaltfern::CNotificationsCobaltfern(std::vector<std::shared_ptr<ZuvoEngine::CNotificationProvider>> providers)
    : CNotifications(std::move(providers)), applicationName(platform::Device::ProductName()) {}

void CNotificationsCobaltfern::ProcessNotifications() {
  if (ZuvoEngine::CPlatform::IsEditor()) return;
  // Cancelling first restarts the delays: a player who comes back after two days gets the next
  // reminder one day after that return.
  CancelAllNotifications();
  SetNotificationDay(ENotification::Day, 86400);
  SetNotificationDay(ENotification::Day3, 259200);
  SetNotificationDay(ENotification::Week, 604800);
}

void CNotificationsCobaltfern::SetNotificationDay(ENotification notification, int delaySeconds) {
  // Stays empty when there is no translation object or no such text; the reminder is still set,
  // with a warning logged.
  std::string text;
  if (auto* translation = ZuvoEngine::CSingleton<ZuvoEngine::CTranslation>::Instance()) {
    text = translation->GetText("Notifications.Day").value_or(std::string());
  }
  if (text.empty()) platform::Log::Warning("Notifications: the reminder text \"Notifications.Day\" is missing");
  // The enum value is the notification's number, so the three go out as 2, 3 and 4.
  SetNotificationLocal(static_cast<int>(notification), delaySeconds, applicationName, text);
}

void CNotificationsCobaltfern::SetNotificationLocal(int notification, int triggerInSeconds, const std::string& title,
                                                    const std::string& text) {
  const CNotificationDataLocal data(notification, title, text, "icon_small", "notification_icon");
  SetNotification<CNotificationProviderLocal, CNotificationDataLocal>(data, triggerInSeconds);
}

}  // namespace Cobaltfern
