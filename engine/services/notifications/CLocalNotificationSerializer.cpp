#include "engine/services/notifications/CLocalNotificationSerializer.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/io/Files.h"

namespace Marblewharves {

using ZuvoEngine::CDetailedNotificationDataLocal;

namespace {

// A text member; null (a missing text) reads as empty.
std::string TextMember(const nlohmann::json& item, const char* key) {
  const nlohmann::json& value = item.at(key);
  return value.is_null() ? std::string() : value.get<std::string>();
}

}  // namespace

std::string CLocalNotificationSerializer::FilePath() {
  return platform::Files::Join(platform::Files::PersistentDataPath(), "notifications_data.txt");
}

void CLocalNotificationSerializer::Serialize(const std::vector<CDetailedNotificationDataLocal>& notifications) const {
  try {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const CSerializedNotification& n : GetSerializableNotifications(notifications)) {
      nlohmann::ordered_json item;
      item["Id"] = n.Id;
      item["Title"] = n.Title;
      item["Body"] = n.Body;
      item["SmallIconName"] = n.SmallIconName;
      item["LargeIconName"] = n.LargeIconName;
      item["TriggerEpochTime"] = n.TriggerEpochTime;
      list.push_back(std::move(item));
    }
    nlohmann::ordered_json root;
    root["notifications"] = std::move(list);
    // Written beside and renamed over, so a failed write leaves the earlier list whole.
    if (!platform::Files::WriteAllTextAtomic(FilePath(), root.dump())) {
      throw std::runtime_error("could not write " + FilePath());
    }
  } catch (const std::exception& e) {
    platform::Log::Error("Notifications: saving the pending notifications failed: {}", e.what());
  }
}

std::optional<std::vector<CDetailedNotificationDataLocal>> CLocalNotificationSerializer::Deserialize() const {
  const std::string path = FilePath();
  if (!platform::Files::FileExists(path)) return std::nullopt;
  try {
    const std::optional<std::string> text = platform::Files::ReadAllText(path);
    if (!text) throw std::runtime_error("could not read " + path);
    const nlohmann::json root = nlohmann::json::parse(*text);
    if (root.is_null()) return std::nullopt;
    CSerializedData data;
    for (const nlohmann::json& item : root.at("notifications")) {
      CSerializedNotification n;
      n.Id = item.at("Id").get<std::int32_t>();
      n.Title = TextMember(item, "Title");
      n.Body = TextMember(item, "Body");
      n.SmallIconName = TextMember(item, "SmallIconName");
      n.LargeIconName = TextMember(item, "LargeIconName");
      n.TriggerEpochTime = item.at("TriggerEpochTime").get<std::int64_t>();
      data.notifications.push_back(std::move(n));
    }
    return GetDeserializedNotifications(data.notifications);
  } catch (const std::exception& e) {
    platform::Log::Error("Notifications: reading {} failed: {}", path, e.what());
    return std::nullopt;
  }
}

std::vector<CLocalNotificationSerializer::CSerializedNotification> CLocalNotificationSerializer::GetSerializableNotifications(
    const std::vector<CDetailedNotificationDataLocal>& notifications) {
  std::vector<CSerializedNotification> out;
  out.reserve(notifications.size());
  for (const auto& n : notifications) {
    out.push_back({n.Id(), n.Title(), n.Body(), n.SmallIconName(), n.LargeIconName(), n.TriggerEpochTime()});
  }
  return out;
}

std::vector<CDetailedNotificationDataLocal> CLocalNotificationSerializer::GetDeserializedNotifications(
    const std::vector<CSerializedNotification>& notifications) {
  std::vector<CDetailedNotificationDataLocal> out;
  out.reserve(notifications.size());
  for (const auto& n : notifications) {
    out.emplace_back(n.Id, n.Title, n.Body, n.SmallIconName, n.LargeIconName, n.TriggerEpochTime);
  }
  return out;
}

}  // namespace Marblewharves
