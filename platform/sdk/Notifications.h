#pragma once
// Stand-in for the device's local-notification service: one channel, the permission to post
// with a pending request, posting with an explicit id and fire time, cancelling everything.
//
// The desktop has no notification service, so the permission is denied unless the service is
// told otherwise in <data>/sdk/notifications.json, read when a request is made:
//   {"permission": "Allowed"}      (any PermissionStatus name but RequestPending)
// The answer is kept across runs, as a device keeps it, in
// <data>/sdk/notifications_permission.json (the same shape; NotRequested until a request was
// answered): a later run that finds it Allowed posts without asking again.
// A file that is no JSON object, or is over the limits of platform/io/Json.h, is logged and the
// service answers as with no file.
// Every call goes to <data>/sdk/notifications.jsonl, one JSON object a line:
//   {"register_channel": {...}}  {"permission_request": {"status": NAME}}
//   {"post": {"channel": ID, "id": N, "title": ..., "text": ..., "small_icon": ..., "large_icon": ...,
//             "color": [r, g, b, a], "fire_time_unix": N, "fire_time_local": "YYYY-MM-DDTHH:MM:SS"}}
//   {"cancel_all_scheduled": true}  {"cancel_all_displayed": true}
// A permission request answers in a later frame (pending until then). Main thread only.

#include <array>
#include <chrono>
#include <memory>
#include <string>

namespace platform::sdk::Notifications {

enum class PermissionStatus { NotRequested, Allowed, Denied, DeniedDontAskAgain, RequestPending, NotificationsBlockedForApp };
const char* PermissionStatusName(PermissionStatus status);

std::string RecordsFilePath();  // <data>/sdk/notifications.jsonl
std::string ServiceFilePath();  // <data>/sdk/notifications.json
std::string PermissionFilePath();  // <data>/sdk/notifications_permission.json

struct Channel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;
  bool canBypassDnd = false;
  bool canShowBadge = true;
  bool enableLights = false;
  bool enableVibration = true;
};

struct Notification {
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  std::array<float, 4> color{1.0f, 1.0f, 1.0f, 1.0f};
  std::chrono::system_clock::time_point fireTime;
};

void RegisterChannel(const Channel& channel);
// The permission to post as the service holds it now.
PermissionStatus UserPermissionToPost();

// A request for the permission to post; its status is RequestPending until the service answers.
class PermissionRequest {
 public:
  PermissionRequest();
  PermissionStatus Status() const;

 private:
  std::shared_ptr<PermissionStatus> status;
};

void SendNotification(const Notification& notification, const std::string& channelId, int id);
void CancelAllScheduledNotifications();
void CancelAllDisplayedNotifications();

}  // namespace platform::sdk::Notifications
