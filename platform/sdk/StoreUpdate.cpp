#include "platform/sdk/StoreUpdate.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/sdk/SdkSupport.h"

namespace platform::sdk::StoreUpdate {
namespace {

struct ServiceAnswer {
  UpdateAvailability availability = UpdateAvailability::UpdateNotAvailable;
  bool infoFails = false;
};

ServiceAnswer ReadServiceFile() {
  ServiceAnswer answer;
  const std::string path = ServiceFilePath();
  std::string error;
  const std::optional<nlohmann::json> file = detail::ReadServiceFile(path, error);
  if (!file) {
    if (!error.empty()) Log::Error("Store update service: {} {}; answering as on the desktop", path, error);
    return answer;
  }
  const nlohmann::json& doc = *file;
  if (auto it = doc.find("availability"); it != doc.end()) {
    const std::string name = it->is_string() ? it->get<std::string>() : it->dump();
    bool known = false;
    for (auto value : {UpdateAvailability::Unknown, UpdateAvailability::UpdateNotAvailable,
                       UpdateAvailability::UpdateAvailable, UpdateAvailability::DeveloperTriggeredUpdateInProgress}) {
      if (name == UpdateAvailabilityName(value)) {
        answer.availability = value;
        known = true;
      }
    }
    if (!known) Log::Warning("Store update service: unknown availability \"{}\" in {}; no update available", name, path);
  }
  if (auto it = doc.find("info_fails"); it != doc.end()) answer.infoFails = it->is_boolean() && it->get<bool>();
  return answer;
}

void Record(const char* key, nlohmann::ordered_json value) {
  nlohmann::ordered_json line;
  line[key] = std::move(value);
  detail::AppendJsonLine(RecordsFilePath(), line);
}

// The service answers on its own thread; the operation finishes on the main thread, next frame.
void FinishLater(std::function<void()> finish) {
  detail::RunOnServiceThread([&finish] { MainThread::Post(std::move(finish)); });
}

}  // namespace

const char* UpdateAvailabilityName(UpdateAvailability value) {
  switch (value) {
    case UpdateAvailability::Unknown: return "Unknown";
    case UpdateAvailability::UpdateNotAvailable: return "UpdateNotAvailable";
    case UpdateAvailability::UpdateAvailable: return "UpdateAvailable";
    case UpdateAvailability::DeveloperTriggeredUpdateInProgress: return "DeveloperTriggeredUpdateInProgress";
  }
  return "Unknown";
}

const char* AppUpdateStatusName(AppUpdateStatus value) {
  switch (value) {
    case AppUpdateStatus::Unknown: return "Unknown";
    case AppUpdateStatus::Pending: return "Pending";
    case AppUpdateStatus::Downloading: return "Downloading";
    case AppUpdateStatus::Downloaded: return "Downloaded";
    case AppUpdateStatus::Installing: return "Installing";
    case AppUpdateStatus::Installed: return "Installed";
    case AppUpdateStatus::Failed: return "Failed";
    case AppUpdateStatus::Canceled: return "Canceled";
  }
  return "Unknown";
}

const char* AppUpdateErrorCodeName(AppUpdateErrorCode value) {
  switch (value) {
    case AppUpdateErrorCode::NoError: return "NoError";
    case AppUpdateErrorCode::ErrorUnknown: return "ErrorUnknown";
    case AppUpdateErrorCode::ErrorApiNotAvailable: return "ErrorApiNotAvailable";
    case AppUpdateErrorCode::ErrorUpdateUnavailable: return "ErrorUpdateUnavailable";
    case AppUpdateErrorCode::ErrorUpdateNotAllowed: return "ErrorUpdateNotAllowed";
  }
  return "ErrorUnknown";
}

std::string RecordsFilePath() { return detail::SdkFilePath("store_update.jsonl"); }
std::string ServiceFilePath() { return detail::SdkFilePath("store_update.json"); }

std::shared_ptr<const AppUpdateInfoOperation> AppUpdateManager::GetAppUpdateInfo() {
  auto operation = std::make_shared<AppUpdateInfoOperation>();
  const ServiceAnswer answer = ReadServiceFile();
  nlohmann::ordered_json record;
  record["successful"] = !answer.infoFails;
  if (!answer.infoFails) record["availability"] = UpdateAvailabilityName(answer.availability);
  Record("get_update_info", record);
  FinishLater([operation, answer] {
    operation->successful = !answer.infoFails;
    if (operation->successful) operation->result = AppUpdateInfo{answer.availability};
    operation->done = true;
  });
  return operation;
}

std::shared_ptr<const AppUpdateRequest> AppUpdateManager::StartUpdate(const AppUpdateInfo& info, AppUpdateType type) {
  auto request = std::make_shared<AppUpdateRequest>();
  // Nothing can be downloaded from a store on the desktop: the request fails.
  nlohmann::ordered_json record;
  record["type"] = type == AppUpdateType::Flexible ? "Flexible" : "Immediate";
  record["availability"] = UpdateAvailabilityName(info.availability);
  record["status"] = AppUpdateStatusName(AppUpdateStatus::Failed);
  Record("start_update", record);
  FinishLater([request] {
    request->status = AppUpdateStatus::Failed;
    request->done = true;
  });
  return request;
}

std::shared_ptr<const AppUpdateOperation> AppUpdateManager::CompleteUpdate() {
  auto operation = std::make_shared<AppUpdateOperation>();
  nlohmann::ordered_json record;
  record["error"] = AppUpdateErrorCodeName(AppUpdateErrorCode::ErrorApiNotAvailable);
  Record("complete_update", record);
  FinishLater([operation] {
    operation->error = AppUpdateErrorCode::ErrorApiNotAvailable;
    operation->done = true;
  });
  return operation;
}

}  // namespace platform::sdk::StoreUpdate
