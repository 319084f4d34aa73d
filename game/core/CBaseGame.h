#pragma once
// The game root: created first at start-up from "Singletons/_BaseGame" and alive for the whole
// run. It holds the services that exist before any player data; its children are found once,
// at Init, and initialised in a fixed order.

#include <memory>
#include <string>

#include "engine/core/CSingleton.h"
#include "game/core/CRemoteConfigKeys.h"

namespace ZuvoEngine {
class CRunOnMainThread;
}

namespace Cobaltfern {

class CAudioController;
class CResources;
class CSceneManager;
class CFirebase;
class CSingular;
class CUiLoadingScreen;
class CConnectionValidator;
class CVersionScreen;
class CAdsManagerCobaltfern;
class CInAppUpdate;
class CUiUpdateScreen;
class CNotificationsCobaltfern;

class CBaseGame : public ZuvoEngine::CSingleton<CBaseGame> {
 public:
  static ZuvoEngine::CSingletonAttribute SingletonAttribute() { return {"Singletons/_BaseGame", true}; }
  CBaseGame();
  ~CBaseGame() override;

  CResources* Resources() const { return resources; }
  CSceneManager* SceneManager() const { return sceneManager; }
  CAudioController* AudioController() const { return audioController; }
  CFirebase* Firebase() const { return firebase.get(); }
  CSingular* Singular() const { return singular; }
  CUiLoadingScreen* LoadingScreen() const { return loadingScreen; }
  ZuvoEngine::CRunOnMainThread* RunOnMainThread() const { return runOnMainThread; }
  CConnectionValidator* ConnectionValidator() const { return connectionValidator; }
  CVersionScreen* VersionScreen() const { return versionScreen; }
  CAdsManagerCobaltfern* AdsManager() const { return adsManager; }
  CInAppUpdate* InAppUpdate() const { return inAppUpdate; }
  CUiUpdateScreen* UpdateScreen() const { return updateScreen; }
  CNotificationsCobaltfern* Notifications() const { return notifications.get(); }

  // The game's own quit: saves the record when play has begun, reports it, then sends the game
  // to the background (on the desktop: the quit path).
  void QuitGame();

  // The text of a remote value: the game root's client when it exists, else the built-in default.
  static std::string RemoteString(ERemoteConfigKey key);

  // Registers the object template of the game root.
  static void RegisterTemplate();

 protected:
  void Init() override;
  void OnFocus(bool hasFocus) override;

 private:
  CResources* resources = nullptr;
  CSceneManager* sceneManager = nullptr;
  CAudioController* audioController = nullptr;
  std::unique_ptr<CFirebase> firebase;
  CSingular* singular = nullptr;
  CUiLoadingScreen* loadingScreen = nullptr;
  ZuvoEngine::CRunOnMainThread* runOnMainThread = nullptr;
  CConnectionValidator* connectionValidator = nullptr;
  CVersionScreen* versionScreen = nullptr;
  CAdsManagerCobaltfern* adsManager = nullptr;
  CInAppUpdate* inAppUpdate = nullptr;
  CUiUpdateScreen* updateScreen = nullptr;
  std::unique_ptr<CNotificationsCobaltfern> notifications;

  platform::Routine NotificationRoutine();
  // The audio controller's part of the template: the mixer (Master with Music and Sfx under it),
  // its groups, the pool's size and holder.
  static void BuildAudioController(platform::GameObject& object);
};

}  // namespace Cobaltfern
