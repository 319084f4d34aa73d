/*
 * Builds the game's root object and its children from a template, starts the parts in a fixed
 * order and keeps the player's record saved while the game runs. Init loads the record, finds the
 * child components by type and builds the economy controller before it calls any child's own Init,
 * so the tree must be complete by then. Three adapters join interfaces to live data: one shows the
 * record to the economy, one supplies remote values, and one answers the record's requests for
 * units, rewards, toasts and sound. From then on the late update, pause and quit hooks write the
 * record.
 */
#include "game/core/CGameController.h"
#include "game/core/GameSound.h"

#include <fmt/format.h>

#include "game/arena/CUnitOpeningController.h"
#include "game/arena/camera/CCameraController.h"
#include "game/arena/input/CEscapeController.h"
#include "game/arena/input/CInputController.h"
#include "game/core/CBaseGame.h"
#include "game/core/CEconomyController.h"
#include "game/core/CGameSystemManager.h"
#include "game/core/CMemoryHandler.h"
#include "game/core/CPlayerDataManager.h"
#include "game/core/CPlayerDataServices.h"
#include "game/core/CRemoteConfigCobaltfern.h"
#include "game/core/CResources.h"
#include "game/core/CSaveHandlerCobaltfern.h"
#include "game/arena/input/CInputCollisionDetection.h"
#include "game/interface/CGameScreen.h"
#include "game/interface/CScreenUtilities.h"
#include "game/interface/menus/CMenuManager.h"
#include "game/interface/floating/CUiFloatingHandManager.h"
#include "game/interface/tooltip/CParticlesManager.h"
#include "game/interface/tooltip/CUiSimpleTooltip.h"
#include "game/interface/tooltip/CUiUnitBought.h"
#include "game/interface/tutorial/CTutorialController.h"
#include "game/services/ads/CInterstitialSwitch.h"
#include "game/interface/renderer/CUiRenderer.h"
#include "platform/ui/EventSystem.h"
#include "game/core/IPlayerDataView.h"
#include "game/core/IRemoteValues.h"
#include "game/services/CFirebase.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace Cobaltfern {
namespace {

// What the economy reads of the player, from the live record.
class PlayerDataView final : public IPlayerDataView {
 public:
  // Holds a reference and copies nothing, so a level or defeat count that changes in the record is
  // seen by the next price or statistic worked out. The record must outlive this view.
  explicit PlayerDataView(CPlayerDataManager& data) : data_(data) {}
  std::int32_t GetLevel() const override { return data_.Progress().Level; }
  std::int32_t GetBoughtUnitsTank() const override { return data_.Progress().BoughtUnitsTank; }
  std::int32_t GetBoughtUnitsHelicopter() const override { return data_.Progress().BoughtUnitsHelicopter; }
  std::int32_t GetDefeatSeries() const override { return data_.Progress().DefeatSeries; }
  std::int32_t GetSeed() const override { return data_.Profile().Seed; }
  std::int32_t GetSessionCount() const override { return data_.Profile().SessionCount; }
  EUnit GetHighestUnit(EUnitType type) const override { return data_.Units().GetHighestUnit(type); }

