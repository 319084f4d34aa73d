/*
 * Brings the game from its first scene to the Arena in one coroutine, StartGame, which OnStart
 * launches. The order is fixed by need: the game root supplies the services, the remote
 * configuration is fetched before the version gate, and the gameplay root, made only past that
 * gate, supplies the player id for the services after it. A failed root or gate ends the flow
 * early with a log line, leaving the bar where it stood. Each stage passed sends a funnel mark, so
 * the last mark shows how far a start-up came.
 */
#include "game/core/CGameStarter.h"

#include "game/core/CBaseGame.h"
#include "game/core/CGameController.h"
#include "game/core/CGameSystemManager.h"
#include "game/core/CPlayerDataManager.h"
#include "game/core/CRemoteConfigCobaltfern.h"
#include "game/core/CVersionScreen.h"
#include "game/core/CConnectionValidator.h"
#include "game/services/server/CServerClientRun.h"
#include "game/interface/CUiLoadingScreen.h"
#include "game/services/CAnalytics.h"
#include "game/services/CFirebase.h"
#include "game/services/CSingular.h"
#include "game/services/ads/CAdsBanner.h"
#include "game/services/ads/CAdsManagerCobaltfern.h"
#include "game/services/ads/CConfigAds.h"
#include "game/services/ads/CIronSourceAdsBehaviourCobaltfern.h"
#include "game/services/store/CConsentRequest.h"
#include "game/services/store/CInAppUpdate.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace Cobaltfern {

// The consent object hangs under the starter and is assigned while the scene is built, because
// StartGame reads the pointer; a starter without one skips the consent request.
void CGameStarter::RegisterScene() {
  platform::World::RegisterScene("Start", [](platform::Scene&) {
    platform::GameObject* starter = platform::GameObject::Create("GameStarter");
    auto* component = starter->AddComponent<CGameStarter>();
    component->consentRequest = platform::GameObject::Create("ConsentRequest", &starter->transform())
                                    ->AddComponent<CConsentRequest>();
  });
}

// The member holds the task for the component's life, as no caller awaits it.
void CGameStarter::OnStart() { flow = StartGame(); }

void CGameStarter::CreateBaseGame() {
  if (CBaseGame::IsNull()) CBaseGame::CreateInstance(nullptr);
}

void CGameStarter::CreateGameController() {
  if (CGameController::IsNull()) CGameController::CreateInstance(nullptr);
}

// Sets only the target value of the loading screen, and does nothing while there is no game root
// or screen.
void CGameStarter::Bar(float target) {
  if (CBaseGame::IsNull()) return;
  if (CUiLoadingScreen* screen = CBaseGame::Instance()->LoadingScreen()) screen->targetValue = target;
}

platform::Task<void> CGameStarter::StartGame() {
  // Started but not awaited, so start-up goes on while the request runs.
  if (consentRequest != nullptr) StartRoutine(consentRequest->RequestConsent());
  co_await CAnalytics::InitializeProviders();
  CAnalytics::FirstTechnicalFlow(ETechnicalFlow::Start);

  CreateBaseGame();
  CBaseGame* game = CBaseGame::Instance();
  if (game == nullptr) {
    platform::Log::Error("Start-up stopped: the game root could not be created");
    co_return;
  }
  CAnalytics::FirstTechnicalFlow(ETechnicalFlow::BaseGame);
  Bar(0.3f);

  co_await game->Firebase()->Init();
  CAnalytics::FirstTechnicalFlow(ETechnicalFlow::Firebase);
  Bar(0.45f);

  // No callback is passed and nothing is awaited; the mark below is sent even when there is no
  // updater.
  if (game->InAppUpdate() != nullptr) game->InAppUpdate()->TryUpdate(true, nullptr);
  CAnalytics::FirstTechnicalFlow(ETechnicalFlow::InAppUpdate);
  Bar(0.6f);

  // A fetch that throws a standard exception is logged and start-up continues, so being offline
  // need not keep the player out.
  try {
    co_await game->Firebase()->RemoteConfig->TryFetch();
  } catch (const std::exception& e) {
    platform::Log::Error("RemoteConfig - {}", e.what());
  }
  CAnalytics::FirstStart();
  CAnalytics::FirstTechnicalFlow(ETechnicalFlow::RemoteConfig);
  Bar(0.8f);

  // A missing version screen counts as a failed gate. Returning here means the gameplay root is
  // not created and no player record is loaded.
  if (game->VersionScreen() == nullptr || !game->VersionScreen()->ProcessVersion()) {
    platform::Log::Warning("Start-up stopped at the minimum-version gate");
    co_return;
  }
  CAnalytics::FirstTechnicalFlow(ETechnicalFlow::NewVersion);

  CreateGameController();
  CGameController* controller = CGameController::Instance();
  if (controller == nullptr || controller->PlayerDataManager() == nullptr) {
    platform::Log::Error("Start-up stopped: the gameplay root could not be created");
    co_return;
  }
  CAnalytics::FirstTechnicalFlow(ETechnicalFlow::GameController);

  // Copied once, so Singular and the ad providers get the same id.
  const std::string playerId = controller->PlayerDataManager()->Profile().Id;
  if (game->Singular() != nullptr) game->Singular()->Init(playerId);
  CAnalytics::FirstTechnicalFlow(ETechnicalFlow::Singular);

  if (CAdsManagerCobaltfern* ads = game->AdsManager()) {
    ads->InitializeAdProviders(playerId, {std::make_shared<CIronSourceAdsBehaviourCobaltfern>(
                                             CConfigAds::AndroidApplicationKey(), "")});
    if (ads->Banner() != nullptr) ads->Banner()->Init();
  }
  CAnalytics::FirstTechnicalFlow(ETechnicalFlow::AdsManager);

  if (game->ConnectionValidator() != nullptr) game->ConnectionValidator()->RefreshConnection();
  CServerClientRun::StartWhenSwitchedOn(game->gameObject());
  // The switch runs as a routine, so the bar is sent to full without waiting for the Arena's
  // scenes; the Done mark follows when the switch completes.
  if (CGameSystemManager* systems = controller->GameSystemManager()) {
    systems->LoadGameSystem(EGameSystemType::Arena, false,
                            [] { CAnalytics::FirstTechnicalFlow(ETechnicalFlow::Done); });
  }
  Bar(1.0f);
}

}  // namespace Cobaltfern
