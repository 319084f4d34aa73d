#pragma once
// The gameplay root: created from "Singletons/_GameController" after the minimum-version gate.
// It loads the player record before any component of play is set up, owns the save handler,
// the player data and the economy, saves on pause and quit, and writes the progress of a frame
// (a battle's result, a purchase, a merge) at the end of that frame: its late update runs after
// every other component's. Without a usable save key it loads no record and stops the game
// (exit code 1), so the player's file is never touched.

#include <memory>

#include "engine/core/CSingleton.h"

namespace Cobaltfern {

class CSaveHandlerCobaltfern;
class CPlayerDataManager;
class CEconomyController;
class CGameSystemManager;
class IPlayerDataView;
class IRemoteValues;
class IPlayerDataServices;
class CInputController;
class CCameraController;
class CEscapeController;
class CUnitOpeningController;
class CMenuManager;
class CGameScreen;
class CUiGameVersion;
class CUiUnitBoughtManager;
class CParticlesManager;
class CUiFloatingHandManager;
class CTutorialController;
class CInterstitialSwitch;
class CUiRenderer;

class CGameController : public ZuvoEngine::CSingleton<CGameController> {
 public:
  static ZuvoEngine::CSingletonAttribute SingletonAttribute() { return {"Singletons/_GameController", true}; }
  CGameController();
  ~CGameController() override;

  CGameSystemManager* GameSystemManager() const { return gameSystemManager; }
  CPlayerDataManager* PlayerDataManager() const { return playerDataManager.get(); }
  CSaveHandlerCobaltfern* SaveHandler() const { return saveHandler.get(); }
  CEconomyController* EconomyController() const { return economyController.get(); }
  CInputController* InputController() const { return inputController; }
  CCameraController* CameraController() const { return cameraController; }
  CEscapeController* EscapeController() const { return escapeController; }
  CUnitOpeningController* UnitOpeningController() const { return unitOpeningController; }
  CUiGameVersion* GameVersion() const { return gameVersion; }
  CMenuManager* MenuManager() const { return menuManager; }
  CGameScreen* GameScreen() const { return gameScreen; }
  CUiUnitBoughtManager* UnitBoughtManager() const { return unitBoughtManager; }
  CParticlesManager* ParticlesManager() const { return particlesManager; }
  CUiFloatingHandManager* FloatingHandManager() const { return floatingHandManager; }
  CTutorialController* TutorialController() const { return tutorialController; }
  CInterstitialSwitch* InterstitialSwitch() const { return interstitialSwitch; }
  CUiRenderer* UiRenderer() const { return uiRenderer; }

  static void RegisterTemplate();

  // After every other component, so the progress save sees the whole frame's changes.
  static constexpr int UpdateOrder = 1'000'000;
  int ExecutionOrder() const override { return UpdateOrder; }

 protected:
  void Init() override;
  void OnLateUpdate() override;
  void OnPause(bool paused) override;
  void OnQuit() override;

 private:
  std::unique_ptr<CSaveHandlerCobaltfern> saveHandler;
  std::unique_ptr<IPlayerDataServices> dataServices;
  std::unique_ptr<CPlayerDataManager> playerDataManager;
  std::unique_ptr<IPlayerDataView> playerDataView;
  std::unique_ptr<IRemoteValues> remoteValues;
  std::unique_ptr<CEconomyController> economyController;
  CGameSystemManager* gameSystemManager = nullptr;
  CInputController* inputController = nullptr;
  CCameraController* cameraController = nullptr;
  CEscapeController* escapeController = nullptr;
  CUnitOpeningController* unitOpeningController = nullptr;
  CUiGameVersion* gameVersion = nullptr;
  CMenuManager* menuManager = nullptr;
  CGameScreen* gameScreen = nullptr;
  CUiUnitBoughtManager* unitBoughtManager = nullptr;
  CParticlesManager* particlesManager = nullptr;
  CUiFloatingHandManager* floatingHandManager = nullptr;
  CTutorialController* tutorialController = nullptr;
  CInterstitialSwitch* interstitialSwitch = nullptr;
  CUiRenderer* uiRenderer = nullptr;
};

}  // namespace Cobaltfern