 private:
  CPlayerDataManager& data_;
};

// The remote values by their key names, through the game root's client (defaults when absent).
class RemoteValues final : public IRemoteValues {
 public:
  std::string GetStringValue(std::string_view key) const override {
    const auto id = EnumFromName<ERemoteConfigKey>(key);
    // A name that matches no ERemoteConfigKey gives an empty string, with no error raised.
    if (!id) return {};
    return CBaseGame::RemoteString(*id);
  }
  // Whole numbers only, so a fraction travels as a percentage: a RoundDefeatFacilitation of 5
  // becomes 0.05 in the economy, and after 3 lost battles enemy statistics are scaled by 1 - 0.05
  // x 3 = 0.85.
  std::int32_t GetIntValue(std::string_view key) const override {
    const auto id = EnumFromName<ERemoteConfigKey>(key);
    // An unknown name gives 0, not a default. For the economy that means a difficulty raised to
    // its minimum of 1, or no easing after defeats.
    if (!id) return 0;
    // The root, its client, the client's remote config and the value itself can each be absent; in
    // every such case control falls through to the built-in default below.
    if (!CBaseGame::IsNull()) {
      if (CFirebase* fb = CBaseGame::Instance()->Firebase(); fb != nullptr && fb->RemoteConfig) {
        if (auto value = fb->RemoteConfig->GetValue(*id)) return value->IntValue;
      }
    }
    return CRemoteConfigCobaltfern::DefaultValue(*id).IntValue;
  }
};

// The record's calls into the rest of the game: the unit and reward records of the content,
// and the toast of the game root.
class GameDataServices final : public IPlayerDataServices {
 public:
  void ShowToast(std::string_view localisationKey) override { CUiSimpleTooltip::ShowOnGameRoot(localisationKey); }
  void PlayCoinsSound() override { PlaySound(EAudio::Coins); }
  std::optional<SUnitRecordInfo> GetConfigUnit(EUnit kind) override {
    const CResources* resources = Tables();
    // Two different failures: with no tables the interface's own base answer is used, while tables
    // that lack the unit give nullopt.
    if (resources == nullptr) return IPlayerDataServices::GetConfigUnit(kind);
    const CConfigUnit* unit = resources->Units().GetConfig(kind);
    if (unit == nullptr) return std::nullopt;
    return SUnitRecordInfo{unit->Type(), static_cast<int>(unit->Rank())};
  }
  EUnit GetConfigUnit(EUnitType type, int rank) override {
    const CResources* resources = Tables();
    if (resources == nullptr) return IPlayerDataServices::GetConfigUnit(type, rank);
    // The record handles ranks as plain ints, so the number is cast back to the enum here without
    // a range check. A type and rank with no record come back as EUnit::None.
    const CConfigUnit* unit = resources->Units().GetConfig(type, static_cast<EUnitRank>(rank));
    return unit != nullptr ? unit->Id() : EUnit::None;
  }
  std::optional<SRewardContents> GetRewardContents(EReward reward, CPlayerData&) override {
    const CResources* resources = Tables();
    CGameController* controller = CGameController::IsNull() ? nullptr : CGameController::Instance();
    // Reward contents are worked out through the economy controller, which Init makes only after
    // the record has loaded. A request made before that, for instance during the load, gets
    // nullopt. The player data argument is not used, because the economy reads the player through
    // its own view.
    if (resources == nullptr || controller == nullptr || controller->EconomyController() == nullptr) return std::nullopt;
    const CConfigReward* record = resources->Rewards().GetConfig(reward);
    if (record == nullptr) return std::nullopt;
    return SRewardContents{record->GetCurrencies(*controller->EconomyController()),
                           record->GetUnits(*controller->EconomyController())};
  }

 private:
  // Looked up afresh on each call and not stored, so the adapter can be made before the tables
  // exist.
  static const CResources* Tables() { return CBaseGame::IsNull() ? nullptr : CBaseGame::Instance()->Resources(); }
};

}  // namespace

CGameController::CGameController() = default;

CGameController::~CGameController() {
  // The registered pointer is cleared while dataServices is still alive, since members are
  // destroyed only after this body. Otherwise the registration would point at a destroyed object.
  // If Init never made the services, there is nothing to clear.
  if (dataServices) SetPlayerDataServices(nullptr);
}

void CGameController::RegisterTemplate() {
  platform::Resources::RegisterTemplate("Singletons/_GameController", [](platform::GameObject& root) {
    root.AddComponent<CGameController>();
    platform::Resources::Instantiate(CInputController::TemplatePath, &root.transform());
    platform::Resources::Instantiate(CCameraController::TemplatePath, &root.transform());
    platform::GameObject::Create("GameSystemManager", &root.transform())->AddComponent<CGameSystemManager>();
    platform::Resources::Instantiate(CEscapeController::TemplatePath, &root.transform());
    platform::GameObject::Create("UnitOpeningController", &root.transform())->AddComponent<CUnitOpeningController>();
    platform::GameObject::Create("EventSystem", &root.transform())->AddComponent<platform::ui::EventSystem>();
    platform::GameObject::Create("MemoryHandler", &root.transform())->AddComponent<CMemoryHandler>();
    CMenuManager::Build(root);
    CGameScreen::Build(root);
    CUiGameVersion::Build(root);
    CUiUnitBoughtManager::Build(root);
    CParticlesManager::Build(root);
    CUiFloatingHandManager::Build(root);
    CTutorialController::Build(root);
    platform::GameObject::Create("InterstitialSwitch", &root.transform())->AddComponent<CInterstitialSwitch>();
    CUiRenderer::Build(root);
  });
  // The builder above instantiates the input, camera and escape templates by path, so these
  // registrations must be done before the root template is first instantiated.
  CMenuManager::RegisterTemplates();
  CInputController::RegisterTemplate();
  CCameraController::RegisterTemplate();
  CEscapeController::RegisterTemplate();
  CUiUnitBoughtManager::RegisterTemplate();
  CUiFloatingHandManager::RegisterTemplates();
}

