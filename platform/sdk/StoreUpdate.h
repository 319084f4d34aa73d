#pragma once
// Stand-in for the store's in-app update service (the in-app review service beside it is in
// StoreReview.h; both read the one store file).
//
// The desktop build is not installed from a store: the update information says that no update
// is available. For tests and scripted runs the service can be told otherwise in
// <data>/sdk/store.json, read when the information is asked for and when an update starts:
//   {"availability": "UpdateAvailable", "info_fails": true,
//    "download": {"total_bytes": 10485760, "frames": 60, "end_state": "Downloaded"}}
// `availability` is an UpdateAvailability name; `info_fails` makes the information request fail.
// `download` is what a started update does: it downloads `total_bytes` (0 to 2^64 - 1) evenly
// over `frames` frames (1 to 36000), status Downloading, then ends in `end_state` (an
// AppUpdateStatus name other than Pending and Downloading). Without `download` a started update
// ends Failed at once, nothing downloaded. A value out of range or of the wrong kind is logged
// and its default used. A file that is no JSON object, or is over the limits of
// platform/io/Json.h, is logged and the service answers as with no file.
// Nothing is ever installed here: completing an update answers ErrorApiNotAvailable.
// Every call goes to <data>/sdk/store.jsonl, one JSON object a line:
//   {"get_update_info": {"successful": true, "availability": "UpdateNotAvailable"}}
//   {"start_update": {"type": "Flexible", "availability": ..., "total_bytes": N, "frames": N, "status": END}}
//   {"update_ended": {"status": END, "bytes_downloaded": N}}
//   {"complete_update": {"error": "ErrorApiNotAvailable"}}
// Operations finish in a later frame (answered on a service thread, completed on the main
// thread); callers poll them once per frame.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform::sdk::StoreUpdate {

// The store's published codes.
enum class UpdateAvailability { Unknown = 0, UpdateNotAvailable = 1, UpdateAvailable = 2, DeveloperTriggeredUpdateInProgress = 3 };
enum class AppUpdateStatus { Unknown, Pending, Downloading, Downloaded, Installing, Installed, Failed, Canceled };
enum class AppUpdateErrorCode { NoError, ErrorUnknown, ErrorApiNotAvailable, ErrorUpdateUnavailable, ErrorUpdateNotAllowed };
enum class AppUpdateType { Flexible, Immediate };

const char* UpdateAvailabilityName(UpdateAvailability value);
const char* AppUpdateStatusName(AppUpdateStatus value);
const char* AppUpdateErrorCodeName(AppUpdateErrorCode value);

std::string RecordsFilePath();  // <data>/sdk/store.jsonl
std::string ServiceFilePath();  // <data>/sdk/store.json

struct AppUpdateInfo {
  UpdateAvailability availability = UpdateAvailability::Unknown;
};

// Asking for the update information.
class AppUpdateInfoOperation {
 public:
  bool IsDone() const { return done; }
  bool IsSuccessful() const { return successful; }
  // The information of a successful operation; none otherwise.
  const std::optional<AppUpdateInfo>& GetResult() const { return result; }

 private:
  friend class AppUpdateManager;
  bool done = false;
  bool successful = false;
  std::optional<AppUpdateInfo> result;
};

// A started update: the download's progress and its status.
class AppUpdateRequest {
 public:
  bool IsDone() const { return done; }
  AppUpdateStatus Status() const { return status; }
  float DownloadProgress() const { return downloadProgress; }
  std::uint64_t BytesDownloaded() const { return bytesDownloaded; }
  std::uint64_t TotalBytesToDownload() const { return totalBytesToDownload; }

 private:
  friend class AppUpdateManager;
  friend struct DownloadStep;
  bool done = false;
  AppUpdateStatus status = AppUpdateStatus::Pending;
  float downloadProgress = 0.0f;
  std::uint64_t bytesDownloaded = 0;
  std::uint64_t totalBytesToDownload = 0;
};

// Completing (installing) a downloaded update; comes back only when that failed.
class AppUpdateOperation {
 public:
  bool IsDone() const { return done; }
  AppUpdateErrorCode Error() const { return error; }

 private:
  friend class AppUpdateManager;
  bool done = false;
  AppUpdateErrorCode error = AppUpdateErrorCode::NoError;
};

// Main thread only.
class AppUpdateManager {
 public:
  std::shared_ptr<const AppUpdateInfoOperation> GetAppUpdateInfo();
  std::shared_ptr<const AppUpdateRequest> StartUpdate(const AppUpdateInfo& info, AppUpdateType type);
  std::shared_ptr<const AppUpdateOperation> CompleteUpdate();
};

}  // namespace platform::sdk::StoreUpdate
