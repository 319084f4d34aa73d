#pragma once
// Checks the store for a newer version of the game and runs the store's flexible (download in
// the background, then restart) or immediate (full screen) update flow. While a flexible
// download runs, the game root's update screen shows its progress.

#include <functional>
#include <memory>

#include "game/services/store/EInAppUpdateState.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/sdk/StoreUpdate.h"

namespace Cobaltfern {

class CUiUpdateScreen;

class CInAppUpdate : public platform::Component {
 public:
  // Creates the store's update manager and finds the update screen beside this component under
  // the game root.
  void Init();
  // Flexible: the background download; otherwise the immediate flow. Runs as a routine on this
  // component. onComplete (may be empty) gets false when the flow ends without an update; it is
  // never called with true (a successful update restarts the game).
  void TryUpdate(bool flexible, std::function<void(bool)> onComplete);
  // Asks the store to install a downloaded flexible update.
  void TryFinishFlexibleUpdate();

 private:
  platform::Routine StartFlexibleUpdate(std::function<void(bool)> onComplete);
  platform::Routine ForceDownloadNewVersion(std::function<void(bool)> onComplete);
  void ShowUpdateScreen(bool show);

  std::unique_ptr<platform::sdk::StoreUpdate::AppUpdateManager> appUpdateManager;
  platform::Ref<CUiUpdateScreen> updateScreen;
};

// Sends the "InAppUpdate" state. The one place where the store update reaches analytics.
void SendInAppUpdateState(EInAppUpdateState state);

}  // namespace Cobaltfern
