/*
 * Builds the game root and brings its services up in order. The template creates one child object
 * per service; Init then finds them by component type, keeps plain pointers to them, and owns only
 * the remote-config client and the notifications itself. Content is checked before the other
 * services are initialised, and loading starts once they have all had their Init. After that the
 * root passes focus changes on to the notifications, saves on quit and answers remote-value
 * lookups.
 */
#include "game/core/CBaseGame.h"

#include "engine/core/CRunOnMainThread.h"
#include "game/core/CAudioController.h"
#include "engine/core/CTranslation.h"
#include "game/core/CConnectionValidator.h"
#include "game/core/CGameController.h"
#include "game/core/CPlayerDataManager.h"
#include "game/core/CRemoteConfigCobaltfern.h"
#include "game/core/CResources.h"
#include "game/core/CSceneManager.h"
#include "game/core/CVersionScreen.h"
#include "game/interface/CUiLoadingScreen.h"
#include "game/interface/tooltip/CUiSimpleTooltip.h"
#include "game/services/CAnalytics.h"
#include "game/services/CFirebase.h"
#include "game/services/CSingular.h"
#include "game/services/ads/CAdsManagerCobaltfern.h"
#include "game/services/notifications/CNotificationsCobaltfern.h"
#include "game/services/store/CInAppUpdate.h"
#include "game/services/store/CUiUpdateScreen.h"
#include "engine/services/bundles/CBundleManager.h"
#include "engine/services/notifications/CNotificationProviderLocal.h"
#include "platform/core/Application.h"
#include "platform/core/Resources.h"

