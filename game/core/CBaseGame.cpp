#include "game/core/CBaseGame.h"

#include "engine/core/CRunOnMainThread.h"
#include "engine/core/CTranslation.h"
#include "game/core/CConnectionValidator.h"
#include "game/core/CGameController.h"
#include "game/core/CPlayerDataManager.h"
#include "game/core/CRemoteConfigCobaltfern.h"
#include "game/core/CResources.h"
#include "game/core/CSceneManager.h"
#include "game/core/CVersionScreen.h"
#include "game/interface/CUiLoadingScreen.h"
#include "game/services/CAnalytics.h"
#include "game/services/CFirebase.h"
#include "game/services/CSingular.h"
#include "platform/core/Application.h"
#include "platform/core/Resources.h"

namespace Cobaltfern {

CBaseGame::CBaseGame() = default;
CBaseGame::~CBaseGame() = default;

void CBaseGame::RegisterTemplate() {
  platform::Resources::RegisterTemplate("Singletons/_BaseGame", [](platform::GameObject& root) {
    root.AddComponent<CBaseGame>();
    auto child = [&root](const char* name) { return platform::GameObject::Create(name, &root.transform()); };
    child("RunOnMainThread")->AddComponent<ZuvoEngine::CRunOnMainThread>();
    child("Resources")->AddComponent<CResources>();
    child("SceneManager")->AddComponent<CSceneManager>();
    child("Singular")->AddComponent<CSingular>();
    child("LoadingScreen")->AddComponent<CUiLoadingScreen>();
    platform::GameObject* connection = child("ConnectionValidator");
    auto* validator = connection->AddComponent<CConnectionValidator>();
    validator->screen = platform::GameObject::Create("ConnectionScreen", &connection->transform())
                            ->AddComponent<CConnectionScreen>();
    child("VersionScreen")->AddComponent<CVersionScreen>();
  });
}

void CBaseGame::Init() {
  CSingleton::Init();
  runOnMainThread = gameObject().GetComponentInChildren<ZuvoEngine::CRunOnMainThread>();
  firebase = std::make_unique<CFirebase>(std::make_unique<CRemoteConfigCobaltfern>());
  CAnalytics::BindRemoteConfig(firebase->RemoteConfig.get());

  resources = gameObject().GetComponentInChildren<CResources>();
  sceneManager = gameObject().GetComponentInChildren<CSceneManager>();
  loadingScreen = gameObject().GetComponentInChildren<CUiLoadingScreen>();
  connectionValidator = gameObject().GetComponentInChildren<CConnectionValidator>();
  versionScreen = gameObject().GetComponentInChildren<CVersionScreen>();
  singular = gameObject().GetComponentInChildren<CSingular>();

  if (resources != nullptr && !resources->Init()) {
    // The content is not sound: the game does not run on half of it.
    platform::Log::Error("The game's content has set-up errors; the game stops");
    platform::Application::Quit();
  }
  ZuvoEngine::CTranslation::Instance()->SetLanguage("en");
  if (sceneManager != nullptr) sceneManager->Init();
  if (loadingScreen != nullptr) loadingScreen->Init();
  if (connectionValidator != nullptr) connectionValidator->Init();
  if (versionScreen != nullptr) {
    versionScreen->RegisterEvents();
    versionScreen->SetState(false);
  }
  if (loadingScreen != nullptr) loadingScreen->StartLoading();
}

void CBaseGame::QuitGame() {
  if (!CGameController::IsNull()) {
    if (CPlayerDataManager* data = CGameController::Instance()->PlayerDataManager()) data->Save();
  }
  CAnalytics::QuitGame();
  platform::Application::MoveTaskToBack();
}

std::string CBaseGame::RemoteString(ERemoteConfigKey key) {
  if (!IsNull()) {
    if (CFirebase* fb = Instance()->Firebase(); fb != nullptr && fb->RemoteConfig) {
      if (auto value = fb->RemoteConfig->GetValue(key)) return value->StringValue;
    }
  }
  return CRemoteConfigCobaltfern::DefaultValue(key).StringValue;
}

}  // namespace Cobaltfern
