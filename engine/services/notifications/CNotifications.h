#pragma once
// The notification service: providers keyed by their run-time type, each type at most once.

#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/CTypeName.h"
#include "engine/services/notifications/CNotificationProvider.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"

namespace ZuvoEngine {

class CNotifications {
 public:
  // Adds the providers in order; a second provider of one type is an invalid set-up and throws.
  explicit CNotifications(std::vector<std::shared_ptr<CNotificationProvider>> providers);
  virtual ~CNotifications() = default;
  CNotifications(const CNotifications&) = delete;
  CNotifications& operator=(const CNotifications&) = delete;

  // True when any provider may post.
  bool NotificationsPermitted() const;
  // Asks each provider without the permission in turn, each to its end; nothing when one may post.
  platform::Routine RequestPermission();
  void CancelAllNotifications();
  void OnApplicationFocus(bool hasFocus);

  template <class TProvider, class TData>
  void SetNotification(const TData& data, int seconds) {
    for (auto& [type, provider] : notificationProviders) {
      if (type == std::type_index(typeid(TProvider))) {
        provider->SetNotification(data, seconds);
        return;
      }
    }
    platform::Log::Error("Provider pro notifikace typu {0} není definovaný", TypeSimpleName<TProvider>());
  }

 private:
  // In the order added, as the providers are asked.
  std::vector<std::pair<std::type_index, std::shared_ptr<CNotificationProvider>>> notificationProviders;
};

}  // namespace ZuvoEngine
