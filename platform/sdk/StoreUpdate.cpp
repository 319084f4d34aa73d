/*
 * Simulates a store's in-app update from settings in the store file: an availability query, a
 * download that advances step by step, and a completion call that is refused. Each call writes a
 * record at once and returns a shared object that main-thread callbacks fill in later, so callers
 * poll it. A started update is driven by DownloadStep, which posts a copy of itself after each
 * share of the bytes and finally sets the end state and writes a closing record. The file is read
 * afresh for each query and each start, so the two can see different settings.
 */
#include "platform/sdk/StoreUpdate.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/io/JsonNumber.h"
#include "platform/sdk/SdkSupport.h"

namespace platform::sdk::StoreUpdate {
namespace {

// Upper bound for the "frames" setting. It also keeps the product in DownloadStep small.
constexpr int kMaxDownloadFrames = 36000;

// The defaults describe an update without a download: zero frames and the end state Failed.
struct Download {
  std::uint64_t totalBytes = 0;
  int frames = 0;  // 0: no download, the update fails at once
  AppUpdateStatus endState = AppUpdateStatus::Failed;
};

// The defaults are the desktop answer: the query succeeds and reports no update.
struct ServiceAnswer {
  UpdateAvailability availability = UpdateAvailability::UpdateNotAvailable;
  bool infoFails = false;
  Download download;
};

// ReadDownload matches "end_state" against this table, so a new status must be added here before a
// file can name it.
constexpr AppUpdateStatus kAllStatuses[] = {AppUpdateStatus::Unknown,    AppUpdateStatus::Pending,
                                            AppUpdateStatus::Downloading, AppUpdateStatus::Downloaded,
                                            AppUpdateStatus::Installing,  AppUpdateStatus::Installed,
                                            AppUpdateStatus::Failed,      AppUpdateStatus::Canceled};

// A non-string becomes its JSON text, which lets the callers compare it and quote it in a warning
// without a type error.
std::string NameOf(const nlohmann::json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

Download ReadDownload(const nlohmann::json& value, const std::string& path) {
  Download download;
  if (!value.is_object()) {
    Log::Warning("Store update service: \"download\" in {} is no object; a started update fails at once", path);
    return download;
  }
  // From here on a download exists, so an empty object already means one frame, 0 bytes and the
  // end state Downloaded.
  download.frames = 1;
  if (auto it = value.find("total_bytes"); it != value.end()) {
    // WholeNumber gives nothing for a value that does not fit, and the total then stays 0 while
    // the download goes on.
    if (auto bytes = Json::WholeNumber<std::uint64_t>(*it)) {
      download.totalBytes = *bytes;
    } else {
      Log::Warning("Store update service: \"total_bytes\" {} in {} is no whole number from 0 to 2^64 - 1; reading 0",
                   it->dump(), path);
    }
  }
  if (auto it = value.find("frames"); it != value.end()) {
    const std::optional<int> frames = Json::WholeNumber<int>(*it);
    // The lower bound matters as much as the upper: 0 would skip the download, and a negative
    // count would never enter the stepping branch.
    if (frames && *frames >= 1 && *frames <= kMaxDownloadFrames) {
      download.frames = *frames;
    } else {
      Log::Warning("Store update service: \"frames\" {} in {} is no whole number from 1 to {}; reading 1", it->dump(),
                   path, kMaxDownloadFrames);
    }
  }
  download.endState = AppUpdateStatus::Downloaded;
  if (auto it = value.find("end_state"); it != value.end()) {
    const std::string name = NameOf(*it);
    bool known = false;
    for (AppUpdateStatus status : kAllStatuses) {
      // Pending and Downloading are left out because the end state is set together with done, and
      // a finished update must not look as if it were still running.
      if (name == AppUpdateStatusName(status) && status != AppUpdateStatus::Pending &&
          status != AppUpdateStatus::Downloading) {
        download.endState = status;
        known = true;
      }
    }
    if (!known) {
      Log::Warning("Store update service: \"end_state\" \"{}\" in {} is no end state of a download; reading Downloaded",
                   name, path);
    }
  }
  return download;
}

// The download is read (and its faults logged) only when an update starts.
ServiceAnswer ReadServiceFile(bool withDownload) {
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
    const std::string name = NameOf(*it);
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
  // Only a JSON true makes the query fail. The text "true" or the number 1 counts as false,
  // without a warning.
  if (auto it = doc.find("info_fails"); it != doc.end()) answer.infoFails = it->is_boolean() && it->get<bool>();
  // Without "download" the default stays, so a started update fails in its first step.
  if (auto it = doc.find("download"); withDownload && it != doc.end()) answer.download = ReadDownload(*it, path);
  return answer;
}

void Record(const char* key, nlohmann::ordered_json value) {
  nlohmann::ordered_json line;
  line[key] = std::move(value);
  detail::AppendJsonLine(RecordsFilePath(), line);
}

// The service answers on its own thread; the operation finishes on the main thread, next frame.
void FinishLater(std::function<void()> finish) {
  // std::function needs a copyable callable, which DownloadStep is; its copies all share one
  // request.
  detail::RunOnServiceThread([&finish] { MainThread::Post(std::move(finish)); });
}

}  // namespace

// One frame of a started update's download: the next share of the bytes, or its end.
struct DownloadStep {
  std::shared_ptr<AppUpdateRequest> request;
  Download download;
  // Counts the shares delivered so far. It travels with each posted copy, so the progress needs no
  // shared counter.
  int frame = 0;

