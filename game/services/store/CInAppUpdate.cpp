/*
 * Runs a store update as a routine: it fetches the update info, checks it, starts the update and
 * waits frame by frame for the end. Init has to come first, because it creates the manager that
 * both routines use without a check. The flexible routine can hand over to the immediate one,
 * taking the callback along. A flow that runs to its end without an update calls onComplete(false)
 * once, whichever branch it took.
 */
#include "game/services/store/CInAppUpdate.h"

#include "game/services/CAnalytics.h"

#include <utility>

#include "game/services/store/CUiUpdateScreen.h"
#include "platform/core/Log.h"

namespace Cobaltfern {

namespace StoreUpdate = platform::sdk::StoreUpdate;
using StoreUpdate::AppUpdateStatus;
using StoreUpdate::AppUpdateType;
using StoreUpdate::UpdateAvailability;

void SendInAppUpdateState(EInAppUpdateState state) {
  CAnalytics::InAppUpdate(std::string_view(EInAppUpdateStateName(state)));
}

void CInAppUpdate::Init() {
  appUpdateManager = std::make_unique<StoreUpdate::AppUpdateManager>();
  // Climbs to the topmost ancestor, so the screen is found wherever it sits in the tree. If there
  // is none, the update runs without a display.
  const platform::Transform* root = &transform();
  while (root->parent() != nullptr) root = root->parent();
  updateScreen = root->gameObject().GetComponentInChildren<CUiUpdateScreen>(true);
}

void CInAppUpdate::TryUpdate(bool flexible, std::function<void(bool)> onComplete) {
  // Checked here because both routines use the manager in their first step. The callback still
  // gets its false, so a caller waiting for it can go on.
  if (!appUpdateManager) {
    platform::Log::Error("App update failed: the update manager was not created (Init not called)");
    if (onComplete) onComplete(false);
    return;
  }
  StartRoutine(flexible ? StartFlexibleUpdate(std::move(onComplete)) : ForceDownloadNewVersion(std::move(onComplete)));
}

void CInAppUpdate::TryFinishFlexibleUpdate() {
  if (appUpdateManager) appUpdateManager->CompleteUpdate();
}

// The handle is asked on each call, so a screen that is absent or already destroyed is skipped.
void CInAppUpdate::ShowUpdateScreen(bool show) {
  CUiUpdateScreen* screen = updateScreen.Get();
  if (screen == nullptr) return;
  if (show) {
    screen->StartUpdate();
  } else {
    screen->Release();
  }
}

platform::Routine CInAppUpdate::StartFlexibleUpdate(std::function<void(bool)> onComplete) {
  auto infoOperation = appUpdateManager->GetAppUpdateInfo();
  while (!infoOperation->IsDone()) co_await platform::NextFrame{};

  if (!infoOperation->IsSuccessful()) {
    platform::Log::Info("App update failed {}", "False");
  } else if (!infoOperation->GetResult()) {
    platform::Log::Error("App update failed appUpdateInfoResult is null");
  } else {
    const StoreUpdate::AppUpdateInfo info = *infoOperation->GetResult();
    // An update that is already under way is finished through the immediate flow. The callback
    // moves to that routine, and returning here keeps the call at the end of this one from using
    // the moved-from function.
    if (info.availability == UpdateAvailability::DeveloperTriggeredUpdateInProgress) {
      platform::Log::Error("App update failed {}", StoreUpdate::UpdateAvailabilityName(info.availability));
      StartRoutine(ForceDownloadNewVersion(std::move(onComplete)));
      co_return;
    }
    if (info.availability != UpdateAvailability::UpdateAvailable) {
      platform::Log::Error("App update failed {}", StoreUpdate::UpdateAvailabilityName(info.availability));
    } else {
      auto request = appUpdateManager->StartUpdate(info, AppUpdateType::Flexible);
      ShowUpdateScreen(true);
      SendInAppUpdateState(EInAppUpdateState::Start);
      // The screen is looked up again in each frame, since it may be destroyed while the routine
      // is suspended.
      while (!request->IsDone()) {
        if (CUiUpdateScreen* screen = updateScreen.Get()) {
          screen->UpdateProgress(request->DownloadProgress(), request->BytesDownloaded(), request->TotalBytesToDownload());
        }
        co_await platform::NextFrame{};
      }
      // A finished request is not enough: only Downloaded goes on to the install. Any other status
      // hides the screen, sends NotDownloaded and falls through to the callback at the end.
      if (request->Status() != AppUpdateStatus::Downloaded) {
        platform::Log::Info("App update failed - status {}", StoreUpdate::AppUpdateStatusName(request->Status()));
        ShowUpdateScreen(false);
        SendInAppUpdateState(EInAppUpdateState::NotDownloaded);
      } else {
        auto completion = appUpdateManager->CompleteUpdate();
        while (!completion->IsDone()) co_await platform::NextFrame{};
        // Completing installs the update and restarts the game; coming back means it failed.
        ShowUpdateScreen(false);
        SendInAppUpdateState(EInAppUpdateState::Failed);
        // This branch makes its own call and then returns, so the one at the end of the routine
        // does not make a second.
        if (onComplete) onComplete(false);
        platform::Log::Error("App update failed - error: {}", StoreUpdate::AppUpdateErrorCodeName(completion->Error()));
        co_return;
      }
    }
  }
  // Reached when the info request failed or was empty, when no update is available, or when the
  // download did not complete.
  if (onComplete) onComplete(false);
}

// Shows no progress screen, as the store's own flow fills the display. It asks for the info
// afresh, also when the flexible routine hands over to it.
platform::Routine CInAppUpdate::ForceDownloadNewVersion(std::function<void(bool)> onComplete) {
  auto infoOperation = appUpdateManager->GetAppUpdateInfo();
  while (!infoOperation->IsDone()) co_await platform::NextFrame{};

  if (!infoOperation->IsSuccessful()) {
    platform::Log::Error("App update failed {}", "False");
  } else if (!infoOperation->GetResult()) {
    platform::Log::Error("App update failed appUpdateInfoResult is null");
  } else {
    const StoreUpdate::AppUpdateInfo info = *infoOperation->GetResult();
    // The second state must be accepted here: it is the one the flexible routine passes on, and
    // refusing it would end that handover without an update.
    if (info.availability == UpdateAvailability::UpdateAvailable ||
        info.availability == UpdateAvailability::DeveloperTriggeredUpdateInProgress) {
      SendInAppUpdateState(EInAppUpdateState::Start);
      auto request = appUpdateManager->StartUpdate(info, AppUpdateType::Immediate);
      while (!request->IsDone()) co_await platform::NextFrame{};
      // The store's full-screen flow installs and restarts the game; coming back means it failed.
      SendInAppUpdateState(EInAppUpdateState::Failed);
    } else {
      platform::Log::Error("App update failed {}", StoreUpdate::UpdateAvailabilityName(info.availability));
    }
  }
  if (onComplete) onComplete(false);
}

}  // namespace Cobaltfern
