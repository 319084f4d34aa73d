#include "engine/services/notifications/CLocalNotificationSerializer.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/io/JsonNumber.h"

namespace Marblewharves {

using ZuvoEngine::CDetailedNotificationDataLocal;

namespace {

// A text member; null (a missing text) reads as empty.
std::string TextMember(const nlohmann::json& item, const char* key) {
  const nlohmann::json& value = item.at(key);
  return value.is_null() ? std::string() : value.get<std::string>();
}

// The whole seconds since 1970 the system clock can stand for: a trigger time outside them is no
// moment a reminder could be posted for.
constexpr std::int64_t kLatestTriggerTime =
    std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::duration::max()).count();
constexpr std::int64_t kEarliestTriggerTime =
    std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::duration::min()).count();

// No schedule puts a reminder further from now than the longest delay it takes (a 32-bit count
// of seconds, about 68 years): a later time in the file is no reminder of this game.
constexpr std::int64_t kHorizonSeconds = std::numeric_limits<std::int32_t>::max();

// A number member that must be a whole number in [min, max]; nothing (the reason in `error`)
// when it is not.
template <class Int>
std::optional<Int> NumberMember(const nlohmann::json& item, const char* key, Int min, Int max, std::string& error) {
  const nlohmann::json& value = item.at(key);
  const std::optional<Int> number = platform::Json::WholeNumber<Int>(value);
  if (!number || *number < min || *number > max) {
    error = fmt::format("\"{}\" {} is not a whole number from {} to {}", key, value.dump(), min, max);
    return std::nullopt;
  }
  return number;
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
    std::string error;
    const std::optional<nlohmann::json> parsed = platform::Json::Parse(*text, error);
    if (!parsed) throw std::runtime_error("the file is " + error);
    const nlohmann::json& root = *parsed;
    if (root.is_null()) return std::nullopt;
    CSerializedData data;
    const std::int64_t horizon =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count() +
        kHorizonSeconds;
    std::size_t index = 0;
    for (const nlohmann::json& item : root.at("notifications")) {
      CSerializedNotification n;
      const auto id = NumberMember<std::int32_t>(item, "Id", std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max(), error);
      const auto time = id ? NumberMember<std::int64_t>(item, "TriggerEpochTime", kEarliestTriggerTime,
                                                        kLatestTriggerTime, error)
                           : std::nullopt;
      if (time && *time > horizon) {
        error = fmt::format("\"TriggerEpochTime\" {} is more than {} s from now", *time, kHorizonSeconds);
      }
      if (!id || !time || *time > horizon) {
        // One entry out of range is dropped; the others still fire.
        platform::Log::Error("Notifications: pending notification {} in {} is dropped: {}", index, path, error);
        ++index;
        continue;
      }
      n.Id = *id;
      n.Title = TextMember(item, "Title");
      n.Body = TextMember(item, "Body");
      n.SmallIconName = TextMember(item, "SmallIconName");
      n.LargeIconName = TextMember(item, "LargeIconName");
      n.TriggerEpochTime = *time;
      data.notifications.push_back(std::move(n));
      ++index;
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