void CGameController::Init() {
  CSingleton::Init();
  saveHandler = std::make_unique<CSaveHandlerCobaltfern>();
  dataServices = std::make_unique<GameDataServices>();
  // Registered ahead of the load below, so that the record's calls into the game already have an
  // answer while it loads.
  SetPlayerDataServices(dataServices.get());
  // Without a key playerDataManager stays null. The economy set-up below and the save hooks at the
  // end all test for that, so keep those tests when changing them.
  if (saveHandler->HasSaveKey()) {
    playerDataManager = std::make_unique<CPlayerDataManager>(*saveHandler);
    playerDataManager->Load();
    platform::Log::Info("Player {}: level {}, session {}", playerDataManager->Profile().Id,
                        playerDataManager->Progress().Level, playerDataManager->Profile().SessionCount);
  } else {
    // A set-up error, not a damaged save: no record is loaded or made, so nothing can be written
    // over the player's file, and start-up stops here.
    platform::Application::Fail(platform::Application::ExitCouldNotRun,
                                fmt::format("The game stops: {}. The save file is left as it is.",
                                            saveHandler->SaveKeyProblem()));
  }

  // All the lookups come before the first child Init, because several children receive this
  // controller and may ask it for their siblings. A child that is not in the tree leaves a null
  // pointer, and its Init is skipped.
  gameVersion = gameObject().GetComponentInChildren<CUiGameVersion>();
  inputController = gameObject().GetComponentInChildren<CInputController>();
  cameraController = gameObject().GetComponentInChildren<CCameraController>();
  menuManager = gameObject().GetComponentInChildren<CMenuManager>();
  gameSystemManager = gameObject().GetComponentInChildren<CGameSystemManager>();
  gameScreen = gameObject().GetComponentInChildren<CGameScreen>();
  escapeController = gameObject().GetComponentInChildren<CEscapeController>();

  remoteValues = std::make_unique<RemoteValues>();
  if (playerDataManager) playerDataView = std::make_unique<PlayerDataView>(*playerDataManager);
  CResources* resources = CBaseGame::IsNull() ? nullptr : CBaseGame::Instance()->Resources();
  if (playerDataView && resources != nullptr) {
    // The controller keeps references to the view and the tables, so both must outlive it. It
    // reads the remote values in its constructor, so a difficulty fetched after this point does
    // not change the one in use.
    economyController = std::make_unique<CEconomyController>(*playerDataView, resources->Units(), resources->Levels(),
                                                             *remoteValues);
  }

  particlesManager = gameObject().GetComponentInChildren<CParticlesManager>();
  floatingHandManager = gameObject().GetComponentInChildren<CUiFloatingHandManager>();
  tutorialController = gameObject().GetComponentInChildren<CTutorialController>();
  interstitialSwitch = gameObject().GetComponentInChildren<CInterstitialSwitch>();
  unitOpeningController = gameObject().GetComponentInChildren<CUnitOpeningController>();
  uiRenderer = gameObject().GetComponentInChildren<CUiRenderer>(true);
  unitBoughtManager = gameObject().GetComponentInChildren<CUiUnitBoughtManager>();

  if (gameVersion != nullptr) gameVersion->Init();
  if (inputController != nullptr) inputController->Init(*this);
  if (cameraController != nullptr) cameraController->Init(*this);
  if (gameSystemManager != nullptr) gameSystemManager->Init();
  if (menuManager != nullptr) menuManager->Init();
  if (gameScreen != nullptr) {
    gameScreen->Init();
    // The hook is static and may be called when this controller no longer exists, so it captures
    // nothing and goes through the singleton each time. With no controller or no screen it answers
    // false, and input is not blocked.
    CInputCollisionDetection::isScreenBlocked = [] {
      return !CGameController::IsNull() && CGameController::Instance()->gameScreen != nullptr &&
             CGameController::Instance()->gameScreen->IsScreenBlocked();
    };
  }
  if (escapeController != nullptr) escapeController->Init(*this);
  if (particlesManager != nullptr) particlesManager->Init();
  if (floatingHandManager != nullptr) floatingHandManager->Init();
  if (tutorialController != nullptr) tutorialController->Init();
  if (interstitialSwitch != nullptr) interstitialSwitch->Init();
  if (uiRenderer != nullptr) uiRenderer->Init();
  if (unitOpeningController != nullptr) unitOpeningController->Init(this);
  if (unitBoughtManager != nullptr) unitBoughtManager->Init(this);
}

void CGameController::OnLateUpdate() {
  // Here the record itself decides whether a write is due, whereas pausing and quitting call Save
  // directly.
  if (playerDataManager) playerDataManager->SaveIfWanted();
}

void CGameController::OnPause(bool paused) {
  // Only entering the pause saves, not resuming. Mobile systems can end a paused app without a
  // quit call, so this may be the last chance to write.
  if (paused && playerDataManager) playerDataManager->Save();
}

void CGameController::OnQuit() {
  if (playerDataManager) {
    // The save has to come before Dispose, while the record is still usable, and the singleton's
    // own quit step runs last, whether or not there was a record.
    playerDataManager->Save();
    playerDataManager->Dispose();
  }
  CSingleton::OnQuit();
}

}  // namespace Cobaltfern
