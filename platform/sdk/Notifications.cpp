/*
 * Stands in for device notifications by writing what would have been posted, cancelled or
 * registered as JSON lines, so nothing appears on screen. The permission sits in one cached
 * optional that is filled from the permission file on first use and emptied by a world reset.
 * Constructing a PermissionRequest reads the configured answer, passes it through the service
 * thread and queues a main-thread callback. That callback updates the request's status, the cache,
 * the permission file and the records in one go, so until it has run UserPermissionToPost still
 * gives the previous permission.
 */
#include "platform/sdk/Notifications.h"

#include <nlohmann/json.hpp>

#include <ctime>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/World.h"
#include "platform/io/Files.h"
#include "platform/sdk/SdkSupport.h"

namespace platform::sdk::Notifications {
namespace {

// Both readers search this table to turn a stored name back into a status, so a status missing
// here could be written but never read back.
constexpr PermissionStatus kAllStatuses[] = {
    PermissionStatus::NotRequested, PermissionStatus::Allowed,        PermissionStatus::Denied,
    PermissionStatus::DeniedDontAskAgain, PermissionStatus::RequestPending, PermissionStatus::NotificationsBlockedForApp};

// The permission as the device keeps it, across runs: <data>/sdk/notifications_permission.json,
// read on first use in a run (and again after World::Reset), written at each answer.
std::optional<PermissionStatus>& Kept() {
  // The initialiser runs once per process, so a single hook is registered however many resets
  // follow. The hook empties the optional and leaves the file alone, which makes the next
  // Permission() call read the file again.
  static std::optional<PermissionStatus> kept = [] {
    World::AddResetHook([] { Kept().reset(); });
    return std::optional<PermissionStatus>();
  }();
  return kept;
}

// Ends in NotRequested whenever no usable name is found. A missing file is the normal first-run
// case and stays silent, because ReadServiceFile then leaves the error empty.
PermissionStatus ReadKeptPermission() {
  const std::string path = PermissionFilePath();
  std::string error;
  const std::optional<nlohmann::json> file = detail::ReadServiceFile(path, error);
  if (!file) {
    if (!error.empty()) Log::Error("Notification service: {} {}; the permission was never asked for", path, error);
    return PermissionStatus::NotRequested;
  }
  auto it = file->find("permission");
  // A missing key becomes an empty name and a non-string its JSON text, so 3 becomes "3". Neither
  // matches a status name, and both reach the error log below.
  const std::string name = it == file->end() ? std::string() : it->is_string() ? it->get<std::string>() : it->dump();
  for (PermissionStatus status : kAllStatuses) {
    // RequestPending is refused because no request outlives a run: a status read back as pending
    // would have no callback left to answer it.
    if (name == PermissionStatusName(status) && status != PermissionStatus::RequestPending) return status;
  }
  Log::Error("Notification service: no kept permission in {}; the permission was never asked for", path);
  return PermissionStatus::NotRequested;
}

PermissionStatus Permission() {
  if (!Kept()) Kept() = ReadKeptPermission();
  return *Kept();
}

// The cache is set before the file is written, so a failed write still leaves the answer in force
// until the cache is emptied. After that the older file content, or none, counts again.
void KeepPermission(PermissionStatus status) {
  Kept() = status;
  nlohmann::ordered_json doc;
  doc["permission"] = PermissionStatusName(status);
  const std::string folder = Files::Join(Files::PersistentDataPath(), "sdk");
  if (!Files::DirectoryExists(folder)) Files::CreateDirectory(folder);
  if (!Files::WriteAllTextAtomic(PermissionFilePath(), doc.dump())) {
    Log::Error("Notification service: could not keep the permission in {}", PermissionFilePath());
  }
}

// The answer a request gets: denied on the desktop unless the service file says otherwise.
PermissionStatus ServiceAnswer() {
  const std::string path = ServiceFilePath();
  std::string error;
  const std::optional<nlohmann::json> file = detail::ReadServiceFile(path, error);
  if (!file) {
    if (!error.empty()) Log::Error("Notification service: {} {}; the permission is denied", path, error);
    return PermissionStatus::Denied;
  }
  const nlohmann::json& doc = *file;
  auto it = doc.find("permission");
  // A file without the key is denied silently, while a key with an unknown name is denied with a
  // warning. NotRequested is a known name and passes through as an answer.
  if (it == doc.end()) return PermissionStatus::Denied;
  const std::string name = it->is_string() ? it->get<std::string>() : it->dump();
  for (PermissionStatus status : kAllStatuses) {
    if (name == PermissionStatusName(status) && status != PermissionStatus::RequestPending) return status;
  }
  Log::Warning("Notification service: unknown permission \"{}\" in {}; the permission is denied", name, path);
  return PermissionStatus::Denied;
}

// Wraps the value under its key to form one line, such as {"post": {...}}. The ordered JSON type
// keeps the fields in the order they were inserted.
void Record(const char* key, nlohmann::ordered_json value) {
  nlohmann::ordered_json line;
  line[key] = std::move(value);
  detail::AppendJsonLine(RecordsFilePath(), line);
}

std::string LocalTimeText(std::chrono::system_clock::time_point time) {
  // The text is in the machine's time zone and carries no offset, so the same instant reads
  // differently on machines in different zones.
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm local{};
  localtime_r(&seconds, &local);
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 come out as 2024-01.
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                     local.tm_hour, local.tm_min, local.tm_sec);
}

}  // namespace