namespace Cobaltfern {

// Constructor and destructor are defined here because the header only forward-declares CFirebase
// and CNotificationsCobaltfern, and the unique_ptr members need the complete types to delete them.
CBaseGame::CBaseGame() = default;
CBaseGame::~CBaseGame() = default;

void CBaseGame::RegisterTemplate() {
  // The children's names are only labels for Init, which searches by component type; a component
  // left out here leaves its pointer null there, and most of the steps in Init then skip it.
  platform::Resources::RegisterTemplate("Singletons/_BaseGame", [](platform::GameObject& root) {
    root.AddComponent<CBaseGame>();
    auto child = [&root](const char* name) { return platform::GameObject::Create(name, &root.transform()); };
    child("RunOnMainThread")->AddComponent<ZuvoEngine::CRunOnMainThread>();
    child("Resources")->AddComponent<CResources>();
    child("SceneManager")->AddComponent<CSceneManager>();
    BuildAudioController(*child("AudioController"));
    child("AdsManager")->AddComponent<CAdsManagerCobaltfern>();
    CUiSimpleTooltip::Build(root);
    child("InAppUpdate")->AddComponent<CInAppUpdate>();
    CUiUpdateScreen::Build(root);
    child("Singular")->AddComponent<CSingular>();
    CUiLoadingScreen::Build(root);
    CConnectionValidator::Build(root);
    CVersionScreen::Build(root);
    child("BundleManager")->AddComponent<ZuvoEngine::CBundleManager>();
  });
}

void CBaseGame::BuildAudioController(platform::GameObject& object) {
  auto* audio = object.AddComponent<CAudioController>();
  using platform::audio::AudioMixer;
  // Each group gives its name, its parent's name and the parameter that exposes its volume. Master
  // has an empty parent and so is the top; Music and Sfx hang under it. The names must match the
  // FindGroup calls below.
  audio->mixer = std::make_shared<AudioMixer>(std::vector<AudioMixer::GroupSpec>{
      {"Master", "", CAudioController::ExposedMasterGroupVolumeParameter},
      {"Music", "Master", CAudioController::ExposedMusicGroupVolumeParameter},
      {"Sfx", "Master", CAudioController::ExposedSfxGroupVolumeParameter},
  });
  audio->musicGroup = audio->mixer->FindGroup("Music");
  audio->sfxGroup = audio->mixer->FindGroup("Sfx");
  audio->poolSize = 16;
  // The pool's holder is a child of the audio object, so it belongs to the same hierarchy as the
  // controller.
  audio->poolHolder = &platform::GameObject::Create("AudioSourcePool", &object.transform())->transform();
}

void CBaseGame::Init() {
  CSingleton::Init();
  runOnMainThread = gameObject().GetComponentInChildren<ZuvoEngine::CRunOnMainThread>();
  // The client has to exist before the analytics and the ads manager receive it. Both are handed a
  // raw pointer, while firebase keeps the ownership, so replacing firebase later would leave them
  // with a dangling one.
  firebase = std::make_unique<CFirebase>(std::make_unique<CRemoteConfigCobaltfern>());
  CAnalytics::BindRemoteConfig(firebase->RemoteConfig.get());

  resources = gameObject().GetComponentInChildren<CResources>();
  sceneManager = gameObject().GetComponentInChildren<CSceneManager>();
  audioController = gameObject().GetComponentInChildren<CAudioController>();
  loadingScreen = gameObject().GetComponentInChildren<CUiLoadingScreen>();
  connectionValidator = gameObject().GetComponentInChildren<CConnectionValidator>();
  versionScreen = gameObject().GetComponentInChildren<CVersionScreen>();
  singular = gameObject().GetComponentInChildren<CSingular>();
  adsManager = gameObject().GetComponentInChildren<CAdsManagerCobaltfern>();
  tooltip = gameObject().GetComponentInChildren<CUiSimpleTooltip>();
  inAppUpdate = gameObject().GetComponentInChildren<CInAppUpdate>();
  updateScreen = gameObject().GetComponentInChildren<CUiUpdateScreen>(true);

  // Runs before the scene manager, audio, ads and screens are initialised, so broken content is
  // reported ahead of their work.
  if (resources != nullptr && !resources->Init()) {
    // The content is not sound: the game does not run on half of it.
    platform::Application::Fail(platform::Application::ExitCouldNotRun,
                                "The game's content has set-up errors; the game stops");
  }
  ZuvoEngine::CTranslation::Instance()->SetLanguage("en");

  auto provider = std::make_shared<ZuvoEngine::CNotificationProviderLocal>(glm::vec4(1.0f, 1.0f, 1.0f, 1.0f));
  // Must be assigned before the routine below starts, since NotificationRoutine uses notifications
  // without a null check.
  notifications = std::make_unique<CNotificationsCobaltfern>(
      std::vector<std::shared_ptr<ZuvoEngine::CNotificationProvider>>{provider});
  StartRoutine(NotificationRoutine());

  if (sceneManager != nullptr) sceneManager->Init();
  if (audioController != nullptr) audioController->Init();
  if (adsManager != nullptr) {
    // The remote configuration goes in before Initialize, so that it is already set when the ads
    // manager starts up.
    adsManager->SetRemoteConfig(firebase->RemoteConfig.get());
    adsManager->Initialize();
  }
  if (tooltip != nullptr) tooltip->Init();
  if (inAppUpdate != nullptr) inAppUpdate->Init();
  if (loadingScreen != nullptr) loadingScreen->Init();
  if (updateScreen != nullptr) updateScreen->Init();
  if (connectionValidator != nullptr) connectionValidator->Init();
  if (versionScreen != nullptr) {
    versionScreen->RegisterEvents();
    versionScreen->SetState(false);
  }
  // Kept after the Init calls above, so loading begins with the scene manager, audio, ads and
  // screens already initialised.
  if (loadingScreen != nullptr) loadingScreen->StartLoading();
  // Asset bundles (off in the shipped engine settings): the list is read and every bundle loads.
  if (auto* bundles = gameObject().GetComponentInChildren<ZuvoEngine::CBundleManager>()) {
    bundles->Init();
    bundles->LoadAllBundles();
  }
}

platform::Routine CBaseGame::NotificationRoutine() {
  // The routine is suspended here until the permission request finishes, without holding up the
  // rest of Init; notifications are processed only afterwards.
  co_await notifications->RequestPermission();
  notifications->ProcessNotifications();
}

void CBaseGame::OnFocus(bool hasFocus) {
  // The check covers a focus change that arrives before Init has created the notifications.
  if (notifications) notifications->OnApplicationFocus(hasFocus);
}

void CBaseGame::QuitGame() {
  // Without a game controller there is no player data to save, and the quit goes on regardless.
  // Saving comes first, so the record is stored before the quit is reported and the game leaves
  // the foreground.
  if (!CGameController::IsNull()) {
    if (CPlayerDataManager* data = CGameController::Instance()->PlayerDataManager()) data->Save();
  }
  CAnalytics::QuitGame();
  platform::Application::MoveTaskToBack();
}

std::string CBaseGame::RemoteString(ERemoteConfigKey key) {
  // Static, so it can be asked before the root exists. No root, no Firebase object, no client or
  // no value for the key all fall through to the built-in default, so the caller gets a text in
  // each case.
  if (!IsNull()) {
    if (CFirebase* fb = Instance()->Firebase(); fb != nullptr && fb->RemoteConfig) {
      if (auto value = fb->RemoteConfig->GetValue(key)) return value->StringValue;
    }
  }
  return CRemoteConfigCobaltfern::DefaultValue(key).StringValue;
}

}  // namespace Cobaltfern
