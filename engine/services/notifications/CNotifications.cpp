/*
 * Passes each call on to the providers in the order they were given. The list is filled in the
 * constructor and not altered afterwards, so RequestPermission can suspend in the middle of its
 * loop; this object must outlive that routine.
 */
#include "engine/services/notifications/CNotifications.h"

#include <stdexcept>

namespace ZuvoEngine {

CNotifications::CNotifications(std::vector<std::shared_ptr<CNotificationProvider>> providers) {
  for (auto& provider : providers) {
    if (!provider) throw std::invalid_argument("CNotifications: a provider is null");
    // typeid of the dereferenced pointer gives the run-time class, so SetNotification finds a
    // provider by its exact type and not by a base class.
    const std::type_index type(typeid(*provider));
    for (const auto& [known, existing] : notificationProviders) {
      if (known == type) throw std::invalid_argument("CNotifications: a second provider of one type");
    }
    notificationProviders.emplace_back(type, std::move(provider));
  }
}

bool CNotifications::NotificationsPermitted() const {
  for (const auto& [type, provider] : notificationProviders) {
    if (provider->NotificationsPermissed()) return true;
  }
  return false;
}

platform::Routine CNotifications::RequestPermission() {
  if (NotificationsPermitted()) co_return;
  for (const auto& [type, provider] : notificationProviders) {
    // Read again just before each turn, so a permission gained during an earlier wait is noticed.
    if (!provider->NotificationsPermissed()) co_await provider->RequestPermission();
  }
}

void CNotifications::CancelAllNotifications() {
  for (const auto& [type, provider] : notificationProviders) provider->CancelAllNotifications();
}

void CNotifications::OnApplicationFocus(bool hasFocus) {
  for (const auto& [type, provider] : notificationProviders) provider->OnApplicationFocus(hasFocus);
}

}  // namespace ZuvoEngine