// These names are also the file format: KeepPermission writes them and the readers compare against
// them. Renaming one makes permission files that already hold it unreadable.
const char* PermissionStatusName(PermissionStatus status) {
  switch (status) {
    case PermissionStatus::NotRequested: return "NotRequested";
    case PermissionStatus::Allowed: return "Allowed";
    case PermissionStatus::Denied: return "Denied";
    case PermissionStatus::DeniedDontAskAgain: return "DeniedDontAskAgain";
    case PermissionStatus::RequestPending: return "RequestPending";
    case PermissionStatus::NotificationsBlockedForApp: return "NotificationsBlockedForApp";
  }
  return "NotRequested";
}

std::string RecordsFilePath() { return detail::SdkFilePath("notifications.jsonl"); }
std::string ServiceFilePath() { return detail::SdkFilePath("notifications.json"); }
std::string PermissionFilePath() { return detail::SdkFilePath("notifications_permission.json"); }

void RegisterChannel(const Channel& channel) {
  nlohmann::ordered_json record;
  record["id"] = channel.id;
  record["name"] = channel.name;
  record["description"] = channel.description;
  record["importance"] = channel.importance;
  record["can_bypass_dnd"] = channel.canBypassDnd;
  record["can_show_badge"] = channel.canShowBadge;
  record["enable_lights"] = channel.enableLights;
  record["enable_vibration"] = channel.enableVibration;
  Record("register_channel", record);
}

// Never gives RequestPending, since neither reader accepts that name; only a request's own
// Status() shows it.
PermissionStatus UserPermissionToPost() { return Permission(); }

// The answer is fixed here, so a change to the service file after construction does not affect
// this request.
PermissionRequest::PermissionRequest() : status(std::make_shared<PermissionStatus>(PermissionStatus::RequestPending)) {
  const PermissionStatus answer = ServiceAnswer();
  // Capturing this is possible because RunOnServiceThread joins its thread before it returns,
  // while the object is still being constructed.
  detail::RunOnServiceThread([this, answer] {
    // The callback holds its own shared pointer to the status, because the request object may be
    // destroyed before the queue runs. The answer is then still kept and recorded.
    MainThread::Post([target = status, answer] {
      *target = answer;
      KeepPermission(answer);
      nlohmann::ordered_json record;
      record["status"] = PermissionStatusName(answer);
      Record("permission_request", record);
    });
  });
}

PermissionStatus PermissionRequest::Status() const { return *status; }

// Records the notification as given: the permission is not consulted, and a repeated id or a past
// fire time makes a line like any other.
void SendNotification(const Notification& notification, const std::string& channelId, int id) {
  nlohmann::ordered_json record;
  record["channel"] = channelId;
  record["id"] = id;
  record["title"] = notification.title;
  record["text"] = notification.text;
  record["small_icon"] = notification.smallIcon;
  record["large_icon"] = notification.largeIcon;
  record["color"] = notification.color;
  // The cast drops the fraction of a second, so a time 1.9 seconds after the epoch is recorded as
  // 1.
  record["fire_time_unix"] =
      std::chrono::duration_cast<std::chrono::seconds>(notification.fireTime.time_since_epoch()).count();
  record["fire_time_local"] = LocalTimeText(notification.fireTime);
  Record("post", record);
}

// The value true carries no information; it only gives the key something to hold.
void CancelAllScheduledNotifications() { Record("cancel_all_scheduled", true); }
void CancelAllDisplayedNotifications() { Record("cancel_all_displayed", true); }

}  // namespace platform::sdk::Notifications