  void operator()() {
    // With zero frames this branch is skipped and the first step already ends the update.
    if (frame < download.frames) {
      ++frame;
      // total * frame / frames without overflow: the whole shares, then the rest.
      const std::uint64_t frames = static_cast<std::uint64_t>(download.frames);
      // With 10 bytes over 4 frames the share is 2 and the rest is 2, giving 2, 5, 7 and 10 bytes
      // after the four steps. The last step always reaches the exact total. As rest and done are
      // at most 36000, their product fits easily in 64 bits.
      const std::uint64_t share = download.totalBytes / frames;
      const std::uint64_t rest = download.totalBytes % frames;
      const std::uint64_t done = static_cast<std::uint64_t>(frame);
      request->status = AppUpdateStatus::Downloading;
      request->bytesDownloaded = share * done + rest * done / frames;
      // Progress follows the frames, not the bytes, so it reaches 1 even when the total is 0.
      request->downloadProgress = static_cast<float>(static_cast<double>(frame) / static_cast<double>(frames));
      // The copy is posted after the increment and so carries the new count; posting before it
      // would repeat the same share forever.
      MainThread::Post(*this);
      return;
    }
    // The end takes a step of its own after the last share: 4 frames need 5 steps. A download
    // configured to end as Failed has therefore still counted all its bytes.
    request->status = download.endState;
    request->done = true;
    nlohmann::ordered_json record;
    record["status"] = AppUpdateStatusName(request->status);
    record["bytes_downloaded"] = request->bytesDownloaded;
    Record("update_ended", record);
  }
};

// The reader compares file values with these names and the records contain them, so renaming one
// changes both formats.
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

std::string RecordsFilePath() { return detail::SdkFilePath("store.jsonl"); }
std::string ServiceFilePath() { return detail::SdkFilePath("store.json"); }

std::shared_ptr<const AppUpdateInfoOperation> AppUpdateManager::GetAppUpdateInfo() {
  auto operation = std::make_shared<AppUpdateInfoOperation>();
  // Passing false leaves the download settings unread, so faults in them are not logged at each
  // query.
  const ServiceAnswer answer = ReadServiceFile(false);
  nlohmann::ordered_json record;
  record["successful"] = !answer.infoFails;
  // A failed query has no availability to report, so the field is left out of the record and the
  // operation's result keeps its initial value.
  if (!answer.infoFails) record["availability"] = UpdateAvailabilityName(answer.availability);
  Record("get_update_info", record);
  FinishLater([operation, answer] {
    operation->successful = !answer.infoFails;
    if (operation->successful) operation->result = AppUpdateInfo{answer.availability};
    operation->done = true;
  });
  return operation;
}

// The given info is only recorded; whether and how the update runs depends on the "download"
// settings as they are at this call.
std::shared_ptr<const AppUpdateRequest> AppUpdateManager::StartUpdate(const AppUpdateInfo& info, AppUpdateType type) {
  auto request = std::make_shared<AppUpdateRequest>();
  const Download download = ReadServiceFile(true).download;
  // Set before returning, so the caller can show the total before the first step has run.
  request->totalBytesToDownload = download.totalBytes;
  nlohmann::ordered_json record;
  record["type"] = type == AppUpdateType::Flexible ? "Flexible" : "Immediate";
  record["availability"] = UpdateAvailabilityName(info.availability);
  record["total_bytes"] = download.totalBytes;
  record["frames"] = download.frames;
  // This is the end state the download is configured to reach, not the state at the start.
  record["status"] = AppUpdateStatusName(download.endState);
  Record("start_update", record);
  // Only the first step goes through the service thread; later steps post themselves. The step's
  // shared pointer keeps the request alive until the end, even if the caller drops it.
  FinishLater(DownloadStep{request, download, 0});
  return request;
}

// Does not read the store file, so its outcome is the same even after a download that ended as
// Downloaded.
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
